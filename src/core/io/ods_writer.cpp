// .ods workbooks: every sheet as an OpenDocument table in content.xml,
// written row by row into the deflated entry, so a big sheet is never held
// as XML in memory.

#include "core/error.h"
#include "core/io/worksheet_file.h"
#include "core/io/xml_text.h"
#include "core/io/zip_writer.h"
#include "core/report/text_encoding.h"
#include "core/worksheet/number_text.h"

#include <string>

namespace tallyra {

namespace {

// This exact text is the content of the first, stored entry, and readWorksheetFile finds it in a
// file's first 64 KiB to tell an .ods archive from an .xlsx one.
constexpr std::string_view kMimeType = "application/vnd.oasis.opendocument.spreadsheet";

// The manifest lists only the package root, with its media type, and content.xml, since no other
// parts are written.
constexpr std::string_view kManifest =
    R"(<?xml version="1.0" encoding="UTF-8"?>)"
    "\n"
    R"(<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">)"
    R"(<manifest:file-entry manifest:full-path="/" manifest:version="1.2" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>)"
    R"(<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>)"
    R"(</manifest:manifest>)";

// Declares the office, table and text namespaces used by every element written below; the sheets
// are appended after it and kContentEnd closes the document.
constexpr std::string_view kContentStart =
    R"(<?xml version="1.0" encoding="UTF-8"?>)"
    "\n"
    R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
    R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
    R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2">)"
    R"(<office:body><office:spreadsheet>)";

constexpr std::string_view kContentEnd = "</office:spreadsheet></office:body></office:document-content>";

// Each byte below 0x20, including tab and line breaks, becomes U+FFFD in UTF-8, so callers with
// meaningful tabs or breaks (appendParagraphs) must handle them before calling. Other bytes go
// through appendXmlEscaped one at a time.
void appendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        // XML has no place for control characters.
        if (static_cast<unsigned char>(c) < 0x20)
            appendUtf8(out, U'\uFFFD');
        else
            appendXmlEscaped(out, std::string_view(&c, 1));
    }
}

// A count of 0 writes nothing; 1 writes a bare <text:s/>; 3 writes <text:s text:c="3"/>.
void appendSpaces(std::string& out, std::size_t count) {
    if (count == 1)
        out += "<text:s/>";
    else if (count > 1)
        out += "<text:s text:c=\"" + std::to_string(count) + "\"/>";
}

// A text as paragraphs: a line break starts a new one, and spaces a reader
// would collapse or drop (at either end, or more than one) are spelled out.
void appendParagraphs(std::string& out, std::string_view text) {
    // For example, "  a  b " becomes <text:p><text:s text:c="2"/>a <text:s/>b<text:s/></text:p>.
    // An empty text still gives one empty paragraph.
    out += "<text:p>";
    std::size_t spaces = 0;
    bool atStart = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == ' ') {
            ++spaces;
            continue;
        }
        // The CR of a CRLF pair is skipped so the pair makes one break; a lone CR still breaks at
        // the next check.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        // Spaces pending before a break are trailing spaces of that paragraph, so they are spelled
        // out rather than written literally.
        if (c == '\n' || c == '\r') {
            appendSpaces(out, spaces);
            spaces = 0;
            out += "</text:p><text:p>";
            atStart = true;
            continue;
        }
        // Between words the first space stays literal and only the rest are spelled out; at a
        // paragraph's start every space is spelled out.
        if (spaces > 0 && !atStart) {
            out.push_back(' ');
            --spaces;
        }
        appendSpaces(out, spaces);
        spaces = 0;
        if (c == '\t')
            out += "<text:tab/>";
        else
            appendEscaped(out, std::string_view(&c, 1));
        atStart = false;
    }
    // Spaces at the very end of the text are spelled out as well, so they are not lost.
    appendSpaces(out, spaces);
    out += "</text:p>";
}

// A run of empty cells before a filled one becomes a single repeated cell; 0 writes nothing.
void appendEmptyCells(std::string& out, int count) {
    if (count == 1)
        out += "<table:table-cell/>";
    else if (count > 1)
        out += "<table:table-cell table:number-columns-repeated=\"" + std::to_string(count) + "\"/>";
}

