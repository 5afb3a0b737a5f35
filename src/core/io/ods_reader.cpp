// .ods workbooks: the content part is inflated in chunks and parsed row by
// row straight into column data, so a big sheet never exists as XML, DOM or
// per-cell text in memory.

#include "core/error.h"
#include "core/io/worksheet_file.h"
#include "core/io/xml_text.h"
#include "core/io/zip_check.h"
#include "core/worksheet/number_text.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallyra {

namespace {

constexpr std::size_t kChunk = 4u << 20;
// Repeats let a small file describe billions of cells: what the cells need in
// memory is bounded by a fixed allowance plus a share of the XML read.
constexpr std::uint64_t kCellBytesAllowance = 1ull << 30;
constexpr std::uint64_t kCellBytesPerXmlByte = 2;
constexpr std::size_t kMaxTextBytes = 1u << 20;
constexpr std::size_t kMaxRowBytes = 256u << 20;
constexpr std::size_t kMaxSheets = 10000;

// A workbook bigger than we are willing to hold, not a damaged one.
class TooLarge : public Error {
public:
    using Error::Error;
};

[[noreturn]] void notWellFormed() { throw Error("the content part is not well-formed XML"); }

// ---- Markup ------------------------------------------------------------------

// One piece of markup: a start tag, an end tag, character data in a CDATA
// section, or something to pass over (comment, processing instruction).
struct Markup {
    enum Kind { kStart, kEnd, kCdata, kOther };
    Kind kind = kOther;
    std::string_view name;   // "table:table-cell"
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

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Reads the markup starting with the '<' at `at`. False when it does not end
// within `data` (more data will come); throws when it is not XML.
bool readMarkup(std::string_view data, std::size_t at, Markup& m) {
    const std::size_t n = data.size();
    m.name = {};
    m.attributes.clear();
    m.selfClosing = false;
    std::size_t i = at + 1;
    if (i >= n)
        return false;
    auto skipTo = [&](std::string_view terminator) {
        std::size_t e = data.find(terminator, i);
        if (e == std::string_view::npos)
            return false;
        m.end = e + terminator.size();
        return true;
    };
    if (data[i] == '?') {
        m.kind = Markup::kOther;
        return skipTo("?>");
    }
    if (data[i] == '!') {
        if (n - i < 3)
            return false;
        if (data.compare(i, 3, "!--") == 0) {
            m.kind = Markup::kOther;
            return skipTo("-->");
        }
        if (n - i < 8)
            return false;
        if (data.compare(i, 8, "![CDATA[") == 0) {
            m.kind = Markup::kCdata;
            i += 8;
            if (!skipTo("]]>"))
                return false;
            m.cdata = data.substr(i, m.end - 3 - i);
            return true;
        }
        m.kind = Markup::kOther;
        return skipTo(">");
    }
    m.kind = Markup::kStart;
    if (data[i] == '/') {
        m.kind = Markup::kEnd;
        ++i;
    }
    std::size_t nameStart = i;
    while (i < n && !isSpace(data[i]) && data[i] != '>' && data[i] != '/')
        ++i;
    if (i >= n)
        return false;
    m.name = data.substr(nameStart, i - nameStart);
    if (m.name.empty())
        notWellFormed();
    for (;;) {
        while (i < n && isSpace(data[i]))
            ++i;
        if (i >= n)
            return false;
        if (data[i] == '>') {
            m.end = i + 1;
            return true;
        }
        if (data[i] == '/') {
            if (i + 1 >= n)
                return false;
            if (data[i + 1] != '>' || m.kind == Markup::kEnd)
                notWellFormed();
            m.selfClosing = true;
            m.end = i + 2;
            return true;
        }
        if (m.kind == Markup::kEnd)
            notWellFormed();
        std::size_t attrStart = i;
        while (i < n && data[i] != '=' && !isSpace(data[i]) && data[i] != '>' && data[i] != '/')
            ++i;
        std::string_view attrName = data.substr(attrStart, i - attrStart);
        while (i < n && isSpace(data[i]))
            ++i;
        if (i + 1 >= n)
            return false;
        if (data[i] != '=')
            notWellFormed();
        ++i;
        while (i < n && isSpace(data[i]))
            ++i;
        if (i >= n)
            return false;
        char quote = data[i];
        if (quote != '"' && quote != '\'')
            notWellFormed();
        std::size_t close = data.find(quote, i + 1);
        if (close == std::string_view::npos)
            return false;
        m.attributes.emplace_back(attrName, data.substr(i + 1, close - i - 1));
        i = close + 1;
    }
}

long long repeatCount(const Markup& m, std::string_view attributeName, long long limit) {
    auto value = m.attribute(attributeName);
    long long count = 1;
    if (value) {
        auto [ptr, ec] = std::from_chars(value->data(), value->data() + value->size(), count);
        if (ec == std::errc::result_out_of_range && ptr == value->data() + value->size() &&
            !value->starts_with('-'))
            count = limit;
        else if (ec != std::errc() || count < 1)
            count = 1;
    }
    return std::min(count, limit);
}

// ---- Values ------------------------------------------------------------------

// Reads an unsigned decimal number (digits and an optional fraction) at `at`.
std::optional<double> readDecimal(std::string_view s, std::size_t& at) {
    std::size_t start = at;
    while (at < s.size() && ((s[at] >= '0' && s[at] <= '9') || s[at] == '.'))
        ++at;
    if (at == start)
        return std::nullopt;
    return parseNumberText(s.substr(start, at - start));
}

// "2024-03-05" or "2024-03-05T13:45:10.5" (a zone after it is ignored) as a
// serial day number counted from 1899-12-30.
std::optional<double> dateSerial(std::string_view s) {
    using namespace std::chrono;
    std::size_t at = 0;
    bool negative = !s.empty() && s[0] == '-';
    if (negative)
        ++at;
    int parts[3] = {0, 0, 0};
    for (int p = 0; p < 3; ++p) {
        if (p > 0 && (at >= s.size() || s[at++] != '-'))
            return std::nullopt;
        auto [ptr, ec] = std::from_chars(s.data() + at, s.data() + s.size(), parts[p]);
        if (ec != std::errc() || ptr == s.data() + at || parts[p] < 0)
            return std::nullopt;
        at = static_cast<std::size_t>(ptr - s.data());
    }
    if (parts[0] > 32767)
        return std::nullopt;
    year_month_day date{year(negative ? -parts[0] : parts[0]),
                        month(static_cast<unsigned>(std::min(parts[1], 255))),
                        day(static_cast<unsigned>(std::min(parts[2], 255)))};
    if (!date.ok())
        return std::nullopt;
    double serial = static_cast<double>((sys_days(date) - sys_days(1899y / December / 30)).count());
    if (at < s.size() && s[at] == 'T') {
        ++at;
        double clock[3] = {0, 0, 0};
        for (int p = 0; p < 3; ++p) {
            if (p > 0 && (at >= s.size() || s[at++] != ':'))
                return std::nullopt;
            auto v = readDecimal(s, at);
            if (!v)
                return std::nullopt;
            clock[p] = *v;
        }
        serial += (clock[0] * 3600.0 + clock[1] * 60.0 + clock[2]) / 86400.0;
    }
    return serial;
}

// An ISO duration such as "PT12H30M15.5S" or "-P1DT2H" as a fraction of a day.
std::optional<double> durationDays(std::string_view s) {
    std::size_t at = 0;
    bool negative = at < s.size() && s[at] == '-';
    if (negative)
        ++at;
    if (at >= s.size() || s[at++] != 'P')
        return std::nullopt;
    double seconds = 0;
    bool inTime = false, any = false;
    while (at < s.size()) {
        if (s[at] == 'T' && !inTime) {
            inTime = true;
            ++at;
            continue;
        }
        auto v = readDecimal(s, at);
        if (!v || at >= s.size())
            return std::nullopt;
        char unit = s[at++];
        if (!inTime && unit == 'D')
            seconds += *v * 86400.0;
        else if (!inTime && (unit == 'Y' || unit == 'M') && *v == 0)
            ;
        else if (inTime && unit == 'H')
            seconds += *v * 3600.0;
        else if (inTime && unit == 'M')
            seconds += *v * 60.0;
        else if (inTime && unit == 'S')
            seconds += *v;
        else
            return std::nullopt;
        any = true;
    }
    if (!any)
        return std::nullopt;
    return (negative ? -seconds : seconds) / 86400.0;
}

std::optional<double> booleanValue(std::string_view s) {
    if (s == "true" || s == "1")
        return 1.0;
    if (s == "false" || s == "0")
        return 0.0;
    return std::nullopt;
}

// Appends character data as a paragraph shows it: runs of white space are one
// space, and none at the paragraph's start.
void appendCharacters(std::string& text, std::string_view raw, bool& atStart) {
    std::string chars = raw.find('&') == std::string_view::npos ? std::string(raw) : unescapeXml(raw);
    bool space = false;
    for (char c : chars) {
        if (isSpace(c)) {
            space = true;
            continue;
        }
        if (space && !atStart)
            text.push_back(' ');
        space = false;
        text.push_back(c);
        atStart = false;
    }
    if (space && !atStart)
        text.push_back(' ');
}

// ---- Cells -------------------------------------------------------------------

// The sheets read so far, column by column, each column grown by row.
class Cells {
public:
    void addSheet(std::string name) {
        if (sheets_.size() >= kMaxSheets)
            throw TooLarge("it has more than " + std::to_string(kMaxSheets) + " sheets");
        sheets_.push_back({std::move(name), {}});
        charge(sizeof(ReadSheet) + 256);
    }
    bool hasSheet() const { return !sheets_.empty(); }
    void allowMore(std::uint64_t xmlBytes) { allowed_ += xmlBytes * kCellBytesPerXmlByte; }

