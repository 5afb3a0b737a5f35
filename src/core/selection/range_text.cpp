/*
 * Writes and reads the selection windows' text notation for cell ranges, such as "B5:C9 ".
 * columnLetters and rangeNotation format the corners. parseRangesNotation splits a text at spaces,
 * commas and tabs and turns each piece into a range with ordered corners. RangeText keeps a
 * window's text in step with the grid selection by remembering the text that came before the last
 * range.
 */
#include "core/selection/range_text.h"

#include "core/error.h"
#include "core/worksheet/cell.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace tallyra {

std::string columnLetters(int col) {
    std::string letters;
    // Bijective base 26: subtracting 1 before each step makes 26 map to Z instead of carrying.
    // Column 28 gives 'B', then n = 1 puts 'A' in front, giving "AB". Zero or a negative column
    // gives an empty string.
    for (int n = col; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters;
}

std::string rangeNotation(const CellRange& range) {
    return columnLetters(range.col1) + std::to_string(range.row1) + ":" +
           columnLetters(range.col2) + std::to_string(range.row2) + " ";
}

std::string rangesNotation(const std::vector<CellRange>& ranges) {
    std::string text;
    for (const CellRange& r : ranges)
        text += rangeNotation(r);
    return text;
}

namespace {

// One cell reference such as B5 or ab12; false when `text` is not one.
bool parseCell(std::string_view text, int& row, int& col) {
    std::size_t i = 0;
    long long c = 0;
    while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) {
        c = c * 26 + (std::toupper(static_cast<unsigned char>(text[i])) - 'A' + 1);
        // Checking against kMaxCols while reading also stops a long run of letters from
        // overflowing c.
        if (c > kMaxCols)
            return false;
        ++i;
    }
    // Both letters and digits are required, so "B" or "5" alone fails.
    if (i == 0 || i == text.size())
        return false;
    long long r = 0;
    auto result = std::from_chars(text.data() + i, text.data() + text.size(), r);
    // The digits must run to the end of the piece. A negative or zero row fails the 1..kMaxRows
    // test, so "B-5" and "B0" are rejected.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || r < 1 ||
        r > kMaxRows)
        return false;
    row = static_cast<int>(r);
    col = static_cast<int>(c);
    return true;
}

} // namespace

std::vector<CellRange> parseRangesNotation(std::string_view text) {
    std::vector<CellRange> ranges;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == ',' || text[i] == '\t') {
            ++i;
            continue;
        }
        std::size_t end = text.find_first_of(" ,\t", i);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view piece = text.substr(i, end - i);
        std::size_t colon = piece.find(':');
        std::string_view first = piece.substr(0, colon);
        // A piece without a colon is a single cell, read as a one-cell range.
        std::string_view second = colon == std::string_view::npos ? first : piece.substr(colon + 1);
        CellRange r;
        if (!parseCell(first, r.row1, r.col1) || !parseCell(second, r.row2, r.col2))
            throw Error("'" + std::string(piece) +
                        "' is not a range of the worksheet such as B5:C9.");
        // The corners are put in order, so "C9:B5" gives the same range as "B5:C9".
        ranges.push_back({std::min(r.row1, r.row2), std::min(r.col1, r.col2),
                          std::max(r.row1, r.row2), std::max(r.col1, r.col2)});
        i = end;
    }
    return ranges;
}

void RangeText::reset() {
    described_ = 1;
    prefix_.clear();
    text_.clear();
}

void RangeText::selectionChanged(const std::vector<CellRange>& ranges) {
    const int k = static_cast<int>(ranges.size());
    // With no ranges, or fewer than already described, the text is reset; the new selection is not
    // written into the text by this call.
    if (k == 0 || k < described_) {
        reset();
    } else if (k == described_) {
        text_ = prefix_ + rangeNotation(ranges.back());
    } else {
        // Freezes the text so far as the prefix. Each call appends at most the last range, so
        // described_ counts the ranges appended.
        prefix_ = text_;
        text_ = prefix_ + rangeNotation(ranges.back());
        ++described_;
    }
}

} // namespace tallyra