// The type picks the cell kind: numeric types become floats, the two boolean types become
// booleans, and every other type is written as a string cell from the sheet's text.
void appendCell(std::string& out, const Sheet& sheet, int row, int col, int type) {
    if (isNumericType(type)) {
        // The value alone: a reader shows it in the cell's format, and the
        // content part stays about 40 % smaller without the shown text.
        out += R"(<table:table-cell office:value-type="float" office:value=")";
        out += shortestNumberText(sheet.numberRC(row, col));
        out += "\"/>";
    } else if (type == kBoolean || type == kFormulaBoolean) {
        // Any nonzero stored value counts as true.
        bool value = sheet.numberRC(row, col) != 0;
        out += R"(<table:table-cell office:value-type="boolean" office:boolean-value=")";
        out += value ? "true\"/>" : "false\"/>";
    } else {
        out += R"(<table:table-cell office:value-type="string">)";
        appendParagraphs(out, sheet.textRC(row, col));
        out += "</table:table-cell>";
    }
}

// Rows are 1-based; each row is written only up to its last filled column. A run of empty rows is
// held back and written as one repeated row holding one empty cell before the next row with
// content. A run at the very end is never flushed, so trailing empty rows are not written.
void writeSheet(ZipWriter& zip, std::string& out, const Sheet& sheet) {
    out += "<table:table table:name=\"";
    appendEscaped(out, sheet.name());
    out += "\">";
    const int lastRow = sheet.lastRow(), lastCol = sheet.lastCol();
    int emptyRows = 0;
    auto flushEmptyRows = [&] {
        if (emptyRows == 1)
            out += "<table:table-row><table:table-cell/></table:table-row>";
        else if (emptyRows > 1)
            out += "<table:table-row table:number-rows-repeated=\"" + std::to_string(emptyRows) +
                   "\"><table:table-cell/></table:table-row>";
        emptyRows = 0;
    };
    for (int r = 1; r <= lastRow; ++r) {
        int used = lastCol;
        // Scans right to left for the last filled column: with lastCol 5 and cells in columns 1
        // and 3, used is 3 and columns 4 and 5 are not written.
        while (used > 0 && sheet.typeRC(r, used) == kEmpty)
            --used;
        if (used == 0) {
            ++emptyRows;
            continue;
        }
        flushEmptyRows();
        out += "<table:table-row>";
        int empty = 0;
        for (int c = 1; c <= used; ++c) {
            int type = sheet.typeRC(r, c);
            if (type == kEmpty) {
                ++empty;
                continue;
            }
            appendEmptyCells(out, empty);
            empty = 0;
            appendCell(out, sheet, r, c, type);
        }
        out += "</table:table-row>";
        // Once the buffer reaches 1 MiB it is passed to the open content.xml entry and cleared.
        // This bounds memory to about one row past the threshold, whatever the sheet's size.
        if (out.size() >= (1u << 20)) {
            zip.write(out);
            out.clear();
        }
    }
    // lastRow 0 means an empty sheet, which still gets one row with one cell.
    if (lastRow == 0)
        out += "<table:table-row><table:table-cell/></table:table-row>"; // a table needs a row
    out += "</table:table>";
}

} // namespace

// Entries go in a fixed order: mimetype first, then the manifest, then content.xml. One buffer is
// shared by all sheets; writeSheet flushes it into the content entry as it grows.
void writeOdsWorksheet(const Workbook& book, std::ostream& out) {
    ZipWriter zip(out);
    // The type first and stored, so that it can be recognised.
    zip.begin("mimetype", false);
    zip.write(kMimeType);
    zip.end();
    zip.begin("META-INF/manifest.xml", true);
    zip.write(kManifest);
    zip.end();
    zip.begin("content.xml", true);
    std::string xml(kContentStart);
    // Reserving 2 MiB, above writeSheet's 1 MiB flush threshold, lets a row that crosses the
    // threshold usually fit without reallocating.
    xml.reserve(1u << 21);
    for (int s = 1; s <= book.numSheets(); ++s)
        writeSheet(zip, xml, book.sheetAt(s));
    xml += kContentEnd;
    // Writes whatever writeSheet has not flushed yet, with the closing tags, before the entry is
    // ended.
    zip.write(xml);
    zip.end();
    zip.finish();
}

} // namespace tallyra