    // Gives `rows` x `cols` cells from (row, col), counted from 0, the same
    // content; cells beyond the sheet's limits are dropped. Rows only come in
    // order, so every cell lands at or past its column's end.
    void fill(long long row, long long rows, long long col, long long cols, std::int8_t type,
              double value, std::string_view text) {
        const long long rowEnd = std::min<long long>(row + rows, kMaxRows);
        const long long colEnd = std::min<long long>(col + cols, kMaxCols);
        if (row >= rowEnd || col >= colEnd)
            return;
        auto& columns = sheets_.back().columns;
        if (static_cast<long long>(columns.size()) < colEnd) {
            charge((static_cast<std::uint64_t>(colEnd) - columns.size()) * sizeof(Sheet::ColumnData));
            columns.resize(static_cast<std::size_t>(colEnd));
        }
        const auto first = static_cast<std::size_t>(row), end = static_cast<std::size_t>(rowEnd);
        const std::size_t count = end - first;
        const bool isText = type == kText || type == kFormulaText || type == kFormulaError;
        const std::uint64_t perText = isText ? sizeof(std::string) + (text.size() > 15 ? text.size() + 1 : 0) : 0;
        // The whole block is charged before any of it is allocated.
        std::uint64_t bytes = 0;
        for (auto c = static_cast<std::size_t>(col); c < static_cast<std::size_t>(colEnd) && bytes <= allowed_; ++c)
            bytes += (end - columns[c].types.size()) * (sizeof(std::int8_t) + sizeof(double)) + count * perText;
        charge(bytes);
        for (auto c = static_cast<std::size_t>(col); c < static_cast<std::size_t>(colEnd); ++c) {
            Sheet::ColumnData& column = columns[c];
            column.types.resize(first, kEmpty);
            column.values.resize(first, 0.0);
            if (isText) {
                column.types.insert(column.types.end(), count, type);
                for (std::size_t i = 0; i < count; ++i) {
                    column.values.push_back(static_cast<double>(column.strings.size()));
                    column.strings.emplace_back(text);
                }
            } else if (count == 1) {
                column.types.push_back(type);
                column.values.push_back(value);
            } else {
                column.types.insert(column.types.end(), count, type);
                column.values.insert(column.values.end(), count, value);
            }
        }
    }

