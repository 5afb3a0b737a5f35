#pragma once

#include "core/worksheet/cell.h"
#include "core/worksheet/large_buffer.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tallyra {

// One sheet of cells addressed by row and column, both counted from 1.
//
// Each column keeps a type code and a double per row, up to its last used row,
// so a run of numbers is contiguous and reading it is a copy. Texts live in a
// per-column string pool; a text cell's double holds its pool index. That costs
// 9 bytes per numeric cell.
class Sheet {
public:
    explicit Sheet(std::string name = "Sheet1") : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // Grows with every change of the cells, so that a document can tell
    // whether it changed since it was last saved.
    std::uint64_t revision() const { return revision_; }

    // Last used row and column; 0 when the sheet is empty.
    int lastRow() const;
    int lastCol() const;
    // Last used row of one column (0 when the column is empty or beyond the sheet).
    int columnLength(int col) const;

    // Type code of a cell (see CellType); 0 outside the used range.
    int typeRC(int row, int col) const;
    // The cell's value as a number: numbers and numeric formulas give their
    // value, booleans 0 or 1, everything else 0.
    double numberRC(int row, int col) const;
    // The cell's text: a number gives its shortest round-trip text ("10",
    // "2.5", "1e-07"), a boolean "TRUE"/"FALSE", an empty cell "".
    std::string textRC(int row, int col) const;

    void setNumberRC(int row, int col, double value);
    // Setting an empty text empties the cell.
    void setTextRC(int row, int col, std::string_view text);
    void setBooleanRC(int row, int col, bool value);
    // An error cell, shown by its text such as "#DIV/0!".
    void setErrorRC(int row, int col, std::string_view text);
    // A formula cell: only its cached result is kept.
    void setFormulaNumberRC(int row, int col, double value);
    void setFormulaTextRC(int row, int col, std::string_view text);
    void clearRC(int row, int col);

    // Empties every cell of the range (corners inclusive).
    void clearRange(int row1, int col1, int row2, int col2);
    // Inserts `count` empty rows before `row`; cells below move down.
    void insertRows(int row, int count);
    void deleteRows(int row, int count);
    void insertCols(int col, int count);
    void deleteCols(int col, int count);
    // Copies the range (corners inclusive) of `source` so that its top-left
    // corner lands at (destRow, destCol) of this sheet. `source` may be this
    // sheet; overlapping ranges copy as if through a buffer.
    void copyRange(const Sheet& source, int row1, int col1, int row2, int col2, int destRow,
                   int destCol);

    // The first row at or below `firstRow` whose cell is empty or, with
    // `numericOnly`, not numeric: where a column's run of data stops.
    int runEnd(int col, int firstRow, bool numericOnly) const;

    // Copies rows [firstRow, firstRow + count) of a column's numbers. Cells
    // that are not numeric come out as 0 (callers check types first).
    std::vector<double> numbers(int col, int firstRow, int count) const;
    // The same rows read in place when every one of them is numeric (empty
    // otherwise): large analyses use a column without copying it. Valid until
    // the sheet changes.
    std::span<const double> numericRun(int col, int firstRow, int count) const;

    // Bulk loading for file readers: the cells of one column from row 1, a
    // type code and a value per row; cells holding text (text, error, formula
    // text) carry the index of their string in `strings` as their value.
    struct ColumnData {
        LargeVector<std::int8_t> types;
        LargeVector<double> values;
        std::vector<std::string> strings;
    };
    // Replaces column `col` with `data` (trailing empty cells are dropped).
    void setColumnData(int col, ColumnData data);

private:
    struct Column : ColumnData {
        std::vector<std::uint32_t> freeStrings;

        int length() const { return static_cast<int>(types.size()); }
        void releaseString(int index);
        std::uint32_t storeString(std::string_view text);
        void trim();
    };

    Column* columnForWrite(int row, int col);
    const Column* column(int col) const;
    void setCell(int row, int col, std::int8_t type, double value);
    void setStringCell(int row, int col, std::int8_t type, std::string_view text);

    std::string name_;
    std::vector<Column> columns_; // index 0 is column 1
    std::uint64_t revision_ = 0;
};

// Throws Error when (row, col) is outside the sheet's limits.
void checkCellIndex(int row, int col);

} // namespace tallyra
