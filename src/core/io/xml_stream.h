#pragma once

// Pieces shared by the readers that parse workbook parts as a stream (.ods
// content, .xlsx sheets and strings): a part is inflated in chunks, and each
// chunk is parsed as far as whole elements go; the rest waits for the next.

#include "core/error.h"
#include "core/io/zip_check.h"

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tallyra {

// A workbook bigger than we are willing to hold, not a damaged one.
class TooLarge : public Error {
public:
    using Error::Error;
};

// Markup that is not XML; the reader names the part it was in.
class NotWellFormed : public Error {
public:
    NotWellFormed() : Error("not well-formed XML") {}
};

inline bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A name without its namespace prefix ("x:row" gives "row").
inline std::string_view localName(std::string_view name) {
    std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// One piece of markup: a start tag, an end tag, character data in a CDATA
// section, or something to pass over (comment, processing instruction).
struct Markup {
    enum Kind { kStart, kEnd, kCdata, kOther };
    Kind kind = kOther;
    std::string_view name;    // "table:table-cell"
    bool selfClosing = false; // <name/>
    std::string_view cdata;
    std::size_t end = 0; // just past the markup
    std::vector<std::pair<std::string_view, std::string_view>> attributes; // raw values

    std::optional<std::string_view> attribute(std::string_view attributeName) const {
        for (const auto& [n, v] : attributes)
            if (n == attributeName)
                return v;
        return std::nullopt;
    }
};

// Reads the markup starting with the '<' at `at`. False when it does not end
// within `data` (more data will come); throws NotWellFormed when it is not
// XML.
bool readMarkup(std::string_view data, std::size_t at, Markup& m);

// Passes over an element's content after its start tag, up to its end tag;
// npos when that is not within `data`. `scratch` is overwritten.
std::size_t skipElement(std::string_view data, std::size_t at, Markup& scratch);

// A growable window on inflated data: the unparsed tail moves to the front
// before more data are appended.
class ChunkBuffer {
public:
    std::string_view view() const { return {data_.get() + begin_, end_ - begin_}; }
    void consume(std::size_t n) { begin_ += n; }
    // Room for `n` more bytes at the end.
    char* reserve(std::size_t n);
    void grow(std::size_t n) { end_ += n; }

private:
    std::unique_ptr<char[]> data_;
    std::size_t capacity_ = 0;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};

// Inflates `entry` of the archive open in `file` chunk by chunk and hands
// the data to `feed(data, last)`, which parses what it can and returns how
// many bytes it used; the rest comes again with more data behind it. `grown`
// is told each chunk's size. A large entry is inflated on a thread of its
// own while the chunk before is parsed. Throws Error when the data are
// damaged or an element is longer than `maxElementBytes`.
void streamZipEntry(std::ifstream& file, const ZipEntry& entry, std::size_t maxElementBytes,
                    const std::function<std::size_t(std::string_view data, bool last)>& feed,
                    const std::function<void(std::size_t bytes)>& grown);

} // namespace tallyra