    // One sheet per table read, in order.
    Workbook take() { return workbookOfSheets(sheets_); }

private:

    void charge(std::uint64_t bytes) {
        used_ += bytes;
        if (used_ > allowed_)
            throw TooLarge("its cells need more than " + std::to_string(allowed_ >> 20) +
                           " MB of memory");
    }

    std::vector<ReadSheet> sheets_;
    std::uint64_t used_ = 0;
    std::uint64_t allowed_ = kCellBytesAllowance;
};

// ---- Content -----------------------------------------------------------------

// A cell of the row being read, kept until the row is whole.
struct RowCell {
    long long col = 0;
    long long cols = 1;
    std::int8_t type = kEmpty;
    double value = 0.0;
    std::string text;
};

// Parses the content part as it comes, whole rows at a time.
class ContentParser {
public:
    explicit ContentParser(Cells& cells) : cells_(cells) {}

    // Parses what `data` holds of whole rows and other markup and returns how
    // many bytes it used; the rest (an unfinished row or tag) must come again,
    // with more data behind it. With `last`, nothing may be left.
    std::size_t feed(std::string_view data, bool last) {
        std::size_t at = 0;
        for (;;) {
            std::size_t lt = data.find('<', at);
            if (lt == std::string_view::npos) {
                at = data.size();
                break;
            }
            if (!readMarkup(data, lt, tag_)) {
                at = lt;
                break;
            }
            if (tag_.kind == Markup::kStart && tag_.name == "table:table-row") {
                const long long repeat = repeatCount(tag_, "table:number-rows-repeated", kMaxRows);
                used_ = 0;
                std::size_t end = tag_.end;
                if (!tag_.selfClosing) {
                    end = parseRow(data, tag_.end);
                    if (end == std::string_view::npos) {
                        at = lt;
                        break;
                    }
                }
                if (tableDepth_ == 1)
                    commitRow(repeat);
                at = end;
                continue;
            }
            if (tag_.name == "table:table") {
                if (tag_.kind == Markup::kStart && tableDepth_++ == 0) {
                    auto name = tag_.attribute("table:name");
                    cells_.addSheet(name ? unescapeXml(*name) : std::string());
                    row_ = 0;
                }
                if ((tag_.kind == Markup::kStart && tag_.selfClosing) ||
                    (tag_.kind == Markup::kEnd && tableDepth_ > 0))
                    --tableDepth_;
            }
            at = tag_.end;
        }
        if (last && data.substr(at).find_first_not_of(" \t\r\n") != std::string_view::npos)
            throw Error("the content part ends in the middle of its markup");
        return at;
    }

private:
    // Reads the row's cells after its start tag; returns where its end tag
    // ends, or npos when the row is not whole in `data`.
    std::size_t parseRow(std::string_view data, std::size_t at) {
        long long col = 0;
        for (;;) {
            std::size_t lt = data.find('<', at);
            if (lt == std::string_view::npos || !readMarkup(data, lt, tag_))
                return std::string_view::npos;
            at = tag_.end;
            if (tag_.kind == Markup::kEnd) {
                if (tag_.name != "table:table-row")
                    notWellFormed();
                return at;
            }
            if (tag_.kind != Markup::kStart)
                continue;
            if (tag_.name == "table:table-cell" || tag_.name == "table:covered-table-cell") {
                at = parseCell(data, col);
                if (at == std::string_view::npos)
                    return at;
            } else if (!tag_.selfClosing) {
                at = skipElement(data, at);
                if (at == std::string_view::npos)
                    return at;
            }
        }
    }

