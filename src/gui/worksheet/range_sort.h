#pragma once

#include "gui/worksheet/cell_range.h"

#include <vector>

namespace tallyra {

class Sheet;

// One column the rows are ordered by.
struct SortKey {
    int col;         // worksheet column, inside the sorted range
    bool descending; // largest first
};

// Sorts the rows of `range` by the keys, the first key first, moving the
// cells of each row within the range together. The sort is stable. Numbers
// come before texts (compared without regard to case), then logical values,
// then errors; descending reverses that order. Empty cells go last either
// way, as users expect of a sort.
//
// Returns the new order: element i is the offset (from range.row1) of the
// row that now stands at range.row1 + i.
std::vector<int> sortRangeRows(Sheet& sheet, const CellRange& range,
                               const std::vector<SortKey>& keys);

} // namespace tallyra
