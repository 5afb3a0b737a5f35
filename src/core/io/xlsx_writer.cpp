// .xlsx workbooks, written by our own zip writer as the .ods writer writes:
// each sheet row by row into its deflated part, so a big sheet is never held
// as XML in memory. Numbers are written in their shortest round-trip form,
// so every double reads back as itself. Texts go to the shared-string table,
// each once, which every reader takes.

#include "core/error.h"
#include "core/io/worksheet_file.h"
#include "core/io/xlsx_text.h"
#include "core/io/xml_text.h"
#include "core/io/zip_writer.h"
#include "core/worksheet/number_text.h"

#include <cmath>
#include <set>
#include <string>
#include <unordered_map>

namespace tallyra {

namespace {

// The limits of the format: rows, columns and characters per cell.
constexpr int kXlsxRows = 1048576;
constexpr int kXlsxCols = 16384;
constexpr std::size_t kXlsxTextLength = 32767;

// Heads every XML part written below.
constexpr std::string_view kXmlHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kRelationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view kPackageRelationships =
    "http://schemas.openxmlformats.org/package/2006/relationships";
// A prefix completed by the kind of part, such as "worksheet+xml".
constexpr std::string_view kContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.";

// The fewest styles a spreadsheet program asks for: one font, the two
// fills every workbook has, one border and one cell format.
constexpr std::string_view kStyles =
    "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
    "borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" "
    "xfId=\"0\"/></cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>";

// Refuses, before anything is written, what an .xlsx sheet cannot hold.
void checkLimits(const Workbook& book) {
    // checkLimits runs before any part is begun; sheets are numbered from 1.
    for (int s = 1; s <= book.numSheets(); ++s) {
        const Sheet& sheet = book.sheetAt(s);
        if (sheet.lastRow() > kXlsxRows || sheet.lastCol() > kXlsxCols)
            throw Error("sheet " + std::to_string(s) + " is larger than an .xlsx sheet (" +
                        std::to_string(kXlsxRows) + " rows, " + std::to_string(kXlsxCols) +
                        " columns)");
        // Only the cells up to each column's length are visited. Numbers, booleans and empty cells
        // carry no text, and the 32,767 limit is compared against the byte size of the text.
        for (int c = 1; c <= sheet.lastCol(); ++c)
            for (int r = 1; r <= sheet.columnLength(c); ++r) {
                int type = sheet.typeRC(r, c);
                if (type != kEmpty && !isNumericType(type) && type != kBoolean &&
                    type != kFormulaBoolean && sheet.textRC(r, c).size() > kXlsxTextLength)
                    throw Error("the text in row " + std::to_string(r) + ", column " +
                                std::to_string(c) + " is longer than 32,767 characters");
            }
    }
}

// The sheets' names as a spreadsheet takes them: at most 31 characters, none
// of : \ / ? * [ ], no apostrophe at either end, no two alike whatever the
// case. Any other name becomes "Sheet<n>".
std::vector<std::string> sheetNames(const Workbook& book) {
    std::vector<std::string> names;
    std::set<std::string> taken;
    // Lowercases byte by byte, so names that differ only in the case of their letters count as
    // alike.
    auto folded = [](std::string name) {
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return name;
    };
    for (int s = 1; s <= book.numSheets(); ++s) {
        std::string name = book.sheetAt(s).name();
        std::size_t characters = 0;
        // Counts characters by skipping UTF-8 continuation bytes (10xxxxxx), so "Größe" counts 5,
        // not 7.
        for (char c : name)
            characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        if (name.empty() || characters > 31 ||
            name.find_first_of(":\\/?*[]") != std::string::npos || name.front() == '\'' ||
            name.back() == '\'' || taken.contains(folded(name)))
            name = "Sheet" + std::to_string(s);
        // A replacement may itself be taken. If sheet 1 is "Sheet2" and sheet 2 has an empty name,
        // sheet 2 becomes "Sheet2", finds it taken and becomes "Sheet3".
        for (int n = s; taken.contains(folded(name));)
            name = "Sheet" + std::to_string(++n);
        taken.insert(folded(name));
        names.push_back(name);
    }
    return names;
}

// "A", "Z", "AA", ... for a column counted from 1.
void appendColumnName(std::string& out, int col) {
    // The largest column, 16384, needs three letters ("XFD"). Letters are produced last first: 28
    // gives 'B', then col = 27 / 26 = 1 gives 'A', and they are read out reversed as "AB".
    char letters[4];
    int n = 0;
    for (; col > 0; col = (col - 1) / 26)
        letters[n++] = static_cast<char>('A' + (col - 1) % 26);
    while (n > 0)
        out.push_back(letters[--n]);
}

// The writer's table: each new text gets the next index. texts_ points at the map's keys;
// rehashing an unordered_map keeps references to its elements valid, so these pointers stay good
// while the map grows.
class SharedStrings {
  public:
    // The index of a text in the table, added when new.
    std::size_t indexOf(std::string text) {
        // try_emplace inserts only when the text is new; a repeated text returns the index it
        // already has. uses_ counts every cell, for the count attribute.
        auto [it, added] = indices_.try_emplace(std::move(text), texts_.size());
        if (added) texts_.push_back(&it->first);
        ++uses_;
        return it->second;
    }

