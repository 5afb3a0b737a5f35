/*
 * Provides the Go To dialog, which only collects text, and the static parseReference, which turns
 * such text into a CellRange. The dialog does not parse its own field: reference() returns the raw
 * text for parseReference to check.
 */
#include "gui/worksheet/goto_dialog.h"

#include "core/worksheet/cell.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpression>

namespace tallyra {

GotoDialog::GotoDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Go To"));
    reference_ = new QLineEdit;
    reference_->setObjectName("reference");
    // Only a hint shown while the field is empty; it is not a default value.
    reference_->setPlaceholderText("B12");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QFormLayout(this);
    layout->addRow(tr("&Reference:"), reference_);
    layout->addRow(buttons);
}

QString GotoDialog::reference() const {
    return reference_->text();
}

std::optional<CellRange> GotoDialog::parseReference(const QString& text) {
    // Accepts one to three letters and one to ten digits, optionally followed by a second cell
    // after a colon. Spaces are allowed only around the whole text. These limits keep the values
    // below well inside long long.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*([A-Za-z]{1,3})(\\d{1,10})(?::([A-Za-z]{1,3})(\\d{1,10}))?\\s*$"));
    QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch()) return std::nullopt;
    auto column = [](const QString& letters) {
        long long col = 0;
        for (QChar c : letters)
            col = col * 26 + (c.toUpper().unicode() - 'A' + 1);
        return col;
    };
    long long row1 = m.captured(2).toLongLong(), col1 = column(m.captured(1));
    long long row2 = row1, col2 = col1;
    if (m.hasCaptured(3)) {
        row2 = m.captured(4).toLongLong();
        col2 = column(m.captured(3));
    }
    // Both corners must lie inside kMaxRows and kMaxCols, so row 0 fails here.
    for (long long r : {row1, row2})
        if (r < 1 || r > kMaxRows) return std::nullopt;
    for (long long c : {col1, col2})
        if (c < 1 || c > kMaxCols) return std::nullopt;
    // The corners are sorted, so C10:A2 gives the same range as A2:C10.
    return CellRange{static_cast<int>(std::min(row1, row2)), static_cast<int>(std::min(col1, col2)),
                     static_cast<int>(std::max(row1, row2)),
                     static_cast<int>(std::max(col1, col2))};
}

} // namespace tallyra
