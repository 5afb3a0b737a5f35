/*
 * Keeps a sheet's cell formats as a sparse map from (row, col) to an index into a palette of
 * distinct formats. set adds each non-default format to the palette once and erases the cell's
 * entry for a default one. at, extract and clearRange read or drop entries, and restore replays
 * extracted entries through set. Row and column inserts and deletes rebuild the map through remap,
 * shifting keys and dropping deleted cells. Nothing here removes a palette entry, so the stored
 * indexes stay valid.
 */
#include "gui/worksheet/cell_formats.h"

#include <algorithm>

namespace tallyra {

const CellFormat* SheetFormats::at(int row, int col) const {
    auto it = cells_.find({row, col});
    // The returned pointer points into palette_; a later set that appends a new format can
    // reallocate the vector and leave the pointer dangling.
    return it == cells_.end() ? nullptr : &palette_[static_cast<std::size_t>(it->second)];
}

void SheetFormats::set(int row, int col, const CellFormat& format) {
    if (format.isDefault()) {
        cells_.erase({row, col});
        return;
    }
    // The index is taken before any push_back, so for a new format it equals the old size, which
    // is exactly the position the format is appended at.
    auto found = std::find(palette_.begin(), palette_.end(), format);
    int index = static_cast<int>(found - palette_.begin());
    if (found == palette_.end()) palette_.push_back(format);
    cells_[{row, col}] = index;
}

std::vector<SheetFormats::Entry> SheetFormats::extract(const CellRange& range) const {
    std::vector<Entry> out;
    // Keys sort by row and then column, so the walk starts at the first possible cell and stops
    // past row2. Cells outside the columns are skipped, not treated as the end. For rows 2–3 and
    // columns 5–6: (2,9) is skipped, (3,5) is kept and (4,0) ends the walk.
    for (auto it = cells_.lower_bound({range.row1, range.col1});
         it != cells_.end() && it->first.first <= range.row2; ++it) {
        auto [row, col] = it->first;
        if (col >= range.col1 && col <= range.col2)
            out.push_back({row, col, palette_[static_cast<std::size_t>(it->second)]});
    }
    return out;
}

void SheetFormats::clearRange(const CellRange& range) {
    for (auto it = cells_.lower_bound({range.row1, range.col1});
         it != cells_.end() && it->first.first <= range.row2;) {
        int col = it->first.second;
        if (col >= range.col1 && col <= range.col2)
            it = cells_.erase(it);
        else
            ++it;
    }
}

void SheetFormats::restore(const std::vector<Entry>& entries) {
    for (const Entry& e : entries)
        set(e.row, e.col, e.format);
}

// Rebuilds the map with each key passed through `shift`, which returns false
// for cells that disappear.
template <class Shift> void SheetFormats::remap(Shift shift) {
    // Keys are rebuilt into a fresh map because a std::map key cannot be changed in place.
    std::map<Key, int> moved;
    for (const auto& [key, index] : cells_) {
        Key k = key;
        if (shift(k)) moved.emplace(k, index);
    }
    cells_ = std::move(moved);
}

void SheetFormats::insertRows(int row, int count) {
    if (count > 0)
        remap([&](Key& k) {
            if (k.first >= row) k.first += count;
            return true;
        });
}

void SheetFormats::deleteRows(int row, int count) {
    if (count > 0)
        remap([&](Key& k) {
            // For row 3 and count 2, rows 3 and 4 are dropped and a format on row 7 moves to row
            // 5.
            if (k.first >= row + count)
                k.first -= count;
            else if (k.first >= row)
                return false;
            return true;
        });
}

void SheetFormats::insertCols(int col, int count) {
    if (count > 0)
        remap([&](Key& k) {
            if (k.second >= col) k.second += count;
            return true;
        });
}

void SheetFormats::deleteCols(int col, int count) {
    if (count > 0)
        remap([&](Key& k) {
            if (k.second >= col + count)
                k.second -= count;
            else if (k.second >= col)
                return false;
            return true;
        });
}

} // namespace tallyra
