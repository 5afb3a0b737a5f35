#pragma once

#include "core/worksheet/cell_range.h"

#include <string>
#include <string_view>
#include <vector>

namespace tallyra {

// The letters of a column: A to Z for columns 1 to 26, then AA, AB, ... AZ,
// BA, ... ZZ, AAA (bijective base 26, as spreadsheets name them).
std::string columnLetters(int col);

// One range in the selection windows' notation: "B5:C9 " (corners, then a
// space, so that several ranges follow each other).
std::string rangeNotation(const CellRange& range);

// The notation of several ranges, in order.
std::string rangesNotation(const std::vector<CellRange>& ranges);

// The ranges of a notation text: ranges such as B5:C9 or single cells such
// as B5, separated by spaces or commas, letters in either case; corners may
// come in any order. Throws Error naming the first piece that is not a
// range of the worksheet.
std::vector<CellRange> parseRangesNotation(std::string_view text);

// The range text of a selection window, following the grid's selection
// changes. It counts the ranges it has described: a selection with as many
// ranges redescribes the last one, a selection with one more range adds it
// after the text so far, and a selection with fewer ranges (a fresh click)
// empties the text.
class RangeText {
public:
    // Empty text, nothing described (the window is being shown).
    void reset();
    // The grid's selected ranges, in the order they were made.
    void selectionChanged(const std::vector<CellRange>& ranges);
    const std::string& text() const { return text_; }

private:
    int described_ = 1;
    std::string prefix_;
    std::string text_;
};

} // namespace tallyra
