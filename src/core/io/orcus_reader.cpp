// .xlsx workbooks, read through orcus's import interfaces straight into
// column data: no document model is built in between.

#include "core/report/text_encoding.h"
#include "core/error.h"
#include "core/io/worksheet_file.h"
#include "core/io/xml_text.h"
#include "core/io/zip_check.h"
#include "core/worksheet/number_text.h"

#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>

#include <orcus/exception.hpp>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <cctype>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tallyra {

namespace {

namespace iface = orcus::spreadsheet::iface;
using orcus::spreadsheet::col_t;
using orcus::spreadsheet::row_t;

// The texts of a workbook, end to end in one buffer: no per-text allocation
// and no lookup table. Texts are copied into the cells that use them, so
// repeats cost nothing later.
class SharedStrings : public iface::import_shared_strings {
public:
    // Texts are appended end to end, and ends_ records each text's end offset; the index returned
    // is its place in ends_. For example, "ab" then "c" give texts_ "abc", ends_ {2, 3}, and
    // indices 0 and 1.
    std::size_t append(std::string_view s) override {
        texts_.append(s);
        ends_.push_back(texts_.size());
        return ends_.size() - 1;
    }
    // Works like append, with no lookup of earlier texts, so a repeated text gets a new index.
    std::size_t add(std::string_view s) override { return append(s); }
    // Rich-text formatting is ignored; only the characters of the runs are kept.
    void set_segment_font(std::size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(orcus::spreadsheet::color_elem_t,
                                orcus::spreadsheet::color_elem_t,
                                orcus::spreadsheet::color_elem_t,
                                orcus::spreadsheet::color_elem_t) override {}
    // The runs of one rich text are gathered here until commit_segments stores them as a single
    // text.
    void append_segment(std::string_view s) override { segments_ += s; }
    std::size_t commit_segments() override {
        std::size_t index = append(segments_);
        segments_.clear();
        return index;
    }

    // Rebuilds a text from its neighbour's end offset: with ends_ {2, 3}, index 1 gives substr(2,
    // 1). An index out of range gives nullopt, and set_string then leaves the cell unset. The view
    // points into texts_, so a later append can invalidate it.
    std::optional<std::string_view> at(std::size_t index) const {
        if (index >= ends_.size())
            return std::nullopt;
        std::size_t begin = index == 0 ? 0 : ends_[index - 1];
        return std::string_view(texts_).substr(begin, ends_[index] - begin);
    }

private:
    std::string texts_;
    std::vector<std::size_t> ends_;
    std::string segments_;
};

// The cells of one sheet, column by column, as the sheet loads them.
class SheetCells {
public:
    // A cell outside the limits is silently dropped.
    void set(row_t row, col_t col, std::int8_t type, double value) {
        Sheet::ColumnData* c = slot(row, col);
        if (!c)
            return;
        auto r = static_cast<std::size_t>(row);
        c->types[r] = type;
        c->values[r] = value;
    }
    // An empty text is stored as an empty cell rather than as an empty string. Otherwise the
    // cell's value is the text's index in the column's strings, so the third text stored in a
    // column has the value 2.0.
    void setText(row_t row, col_t col, std::int8_t type, std::string_view text) {
        if (text.empty())
            return set(row, col, kEmpty, 0.0);
        Sheet::ColumnData* c = slot(row, col);
        if (!c)
            return;
        c->strings.emplace_back(text);
        auto r = static_cast<std::size_t>(row);
        c->types[r] = type;
        c->values[r] = static_cast<double>(c->strings.size() - 1);
    }
    std::vector<Sheet::ColumnData>& columns() { return columns_; }

private:
    // The cell's place, the column grown to reach it; null outside our limits.
    Sheet::ColumnData* slot(row_t row, col_t col) {
        // Negative positions and positions at or past kMaxRows or kMaxCols are rejected.
        if (row < 0 || col < 0 || row >= kMaxRows || col >= kMaxCols)
            return nullptr;
        // Columns are grown to reach col, so columns skipped in between stay with no types;
        // workbookOfSheets leaves those out.
        if (static_cast<std::size_t>(col) >= columns_.size())
            columns_.resize(static_cast<std::size_t>(col) + 1);
        Sheet::ColumnData& c = columns_[static_cast<std::size_t>(col)];
        // Rows are padded with empty cells and zero values, so types and values always have the
        // same length.
        if (static_cast<std::size_t>(row) >= c.types.size()) {
            c.types.resize(static_cast<std::size_t>(row) + 1, kEmpty);
            c.values.resize(static_cast<std::size_t>(row) + 1, 0.0);
        }
        return &c;
    }

