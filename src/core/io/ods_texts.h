#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tallyra {

// A text of an .ods sheet, in `rows` x `cols` cells from (row, col), all
// counted from 0 (a cell can stand for repeated rows and columns).
struct OdsText {
    int sheet;
    long row;
    long col;
    long rows;
    long cols;
    std::string text;
};

// The text cells of an .ods content part whose text is more than its
// characters in order: several paragraphs (line breaks), spaces spelled out
// as <text:s>, tabs and line breaks inside a paragraph. The spreadsheet
// readers we use take none of these, so they are read again here.
std::vector<OdsText> spelledOdsTexts(std::string_view content);

} // namespace tallyra
