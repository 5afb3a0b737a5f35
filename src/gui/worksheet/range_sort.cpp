/*
 * Sorts the rows of a worksheet range. sortValue reduces each key cell to a rank plus a number or
 * lower-cased text, once per key and row, before any comparison. The stable sort then orders row
 * offsets rather than cells. Only afterwards does it move rows, copying them back from a snapshot
 * of the range so that no row is overwritten before it has been read.
 */
#include "gui/worksheet/range_sort.h"

#include "core/worksheet/sheet.h"

#include <algorithm>
#include <cctype>
#include <numeric>
#include <string>

namespace tallyra {

namespace {

// A cell reduced to what ordering needs.
struct SortValue {
    int rank; // 0 number, 1 text, 2 logical, 3 error, 4 empty
    double number = 0.0;
    std::string text; // lower-cased
};

SortValue sortValue(const Sheet& sheet, int row, int col) {
    // Every type not listed falls through to the text rank.
    int type = sheet.typeRC(row, col);
    switch (type) {
    case kEmpty:
        return {4, 0.0, {}};
    case kNumber:
    case kFormulaNumber:
        return {0, sheet.numberRC(row, col), {}};
    case kBoolean:
    case kFormulaBoolean:
        // Logical values are ordered by their numeric value.
        return {2, sheet.numberRC(row, col), {}};
    case kError:
    case kFormulaError:
        // Errors keep their text as written, so they compare with case among themselves.
        return {3, 0.0, sheet.textRC(row, col)};
    default: {
        std::string text = sheet.textRC(row, col);
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return {1, 0.0, std::move(text)};
    }
    }
}

// Negative, zero or positive as a sorts before, with or after b ascending.
int compareValues(const SortValue& a, const SortValue& b) {
    if (a.rank != b.rank) return a.rank < b.rank ? -1 : 1;
    if (a.rank == 0 || a.rank == 2) {
        // NaN sorts after every number.
        bool an = a.number != a.number, bn = b.number != b.number;
        // Two NaNs compare equal, so the stable sort keeps their order.
        if (an || bn) return an == bn ? 0 : (an ? 1 : -1);
        return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    }
    return a.text.compare(b.text);
}

} // namespace

std::vector<int> sortRangeRows(Sheet& sheet, const CellRange& range,
                               const std::vector<SortKey>& keys) {
    int rows = range.rowCount();
    // A range with no rows or columns is left untouched and gives an empty order.
    if (rows <= 0 || range.colCount() <= 0) return {};
    // values[k][i] is key k's value for the row at offset i.
    std::vector<std::vector<SortValue>> values(keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k) {
        values[k].reserve(static_cast<std::size_t>(rows));
        for (int i = 0; i < rows; ++i)
            values[k].push_back(sortValue(sheet, range.row1 + i, keys[k].col));
    }
    std::vector<int> order(static_cast<std::size_t>(rows));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const SortValue& va = values[k][a];
            const SortValue& vb = values[k][b];
            // Empty cells are handled before descending is applied, so they go last in both
            // directions. Two empty cells tie, and the next key decides.
            if (va.rank == 4 || vb.rank == 4) {
                if (va.rank != vb.rank) return vb.rank == 4;
                continue;
            }
            int c = compareValues(va, vb);
            if (c != 0) return keys[k].descending ? c > 0 : c < 0;
        }
        // Equal under every key: returning false keeps the original order. With no keys at all, no
        // row moves.
        return false;
    });

    Sheet original;
    // Copies the whole range to 1,1 of a scratch sheet, because copying rows in place would
    // overwrite rows not yet moved. Example: order [2,0,1] puts scratch row 3 at range.row1.
    original.copyRange(sheet, range.row1, range.col1, range.row2, range.col2, 1, 1);
    for (int i = 0; i < rows; ++i)
        if (order[i] != i)
            sheet.copyRange(original, order[i] + 1, 1, order[i] + 1, range.colCount(),
                            range.row1 + i, range.col1);
    return order;
}

} // namespace tallyra