    std::vector<Sheet::ColumnData> columns_;
};

// A formula cell keeps only its cached result.
class FormulaCell : public iface::import_formula {
public:
    explicit FormulaCell(SheetCells& cells) : cells_(cells) {}
    // Each formula cell starts as #N/A. A formula with no result call therefore commits as an
    // error text rather than being lost.
    void set_position(row_t row, col_t col) override {
        row_ = row;
        col_ = col;
        // Some results (errors) reach us as no result at all: such a cell is
        // a formula whose value is not available, never an empty cell.
        type_ = kFormulaError;
        text_ = "#N/A";
    }
    void set_formula(orcus::spreadsheet::formula_grammar_t, std::string_view) override {}
    void set_shared_formula_index(std::size_t) override {}
    void set_result_string(std::string_view value) override {
        // A result string that isErrorText recognises is stored as an error; any other string is
        // stored as formula text.
        type_ = isErrorText(value) ? kFormulaError : kFormulaText;
        text_ = value;
    }
    void set_result_value(double value) override {
        type_ = kFormulaNumber;
        value_ = value;
    }
    void set_result_bool(bool value) override {
        type_ = kFormulaBoolean;
        value_ = value ? 1.0 : 0.0;
    }
    // An empty result makes commit write nothing, so the cell stays empty.
    void set_result_empty() override { type_ = kEmpty; }
    // Texts and errors go through setText, which gives them a string index; numbers and booleans
    // store their value directly.
    void commit() override {
        if (type_ == kFormulaText || type_ == kFormulaError)
            cells_.setText(row_, col_, type_, text_);
        else if (type_ != kEmpty)
            cells_.set(row_, col_, type_, value_);
    }

private:
    SheetCells& cells_;
    row_t row_ = 0;
    col_t col_ = 0;
    std::int8_t type_ = kEmpty;
    double value_ = 0.0;
    std::string text_;
};

// Gathers the cells orcus reports for one sheet into SheetCells. Shared-string indices are looked
// up in the workbook's SharedStrings, which must outlive the sheet.
class SheetImport : public iface::import_sheet {
public:
    SheetImport(std::string name, const SharedStrings& strings)
        : name_(std::move(name)), strings_(strings), formula_(cells_) {}

    iface::import_formula* get_formula() override { return &formula_; }

    void set_auto(row_t row, col_t col, std::string_view s) override {
        // Text that parseNumberText accepts becomes a number; anything else is stored as text.
        if (auto number = parseNumberText(s))
            cells_.set(row, col, kNumber, *number);
        else
            setText(row, col, s);
    }
    void set_string(row_t row, col_t col, orcus::spreadsheet::string_id_t index) override {
        if (auto s = strings_.at(index))
            setText(row, col, *s);
    }
    void set_value(row_t row, col_t col, double value) override {
        cells_.set(row, col, kNumber, value);
    }
    void set_bool(row_t row, col_t col, bool value) override {
        cells_.set(row, col, kBoolean, value ? 1.0 : 0.0);
    }
    // Dates and times become serial day numbers counted from 1899-12-30.
    void set_date_time(row_t row, col_t col, int year, int month, int day, int hour,
                       int minute, double second) override {
        using namespace std::chrono;
        // For example, 1900-01-01 12:00:00 gives 2 days after 1899-12-30, plus 0.5, so the result
        // is 2.5. An invalid date such as 30 February leaves the cell unset.
        year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                            std::chrono::day(static_cast<unsigned>(day))};
        if (!date.ok())
            return;
        double days = static_cast<double>(
            (sys_days(date) - sys_days(1899y / December / 30)).count());
        cells_.set(row, col, kNumber, days + (hour * 3600.0 + minute * 60.0 + second) / 86400.0);
    }
    void set_format(row_t, col_t, std::size_t) override {}
    void set_format(row_t, col_t, row_t, col_t, std::size_t) override {}
    void fill_down_cells(row_t, col_t, row_t) override {}
    // Reports 1048576 rows and kMaxCols columns to orcus; cells past kMaxRows are still dropped by
    // slot.
    orcus::spreadsheet::range_size_t get_sheet_size() const override {
        return {1048576, kMaxCols};
    }