    // Passes over an element's content up to its end tag.
    std::size_t skipElement(std::string_view data, std::size_t at) {
        for (int depth = 1; depth > 0;) {
            std::size_t lt = data.find('<', at);
            if (lt == std::string_view::npos || !readMarkup(data, lt, skipped_))
                return std::string_view::npos;
            at = skipped_.end;
            if (skipped_.kind == Markup::kStart && !skipped_.selfClosing)
                ++depth;
            else if (skipped_.kind == Markup::kEnd)
                --depth;
        }
        return at;
    }

    // Reads the cell whose start tag is in `tag_`; `col` moves past it.
    std::size_t parseCell(std::string_view data, long long& col) {
        const long long repeat = repeatCount(tag_, "table:number-columns-repeated", kMaxCols);
        const bool formula = tag_.attribute("table:formula").has_value();
        const std::string_view valueType = tag_.attribute("office:value-type").value_or("");
        const bool errorResult = formula && tag_.attribute("calcext:value-type") == "error";
        std::optional<double> value;
        std::optional<std::string_view> stringValue;
        std::int8_t type = kText;
        if (valueType == "float" || valueType == "percentage" || valueType == "currency") {
            if (auto v = tag_.attribute("office:value"))
                value = parseNumberText(*v);
            type = kNumber;
        } else if (valueType == "boolean") {
            if (auto v = tag_.attribute("office:boolean-value"))
                value = booleanValue(*v);
            type = kBoolean;
        } else if (valueType == "date") {
            if (auto v = tag_.attribute("office:date-value"))
                value = dateSerial(*v);
            type = kNumber;
        } else if (valueType == "time") {
            if (auto v = tag_.attribute("office:time-value"))
                value = durationDays(*v);
            type = kNumber;
        } else if (valueType == "string") {
            stringValue = tag_.attribute("office:string-value");
        }
        if (type != kText && !value)
            type = kText; // a value we cannot read: keep what the cell shows
        // The shown text matters for texts and for formulas, whose errors
        // show only there.
        const bool wantText = (type == kText && !stringValue) || formula;
        const bool selfClosing = tag_.selfClosing;
        const std::string_view cellName = tag_.name;

        RowCell& cell = nextCell();
        cell.text.clear();
        std::size_t at = tag_.end;
        if (!selfClosing) {
            at = readCellText(data, at, cellName, wantText ? &cell.text : nullptr);
            if (at == std::string_view::npos)
                return at;
        }

        if (formula && (errorResult || isErrorText(cell.text))) {
            type = kFormulaError;
            if (cell.text.empty())
                cell.text = "#N/A";
        } else if (type == kText) {
            if (stringValue)
                cell.text = unescapeXml(*stringValue);
            if (formula)
                type = valueType.empty() && cell.text.empty() ? kFormulaError : kFormulaText;
            if (type == kFormulaError)
                cell.text = "#N/A"; // a formula with no result at all
        } else if (formula) {
            type = type == kBoolean ? kFormulaBoolean : kFormulaNumber;
        }
        const bool isText = type == kText || type == kFormulaText || type == kFormulaError;
        if (col < kMaxCols && !(isText && cell.text.empty())) {
            cell.col = col;
            cell.cols = repeat;
            cell.type = type;
            cell.value = isText ? 0.0 : *value;
            ++used_;
        }
        col = std::min<long long>(col + repeat, kMaxCols);
        return at;
    }

