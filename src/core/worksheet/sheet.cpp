/*
 * Stores a worksheet as one Column per used column, each holding parallel vectors of type codes
 * and doubles up to its last used row, plus a string pool addressed by the doubles of text-bearing
 * cells. Writes go through columnForWrite, which checks the address, bumps the revision and grows
 * the column. They then go through setCell or setStringCell, which release or reuse pool slots;
 * emptying the last row triggers trim, so a column's length stays its last non-empty row. Row and
 * column edits shift these vectors directly, and runEnd, numbers and numericRun scan the type
 * codes to find numeric runs among the doubles.
 */
#include "core/worksheet/sheet.h"

#include "core/error.h"
#include "core/worksheet/number_text.h"

#include <algorithm>

namespace tallyra {

namespace {

// True for the type codes whose double is an index into the column's string pool rather than a
// value.
bool holdsString(int type) {
    return type == kText || type == kError || type == kFormulaText || type == kFormulaError;
}

} // namespace

// Limits are 1 to kMaxRows and 1 to kMaxCols inclusive; the row is checked first, so a call with
// both out of range reports the row.
void checkCellIndex(int row, int col) {
    if (row < 1 || row > kMaxRows)
        throw Error("Row " + std::to_string(row) + " is outside the worksheet (rows 1 to " +
                    std::to_string(kMaxRows) + ").");
    if (col < 1 || col > kMaxCols)
        throw Error("Column " + std::to_string(col) + " is outside the worksheet (columns 1 to " +
                    std::to_string(kMaxCols) + ").");
}

// ---- Column ----

void Sheet::Column::releaseString(int index) {
    // The slot is emptied to drop its text but stays in the pool, since other cells' indices point
    // past it; its index goes on the free list for storeString.
    strings[index] = std::string();
    freeStrings.push_back(static_cast<std::uint32_t>(index));
}

// Reuses the most recently freed slot before growing the pool, so clearing and refilling text
// cells does not keep enlarging strings.
std::uint32_t Sheet::Column::storeString(std::string_view text) {
    if (!freeStrings.empty()) {
        std::uint32_t index = freeStrings.back();
        freeStrings.pop_back();
        strings[index] = std::string(text);
        return index;
    }
    strings.emplace_back(text);
    return static_cast<std::uint32_t>(strings.size() - 1);
}

// Drops trailing empty cells so that length() is the last used row.
void Sheet::Column::trim() {
    std::size_t n = types.size();
    while (n > 0 && types[n - 1] == kEmpty)
        --n;
    types.resize(n);
    values.resize(n);
    // The pools are dropped only when no cell remains, because any surviving text cell still holds
    // an index into strings.
    if (n == 0) {
        strings.clear();
        freeStrings.clear();
    }
}

// ---- Sheet ----

int Sheet::lastRow() const {
    // A column's length is its last used row, so the sheet's last row is the longest column; for
    // example, lengths 3, 0 and 7 give 7.
    int last = 0;
    for (const Column& c : columns_)
        last = std::max(last, c.length());
    return last;
}

int Sheet::lastCol() const {
    // Scans from the right because columns_ can end in empty columns (a column emptied by clearing
    // keeps its place), so its size alone is not the last used column.
    for (int i = static_cast<int>(columns_.size()); i > 0; --i)
        if (columns_[i - 1].length() > 0)
            return i;
    return 0;
}

int Sheet::columnLength(int col) const {
    const Column* c = column(col);
    return c ? c->length() : 0;
}

const Sheet::Column* Sheet::column(int col) const {
    if (col < 1 || col > static_cast<int>(columns_.size()))
        return nullptr;
    return &columns_[col - 1];
}

// Every single-cell write comes through here. The address is checked before anything changes, the
// revision grows even if the caller then stores the same value, and the column is padded with
// empty cells so that index row - 1 exists.
Sheet::Column* Sheet::columnForWrite(int row, int col) {
    checkCellIndex(row, col);
    ++revision_;
    if (col > static_cast<int>(columns_.size()))
        columns_.resize(col);
    Column& c = columns_[col - 1];
    if (row > c.length()) {
        c.types.resize(row, kEmpty);
        c.values.resize(row, 0.0);
    }
    return &c;
}

int Sheet::typeRC(int row, int col) const {
    const Column* c = column(col);
    if (!c || row < 1 || row > c->length())
        return kEmpty;
    return c->types[row - 1];
}

double Sheet::numberRC(int row, int col) const {
    const Column* c = column(col);
    if (!c || row < 1 || row > c->length())
        return 0.0;
    // Only numeric and boolean codes keep a value in the double; for text-bearing codes it is a
    // pool index, which would be a meaningless number here.
    switch (c->types[row - 1]) {
    case kNumber:
    case kFormulaNumber:
    case kBoolean:
    case kFormulaBoolean:
        return c->values[row - 1];
    default:
        return 0.0;
    }
}

std::string Sheet::textRC(int row, int col) const {
    const Column* c = column(col);
    if (!c || row < 1 || row > c->length())
        return std::string();
    int type = c->types[row - 1];
    double v = c->values[row - 1];
    if (isNumericType(type))
        return shortestNumberText(v);
    if (type == kBoolean || type == kFormulaBoolean)
        return v != 0.0 ? "TRUE" : "FALSE";
    // The double of a text-bearing cell converts back to the pool index it was stored as in
    // setStringCell.
    if (holdsString(type))
        return c->strings[static_cast<std::size_t>(v)];
    return std::string();
}

void Sheet::setCell(int row, int col, std::int8_t type, double value) {
    Column* c = columnForWrite(row, col);
    std::size_t i = static_cast<std::size_t>(row - 1);
    // The old text's slot must be released before the double is overwritten, because the double is
    // the only record of its index.
    if (holdsString(c->types[i]))
        c->releaseString(static_cast<int>(c->values[i]));
    c->types[i] = type;
    c->values[i] = value;
    // Emptying the last row shrinks the column to its new last used row; emptying an inner row
    // leaves the length unchanged.
    if (type == kEmpty && row == c->length())
        c->trim();
}

void Sheet::setStringCell(int row, int col, std::int8_t type, std::string_view text) {
    Column* c = columnForWrite(row, col);
    std::size_t i = static_cast<std::size_t>(row - 1);
    // A cell that already holds text keeps its slot and index, and only its type code may change,
    // for example from text to error; other cells take a free or new slot.
    if (holdsString(c->types[i])) {
        // Reuse the cell's own slot.
        c->strings[static_cast<std::size_t>(c->values[i])] = std::string(text);
    } else {
        c->values[i] = static_cast<double>(c->storeString(text));
    }
    c->types[i] = type;
}

void Sheet::setNumberRC(int row, int col, double value) { setCell(row, col, kNumber, value); }

void Sheet::setTextRC(int row, int col, std::string_view text) {
    // An empty text never becomes a text cell, so setTextRC never stores an empty string in the
    // pool.
    if (text.empty())
        clearRC(row, col);
    else
        setStringCell(row, col, kText, text);
}

void Sheet::setBooleanRC(int row, int col, bool value) {
    setCell(row, col, kBoolean, value ? 1.0 : 0.0);
}

void Sheet::setErrorRC(int row, int col, std::string_view text) {
    setStringCell(row, col, kError, text);
}

void Sheet::setFormulaNumberRC(int row, int col, double value) {
    setCell(row, col, kFormulaNumber, value);
}

void Sheet::setFormulaTextRC(int row, int col, std::string_view text) {
    setStringCell(row, col, kFormulaText, text);
}

void Sheet::clearRC(int row, int col) {
    // Checked here because typeRC returns empty outside the sheet and would let a bad address pass
    // silently. An already empty cell is left alone, so the column does not grow and the revision
    // stays.
    checkCellIndex(row, col);
    if (typeRC(row, col) != kEmpty)
        setCell(row, col, kEmpty, 0.0);
}

void Sheet::clearRange(int row1, int col1, int row2, int col2) {
    checkCellIndex(row1, col1);
    checkCellIndex(row2, col2);
    ++revision_;
    // Corners may come in either order. Columns past columns_ and rows past each column's length
    // are already empty, so the loops stop there; for example, columns 2 to 9 on a 4-column sheet
    // visit only 2 to 4.
    int lastColumn = std::min(std::max(col1, col2), static_cast<int>(columns_.size()));
    for (int col = std::min(col1, col2); col <= lastColumn; ++col) {
        Column& c = columns_[col - 1];
        int last = std::min(std::max(row1, row2), c.length());
        for (int row = std::min(row1, row2); row <= last; ++row) {
            std::size_t i = static_cast<std::size_t>(row - 1);
            if (holdsString(c.types[i]))
                c.releaseString(static_cast<int>(c.values[i]));
            c.types[i] = kEmpty;
            c.values[i] = 0.0;
        }
        // Each visited column is trimmed, so clearing its bottom rows shortens it.
        c.trim();
    }
}

void Sheet::insertRows(int row, int count) {
    // Only the row matters; column 1 is passed just to satisfy checkCellIndex's column check.
    checkCellIndex(row, 1);
    if (count <= 0)
        return;
    ++revision_;
    // The first pass checks every column that would shift before any is changed, so a throw leaves
    // all cells in place. Columns ending above row have nothing to move and are skipped.
    for (Column& c : columns_) {
        if (row > c.length())
            continue;
        if (static_cast<long long>(c.length()) + count > kMaxRows)
            throw Error("Cannot insert rows: the worksheet would exceed " +
                        std::to_string(kMaxRows) + " rows.");
    }
    for (Column& c : columns_) {
        if (row > c.length())
            continue;
        // For example, a column of length 10 with row 3 and count 2 becomes length 12, with rows 3
        // and 4 empty and the old row 3 now at row 5.
        c.types.insert(c.types.begin() + (row - 1), static_cast<std::size_t>(count), kEmpty);
        c.values.insert(c.values.begin() + (row - 1), static_cast<std::size_t>(count), 0.0);
    }
}

void Sheet::deleteRows(int row, int count) {
    checkCellIndex(row, 1);
    if (count <= 0)
        return;
    ++revision_;
    for (Column& c : columns_) {
        if (row > c.length())
            continue;
        // end is clamped to the column; for example, length 5, row 4 and count 10 give end 5 and
        // remove rows 4 and 5.
        int end = std::min(c.length(), row - 1 + count);
        // Pool slots of removed text cells are freed before the erase, while their indices are
        // still readable.
        for (int i = row - 1; i < end; ++i)
            if (holdsString(c.types[i]))
                c.releaseString(static_cast<int>(c.values[i]));
        c.types.erase(c.types.begin() + (row - 1), c.types.begin() + end);
        c.values.erase(c.values.begin() + (row - 1), c.values.begin() + end);
        // Trimming covers the case where the rows now at the bottom are empty after the shift.
        c.trim();
    }
}

void Sheet::insertCols(int col, int count) {
    checkCellIndex(1, col);
    // Inserting at or past the end of columns_ shifts nothing, so it returns without changes.
    if (count <= 0 || col > static_cast<int>(columns_.size()))
        return;
    ++revision_;
    // Checked against the last used column, not columns_.size(), so trailing empty columns do not
    // count toward the limit.
    if (lastCol() + count > kMaxCols)
        throw Error("Cannot insert columns: the worksheet would exceed " +
                    std::to_string(kMaxCols) + " columns.");
    columns_.insert(columns_.begin() + (col - 1), static_cast<std::size_t>(count), Column());
    // Drops trailing empty columns; the inserted empty columns stay only when used columns follow
    // them.
    while (!columns_.empty() && columns_.back().length() == 0)
        columns_.pop_back();
}

void Sheet::deleteCols(int col, int count) {
    checkCellIndex(1, col);
    if (count <= 0 || col > static_cast<int>(columns_.size()))
        return;
    ++revision_;
    int end = std::min(static_cast<int>(columns_.size()), col - 1 + count);
    columns_.erase(columns_.begin() + (col - 1), columns_.begin() + end);
}

void Sheet::copyRange(const Sheet& source, int row1, int col1, int row2, int col2, int destRow,
                      int destCol) {
    checkCellIndex(row1, col1);
    checkCellIndex(row2, col2);
    int top = std::min(row1, row2), bottom = std::max(row1, row2);
    int left = std::min(col1, col2), right = std::max(col1, col2);
    checkCellIndex(destRow, destCol);
    // Both corners of the destination are checked, so a copy that would run off the sheet throws
    // before anything is read or written.
    checkCellIndex(destRow + (bottom - top), destCol + (right - left));

    // Read everything first so that an overlapping copy within one sheet works.
    struct Cell {
        std::int8_t type;
        double value;
        std::string text;
    };
    std::vector<std::vector<Cell>> buffer;
    buffer.reserve(static_cast<std::size_t>(right - left + 1));
    for (int col = left; col <= right; ++col) {
        std::vector<Cell> cells;
        const Column* c = source.column(col);
        // Each buffered column stops at the source column's length, so it may be shorter than the
        // range or empty.
        int last = c ? std::min(bottom, c->length()) : 0;
        for (int row = top; row <= last; ++row) {
            std::size_t i = static_cast<std::size_t>(row - 1);
            Cell cell{c->types[i], c->values[i], {}};
            if (holdsString(cell.type))
                cell.text = c->strings[static_cast<std::size_t>(cell.value)];
            cells.push_back(std::move(cell));
        }
        buffer.push_back(std::move(cells));
    }
    // Clearing the whole destination first makes source cells past a buffered column's end come
    // out empty; empty buffered cells are then skipped because they are already cleared.
    clearRange(destRow, destCol, destRow + (bottom - top), destCol + (right - left));
    for (std::size_t k = 0; k < buffer.size(); ++k) {
        int col = destCol + static_cast<int>(k);
        for (std::size_t j = 0; j < buffer[k].size(); ++j) {
            const Cell& cell = buffer[k][j];
            int row = destRow + static_cast<int>(j);
            if (cell.type == kEmpty)
                continue;
            if (holdsString(cell.type))
                setStringCell(row, col, cell.type, cell.text);
            else
                setCell(row, col, cell.type, cell.value);
        }
    }
}

// Returns one past the end of the run. For example, numbers in rows 1 and 2 and text in row 3 give
// 3 from firstRow 1 with numericOnly. A firstRow past the column returns itself, and one below 1
// returns 1.
int Sheet::runEnd(int col, int firstRow, bool numericOnly) const {
    const Column* c = column(col);
    if (!c || firstRow < 1 || firstRow > c->length())
        return std::max(firstRow, 1);
    const std::int8_t* types = c->types.data();
    int row = firstRow;
    const int last = c->length();
    if (numericOnly) {
        while (row <= last && isNumericType(types[row - 1]))
            ++row;
    } else {
        while (row <= last && types[row - 1] != kEmpty)
            ++row;
    }
    return row;
}

std::vector<double> Sheet::numbers(int col, int firstRow, int count) const {
    const Column* c = column(col);
    if (!c || count <= 0 || firstRow < 1)
        return std::vector<double>(static_cast<std::size_t>(std::max(count, 0)), 0.0);
    // available counts the requested rows that exist, clamped to 0 to count; for example, length
    // 5, firstRow 4 and count 4 give 2, so rows 4 and 5 are copied and two zeros are appended.
    int available = std::clamp(c->length() - (firstRow - 1), 0, count);
    // One pass over the new memory: copied, not zeroed first.
    auto from = c->values.begin() + (firstRow - 1);
    std::vector<double> out(from, from + available);
    out.resize(static_cast<std::size_t>(count), 0.0);
    // Copied doubles of non-numeric cells, such as the pool indices of text cells, are overwritten
    // with 0.
    for (int i = 0; i < available; ++i)
        if (!isNumericType(c->types[firstRow - 1 + i]))
            out[i] = 0.0;
    return out;
}

std::span<const double> Sheet::numericRun(int col, int firstRow, int count) const {
    const Column* c = column(col);
    // The whole range must lie inside the column because a span cannot be padded, so any missing
    // or non-numeric row gives an empty span.
    if (!c || count <= 0 || firstRow < 1 || firstRow - 1 + count > c->length())
        return {};
    const std::int8_t* types = c->types.data() + (firstRow - 1);
    for (int i = 0; i < count; ++i)
        if (!isNumericType(types[i]))
            return {};
    // Points into values, so any write that resizes or changes the column invalidates it.
    return {c->values.data() + (firstRow - 1), static_cast<std::size_t>(count)};
}

void Sheet::setColumnData(int col, ColumnData data) {
    checkCellIndex(1, col);
    ++revision_;
    if (data.types.size() > static_cast<std::size_t>(kMaxRows))
        throw Error("A column holds more than " + std::to_string(kMaxRows) + " rows.");
    // values is padded to match types so that every cell has a double; the pool is taken over as
    // given, with no free slots.
    data.values.resize(data.types.size(), 0.0);
    if (col > static_cast<int>(columns_.size()))
        columns_.resize(col);
    Column& c = columns_[col - 1];
    // Assigns only the ColumnData part of the Column; freeStrings is cleared next because the old
    // free indices referred to the replaced pool.
    static_cast<ColumnData&>(c) = std::move(data);
    c.freeStrings.clear();
    c.trim();
}

} // namespace tallyra
