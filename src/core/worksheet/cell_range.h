#pragma once

#include <algorithm>

namespace tallyra {

// A rectangle of cells, corners inclusive, rows and columns counted from 1.
struct CellRange {
    int row1 = 1;
    int col1 = 1;
    int row2 = 1;
    int col2 = 1;

    int rowCount() const { return row2 - row1 + 1; }
    int colCount() const { return col2 - col1 + 1; }
    bool isEmpty() const { return row2 < row1 || col2 < col1; }
    bool contains(int row, int col) const {
        return row >= row1 && row <= row2 && col >= col1 && col <= col2;
    }
    // The part of this range inside rows 1..lastRow and columns 1..lastCol;
    // empty when they do not meet.
    CellRange clampedTo(int lastRow, int lastCol) const {
        return {row1, col1, std::min(row2, lastRow), std::min(col2, lastCol)};
    }
    friend bool operator==(const CellRange&, const CellRange&) = default;
};

} // namespace tallyra
