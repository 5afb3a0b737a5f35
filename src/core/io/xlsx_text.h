#pragma once

// Texts of .xlsx workbooks: the string items of the shared-string table and
// of inline strings, and the _xHHHH_ escapes the format uses for characters
// XML cannot hold, read and written.

#include "core/io/xml_stream.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tallyra::xlsx {

// Texts longer than this are refused as damage.
constexpr std::size_t kMaxTextBytes = 1u << 20;

// Decodes the escapes: "_x000D_" is a carriage return, "_x005F_" a literal
// underscore.
std::string decodeEscapes(std::string text);

// Appends a text as character data, written so that decodeEscapes gives it
// back: characters XML cannot hold, carriage returns (which XML readers turn
// into line feeds) and text that reads as an escape become escapes.
void appendEscapedText(std::string& out, std::string_view text);

// Reads a string item (<si> or <is>) after its start tag up to its end tag:
// the text of its <t> elements, phonetic runs (<rPh>) left out. Returns where
// the end tag ends, or npos when it is not whole in `data`; throws Error for
// a text longer than kMaxTextBytes. `tag` is overwritten.
std::size_t readStringItem(std::string_view data, std::size_t at, std::string& text, Markup& tag);

// The shared strings, end to end in one buffer: no allocation per text.
class SharedStrings {
  public:
    std::size_t size() const { return ends_.size(); }
    std::string_view at(std::size_t index) const {
        std::size_t begin = index == 0 ? 0 : ends_[index - 1];
        return std::string_view(texts_).substr(begin, ends_[index] - begin);
    }

    // Parses the part as it comes, whole string items at a time (see
    // streamZipEntry).
    std::size_t feed(std::string_view data, bool last);

  private:
    std::string texts_;
    std::vector<std::size_t> ends_;
    Markup tag_;
    std::string item_;
};

} // namespace tallyra::xlsx
