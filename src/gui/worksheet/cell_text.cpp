/*
 * Turns sheet numbers into the text the grid shows. gridNumberText writes moderate magnitudes in
 * plain fixed notation and leaves the rest to shortestNumberText. fitNumberText shortens a number
 * too wide for its column by trying fewer significant digits, then falls back to a row of '#'.
 * gridCellText picks number or text by the cell's type.
 */
#include "gui/worksheet/cell_text.h"

#include "core/worksheet/number_text.h"
#include "core/worksheet/sheet.h"

#include <QFontMetrics>

#include <charconv>
#include <cmath>

namespace tallyra {

QString gridNumberText(double value) {
    double magnitude = std::fabs(value);
    // to_chars with a format but no precision gives the shortest fixed text that reads back
    // exactly, so 0.1 becomes "0.1". The magnitude bounds keep that text well under 64 characters.
    if (std::isfinite(value) && (value == 0.0 || (magnitude >= 1e-5 && magnitude < 1e15))) {
        char buffer[64];
        auto result =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        if (result.ec == std::errc()) return QString::fromLatin1(buffer, result.ptr - buffer);
    }
    return QString::fromStdString(shortestNumberText(value));
}

QString fitNumberText(double value, const QFontMetrics& metrics, int width) {
    QString text = gridNumberText(value);
    // Non-finite values are returned as they are, even when too wide.
    if (metrics.horizontalAdvance(text) <= width || !std::isfinite(value)) return text;
    for (int digits = 15; digits >= 1; --digits) {
        QString rounded = QString::number(value, 'g', digits);
        if (metrics.horizontalAdvance(rounded) <= width) return rounded;
    }
    // The row of '#' fills the width, with at least one. For a width of 40 and a '#' advance of 7
    // that is 5; the inner max guards against a zero advance.
    int hashes = std::max(1, width / std::max(1, metrics.horizontalAdvance(QChar('#'))));
    return QString(hashes, QChar('#'));
}

QString gridCellText(const Sheet& sheet, int row, int col) {
    if (isNumericType(sheet.typeRC(row, col))) return gridNumberText(sheet.numberRC(row, col));
    return QString::fromStdString(sheet.textRC(row, col));
}

} // namespace tallyra