    std::string xml() const {
        std::string out(kXmlHead);
        out += "<sst xmlns=\"" + std::string(kMain) + "\" count=\"" + std::to_string(uses_) +
               "\" uniqueCount=\"" + std::to_string(texts_.size()) + "\">";
        for (const std::string* text : texts_) {
            auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
            // Without xml:space="preserve", readers may drop leading or trailing whitespace.
            const bool blanks = !text->empty() && (blank(text->front()) || blank(text->back()));
            out += blanks ? "<si><t xml:space=\"preserve\">" : "<si><t>";
            xlsx::appendEscapedText(out, *text);
            out += "</t></si>";
        }
        out += "</sst>";
        return out;
    }

  private:
    std::unordered_map<std::string, std::size_t> indices_;
    std::vector<const std::string*> texts_; // in index order
    std::size_t uses_ = 0;
};

// The cell reference is the column letters followed by the row, so row 3, column 28 gives "AB3".
// No style attribute is written, so every cell takes cell format 0.
void appendCell(std::string& out, const Sheet& sheet, int row, int col, int type,
                SharedStrings& strings) {
    out += "<c r=\"";
    appendColumnName(out, col);
    out += std::to_string(row);
    if (isNumericType(type)) {
        const double value = sheet.numberRC(row, col);
        // The format has no NaN or infinity: they are the error a spreadsheet shows.
        if (!std::isfinite(value))
            out += "\" t=\"e\"><v>#NUM!</v></c>";
        else
            out += "\"><v>" + shortestNumberText(value) + "</v></c>";
        return;
    }
    // Stored as 1 or 0 with t="b"; any nonzero number counts as true.
    if (type == kBoolean || type == kFormulaBoolean) {
        out +=
            sheet.numberRC(row, col) != 0 ? "\" t=\"b\"><v>1</v></c>" : "\" t=\"b\"><v>0</v></c>";
        return;
    }
    std::string text = sheet.textRC(row, col);
    // Only an error text accepted by isErrorText is written as an error cell; any other text,
    // errors included, goes to the string table.
    if ((type == kError || type == kFormulaError) && isErrorText(text)) {
        out += "\" t=\"e\"><v>" + text + "</v></c>";
        return;
    }
    out += "\" t=\"s\"><v>" + std::to_string(strings.indexOf(std::move(text))) + "</v></c>";
}

// Rows without cells are left out entirely, and an empty sheet gets no dimension element.
void writeSheet(ZipWriter& zip, const Sheet& sheet, SharedStrings& strings) {
    std::string out(kXmlHead);
    out += "<worksheet xmlns=\"" + std::string(kMain) + "\" xmlns:r=\"" +
           std::string(kRelationships) + "\">";
    const int lastRow = sheet.lastRow(), lastCol = sheet.lastCol();
    if (lastRow > 0) {
        out += "<dimension ref=\"A1:";
        appendColumnName(out, lastCol);
        out += std::to_string(lastRow) + "\"/>";
    }
    out += "<sheetData>";
    for (int r = 1; r <= lastRow; ++r) {
        bool rowOpen = false;
        for (int c = 1; c <= lastCol; ++c) {
            const int type = sheet.typeRC(r, c);
            if (type == kEmpty) continue;
            if (!rowOpen) {
                out += "<row r=\"" + std::to_string(r) + "\">";
                rowOpen = true;
            }
            appendCell(out, sheet, r, c, type, strings);
        }
        if (rowOpen) out += "</row>";
        // Flushes to the zip entry about every 1 MB, so a sheet's XML is never held whole.
        if (out.size() >= (1u << 20)) {
            zip.write(out);
            out.clear();
        }
    }
    out += "</sheetData></worksheet>";
    zip.write(out);
}

// Writes a part that is held whole in memory, between begin and end.
void writePart(ZipWriter& zip, std::string_view name, std::string_view xml) {
    zip.begin(name, true);
    zip.write(xml);
    zip.end();
}

} // namespace

// The order matters: limits are checked first, then the fixed parts are written, then the sheets.
// sharedStrings.xml comes last because its table is filled while the sheets are written.
void writeXlsxWorksheet(const Workbook& book, std::ostream& out) {
    checkLimits(book);
    const std::vector<std::string> names = sheetNames(book);
    const int sheets = book.numSheets();
    ZipWriter zip(out);

    std::string types(kXmlHead);
    types += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
             "<Default Extension=\"rels\" "
             "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
             "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    // Every part of the package has its content type declared here, one override per sheet.
    types += "<Override PartName=\"/xl/workbook.xml\" ContentType=\"" + std::string(kContentType) +
             "sheet.main+xml\"/>";
    for (int s = 1; s <= sheets; ++s)
        types += "<Override PartName=\"/xl/worksheets/sheet" + std::to_string(s) +
                 ".xml\" ContentType=\"" + std::string(kContentType) + "worksheet+xml\"/>";
    types += "<Override PartName=\"/xl/styles.xml\" ContentType=\"" + std::string(kContentType) +
             "styles+xml\"/>"
             "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"" +
             std::string(kContentType) +
             "sharedStrings+xml\"/>"
             "</Types>";
    writePart(zip, "[Content_Types].xml", types);
    writePart(zip, "_rels/.rels",
              std::string(kXmlHead) + "<Relationships xmlns=\"" +
                  std::string(kPackageRelationships) + "\"><Relationship Id=\"rId1\" Type=\"" +
                  std::string(kRelationships) +
                  "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");

    std::string workbook(kXmlHead);
    workbook += "<workbook xmlns=\"" + std::string(kMain) + "\" xmlns:r=\"" +
                std::string(kRelationships) + "\"><sheets>";
    std::string rels(kXmlHead);
    rels += "<Relationships xmlns=\"" + std::string(kPackageRelationships) + "\">";
    for (int s = 1; s <= sheets; ++s) {
        const std::string id = std::to_string(s);
        workbook += "<sheet name=\"";
        // Sheet names may hold characters such as & or <, so they are escaped.
        appendXmlEscaped(workbook, names[static_cast<std::size_t>(s - 1)]);
        workbook += "\" sheetId=\"" + id + "\" r:id=\"rId" + id + "\"/>";
        rels += "<Relationship Id=\"rId" + id + "\" Type=\"" + std::string(kRelationships) +
                "/worksheet\" Target=\"worksheets/sheet" + id + ".xml\"/>";
    }
    workbook += "</sheets></workbook>";
    // Relationship ids rId1 to rIdN belong to the sheets, so styles take N+1 and shared strings
    // N+2; with 3 sheets these are rId4 and rId5.
    const std::string more = std::to_string(sheets + 1), most = std::to_string(sheets + 2);
    rels += "<Relationship Id=\"rId" + more + "\" Type=\"" + std::string(kRelationships) +
            "/styles\" Target=\"styles.xml\"/><Relationship Id=\"rId" + most + "\" Type=\"" +
            std::string(kRelationships) +
            "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>";
    writePart(zip, "xl/workbook.xml", workbook);
    writePart(zip, "xl/_rels/workbook.xml.rels", rels);
    writePart(zip, "xl/styles.xml",
              std::string(kXmlHead) + "<styleSheet xmlns=\"" + std::string(kMain) + "\">" +
                  std::string(kStyles) + "</styleSheet>");

    // One table serves all sheets, so a text used on several sheets is stored once.
    SharedStrings strings;
    for (int s = 1; s <= sheets; ++s) {
        zip.begin("xl/worksheets/sheet" + std::to_string(s) + ".xml", true);
        writeSheet(zip, book.sheetAt(s), strings);
        zip.end();
    }
    writePart(zip, "xl/sharedStrings.xml", strings.xml());
    zip.finish();
}

} // namespace tallyra
