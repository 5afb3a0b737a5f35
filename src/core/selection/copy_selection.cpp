#include "core/selection/copy_selection.h"

#include "core/error.h"
#include "core/worksheet/workbook.h"

#include <algorithm>

namespace tallyra {

void copySelectionToNewSheet(Workbook& book, const std::vector<CellRange>& ranges,
                             bool labelsIncluded, bool rearrange) {
    if (ranges.empty())
        throw Error("No cells are selected.");
    const int startRow = labelsIncluded ? 1 : 2;
    // Check the whole layout first, so that a copy that cannot fit leaves no
    // half-filled sheet behind.
    long long width = 0;
    for (const CellRange& r : ranges) {
        if (r.isEmpty())
            throw Error("An empty range cannot be copied.");
        checkCellIndex(r.row1, r.col1);
        checkCellIndex(r.row2, r.col2);
        const long long height = rearrange ? r.colCount() : r.rowCount();
        width += rearrange ? r.rowCount() : r.colCount();
        if (startRow - 1 + height > kMaxRows || width > kMaxCols)
            throw Error("The selected data do not fit into one sheet.");
    }

    const int source = book.sheetNumber();
    book.insertSheets(book.numSheets() + 1, 1);
    const Sheet& from = book.sheetAt(source);
    Sheet& to = book.sheetAt(book.numSheets());
    int col = 1;
    for (const CellRange& r : ranges) {
        if (!rearrange) {
            to.copyRange(from, r.row1, r.col1, r.row2, r.col2, startRow, col);
            col += r.colCount();
            continue;
        }
        // Cell (i, j) goes to row startRow + (j - col1), column col + (i - row1).
        // Only the used part of the range holds cells to copy.
        const int lastRow = std::min(r.row2, from.lastRow());
        for (int j = r.col1; j <= std::min(r.col2, from.lastCol()); ++j)
            for (int i = r.row1; i <= std::min(lastRow, from.columnLength(j)); ++i)
                if (from.typeRC(i, j) != kEmpty)
                    to.copyRange(from, i, j, i, j, startRow + (j - r.col1), col + (i - r.row1));
        col += r.rowCount();
    }
    book.setSheet(book.numSheets());
}

} // namespace tallyra