    const std::string& name() const { return name_; }
    std::vector<Sheet::ColumnData>& columns() { return cells_.columns(); }
    // This public path is used by readInlineStrings to place the texts it reads after orcus has
    // finished.
    void setInlineText(row_t row, col_t col, std::string_view s) { setText(row, col, s); }

private:
    void setText(row_t row, col_t col, std::string_view s) {
        cells_.setText(row, col, kText, s);
    }

    std::string name_;
    const SharedStrings& strings_;
    SheetCells cells_;
    FormulaCell formula_;
};

// Cell references in A1 form ("B12", "$B$12", "A1:C3"), which the readers
// need resolved to place cells.
class A1Resolver : public iface::import_reference_resolver {
public:
    // A sheet prefix up to '!' and a '$' before the letters or the digits are skipped. Letters
    // count in base 26 with A as 1, so "$B$12" gives column 2 and row 12, returned 0-based as
    // column 1 and row 11. Both loops stop accumulating once past the limits, so long text cannot
    // overflow the counters.
    orcus::spreadsheet::src_address_t resolve_address(std::string_view text) override {
        orcus::spreadsheet::src_address_t a{0, 0, 0};
        std::size_t i = text.find('!');
        i = i == std::string_view::npos ? 0 : i + 1;
        long long col = 0, row = 0;
        if (i < text.size() && text[i] == '$')
            ++i;
        std::size_t letters = i;
        while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])) && col < kMaxCols)
            col = col * 26 + (std::toupper(static_cast<unsigned char>(text[i++])) - 'A' + 1);
        if (i < text.size() && text[i] == '$')
            ++i;
        std::size_t digits = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && row <= kMaxRows)
            row = row * 10 + (text[i++] - '0');
        // The check rejects a reference with no letters or no digits and one that reaches past
        // kMaxCols or kMaxRows.
        if (i == letters || i == digits || col == 0 || row == 0 || col > kMaxCols ||
            row > kMaxRows || digits == letters)
            throw orcus::invalid_arg_error("not a cell reference: " + std::string(text));
        a.row = static_cast<row_t>(row - 1);
        a.column = static_cast<col_t>(col - 1);
        return a;
    }
    // "A1:C3" gives two resolved corners; a single reference such as "B2" gives a range whose two
    // corners are the same cell.
    orcus::spreadsheet::src_range_t resolve_range(std::string_view text) override {
        std::size_t colon = text.find(':');
        if (colon == std::string_view::npos) {
            auto a = resolve_address(text);
            return {a, a};
        }
        return {resolve_address(text.substr(0, colon)), resolve_address(text.substr(colon + 1))};
    }
};

// The factory that orcus drives. It owns the shared strings used by every sheet and the sheets
// themselves. Sheets are held by unique_ptr so that the pointers handed to orcus stay valid as the
// vector grows.
class WorkbookImport : public iface::import_factory {
public:
    iface::import_shared_strings* get_shared_strings() override { return &strings_; }
    iface::import_reference_resolver* get_reference_resolver(
        orcus::spreadsheet::formula_ref_context_t) override {
        return &resolver_;
    }