    // Reads a cell's content up to its end tag, appending its paragraphs to
    // `text` when given.
    std::size_t readCellText(std::string_view data, std::size_t at, std::string_view cellName,
                             std::string* text) {
        int depth = 0, paragraphs = 0, inParagraph = 0;
        bool atStart = true;
        for (;;) {
            std::size_t lt = data.find('<', at);
            if (lt == std::string_view::npos)
                return lt;
            if (text && inParagraph > 0 && lt > at)
                appendCharacters(*text, data.substr(at, lt - at), atStart);
            if (!readMarkup(data, lt, tag_))
                return std::string_view::npos;
            at = tag_.end;
            if (text && text->size() > kMaxTextBytes)
                throw Error("a cell holds a text longer than " +
                            std::to_string(kMaxTextBytes >> 20) + " MB");
            if (tag_.kind == Markup::kCdata) {
                if (text && inParagraph > 0) {
                    text->append(tag_.cdata);
                    atStart = false;
                }
                continue;
            }
            if (tag_.kind == Markup::kEnd) {
                if (depth == 0) {
                    if (tag_.name != cellName)
                        notWellFormed();
                    return at;
                }
                --depth;
                if (tag_.name == "text:p" || tag_.name == "text:h")
                    inParagraph = std::max(inParagraph - 1, 0);
                continue;
            }
            if (tag_.kind != Markup::kStart)
                continue;
            const std::string_view name = tag_.name;
            // Comments, nested tables and drawings are no part of the cell's text.
            if (name == "office:annotation" || name == "table:table" || name.starts_with("draw:")) {
                if (!tag_.selfClosing && (at = skipElement(data, at)) == std::string_view::npos)
                    return at;
                continue;
            }
            if (name == "text:p" || name == "text:h") {
                if (text && paragraphs > 0)
                    text->push_back('\n');
                ++paragraphs;
                atStart = true;
                if (!tag_.selfClosing)
                    ++inParagraph;
            } else if (text && name == "text:s") {
                text->append(static_cast<std::size_t>(repeatCount(tag_, "text:c", kMaxTextBytes)), ' ');
                atStart = false;
            } else if (text && name == "text:tab") {
                text->push_back('\t');
                atStart = false;
            } else if (text && name == "text:line-break") {
                text->push_back('\n');
                atStart = true;
            }
            if (!tag_.selfClosing)
                ++depth;
        }
    }

