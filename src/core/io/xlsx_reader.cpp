// .xlsx workbooks, read as a stream the way the .ods reader reads: the
// workbook's small parts (relationships, workbook, styles) are read whole,
// the shared strings first, then each sheet part is inflated in chunks and
// parsed cell by cell straight into column data. A big sheet never exists as
// XML, DOM or per-cell text in memory.

#include "core/error.h"
#include "core/io/fast_decimal.h"
#include "core/io/worksheet_file.h"
#include "core/io/xlsx_package.h"
#include "core/io/xlsx_text.h"
#include "core/io/xml_stream.h"
#include "core/io/xml_text.h"
#include "core/io/zip_check.h"
#include "core/worksheet/number_text.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tallyra {

namespace {

using namespace xlsx;

constexpr long long kXlsxRows = 1048576;
constexpr long long kXlsxCols = 16384;
// What the cells may take in memory: a fixed allowance plus a share of the
// XML read, so a small file cannot claim gigabytes.
constexpr std::uint64_t kCellBytesAllowance = 1ull << 30;
constexpr std::uint64_t kCellBytesPerXmlByte = 2;
// Days from the 1904 date system's day 0 to the 1900 system's.
constexpr double k1904Offset = 1462;

// ---- Cells -------------------------------------------------------------------

// What the cells of every sheet read so far take, and may take.
struct CellBudget {
    std::uint64_t used = 0;
    std::uint64_t allowed = kCellBytesAllowance;
};

// The cells of one sheet, column by column; cells may come in any order.
class SheetColumns {
  public:
    explicit SheetColumns(CellBudget& budget) : budget_(budget) {}

    void allowMore(std::uint64_t xmlBytes) { budget_.allowed += xmlBytes * kCellBytesPerXmlByte; }

    // Room for the rows and columns the sheet says it spans, as far as the
    // part's size can fill them. The room is charged, and the cells again as
    // they fill it: the budget errs on the safe side.
    void reserve(long long rows, long long cols, std::uint64_t partBytes) {
        if (rows <= 0 || cols <= 0) return;
        constexpr std::uint64_t kMinCellXml = 8; // <v>1</v>
        const std::uint64_t cells = std::min<std::uint64_t>(
            {static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(cols),
             partBytes / kMinCellXml, kCellBytesAllowance / 9});
        const auto perColumn = static_cast<std::size_t>(cells / static_cast<std::uint64_t>(cols));
        grow(static_cast<std::size_t>(cols));
        charge(perColumn * static_cast<std::uint64_t>(cols) * 9);
        for (auto& c : columns_) {
            c.types.reserve(perColumn);
            c.values.reserve(perColumn);
        }
    }

    void set(long long row, long long col, std::int8_t type, double value) {
        Sheet::ColumnData& c = slot(row, col);
        c.types[static_cast<std::size_t>(row)] = type;
        c.values[static_cast<std::size_t>(row)] = value;
    }
    void setText(long long row, long long col, std::int8_t type, std::string_view text) {
        if (text.empty()) return; // "" shows as an empty cell
        Sheet::ColumnData& c = slot(row, col);
        charge(sizeof(std::string) + (text.size() > 15 ? text.size() + 1 : 0));
        c.strings.emplace_back(text);
        c.types[static_cast<std::size_t>(row)] = type;
        c.values[static_cast<std::size_t>(row)] = static_cast<double>(c.strings.size() - 1);
    }

    std::vector<Sheet::ColumnData>& columns() { return columns_; }

  private:
    Sheet::ColumnData& slot(long long row, long long col) {
        if (static_cast<std::size_t>(col) >= columns_.size())
            grow(static_cast<std::size_t>(col) + 1);
        Sheet::ColumnData& c = columns_[static_cast<std::size_t>(col)];
        const auto r = static_cast<std::size_t>(row);
        if (r == c.types.size()) {
            charge(9);
            c.types.push_back(kEmpty);
            c.values.push_back(0.0);
        } else if (r > c.types.size()) {
            charge((r + 1 - c.types.size()) * 9);
            c.types.resize(r + 1, kEmpty);
            c.values.resize(r + 1, 0.0);
        }
        return c;
    }

    void grow(std::size_t columns) {
        if (columns <= columns_.size()) return;
        charge((columns - columns_.size()) * sizeof(Sheet::ColumnData));
        columns_.resize(columns);
    }

    void charge(std::uint64_t bytes) {
        budget_.used += bytes;
        if (budget_.used > budget_.allowed)
            throw TooLarge("its cells need more than " + std::to_string(budget_.allowed >> 20) +
                           " MB of memory");
    }