    iface::import_sheet* append_sheet(orcus::spreadsheet::sheet_t, std::string_view name) override {
        sheets_.push_back(std::make_unique<SheetImport>(std::string(name), strings_));
        return sheets_.back().get();
    }
    // Searches linearly and returns the first sheet with that name; an unknown name gives null.
    iface::import_sheet* get_sheet(std::string_view name) override {
        for (auto& s : sheets_)
            if (s->name() == name)
                return s.get();
        return nullptr;
    }
    iface::import_sheet* get_sheet(orcus::spreadsheet::sheet_t index) override {
        return index >= 0 && static_cast<std::size_t>(index) < sheets_.size()
                   ? sheets_[static_cast<std::size_t>(index)].get()
                   : nullptr;
    }
    void finalize() override {}

    std::size_t sheetCount() const { return sheets_.size(); }
    SheetImport& sheet(std::size_t index) { return *sheets_[index]; }

    // Moves what was read into a workbook, one sheet per sheet read.
    Workbook take() {
        std::vector<ReadSheet> read;
        for (auto& s : sheets_)
            read.push_back({s->name(), std::move(s->columns())});
        return workbookOfSheets(read);
    }

private:
    SharedStrings strings_;
    A1Resolver resolver_;
    std::vector<std::unique_ptr<SheetImport>> sheets_;
};

// ---- Inline strings ----------------------------------------------------

constexpr std::string_view kInlineMarker = "\"inlineStr\"";
// The .xlsx reader skips cells whose text is stored in the cell itself
// (t="inlineStr"), as streaming writers, ours included, store them. They are
// read here from the sheet parts.

std::string readEntry(const orcus::zip_archive& zip, const std::string& name) {
    // A missing or unreadable entry gives an empty string, so the scans below find nothing.
    std::vector<unsigned char> buf;
    if (!zip.read_file_entry(name, buf))
        return {};
    return std::string(buf.begin(), buf.end());
}

// The sheet parts in workbook order, found through the workbook's relations.
std::vector<std::string> sheetParts(const orcus::zip_archive& zip) {
    // Both parts are scanned as text, not parsed as XML. Each relation maps its Id to a path: a
    // Target starting with '/' loses the slash, and any other Target is prefixed with "xl/", so
    // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
    std::string workbook = readEntry(zip, "xl/workbook.xml");
    std::string rels = readEntry(zip, "xl/_rels/workbook.xml.rels");
    std::unordered_map<std::string, std::string> targets;
    for (std::size_t at = 0; (at = rels.find("<Relationship ", at)) != std::string::npos;) {
        std::size_t end = rels.find('>', at);
        if (end == std::string::npos)
            break;
        std::string_view element(rels.data() + at, end - at);
        std::string target = xmlAttribute(element, "Target");
        if (!target.empty() && target[0] == '/')
            target.erase(0, 1);
        else
            target = "xl/" + target;
        targets[xmlAttribute(element, "Id")] = target;
        at = end;
    }
    std::vector<std::string> parts;
    for (std::size_t at = 0; (at = workbook.find("<sheet ", at)) != std::string::npos;) {
        std::size_t end = workbook.find('>', at);
        if (end == std::string::npos)
            break;
        std::string_view element(workbook.data() + at, end - at);
        auto it = targets.find(xmlAttribute(element, "id"));
        // A sheet with no matching relation still gets an empty entry, so position i stays aligned
        // with the i-th sheet orcus read.
        parts.push_back(it == targets.end() ? std::string() : it->second);
        at = end;
    }
    return parts;
}

