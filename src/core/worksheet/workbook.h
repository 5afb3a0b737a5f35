#pragma once

#include "core/worksheet/sheet.h"

#include <memory>
#include <vector>

namespace tallyra {

// The document behind one worksheet window: one or more sheets, one of them
// current. Every cell operation of the analyses acts on the current sheet.
class Workbook {
public:
    Workbook();

    int numSheets() const { return static_cast<int>(sheets_.size()); }
    // The current sheet's number, counted from 1.
    int sheetNumber() const { return current_ + 1; }
    // Makes sheet `number` (from 1) current; throws Error when out of range.
    void setSheet(int number);
    // Inserts `count` new sheets before sheet `position` (from 1); a position
    // past the last sheet appends. New sheets are named "Sheet<n>".
    void insertSheets(int position, int count);

    Sheet& sheet() { return *sheets_[current_]; }
    const Sheet& sheet() const { return *sheets_[current_]; }
    Sheet& sheetAt(int number);
    const Sheet& sheetAt(int number) const;

    // Shorthands for the current sheet.
    int lastRow() const { return sheet().lastRow(); }
    int lastCol() const { return sheet().lastCol(); }
    int typeRC(int row, int col) const { return sheet().typeRC(row, col); }
    double numberRC(int row, int col) const { return sheet().numberRC(row, col); }
    std::string textRC(int row, int col) const { return sheet().textRC(row, col); }
    void setNumberRC(int row, int col, double value) { sheet().setNumberRC(row, col, value); }
    void setTextRC(int row, int col, std::string_view text) { sheet().setTextRC(row, col, text); }

    // A copy of every sheet (the cells as they are now, for saving them
    // elsewhere while this one goes on changing).
    Workbook clone() const;

    // True when no sheet holds a cell.
    bool isEmpty() const;

    // Grows with every change of cells or sheets (see Sheet::revision).
    std::uint64_t revision() const;

private:
    std::vector<std::unique_ptr<Sheet>> sheets_;
    int current_ = 0;
    std::uint64_t sheetsAdded_ = 0;
};

} // namespace tallyra
