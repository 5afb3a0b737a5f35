#pragma once

#include "gui/worksheet/cell_range.h"

#include <QFont>
#include <Qt>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace tallyra {

// How one cell is shown. The defaults show a number by its shortest text,
// right-aligned, and a text left-aligned, in the grid's font.
struct CellFormat {
    int decimals = -1;            // fixed decimals for numbers; -1 keeps the shortest text
    Qt::Alignment alignment = {}; // horizontal alignment; empty follows the cell's type
    std::optional<QFont> font;

    bool isDefault() const { return decimals < 0 && !alignment && !font; }
    friend bool operator==(const CellFormat&, const CellFormat&) = default;
};

// The cell formats of one sheet. Few cells carry a format, so they are kept
// sparsely, keyed by cell, and shifted when rows or columns are inserted or
// deleted so that a format stays with its cell.
class SheetFormats {
  public:
    struct Entry {
        int row;
        int col;
        CellFormat format;
    };

    bool empty() const { return cells_.empty(); }
    // The cell's format, or nullptr when it has none.
    const CellFormat* at(int row, int col) const;
    // A default format removes the cell's entry.
    void set(int row, int col, const CellFormat& format);

    // The formatted cells inside a range, in row order.
    std::vector<Entry> extract(const CellRange& range) const;
    void clearRange(const CellRange& range);
    void restore(const std::vector<Entry>& entries);

    void insertRows(int row, int count);
    void deleteRows(int row, int count);
    void insertCols(int col, int count);
    void deleteCols(int col, int count);

  private:
    using Key = std::pair<int, int>; // (row, col)
    template <class Shift> void remap(Shift shift);

    std::map<Key, int> cells_;        // index into palette_
    std::vector<CellFormat> palette_; // distinct formats, so a formatted column stays small
};

} // namespace tallyra
