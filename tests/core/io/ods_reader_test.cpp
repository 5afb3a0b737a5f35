/*
 * Builds small .ods archives by hand and checks what readWorksheetFile makes of them. writeOds
 * puts markup from the cell, row and table helpers between a fixed content.xml prologue and a
 * closing string, stores it after a mimetype entry with ZipWriter, and returns the file's path
 * inside a TempDir. The table-driven tests compare each expected cell's type and its number or
 * text, along with the sheet's names and extent. The failure tests match the Error message, either
 * by a fragment or in full with the quoted path. Every archive is written to the same name,
 * content.ods, so each case overwrites the previous one.
 */
#include "core/error.h"
#include "core/io/worksheet_file.h"
#include "core/io/zip_writer.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <variant>

namespace tallyra {
namespace {

using test::TempDir;

// Closes, innermost first, the spreadsheet, body and document-content elements that writeOds
// opens; a case that passes an empty end gets content that stops partway through its markup.
constexpr const char* kDocumentEnd = "</office:spreadsheet></office:body></office:document-content>";

// An .ods file whose content part holds `tables` inside its spreadsheet.
std::filesystem::path writeOds(const TempDir& dir, const std::string& tables,
                               const std::string& end = kDocumentEnd) {
    // The fixed name means one TempDir holds one archive at a time; a later call replaces the
    // earlier file.
    auto path = dir.file("content.ods");
    std::ofstream out(path, std::ios::binary);
    ZipWriter zip(out);
    // The mimetype entry comes before content.xml, with a different flag given to begin for each
    // of the two entries.
    zip.begin("mimetype", false);
    zip.write("application/vnd.oasis.opendocument.spreadsheet");
    zip.end();
    zip.begin("content.xml", true);
    // The prologue declares the four namespace prefixes the helpers use and includes an XML
    // comment ahead of the body, so the reader has to get past both before it reaches the first
    // table.
    zip.write(R"(<?xml version="1.0" encoding="UTF-8"?>)"
              R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
              R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
              R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" )"
              R"(xmlns:calcext="urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0" )"
              R"(office:version="1.3"><!-- made by hand --><office:body><office:spreadsheet>)" +
              tables + end);
    zip.end();
    // finish completes the archive before the stream closes at the end of the function; without it
    // the file would stop after the last entry.
    zip.finish();
    return path;
}

// An empty body produces a self-closing cell, which is how the repeat-only filler cells and the
// cells whose value comes from attributes alone are written.
std::string cell(const std::string& attributes, const std::string& body = "") {
    return body.empty() ? "<table:table-cell " + attributes + "/>"
                        : "<table:table-cell " + attributes + ">" + body + "</table:table-cell>";
}
// Row attributes go after the cells in the argument list, so a repeated row reads as row(cells,
// repeats).
std::string row(const std::string& cells, const std::string& attributes = "") {
    return "<table:table-row " + attributes + ">" + cells + "</table:table-row>";
}
// The default name "S" is the name the table-driven test checks on its only sheet.
std::string table(const std::string& rows, const std::string& name = "S") {
    return R"(<table:table table:name=")" + name + R"(">)" + rows + "</table:table>";
}

// One expected cell, 1-based, with a double for a number or a string for the text that textRC
// should give.
struct Expected {
    int row;
    int col;
    int type;
    std::variant<double, std::string> value;
};

struct Case {
    const char* name;
    std::string tables;
    // Cells not listed here are not checked at all; lastRow and lastCol catch content that extends
    // beyond them.
    std::vector<Expected> cells; // on the first sheet
    int lastRow;
    int lastCol;
};

TEST(OdsReader, CellsRepeatsAndTextsAsWritten) {
    // Shared by several cases as the simplest numeric cell, whose value is 1.5.
    const std::string floatOne = R"(office:value-type="float" office:value="1.5")";
    // First case, worked: the row repeated three times gives rows 1 to 3, each holding 1.5 and
    // then "x" twice, and row 4 holds -0.002. The filler row adds neither rows nor columns, so the
    // extent stays at 4 by 3. Date cells count days from 1899-12-30, so the midday of 1899-12-31
    // is 1.5, and PT36H30M is 36.5/24 days. A cell whose float value does not parse falls back to
    // its shown text. A formula cell with no value falls back to its shown text as an error, or to
    // #N/A if it has none. A spanned cell followed by a covered cell still takes two columns, and
    // a nested table contributes only the outer paragraph. The last row places the five sevens
    // from column 16383 onward, up to kMaxCols.
    const std::vector<Case> cases = {
        {"rows and cells repeated with content",
         table(row(cell(floatOne) +
                       cell(R"(table:number-columns-repeated="2" office:value-type="string")",
                            "<text:p>x</text:p>"),
                   R"(table:number-rows-repeated="3")") +
               row(cell(R"(office:value-type="float" office:value="-2E-3")")) +
               // LibreOffice's trailing filler, which must cost nothing
               row(cell(R"(table:number-columns-repeated="16380")"),
                   R"(table:number-rows-repeated="1048000")")),
         {{1, 1, kNumber, 1.5}, {3, 1, kNumber, 1.5}, {3, 2, kText, "x"}, {3, 3, kText, "x"},
          {4, 1, kNumber, -0.002}, {4, 2, kEmpty, ""}},
         4, 3},
        {"dates, times, percentages, currencies and booleans",
         table(row(cell(R"(office:value-type="date" office:date-value="2024-03-05")") +
                   cell(R"(office:value-type="date" office:date-value="1899-12-31T12:00:00")") +
                   cell(R"(office:value-type="time" office:time-value="PT36H30M00S")") +
                   cell(R"(office:value-type="percentage" office:value="0.25")", "<text:p>25%</text:p>") +
                   cell(R"(office:value-type="currency" office:currency="EUR" office:value="12.5")") +
                   cell(R"(office:value-type="boolean" office:boolean-value="true")") +
                   cell(R"(office:value-type="boolean" office:boolean-value="false")") +
                   cell(R"(office:value-type="float" office:value="n/a")", "<text:p>shown</text:p>"))),
         {{1, 1, kNumber, 45356.0}, {1, 2, kNumber, 1.5}, {1, 3, kNumber, 36.5 / 24},
          {1, 4, kNumber, 0.25}, {1, 5, kNumber, 12.5}, {1, 6, kBoolean, "TRUE"},
          {1, 7, kBoolean, "FALSE"}, {1, 8, kText, "shown"}},
         1, 8},
        {"formula results of every kind",
         table(row(cell(R"(table:formula="of:=1+1" office:value-type="float" office:value="2")",
                        "<text:p>2</text:p>") +
                   cell(R"(table:formula="of:=&quot;a&quot;&amp;&quot;b&quot;" office:value-type="string" )"
                        R"(office:string-value="ab" calcext:value-type="string")",
                        "<text:p>ab</text:p>") +
                   cell(R"(table:formula="of:=1=1" office:value-type="boolean" office:boolean-value="true")") +
                   cell(R"(table:formula="of:=1/0" office:value-type="string" office:string-value="" )"
                        R"(calcext:value-type="error")",
                        "<text:p>#DIV/0!</text:p>") +
                   cell(R"~(table:formula="of:=NA()")~", "<text:p>#N/A</text:p>") +
                   cell(R"(table:formula="of:=X" calcext:value-type="error")", "<text:p>Err:502</text:p>") +
                   cell(R"(table:formula="of:=[.A1]")") +
                   cell(R"~(table:formula="of:=T(1)" office:value-type="string")~", "<text:p>shown</text:p>"))),
         {{1, 1, kFormulaNumber, 2.0}, {1, 2, kFormulaText, "ab"}, {1, 3, kFormulaBoolean, "TRUE"},
          {1, 4, kFormulaError, "#DIV/0!"}, {1, 5, kFormulaError, "#N/A"},
          {1, 6, kFormulaError, "Err:502"}, {1, 7, kFormulaError, "#N/A"},
          {1, 8, kFormulaText, "shown"}},
         1, 8},
        {"texts as a paragraph shows them",
         table(row(cell(R"(office:value-type="string")",
                        "<office:annotation><text:p>a note</text:p></office:annotation>"
                        "<text:p>  a <text:span>b</text:span>&amp;<text:a>c</text:a><text:tab/>d"
                        "<text:line-break/>e</text:p><text:p>f<text:s text:c=\"3\"/>g &#x263A;</text:p>") +
                   cell("", "<text:p>no type</text:p>") +
                   cell(R"(office:value-type="string" office:string-value="kept &lt;as is&gt;")",
                        "<text:p>shown</text:p>") +
                   cell(R"(office:value-type="string")", "<text:p><![CDATA[<raw>]]></text:p>") +
                   cell(R"(table:style-name="ce1")", "<text:p/>"))),
         {{1, 1, kText, "a b&c\td\ne\nf   g \u263A"}, {1, 2, kText, "no type"},
          {1, 3, kText, "kept <as is>"}, {1, 4, kText, "<raw>"}, {1, 5, kEmpty, ""}},
         1, 4},
        {"a spelled text repeated over columns, read whole into each",
         table(row(cell(floatOne)) +
               row(cell("") + cell(R"(table:number-columns-repeated="2" office:value-type="string")",
                                   "<text:p>a<text:s text:c=\"2\"/>b</text:p><text:p>c</text:p>"))),
         {{1, 1, kNumber, 1.5}, {2, 1, kEmpty, ""}, {2, 2, kText, "a  b\nc"},
          {2, 3, kText, "a  b\nc"}, {2, 4, kEmpty, ""}},
         2, 3},
        {"wrappers, spans, nested tables and column limit",
         table("<table:table-column table:number-columns-repeated=\"3\"/>"
               "<table:table-header-rows>" + row(cell(R"(office:value-type="string")", "<text:p>head</text:p>")) +
               "</table:table-header-rows><table:table-row-group><table:table-rows>" +
               row(cell(R"(table:number-columns-spanned="2" office:value-type="float" office:value="1")") +
                   "<table:covered-table-cell/>" +
                   cell(R"(office:value-type="string")",
                        "<table:table><table:table-row>" + cell(floatOne) +
                            "</table:table-row></table:table><text:p>outer</text:p>") +
                   cell(R"(office:value-type="float" office:value="4")")) +
               "</table:table-rows></table:table-row-group>" +
               row(cell(R"(table:number-columns-repeated="16382")") +
                   cell(R"(table:number-columns-repeated="5" office:value-type="float" office:value="7")"),
                   R"(table:number-rows-repeated="2")")),
         {{1, 1, kText, "head"}, {2, 1, kNumber, 1.0}, {2, 2, kEmpty, ""}, {2, 3, kText, "outer"},
          {2, 4, kNumber, 4.0}, {3, 16383, kNumber, 7.0}, {4, 16384, kNumber, 7.0}},
         4, kMaxCols},
    };
    // A single directory serves every case, because writeOds overwrites the same file each time.
    TempDir dir;
    for (const Case& c : cases) {
        // The trace attaches the case name to every failure reported inside this loop iteration.
        SCOPED_TRACE(c.name);
        Workbook book = readWorksheetFile(writeOds(dir, c.tables));
        // Each case writes exactly one table, so a second sheet would show that nested or wrapped
        // markup had been taken for a table.
        ASSERT_EQ(book.numSheets(), 1);
        EXPECT_EQ(book.sheetAt(1).name(), "S");
        EXPECT_EQ(book.lastRow(), c.lastRow);
        EXPECT_EQ(book.lastCol(), c.lastCol);
        for (const Expected& e : c.cells) {
            EXPECT_EQ(book.typeRC(e.row, e.col), e.type) << e.row << "," << e.col;
            // The kind stored in the variant chooses the check: a double is compared with a
            // floating-point tolerance, and anything else is compared as the exact text.
            if (auto* number = std::get_if<double>(&e.value))
                EXPECT_DOUBLE_EQ(book.numberRC(e.row, e.col), *number) << e.row << "," << e.col;
            else
                EXPECT_EQ(book.textRC(e.row, e.col), std::get<std::string>(e.value)) << e.row << "," << e.col;
        }
    }
}

// Every table is a sheet, named as written; rows count from each table's top.
TEST(OdsReader, EveryTableIsASheet) {
    // The first table's name contains an escaped ampersand, and the second table starts with two
    // empty repeated rows, so its number appears in row 3.
    TempDir dir;
    Workbook book = readWorksheetFile(writeOds(
        dir, table(row(cell(R"(office:value-type="float" office:value="1")")), "A &amp; B") +
                 table("<table:table-row table:number-rows-repeated=\"2\"/>" +
                           row(cell(R"(office:value-type="float" office:value="2")")),
                       "Second")));
    // Every top-level table becomes a sheet, numbered from 1 in the order the tables are written.
    ASSERT_EQ(book.numSheets(), 2);
    EXPECT_EQ(book.sheetAt(1).name(), "A & B");
    EXPECT_EQ(book.sheetAt(1).numberRC(1, 1), 1.0);
    EXPECT_EQ(book.sheetAt(2).name(), "Second");
    // The two empty rows still count toward the second sheet's extent, because lastRow is 3 rather
    // than 1.
    EXPECT_EQ(book.sheetAt(2).lastRow(), 3);
    EXPECT_EQ(book.sheetAt(2).numberRC(3, 1), 2.0);
}

// Damaged or oversized content ends in a message naming the file, never in
// a crash or an allocation of what the repeats describe.
TEST(OdsReader, DamagedAndOversizedContentIsRefused) {
    // One plain numeric cell, used as the body of the truncated markup in the first two cases.
    const std::string one = cell(R"(office:value-type="float" office:value="1")");
    // The first two cases share the same tables text; only end differs between them. An empty end
    // cuts the document off, while the default end closes the table with a row still open.
    const struct {
        const char* name;
        std::string tables;
        const char* message;
        // This default member initializer lets most cases leave the fourth field out.
        std::string end = kDocumentEnd;
    } cases[] = {
        {"content cut short", "<table:table table:name=\"S\"><table:table-row>" + one,
         "is not a readable .ods workbook: it is damaged (the content part ends in the middle "
         "of its markup).",
         ""},
        {"row closed by the table's end", "<table:table table:name=\"S\"><table:table-row>" + one,
         "is not a readable .ods workbook: it is damaged (the content part is not well-formed XML)."},
        {"unquoted attribute", table(row("<table:table-cell office:value-type=float/>")),
         "is not a readable .ods workbook: it is damaged (the content part is not well-formed XML)."},
        {"cell closed by another element", table(row("<table:table-cell><text:p>a</text:p></table:table-row>")),
         "is not a readable .ods workbook: it is damaged (the content part is not well-formed XML)."},
        {"billions of repeated cells",
         table(row(cell(R"(table:number-columns-repeated="100" office:value-type="float" office:value="1")"),
                   R"(table:number-rows-repeated="1000000000")")),
         "is too large to read: its cells need more than"},
        {"a text spelled out beyond reason",
         table(row(cell(R"(office:value-type="string")",
                        "<text:p><text:s text:c=\"1000000\"/><text:s text:c=\"1000000\"/></text:p>"))),
         "is not a readable .ods workbook: it is damaged (a cell holds a text longer than 1 MB)."},
    };
    // The billions case describes 100 cells in each of 1000000000 rows, so it must fail with an
    // error before the reader tries to store them.
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // Reaching the next line means the reader accepted the input, which is itself the
            // failure.
            readWorksheetFile(writeOds(dir, c.tables, c.end));
            ADD_FAILURE() << "read without an error";
        } catch (const Error& e) {
            // Only a fragment is matched, because the full message starts with the archive's path,
            // which changes from run to run.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// The content part is checked as it streams: a checksum that does not match
// its data is found at its end.
TEST(OdsReader, ContentWithAWrongChecksumIsRefused) {
    // The archive is written correctly first and then damaged in place, so that only the one
    // checksum is wrong.
    TempDir dir;
    auto path = writeOds(dir, table(row(cell(R"(office:value-type="float" office:value="1")"))));
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        // The whole archive is read into memory so that the byte patch below can be made directly
        // in the string.
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The ZIP central directory header signature; each entry in the central directory begins with
    // these four bytes.
    const std::string header = std::string("PK\x01\x02", 4);
    std::size_t at = bytes.find(header);
    // A central directory header is 46 bytes long before the file name, so the 11 bytes at that
    // offset identify the content.xml entry among all the headers.
    while (at != std::string::npos && bytes.compare(at + 46, 11, "content.xml") != 0)
        at = bytes.find(header, at + 1);
    ASSERT_NE(at, std::string::npos);
    // Offset 16 of a central directory header is the start of the entry's CRC-32. XOR with a
    // nonzero byte always changes it, while the compressed data stays untouched.
    bytes[at + 16] = static_cast<char>(bytes[at + 16] ^ 0x5A); // the checksum's low byte
    // Rewrites the file in place with the patched bytes.
    std::ofstream(path, std::ios::binary) << bytes;
    try {
        readWorksheetFile(path);
        ADD_FAILURE() << "read without an error";
    } catch (const Error& e) {
        // Matched in full: the path is quoted, and the reason refers to the entry's data rather
        // than to the markup.
        EXPECT_EQ(std::string(e.what()), "'" + path.string() +
                                             "' is not a readable .ods workbook: it is damaged "
                                             "(an entry's data is damaged).");
    }
}

TEST(OdsReader, ArchiveWithoutContentPartIsRefused) {
    // The archive holds only the mimetype entry, so it is a valid ZIP file with no content.xml in
    // it.
    TempDir dir;
    auto path = dir.file("empty.ods");
    {
        std::ofstream out(path, std::ios::binary);
        ZipWriter zip(out);
        zip.begin("mimetype", false);
        zip.write("application/vnd.oasis.opendocument.spreadsheet");
        zip.end();
        zip.finish();
    }
    // The inner catch checks the exact message and then rethrows, so EXPECT_THROW still sees an
    // Error and would fail if nothing was thrown.
    EXPECT_THROW(
        {
            try {
                readWorksheetFile(path);
            } catch (const Error& e) {
                EXPECT_EQ(std::string(e.what()), "'" + path.string() +
                                                     "' is not a readable .ods workbook: it is "
                                                     "damaged (the content part is missing).");
                throw;
            }
        },
        Error);
}

} // namespace
} // namespace tallyra