// Only the parts in `withInline` (the zip check saw the marker in them) are
// read again.
void readInlineStrings(const std::filesystem::path& path, WorkbookImport& factory,
                       const std::unordered_set<std::string>& withInline) {
    if (withInline.empty())
        return;
    // The archive is opened again from disk, after orcus's own reading has ended.
    orcus::zip_archive_stream_fd stream(path.c_str());
    orcus::zip_archive zip(&stream);
    zip.load();
    std::vector<std::string> parts = sheetParts(zip);
    A1Resolver resolver;
    std::vector<unsigned char> bytes;
    // The i-th part is paired with the i-th sheet orcus appended, and the loop stops at whichever
    // list is shorter.
    for (std::size_t i = 0; i < parts.size() && i < factory.sheetCount(); ++i) {
        if (parts[i].empty() || !withInline.contains(parts[i]))
            continue;
        bytes.clear();
        if (!zip.read_file_entry(parts[i], bytes))
            continue;
        std::string_view xml(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        const std::string_view marker = kInlineMarker;
        // For each marker, the enclosing cell is found: its "<c " start by searching back, its tag
        // end, and its "</c>".
        for (std::size_t at = 0; (at = xml.find(marker, at)) != std::string::npos;) {
            std::size_t open = xml.rfind("<c ", at);
            std::size_t tagEnd = xml.find('>', at);
            std::size_t close = xml.find("</c>", at);
            // The position is advanced before any continue, so a skipped cell cannot stall the
            // loop.
            at += marker.size();
            // A self-closing cell tag (ending "/>") has no body and no text, so it is skipped.
            if (open == std::string::npos || tagEnd == std::string::npos ||
                close == std::string::npos || xml[tagEnd - 1] == '/')
                continue;
            std::string ref = xmlAttribute(xml.substr(open, tagEnd - open), "r");
            orcus::spreadsheet::src_address_t a;
            try {
                a = resolver.resolve_address(ref);
            } catch (const std::exception&) {
                continue;
            }
            // The text runs (<t> elements) of the cell, outside phonetic runs.
            std::string text;
            std::string_view body = xml.substr(tagEnd + 1, close - tagEnd - 1);
            for (std::size_t t = 0; (t = body.find("<t", t)) != std::string_view::npos;) {
                // Only "<t>" and "<t " begin a text run, so elements such as <tx> are not taken.
                if (t + 2 >= body.size() || (body[t + 2] != '>' && body[t + 2] != ' ')) {
                    t += 2;
                    continue;
                }
                std::size_t start = body.find('>', t);
                std::size_t stop = body.find("</t>", t);
                if (start == std::string_view::npos || stop == std::string_view::npos ||
                    stop < start)
                    break;
                // A self-closing <t .../> adds nothing; the other runs are unescaped and joined in
                // document order.
                if (body[start - 1] != '/')
                    text += unescapeXml(body.substr(start + 1, stop - start - 1));
                t = stop + 4;
            }
            // Replaces whatever orcus stored at that cell; an empty joined text leaves the cell
            // empty.
            factory.sheet(i).setInlineText(a.row, a.column, text);
            at = close;
        }
    }
}

} // namespace

// The steps run in order. The zip check first notes which entries hold the inline marker. Orcus
// then reads the workbook into the factory, and readInlineStrings fills in the inline texts. Every
// failure, including those while the inline texts are read, is rethrown as one Error naming the
// file; the message says "damaged" alone only for an Error.
Workbook readXlsxWorksheetWithOrcus(const std::filesystem::path& path) {
    const char* kind = ".xlsx";
    WorkbookImport factory;
    try {
        std::unordered_set<std::string> withInline;
        for (const ZipEntry& entry : checkZipArchive(path, kInlineMarker))
            if (entry.marked)
                withInline.insert(entry.name);
        {
            orcus::orcus_xlsx filter(&factory);
            filter.read_file(path.string());
        } // frees the filter's copy of the sheets before they are read again
        readInlineStrings(path, factory, withInline);
    } catch (const Error& e) {
        throw Error("'" + path.string() + "' is not a readable " + kind +
                    " workbook: it is damaged (" + e.what() + ").");
    } catch (const std::exception& e) {
        throw Error("'" + path.string() + "' is not a readable " + kind +
                    " workbook: it is damaged or in another format (" + e.what() + ").");
    } catch (...) {
        throw Error("'" + path.string() + "' is not a readable " + kind +
                    " workbook: it is damaged or in another format.");
    }
    // Reached only after all reading succeeded; the factory's sheets are moved into the returned
    // workbook.
    return factory.take();
}

} // namespace tallyra
