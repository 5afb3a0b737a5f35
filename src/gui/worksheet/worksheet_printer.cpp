/*
 * Prints the used range by painting in the view's own pixel units on a painter scaled to the
 * printer. Columns are first grouped into bands that fit across the page width; each band is then
 * printed in pages of rowsPerPage rows, and each page draws the column-letter strip, the cells
 * column by column, and finally the row-number column on the left. Cell text, alignment and font
 * come from WorksheetModel::cellData with the same roles the grid uses, and general numbers are
 * refitted to their column width as the grid delegate does.
 */
#include "gui/worksheet/worksheet_printer.h"

#include "core/error.h"
#include "core/worksheet/workbook.h"
#include "gui/worksheet/cell_text.h"
#include "gui/worksheet/worksheet_model.h"

#include <QHeaderView>
#include <QPainter>
#include <QPrinter>
#include <QTableView>

#include <algorithm>
#include <vector>

namespace tallyra {

namespace {

// Horizontal inset of text inside a cell; four of them also widen the row-number column.
constexpr int kPadding = 3;

// The painter works in the view's pixels and is scaled to the printer, so a
// font must be sized in those pixels, not in points the printer would resolve
// at its own resolution.
QFont inViewPixels(QFont font, const QWidget& view) {
    // Only point-sized fonts are converted: 9 pt at 96 dpi becomes 12 px. A pixel-sized font
    // reports no point size and is kept as it is; the minimum of 1 keeps tiny sizes from reaching
    // 0.
    if (font.pointSizeF() > 0)
        font.setPixelSize(std::max(1, qRound(font.pointSizeF() * view.logicalDpiY() / 72.0)));
    return font;
}

void drawCell(QPainter& painter, const QRectF& rect, const QString& text, Qt::Alignment align,
              const QFont& font, bool header) {
    // Every cell gets a grey border, headers also a light fill; an empty cell stops after the
    // border.
    if (header) painter.fillRect(rect, QColor(235, 235, 235));
    painter.setPen(QColor(160, 160, 160));
    painter.drawRect(rect);
    if (text.isEmpty()) return;
    painter.setPen(Qt::black);
    painter.setFont(font);
    // Text is kept inside the padding and on one line, so long text is clipped at the cell edge
    // rather than wrapped.
    painter.drawText(rect.adjusted(kPadding, 0, -kPadding, 0), int(align) | Qt::TextSingleLine,
                     text);
}

} // namespace

int printWorksheet(QPrinter& printer, const WorksheetModel& model, const QTableView& view) {
    const int lastRow = model.book().lastRow();
    const int lastCol = model.book().lastCol();
    // Returns before the painter starts, so an empty sheet begins no print job.
    if (lastRow == 0 || lastCol == 0) return 0;

    QPainter painter;
    // begin fails when the printer cannot start; the error reaches the caller as an Error.
    if (!painter.begin(&printer)) throw Error("The printer could not be started.");
    // Work in the view's pixels so that the page looks like the grid.
    const double scale = double(printer.logicalDpiX()) / std::max(1, view.logicalDpiX());
    painter.scale(scale, scale);
    // The printable area comes in device pixels and is divided by the scale to get view pixels.
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double pageWidth = page.width() / scale;
    const double pageHeight = page.height() / scale;

    const QFont font = inViewPixels(view.font(), view);
    // At least the grid's row height, and never shorter than the font plus 4 pixels.
    const double rowHeight =
        std::max(view.verticalHeader()->defaultSectionSize(), QFontMetrics(font).height() + 4);
    // Sized for the widest row number, that of the last row: 12345 gives the width of "12345" plus
    // 12 pixels.
    const double headerWidth =
        QFontMetrics(font).horizontalAdvance(QString::number(lastRow)) + 4 * kPadding;
    // One row height per page is kept for the column letters; at least one data row prints per
    // page.
    const int rowsPerPage = std::max(1, int((pageHeight - rowHeight) / rowHeight));

    // Bands of columns that fit across a page.
    std::vector<std::pair<int, int>> bands;
    double used = 0;
    int bandStart = 1;
    // Each width is at least 8 pixels and at most the space beside the row numbers, so a column
    // wider than a page gets a band of its own and is clipped. Example: 600 pixels of room and
    // 80-pixel columns put 7 columns in a band; the 8th would reach 640 and starts the next band.
    for (int col = 1; col <= lastCol; ++col) {
        double w =
            std::min(double(std::max(view.columnWidth(col - 1), 8)), pageWidth - headerWidth);
        if (col > bandStart && used + w > pageWidth - headerWidth) {
            bands.emplace_back(bandStart, col - 1);
            bandStart = col;
            used = 0;
        }
        used += w;
    }
    // The band still open when the columns run out.
    bands.emplace_back(bandStart, lastCol);

    int pages = 0;
    // Bands outside, row pages inside: a band is printed all the way down before the next band
    // starts.
    for (auto [first, last] : bands) {
        for (int top = 1; top <= lastRow; top += rowsPerPage) {
            // Every page but the first needs newPage; a failure there stops printing with an
            // Error.
            if (pages > 0 && !printer.newPage())
                throw Error("The printer could not start a new page.");
            ++pages;
            int bottom = std::min(lastRow, top + rowsPerPage - 1);
            double x = headerWidth;
            for (int col = first; col <= last; ++col) {
                // Same width rule as the band loop, so the page holds exactly the band's columns.
                double w = std::min(double(std::max(view.columnWidth(col - 1), 8)),
                                    pageWidth - headerWidth);
                drawCell(painter, QRectF(x, 0, w, rowHeight), WorksheetModel::columnLetters(col),
                         Qt::AlignCenter, font, true);
                double y = rowHeight;
                for (int row = top; row <= bottom; ++row, y += rowHeight) {
                    QVariant cellFont = model.cellData(row, col, Qt::FontRole);
                    QFont drawFont =
                        cellFont.isValid() ? inViewPixels(cellFont.value<QFont>(), view) : font;
                    QString text = model.cellData(row, col, Qt::DisplayRole).toString();
                    QVariant number = model.cellData(row, col, WorksheetModel::GeneralNumberRole);
                    // General numbers are refitted to the cell width minus both paddings, in the
                    // cell's own font, much as the grid delegate fits them to its column.
                    if (number.isValid())
                        text = fitNumberText(number.toDouble(), QFontMetrics(drawFont),
                                             int(w) - 2 * kPadding);
                    drawCell(painter, QRectF(x, y, w, rowHeight), text,
                             Qt::Alignment(model.cellData(row, col, Qt::TextAlignmentRole).toInt()),
                             drawFont, false);
                }
                x += w;
            }
            // Row numbers are drawn after the cells, in the column reserved at x = 0.
            double y = rowHeight;
            for (int row = top; row <= bottom; ++row, y += rowHeight)
                drawCell(painter, QRectF(0, y, headerWidth, rowHeight), QString::number(row),
                         Qt::AlignCenter, font, true);
        }
    }
    // Ending the painter finishes the print job.
    painter.end();
    return pages;
}

} // namespace tallyra
