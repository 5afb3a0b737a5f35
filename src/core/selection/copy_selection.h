#pragma once

#include "core/worksheet/cell_range.h"

#include <vector>

namespace tallyra {

class Workbook;

// Copies ranges of the workbook's current sheet onto a new sheet appended
// after the last one, packed from the top-left, and makes that sheet
// current. The blocks start in row 1 with `labelsIncluded`, otherwise in
// row 2 (row 1 stays free for column names), and follow each other from
// column A to the right in the order of `ranges`. With `rearrange` each
// block is transposed: the rows of a range become columns. Cells keep their
// types (numbers, texts, formula results). Throws Error before changing
// anything when there is no range or the blocks would not fit in a sheet.
void copySelectionToNewSheet(Workbook& book, const std::vector<CellRange>& ranges,
                             bool labelsIncluded, bool rearrange);

} // namespace tallyra
