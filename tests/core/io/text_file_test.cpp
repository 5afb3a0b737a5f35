/*
 * Checks plain-text worksheet files and the shared file entry points for reading and writing.
 * Tab-separated fields are read into one Workbook, and the tests check how each field is typed,
 * how CR, LF and a byte order mark are handled, and that records are read correctly across large
 * files. Other tests write a Workbook and read it back, check the Error messages, which name the
 * file, check that a failed save leaves the earlier file in place, and check the escaping in HTML
 * output.
 */
#include "core/error.h"
#include "core/io/worksheet_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tallyra {
namespace {

using test::TempDir;

// Worked through the fields: "2.5" becomes a number, and an empty field becomes an empty cell. "
// 4" becomes 4 despite its leading blank, and "+5" and ".5" become 5 and 0.5. "inf", "-inf",
// "1e5x" and "-" all stay text. The file mixes CRLF and LF endings, giving 6 rows and 3 columns.
TEST(TextWorksheet, FieldsBecomeNumbersTextsOrEmptyCells) {
    TempDir dir;
    auto path = dir.write("data.txt", "Time\tWeight\tNote\r\n1\t2.5\tok\r\n2\t\t\r\n"
                                      "3\t-1e-07\t 4\n+5\t.5\tinf\n-inf\t1e5x\t-\n");
    Workbook book = readWorksheetFile(path);
    EXPECT_EQ(book.lastRow(), 6);
    EXPECT_EQ(book.lastCol(), 3);
    EXPECT_EQ(book.textRC(1, 2), "Weight");
    EXPECT_EQ(book.typeRC(2, 2), kNumber);
    EXPECT_EQ(book.numberRC(2, 2), 2.5);
    EXPECT_EQ(book.typeRC(3, 2), kEmpty);
    EXPECT_EQ(book.textRC(2, 3), "ok"); // the \r of CRLF is not part of the field
    EXPECT_EQ(book.numberRC(4, 2), -1e-07);
    EXPECT_EQ(book.numberRC(4, 3), 4.0); // the blank before a number is not part of it
    EXPECT_EQ(book.numberRC(5, 1), 5.0);
    EXPECT_EQ(book.numberRC(5, 2), 0.5);
    EXPECT_EQ(book.typeRC(5, 3), kText);
    // Row 6 holds three fields that look close to numbers, and none of them is converted into one.
    for (int col = 1; col <= 3; ++col)
        EXPECT_EQ(book.typeRC(6, col), kText) << col; // "-inf", "1e5x", "-"
}

// The text form of every cell is compared, numbers and blanks included. A number therefore has to
// come back with the same text as the original. Tabs, quotes and line breaks inside a field have
// to survive the writer's quoting.
TEST(TextWorksheet, RoundTripKeepsEveryCell) {
    Workbook book;
    book.setTextRC(1, 1, "Name");
    book.setTextRC(1, 2, "Value");
    book.setTextRC(2, 1, "tab\there");
    book.setTextRC(3, 1, "quote \"q\"\nand line");
    book.setTextRC(4, 1, "Ünïcødé ✓");
    book.setNumberRC(2, 2, 0.1);
    book.setNumberRC(3, 2, 1.0 / 3);
    book.setNumberRC(4, 2, -1e300);
    // This cell extends the sheet to 6 rows by 4 columns, so row 5 and column 3 are entirely blank
    // and must still be counted when the file is read back.
    book.setNumberRC(6, 4, 42); // leaves blank rows and columns behind
    TempDir dir;
    auto path = dir.file("out.txt");
    writeWorksheetFile(book, path, FileFormat::Text);
    Workbook back = readWorksheetFile(path);
    ASSERT_EQ(back.lastRow(), book.lastRow());
    ASSERT_EQ(back.lastCol(), book.lastCol());
    for (int r = 1; r <= book.lastRow(); ++r)
        for (int c = 1; c <= book.lastCol(); ++c) {
            EXPECT_EQ(back.typeRC(r, c), book.typeRC(r, c)) << r << "," << c;
            EXPECT_EQ(back.textRC(r, c), book.textRC(r, c)) << r << "," << c;
        }
}

// These fields do not form valid UTF-8, so the reader converts them from Latin-1, giving the UTF-8
// text the expectations use.
TEST(TextWorksheet, InvalidUtf8IsReadAsLatin1) {
    TempDir dir;
    auto path = dir.write("latin1.txt", "Caf\xE9\tna\xEFve\n1\t2\n");
    Workbook book = readWorksheetFile(path);
    EXPECT_EQ(book.textRC(1, 1), "Café");
    EXPECT_EQ(book.textRC(1, 2), "naïve");
    EXPECT_EQ(book.numberRC(2, 2), 2.0);
}

// The three leading bytes are the UTF-8 byte order mark, which would otherwise end up in front of
// the first field's text.
TEST(TextWorksheet, ByteOrderMarkIsSkipped) {
    TempDir dir;
    Workbook book = readWorksheetFile(dir.write("bom.txt", "\xEF\xBB\xBFX\n3\n"));
    EXPECT_EQ(book.textRC(1, 1), "X");
}

TEST(TextWorksheet, LargeFileCrossesBlockBoundaries) {
    // More than one 4 MiB block, with a quoted field spanning lines near the end.
    std::string text = "A\tB\n";
    // std::to_string writes doubles with six decimals, and quarters are exact in binary, so each
    // second field reads back as exactly i * 0.25.
    for (int i = 0; i < 400000; ++i)
        text += std::to_string(i) + "\t" + std::to_string(i * 0.25) + "\n";
    // A quoted field containing a line break, placed after the block boundaries, must still
    // produce one record rather than two.
    text += "\"two\nlines\"\tend\n";
    TempDir dir;
    Workbook book = readWorksheetFile(dir.write("big.txt", text));
    // One header row, 400000 numbered rows and the final quoted record give 400002 rows.
    EXPECT_EQ(book.lastRow(), 400002);
    // Row 300001 holds i = 299999, because the header takes row 1.
    EXPECT_EQ(book.numberRC(300001, 2), 299999 * 0.25);
    EXPECT_EQ(book.textRC(400002, 1), "two\nlines");
    EXPECT_EQ(book.textRC(400002, 2), "end");
}

// Records of 64 bytes after a 65-byte header put a CR just before every
// power-of-two offset, so the first block of any size ends between the CR
// and the LF of a CRLF: the record must neither be lost nor followed by an
// empty one.
TEST(TextWorksheet, CrlfSplitByABlockBoundaryEndsOneRecord) {
    // The header is 65 bytes including its CRLF. Each record is padded to 62 bytes plus CRLF, so
    // record k's CR sits at byte 127 + 64k. For example, record 0's CR is at byte 127, just before
    // 128.
    std::string text = std::string(63, 'H') + "\r\n";
    // 150000 records of 64 bytes make 9600000 bytes, which is more than 8 MiB (8388608 bytes).
    const int records = 150000; // more than the first block of 8 MiB
    for (int i = 0; i < records; ++i) {
        std::string record = std::to_string(i) + "\t" + std::to_string(i % 7) + "\tx";
        text += record + std::string(62 - record.size(), 'y') + "\r\n";
    }
    TempDir dir;
    Workbook book = readWorksheetFile(dir.write("crlf.txt", text));
    ASSERT_EQ(book.lastRow(), records + 1);
    // Every 1009th record is checked, which samples the file throughout while keeping the test
    // short.
    for (int i = 0; i < records; i += 1009) {
        ASSERT_EQ(book.numberRC(i + 2, 1), i);
        ASSERT_EQ(book.numberRC(i + 2, 2), i % 7);
    }
    EXPECT_EQ(book.sheet().runEnd(1, 2, true), records + 2); // no empty record anywhere
}

// Every message must include the file name, except for the folder case, whose path has an empty
// filename. Each case differs by extension or content: random bytes, an empty file, HTML, and a
// ZIP local header followed by junk.
TEST(WorksheetFile, UnreadableFilesGiveAMessageNamingTheFile) {
    TempDir dir;
    std::string binary("\x01\x02\x00\x7F\xFF", 5);
    const struct {
        std::filesystem::path path;
        const char* fragment;
    } cases[] = {
        {dir.file("missing.txt"), "does not exist"},
        {dir.write("noise.txt", binary), "is not a worksheet file"},
        {dir.write("noise.xls", binary), "is not an Excel workbook"},
        {dir.write("empty.xls", ""), "is not an Excel workbook"},
        {dir.write("page.xls", "<html><body>1</body></html>"), "is an HTML or XML document"},
        {dir.write("broken.xlsx", std::string("PK\x03\x04", 4) + "junk"), "not a readable .xlsx"},
        {dir.file(""), "is a folder"},
    };
    for (const auto& c : cases) {
        try {
            readWorksheetFile(c.path);
            ADD_FAILURE() << c.path;
        } catch (const Error& e) {
            std::string text = e.what();
            EXPECT_NE(text.find(c.fragment), std::string::npos) << text;
            // dir.file("") is the directory itself, whose filename part is empty, so only the
            // fragment can be checked for it.
            if (!c.path.filename().empty()) {
                EXPECT_NE(text.find(c.path.filename().string()), std::string::npos) << text;
            }
        }
    }
}

// The extension is matched without regard to case, and a path with no extension maps to
// FileFormat::Excel.
TEST(WorksheetFile, FormatFollowsTheExtension) {
    EXPECT_EQ(formatForPath("a.txt"), FileFormat::Text);
    EXPECT_EQ(formatForPath("a.TXT"), FileFormat::Text);
    EXPECT_EQ(formatForPath("a.htm"), FileFormat::Html);
    EXPECT_EQ(formatForPath("a.xls"), FileFormat::Excel);
    EXPECT_EQ(formatForPath("a"), FileFormat::Excel);
}

TEST(WorksheetFile, FailedSaveKeepsThePreviousFile) {
    TempDir dir;
    auto path = dir.write("keep.txt", "old contents\n");
    Workbook tooWide;
    // Column 300 is past the 256-column limit of the Excel format, so the save has to fail.
    tooWide.setNumberRC(1, 300, 1); // beyond the spreadsheet format's 256 columns
    EXPECT_THROW(writeWorksheetFile(tooWide, path, FileFormat::Excel), Error);
    // The earlier contents must be left intact after the failed write.
    EXPECT_EQ(TempDir::read(path), "old contents\n");
    // The directory holds exactly one entry, so the failed save left no extra file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("")), {}), 1);
    // A folder that does not exist.
    EXPECT_THROW(writeWorksheetFile(tooWide, dir.file("no/such/dir.txt"), FileFormat::Text),
                 Error);
}

// Both sheets go into one HTML stream. The second sheet's default name appears as a caption, and
// the markup in a cell's text must come out escaped.
TEST(HtmlWorksheet, EscapesEveryCellAndDeclaresUtf8) {
    Workbook book;
    book.setTextRC(1, 1, "<b>&\"x\"</b>");
    book.setNumberRC(2, 1, 2.5);
    // Adds one sheet at position 2, which the caption check below expects to be named Sheet2.
    book.insertSheets(2, 1);
    std::ostringstream out;
    writeHtmlWorksheet(book, out);
    std::string html = out.str();
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(html.find("&lt;b&gt;&amp;&quot;x&quot;&lt;/b&gt;"), std::string::npos);
    // No unescaped tag from the cell text may remain anywhere in the page.
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_NE(html.find(">2.5</td>"), std::string::npos);
    EXPECT_NE(html.find("<caption>Sheet2</caption>"), std::string::npos);
}

} // namespace
} // namespace tallyra