    std::vector<Sheet::ColumnData> columns_;
    CellBudget& budget_; // shared by every sheet
};

// What a sheet held that could not be read as the file meant it.
struct SheetProblems {
    long long noResult = 0;     // formulas without a stored result
    long long notNumbers = 0;   // numbers that are no numbers
    long long missingTexts = 0; // shared strings the workbook does not hold
};

// "A1" to "XFD1048576", counted from 0; false when it is no cell reference.
bool parseCellReference(std::string_view ref, long long& row, long long& col) {
    std::size_t i = 0;
    col = 0;
    for (; i < ref.size() && i < 3; ++i) {
        const char c = ref[i];
        if (c >= 'A' && c <= 'Z')
            col = col * 26 + (c - 'A' + 1);
        else if (c >= 'a' && c <= 'z')
            col = col * 26 + (c - 'a' + 1);
        else
            break;
    }
    if (i == 0 || col > kXlsxCols) return false;
    auto [ptr, ec] = std::from_chars(ref.data() + i, ref.data() + ref.size(), row);
    if (ec != std::errc() || ptr != ref.data() + ref.size() || row < 1 || row > kXlsxRows)
        return false;
    --row;
    --col;
    return true;
}

std::string_view trimXmlSpace(std::string_view s) {
    while (!s.empty() && isXmlSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isXmlSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// A number as the file writes it (blanks around it allowed), read with the
// correctly rounded parser every reader uses.
std::optional<double> cellNumber(std::string_view raw, const char* dataEnd) {
    std::string_view s = trimXmlSpace(raw);
    if (s.empty()) return std::nullopt;
    double value;
    const char* end = s.data() + s.size();
    if (scanShortDecimal(s.data(), dataEnd, value) == end) return value;
    return parseNumberText(s);
}

// Parses a sheet part as it comes, one cell at a time.
class SheetParser {
  public:
    SheetParser(SheetColumns& cells, const SharedStrings& strings,
                const std::vector<bool>& dateStyles, bool date1904, std::uint64_t partBytes)
        : cells_(cells), strings_(strings), dateStyles_(dateStyles), date1904_(date1904),
          partBytes_(partBytes) {}

    const SheetProblems& problems() const { return problems_; }

    // Parses what `data` holds of whole cells and other markup and returns
    // how many bytes it used; the rest must come again with more data.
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
            const std::string_view name = localName(tag_.name);
            if (tag_.kind == Markup::kStart && inSheetData_) {
                if (name == "c") {
                    std::size_t end = parseCell(data);
                    if (end == std::string_view::npos) {
                        at = lt;
                        break;
                    }
                    at = end;
                    continue;
                }
                if (name == "row") startRow();
            } else if (tag_.kind == Markup::kStart && name == "sheetData") {
                inSheetData_ = !tag_.selfClosing;
            } else if (tag_.kind == Markup::kStart && name == "dimension") {
                reserve();
            } else if (tag_.kind == Markup::kEnd && name == "sheetData") {
                inSheetData_ = false;
            }
            at = tag_.end;
        }
        if (last && data.substr(at).find_first_not_of(" \t\r\n") != std::string_view::npos)
            throw NotWellFormed();
        return at;
    }

  private:
    void startRow() {
        long long row = row_ + 1;
        if (auto r = tag_.attribute("r")) {
            auto [ptr, ec] = std::from_chars(r->data(), r->data() + r->size(), row);
            if (ec != std::errc() || ptr != r->data() + r->size() || row < 1 || row > kXlsxRows)
                throw Error("a row number is damaged");
            --row;
        }
        if (row >= kXlsxRows) throw Error("a sheet has more rows than the format allows");
        row_ = row;
        col_ = 0;
    }

    void reserve() {
        std::string_view ref = tag_.attribute("ref").value_or("");
        std::size_t colon = ref.find(':');
        long long row1, col1, row2, col2;
        if (colon != std::string_view::npos &&
            parseCellReference(ref.substr(0, colon), row1, col1) &&
            parseCellReference(ref.substr(colon + 1), row2, col2) && row2 >= row1 && col2 >= col1)
            cells_.reserve(row2 + 1, col2 + 1, partBytes_);
    }

    // Reads the cell whose start tag is in `tag_` and stores it; returns
    // where it ends, or npos when it is not whole in `data`.
    std::size_t parseCell(std::string_view data) {
        long long row = row_, col = col_;
        if (auto r = tag_.attribute("r"); r && !parseCellReference(*r, row, col))
            throw Error("a cell reference is damaged");
        if (row_ < 0) row = std::max(row, 0ll); // cells before any row element
        const std::string_view type = tag_.attribute("t").value_or("n");
        unsigned style = 0;
        if (auto s = tag_.attribute("s")) std::from_chars(s->data(), s->data() + s->size(), style);
        bool formula = false, hasValue = false;
        std::string_view value;
        text_.clear();
        std::size_t at = tag_.end;
        // Most cells are <c ...><v>value</v></c>: read without more markup.
        constexpr std::string_view kValueEnd = "</v></c>";
        if (!tag_.selfClosing && data.compare(at, 3, "<v>") == 0) {
            std::size_t close = data.find('<', at + 3);
            if (close != std::string_view::npos &&
                data.compare(close, kValueEnd.size(), kValueEnd) == 0) {
                row_ = row;
                col_ = col + 1;
                store(row, col, type, style, false, true, data.substr(at + 3, close - at - 3),
                      data.data() + data.size());
                return close + kValueEnd.size();
            }
        }
        if (!tag_.selfClosing) {
            for (;;) {
                std::size_t lt = data.find('<', at);
                if (lt == std::string_view::npos || !readMarkup(data, lt, tag_))
                    return std::string_view::npos;
                at = tag_.end;
                const std::string_view name = localName(tag_.name);
                if (tag_.kind == Markup::kEnd) {
                    if (name != "c") throw NotWellFormed();
                    break;
                }
                if (tag_.kind != Markup::kStart) continue;
                if (name == "v") {
                    hasValue = true;
                    if (tag_.selfClosing) continue;
                    std::size_t close = data.find('<', at);
                    if (close == std::string_view::npos) return close;
                    value = data.substr(at, close - at);
                    if (!readMarkup(data, close, tag_)) return std::string_view::npos;
                    if (tag_.kind != Markup::kEnd || localName(tag_.name) != "v")
                        throw NotWellFormed();
                    at = tag_.end;
                } else if (name == "is") {
                    if (!tag_.selfClosing &&
                        (at = readStringItem(data, at, text_, tag_)) == std::string_view::npos)
                        return at;
                } else {
                    formula |= name == "f";
                    if (!tag_.selfClosing &&
                        (at = skipElement(data, at, tag_)) == std::string_view::npos)
                        return at;
                }
            }
        }
        row_ = row;
        col_ = col + 1;
        store(row, col, type, style, formula, hasValue, value, data.data() + data.size());
        return at;
    }

    void store(long long row, long long col, std::string_view type, unsigned style, bool formula,
               bool hasValue, std::string_view value, const char* dataEnd) {
        // Most cells are plain numbers.
        if (type == "n" && hasValue) {
            if (auto number = cellNumber(value, dataEnd)) {
                const bool date = date1904_ && style < dateStyles_.size() && dateStyles_[style];
                return cells_.set(row, col, formula ? kFormulaNumber : kNumber,
                                  date ? *number + k1904Offset : *number);
            }
        }
        const std::int8_t textType = formula ? kFormulaText : kText;
        if (type == "inlineStr") {
            if (text_.empty() && hasValue) text_ = unescapeXml(value);
            return cells_.setText(row, col, textType, decodeEscapes(std::move(text_)));
        }
        if (!hasValue || (value.empty() && type != "str")) {
            if (formula) { // a formula whose result was never stored
                ++problems_.noResult;
                cells_.setText(row, col, kFormulaError, "#N/A");
            }
            return;
        }
        if (type == "s") {
            std::size_t index = 0;
            std::string_view digits = trimXmlSpace(value);
            auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
            if (ec != std::errc() || ptr != digits.data() + digits.size() ||
                index >= strings_.size()) {
                ++problems_.missingTexts;
                return;
            }
            return cells_.setText(row, col, textType, strings_.at(index));
        }
        const std::string text =
            value.find('&') == std::string_view::npos ? std::string(value) : unescapeXml(value);
        if (type == "str") return cells_.setText(row, col, textType, decodeEscapes(text));
        if (type == "e")
            return cells_.setText(row, col, formula ? kFormulaError : kError,
                                  text.empty() ? std::string("#N/A") : text);
        if (type == "b") {
            std::string_view b = trimXmlSpace(text);
            if (b == "1" || b == "true" || b == "0" || b == "false")
                return cells_.set(row, col, formula ? kFormulaBoolean : kBoolean,
                                  b == "1" || b == "true" ? 1.0 : 0.0);
        } else if (type == "d") {
            if (auto serial = isoDateSerial(trimXmlSpace(text)))
                return cells_.set(row, col, formula ? kFormulaNumber : kNumber, *serial);
        }
        // A value that is not what its type says: kept as the text it is.
        ++problems_.notNumbers;
        cells_.setText(row, col, textType, text);
    }

    SheetColumns& cells_;
    const SharedStrings& strings_;
    const std::vector<bool>& dateStyles_;
    const bool date1904_;
    const std::uint64_t partBytes_;
    Markup tag_;
    std::string text_;
    bool inSheetData_ = false;
    long long row_ = -1; // the current row, counted from 0
    long long col_ = 0;  // the column a cell without a reference takes
    SheetProblems problems_;
};

// ---- Workbook ----------------------------------------------------------------

struct SheetEntry {
    std::string name;
    std::string relationship;
};

std::string quoted(const std::string& name) {
    return "'" + name + "'";
}

Workbook readWorkbook(const std::filesystem::path& path, std::vector<std::string>& warnings) {
    XlsxPackage package(path);
    // The workbook part, as the package's relationships name it.
    std::string workbookPart = "xl/workbook.xml";
    for (const auto& [id, rel] : relationshipsOf(package, ""))
        if (rel.type == "officeDocument") workbookPart = rel.part;
    const ZipEntry* workbookEntry = package.find(workbookPart);
    if (!workbookEntry) throw Error("the workbook part is missing");
    const std::string workbookXml = package.readWhole(*workbookEntry);
    bool date1904 = false;
    std::vector<SheetEntry> sheetEntries;
    forEachTag(workbookXml, workbookPart, [&](const Markup& tag) {
        const std::string_view name = localName(tag.name);
        if (tag.kind != Markup::kStart) return;
        if (name == "workbookPr") {
            std::string flag = attributeOf(tag, "date1904").value_or("");
            date1904 = flag == "1" || flag == "true";
        } else if (name == "sheet") {
            sheetEntries.push_back(
                {attributeOf(tag, "name").value_or(""), attributeOf(tag, "id", true).value_or("")});
        }
    });
    const auto rels = relationshipsOf(package, workbookPart);

    SharedStrings strings;
    bool stringsMissing = false;
    std::vector<bool> dates;
    for (const auto& [id, rel] : rels) {
        if (rel.type == "sharedStrings") {
            if (const ZipEntry* entry = package.find(rel.part))
                streamPart(package, *entry, strings, [](std::size_t) {});
            else
                stringsMissing = true;
        } else if (rel.type == "styles" && date1904) {
            // Only the dates need the styles: without them, the rest is read.
            try {
                if (!package.find(rel.part)) throw Error("it is missing");
                dates = dateStyles(package, rel.part);
            } catch (const Error& e) {
                warnings.push_back(std::string("The cell formats could not be read (") + e.what() +
                                   "): dates of the workbook's 1904 date system read as days "
                                   "counted from 1904, not from 1900.");
            }
        }
    }

    std::vector<ReadSheet> sheets;
    CellBudget budget;
    for (const SheetEntry& sheet : sheetEntries) {
        auto rel = rels.find(sheet.relationship);
        // Chart and dialog sheets hold no cells.
        if (rel != rels.end() && rel->second.type != "worksheet") continue;
        sheets.push_back({sheet.name, {}});
        const ZipEntry* entry = rel == rels.end() ? nullptr : package.find(rel->second.part);
        if (!entry) {
            warnings.push_back("The sheet " + quoted(sheet.name) +
                               " could not be read: its part is missing. It is left empty.");
            continue;
        }
        SheetColumns cells(budget);
        SheetParser parser(cells, strings, dates, date1904, entry->size);
        streamPart(package, *entry, parser, [&](std::size_t got) { cells.allowMore(got); });
        sheets.back().columns = std::move(cells.columns());
        const SheetProblems& p = parser.problems();
        const std::string where = "The sheet " + quoted(sheet.name) + " has ";
        if (p.noResult > 0)
            warnings.push_back(where + std::to_string(p.noResult) +
                               " formula cell(s) without a stored result; they read as #N/A.");
        if (p.notNumbers > 0)
            warnings.push_back(where + std::to_string(p.notNumbers) +
                               " cell(s) whose value is not of their type; they read as texts.");
        if (p.missingTexts > 0)
            warnings.push_back(where + std::to_string(p.missingTexts) +
                               " text cell(s) whose text the workbook does not hold" +
                               (stringsMissing ? " (its shared strings part is missing)" : "") +
                               "; they are left empty.");
    }
    if (sheets.empty()) sheets.push_back({});
    return workbookOfSheets(sheets);
}

} // namespace

Workbook readXlsxWorksheet(const std::filesystem::path& path, std::vector<std::string>* warnings) {
    std::vector<std::string> found;
    Workbook book;
    try {
        book = readWorkbook(path, found);
    } catch (const TooLarge& e) {
        throw Error("'" + path.string() + "' is too large to read: " + e.what() + ".");
    } catch (const Error& e) {
        throw Error("'" + path.string() + "' is not a readable .xlsx workbook: it is damaged (" +
                    e.what() + ").");
    } catch (const std::bad_alloc&) {
        throw Error("'" + path.string() +
                    "' is too large to read: it needs more memory than there is.");
    }
    if (warnings)
        for (std::string& w : found)
            warnings->push_back("'" + path.filename().string() + "': " + w);
    return book;
}

} // namespace tallyra