    RowCell& nextCell() {
        if (used_ == row_cells_.size())
            row_cells_.emplace_back();
        return row_cells_[used_];
    }

    // Writes the row's cells for each of its repeats.
    void commitRow(long long repeat) {
        for (std::size_t i = 0; i < used_; ++i) {
            const RowCell& c = row_cells_[i];
            cells_.fill(row_, repeat, c.col, c.cols, c.type, c.value, c.text);
        }
        row_ = std::min<long long>(row_ + repeat, kMaxRows);
    }

    Cells& cells_;
    Markup tag_;
    Markup skipped_;
    std::vector<RowCell> row_cells_;
    std::size_t used_ = 0; // cells of the current row in row_cells_
    long long row_ = 0;
    int tableDepth_ = 0;
};

// A growable window on the inflated content: the unparsed tail moves to the
// front before more data are appended.
class ChunkBuffer {
public:
    std::string_view view() const { return {data_.get() + begin_, end_ - begin_}; }
    void consume(std::size_t n) { begin_ += n; }
    // Room for `n` more bytes at the end.
    char* reserve(std::size_t n) {
        std::size_t held = end_ - begin_;
        if (held + n > capacity_) {
            std::size_t capacity = std::max(held + n, capacity_ * 2);
            auto bigger = std::make_unique_for_overwrite<char[]>(capacity);
            if (held > 0)
                std::memcpy(bigger.get(), data_.get() + begin_, held);
            data_ = std::move(bigger);
            capacity_ = capacity;
        } else if (end_ + n > capacity_) {
            std::memmove(data_.get(), data_.get() + begin_, held);
        } else {
            return data_.get() + end_;
        }
        begin_ = 0;
        end_ = held;
        return data_.get() + end_;
    }
    void grow(std::size_t n) { end_ += n; }

private:
    std::unique_ptr<char[]> data_;
    std::size_t capacity_ = 0;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};

Workbook readContent(const std::filesystem::path& path) {
    const std::vector<ZipEntry> entries = checkZipArchive(path, {}, "content.xml");
    auto content = std::find_if(entries.begin(), entries.end(),
                                [](const ZipEntry& e) { return e.name == "content.xml"; });
    if (content == entries.end())
        throw Error("the content part is missing");
    std::ifstream file(path, std::ios::binary);
    ZipEntryReader reader(file, *content);
    Cells cells;
    ContentParser parser(cells);
    ChunkBuffer buffer;
    // A small part is read in one piece.
    const auto chunk = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, content->size + 1));
    std::size_t want = chunk;
    for (bool last = false; !last;) {
        std::size_t got = reader.read(buffer.reserve(want), want);
        buffer.grow(got);
        cells.allowMore(got);
        last = got < want;
        std::string_view data = buffer.view();
        std::size_t used = parser.feed(data, last);
        buffer.consume(used);
        // A row longer than what is held: read as much again before trying it
        // again, so a long row is parsed a few times at most.
        const std::size_t left = data.size() - used;
        if (left > kMaxRowBytes)
            throw Error("a row is longer than " + std::to_string(kMaxRowBytes >> 20) + " MB");
        want = std::max(chunk, left);
    }
    if (!cells.hasSheet())
        cells.addSheet({});
    return cells.take();
}

} // namespace

Workbook readOdsWorksheet(const std::filesystem::path& path) {
    try {
        return readContent(path);
    } catch (const TooLarge& e) {
        throw Error("'" + path.string() + "' is too large to read: " + e.what() + ".");
    } catch (const Error& e) {
        throw Error("'" + path.string() + "' is not a readable .ods workbook: it is damaged (" +
                    e.what() + ").");
    } catch (const std::bad_alloc&) {
        throw Error("'" + path.string() + "' is too large to read: it needs more memory than there is.");
    }
}

} // namespace tallyra
