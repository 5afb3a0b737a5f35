/*
 * Matches cell texts against a search and finds the next matching cell of an area. findNextCell
 * numbers the area's cells row by row and starts one past `after`. It wraps round modulo the cell
 * count, skips empty cells, and tests the rest through gridCellText and CellSearch::matches.
 */
#include "gui/worksheet/cell_search.h"

#include "core/worksheet/sheet.h"
#include "gui/worksheet/cell_text.h"

namespace tallyra {

bool CellSearch::matches(const QString& cellText) const {
    // An empty search or an empty cell never matches, so replaced returns such a cell unchanged.
    if (text.isEmpty() || cellText.isEmpty()) return false;
    Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (wholeCell) return cellText.compare(text, cs) == 0;
    return cellText.contains(text, cs);
}

QString CellSearch::replaced(const QString& cellText, const QString& with) const {
    if (!matches(cellText)) return cellText;
    if (wholeCell) return with;
    QString out = cellText;
    // QString::replace replaces every occurrence, not only the first.
    out.replace(text, with, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
    return out;
}

std::optional<CellPos> findNextCell(const Sheet& sheet, const CellSearch& search,
                                    const CellRange& area, CellPos after) {
    if (area.isEmpty() || search.text.isEmpty()) return std::nullopt;
    const long long width = area.colCount();
    // long long keeps width times rows from overflowing int on large areas.
    const long long cells = width * area.rowCount();
    long long start = 0;
    if (area.contains(after.row, after.col))
        start = (after.row - area.row1) * width + (after.col - area.col1) + 1;
    else
        start = 0;
    for (long long k = 0; k < cells; ++k) {
        long long at = (start + k) % cells;
        int row = area.row1 + static_cast<int>(at / width);
        int col = area.col1 + static_cast<int>(at % width);
        if (sheet.typeRC(row, col) == kEmpty) continue;
        if (search.matches(gridCellText(sheet, row, col))) return CellPos{row, col};
    }
    return std::nullopt;
}

} // namespace tallyra
