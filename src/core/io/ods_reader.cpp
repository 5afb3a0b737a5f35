// .ods workbooks: the content part is inflated in chunks and parsed row by
// row straight into column data, so a big sheet never exists as XML, DOM or
// per-cell text in memory.

#include "core/error.h"
#include "core/io/worksheet_file.h"
#include "core/io/xml_text.h"
#include "core/io/xml_stream.h"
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

// Repeats let a small file describe billions of cells: what the cells need in
// memory is bounded by a fixed allowance plus a share of the XML read.
constexpr std::uint64_t kCellBytesAllowance = 1ull << 30;
constexpr std::uint64_t kCellBytesPerXmlByte = 2;
constexpr std::size_t kMaxTextBytes = 1u << 20;
constexpr std::size_t kMaxRowBytes = 256u << 20;
constexpr std::size_t kMaxSheets = 10000;

[[noreturn]] void notWellFormed() { throw NotWellFormed(); }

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

// Where character data fall in a paragraph.
enum class LineStart {
    kNo,       // inside the text: runs of white space are one space
    kDropped,  // at the start of the first line: white space is dropped
    kKept,     // at the start of a later line: white space is kept as it is
               // (LibreOffice writes a later line's first blank literally)
};

// Appends character data as a paragraph shows it.
void appendCharacters(std::string& text, std::string_view raw, LineStart& start) {
    std::string chars = raw.find('&') == std::string_view::npos ? std::string(raw) : unescapeXml(raw);
    bool space = false;
    for (char c : chars) {
        if (isXmlSpace(c)) {
            if (start == LineStart::kKept)
                text.push_back(' ');
            else
                space = true;
            continue;
        }
        if (space && start == LineStart::kNo)
            text.push_back(' ');
        space = false;
        text.push_back(c);
        start = LineStart::kNo;
    }
    if (space && start == LineStart::kNo)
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
                at = skipElement(data, at, skipped_);
                if (at == std::string_view::npos)
                    return at;
            }
        }
    }

    // Reads the cell whose start tag is in `tag_`; `col` moves past it.
    std::size_t parseCell(std::string_view data, long long& col) {
        const long long repeat = repeatCount(tag_, "table:number-columns-repeated", kMaxCols);
        const bool formula = tag_.attribute("table:formula").has_value();
        const std::string_view valueType = tag_.attribute("office:value-type").value_or("");
        const std::string_view resultType = tag_.attribute("calcext:value-type").value_or("");
        const bool errorResult = formula && resultType == "error";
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
                value = isoDateSerial(*v);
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
                // A text result, "" included (an empty cell, as the
                // spreadsheet shows it); no result at all is not available.
                type = valueType.empty() && resultType.empty() && cell.text.empty()
                           ? kFormulaError
                           : kFormulaText;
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
        LineStart start = LineStart::kDropped;
        for (;;) {
            std::size_t lt = data.find('<', at);
            if (lt == std::string_view::npos)
                return lt;
            if (text && inParagraph > 0 && lt > at)
                appendCharacters(*text, data.substr(at, lt - at), start);
            if (!readMarkup(data, lt, tag_))
                return std::string_view::npos;
            at = tag_.end;
            if (text && text->size() > kMaxTextBytes)
                throw Error("a cell holds a text longer than " +
                            std::to_string(kMaxTextBytes >> 20) + " MB");
            if (tag_.kind == Markup::kCdata) {
                if (text && inParagraph > 0) {
                    text->append(tag_.cdata);
                    start = LineStart::kNo;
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
                if (!tag_.selfClosing && (at = skipElement(data, at, skipped_)) == std::string_view::npos)
                    return at;
                continue;
            }
            if (name == "text:p" || name == "text:h") {
                if (text && paragraphs > 0)
                    text->push_back('\n');
                start = paragraphs++ == 0 ? LineStart::kDropped : LineStart::kKept;
                if (!tag_.selfClosing)
                    ++inParagraph;
            } else if (text && name == "text:s") {
                text->append(static_cast<std::size_t>(repeatCount(tag_, "text:c", kMaxTextBytes)), ' ');
                start = LineStart::kNo;
            } else if (text && name == "text:tab") {
                text->push_back('\t');
                start = LineStart::kNo;
            } else if (text && name == "text:line-break") {
                text->push_back('\n');
                start = LineStart::kKept;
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

Workbook readContent(const std::filesystem::path& path) {
    const std::vector<ZipEntry> entries = checkZipArchive(
        path, [](std::string_view name) { return name == "content.xml"; });
    auto content = std::find_if(entries.begin(), entries.end(),
                                [](const ZipEntry& e) { return e.name == "content.xml"; });
    if (content == entries.end())
        throw Error("the content part is missing");
    std::ifstream file(path, std::ios::binary);
    Cells cells;
    ContentParser parser(cells);
    try {
        streamZipEntry(
            file, *content, kMaxRowBytes,
            [&](std::string_view data, bool last) { return parser.feed(data, last); },
            [&](std::size_t got) { cells.allowMore(got); });
    } catch (const NotWellFormed&) {
        throw Error("the content part is not well-formed XML");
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
