#include "core/error.h"
#include "core/io/worksheet_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tallyra {
namespace {

using test::TempDir;

const std::filesystem::path kData = TALLYRA_TEST_DATA;

// The cells every fixture family holds alike.
void expectCellsBothFixturesHold(const Workbook& book) {
    ASSERT_EQ(book.numSheets(), 2);
    EXPECT_EQ(book.sheetAt(1).name(), "Data");
    EXPECT_EQ(book.sheetAt(2).name(), "Second");
    EXPECT_EQ(book.lastRow(), 4);
    EXPECT_EQ(book.textRC(1, 1), "Weight");
    EXPECT_EQ(book.typeRC(2, 1), kNumber);
    EXPECT_EQ(book.numberRC(2, 1), 2.5);
    EXPECT_EQ(book.numberRC(3, 1), -1e-07);
    EXPECT_EQ(book.numberRC(4, 1), 12345.678);
    EXPECT_EQ(book.textRC(2, 2), "Café ✓");
    EXPECT_EQ(book.typeRC(3, 2), kEmpty);
    EXPECT_EQ(book.typeRC(4, 2), kText);
    EXPECT_EQ(book.textRC(4, 2), "12");
    EXPECT_EQ(book.typeRC(2, 4), kFormulaNumber);
    EXPECT_EQ(book.numberRC(2, 4), 5.0);
    EXPECT_EQ(book.typeRC(3, 4), kFormulaError); // 1/0, no usable result
}

// The fixtures hold the same cells, booleans and a text formula result
// included; only the .xlsx one has texts kept in the cell, and only the .ods
// reader gets the text of an error result.
TEST(WorkbookFiles, FixturesGiveEverySheetAndCellType) {
    for (const char* name : {"mixed.xlsx", "mixed.ods"}) {
        SCOPED_TRACE(name);
        const bool xlsx = std::string(name).ends_with(".xlsx");
        Workbook book = readWorksheetFile(kData / "workbooks" / name);
        expectCellsBothFixturesHold(book);
        EXPECT_EQ(book.sheetNumber(), 1);
        EXPECT_EQ(book.typeRC(2, 3), kBoolean);
        EXPECT_EQ(book.textRC(2, 3), "TRUE");
        EXPECT_EQ(book.textRC(3, 3), "FALSE");
        EXPECT_EQ(book.typeRC(4, 4), kFormulaText);
        EXPECT_EQ(book.textRC(4, 4), "abc");
        if (xlsx) {
            EXPECT_EQ(book.sheetAt(2).textRC(1, 2), "in & line é"); // texts kept in the cell
            EXPECT_EQ(book.sheetAt(2).textRC(2, 2), "rich runs");
        } else {
            EXPECT_EQ(book.textRC(3, 4), "#DIV/0!");
        }
        EXPECT_EQ(book.sheetAt(2).textRC(1, 1), "X");
        EXPECT_EQ(book.sheetAt(2).numberRC(2, 1), 7.0);
    }
}

// The same cells saved by LibreOffice Calc (make_lo_fixtures.sh): it writes
// booleans as the numbers 1 and 0, errors as formula errors, numbers with
// three-digit exponents ("-1E-007"), every text as a shared string, and
// line breaks and runs of spaces spelled out in .ods.
TEST(WorkbookFiles, LibreOfficeFilesGiveEverySheetAndCellType) {
    for (const char* name : {"lo_mixed.xlsx", "lo_mixed.ods"}) {
        SCOPED_TRACE(name);
        Workbook book = readWorksheetFile(kData / "workbooks" / name);
        expectCellsBothFixturesHold(book);
        EXPECT_EQ(book.textRC(1, 4), "Formula");
        EXPECT_EQ(book.typeRC(2, 3), kNumber);
        EXPECT_EQ(book.numberRC(2, 3), 1.0);
        EXPECT_EQ(book.numberRC(3, 3), 0.0);
        EXPECT_EQ(book.typeRC(4, 3), kFormulaError);
        EXPECT_EQ(book.typeRC(4, 4), kFormulaText);
        EXPECT_EQ(book.textRC(4, 4), "abc");
        EXPECT_EQ(book.sheetAt(2).textRC(1, 1), "X");
        EXPECT_EQ(book.sheetAt(2).textRC(1, 2), "in & line é");
        EXPECT_EQ(book.sheetAt(2).numberRC(2, 1), 7.0);
        EXPECT_EQ(book.sheetAt(2).textRC(2, 2), "rich runs");
        EXPECT_EQ(book.sheetAt(2).textRC(3, 1), "multi\nline");
        EXPECT_EQ(book.sheetAt(2).textRC(3, 2), "a  b  ");
    }
}

// Both workbook writers through our readers: every double comes back as
// itself (17 significant digits where it needs them), every text as it was
// (blanks at either end, tabs, line breaks, text that looks like an escape).
TEST(WorkbookFiles, WorkbookRoundTripsKeepSheetsValuesAndTexts) {
    Workbook book;
    book.setTextRC(1, 1, "Name");
    book.setTextRC(1, 2, "Value");
    book.setTextRC(2, 1, "Ünïcødé ✓ <&>\"");
    book.setTextRC(3, 1, "12");
    book.setTextRC(5, 1, "  two  spaces, three   and one at the end ");
    book.setTextRC(6, 1, "line\nbreak");
    book.setTextRC(7, 1, "tab\there");
    book.setNumberRC(2, 2, 0.1);
    book.setNumberRC(3, 2, 1.0 / 3);
    book.setNumberRC(4, 2, -1e300);
    book.setNumberRC(5, 2, 0.1 + 0.2);
    book.setNumberRC(6, 2, 2.0 / 3);
    book.setNumberRC(7, 2, 5e-324);
    book.setNumberRC(8, 2, 1.7976931348623157e308);
    book.setNumberRC(9, 2, 123456789.12345679);
    book.setNumberRC(10, 2, 45293.000011574074); // a date and time one second past midnight
    book.setTextRC(8, 1, "_x0041_ looks escaped");
    book.setTextRC(9, 1, "\ttabbed\n");
    book.setNumberRC(9, 30, 42);
    book.insertSheets(2, 1);
    book.sheetAt(2).setName("Other & more");
    book.sheetAt(2).setNumberRC(1, 1, 7);
    TempDir dir;
    for (FileFormat format : {FileFormat::Xlsx, FileFormat::Ods}) {
        auto path = dir.file(std::string("out") + extensionOf(format));
        SCOPED_TRACE(path.filename().string());
        writeWorksheetFile(book, path, format);
        Workbook back = readWorksheetFile(path);
        ASSERT_EQ(back.numSheets(), 2);
        EXPECT_EQ(back.sheetAt(2).name(), "Other & more");
        EXPECT_EQ(back.sheetAt(2).numberRC(1, 1), 7.0);
        ASSERT_EQ(back.lastRow(), book.lastRow());
        ASSERT_EQ(back.lastCol(), book.lastCol());
        for (int r = 1; r <= book.lastRow(); ++r)
            for (int c = 1; c <= book.lastCol(); ++c) {
                EXPECT_EQ(back.typeRC(r, c), book.typeRC(r, c)) << r << "," << c;
                if (isNumericType(book.typeRC(r, c))) {
                    EXPECT_EQ(back.numberRC(r, c), book.numberRC(r, c)) << r << "," << c;
                } else {
                    EXPECT_EQ(back.textRC(r, c), book.textRC(r, c)) << r << "," << c;
                }
            }
    }
}

// What only .xlsx holds: booleans, error values, carriage returns and
// control characters (as escapes); NaN, which it has no number for, is the
// error a spreadsheet shows. Sheet names a spreadsheet refuses are replaced.
TEST(WorkbookFiles, XlsxKeepsBooleansErrorsAndEveryCharacter) {
    Workbook book;
    book.sheet().setBooleanRC(1, 1, true);
    book.sheet().setBooleanRC(2, 1, false);
    book.sheet().setErrorRC(3, 1, "#DIV/0!");
    book.sheet().setTextRC(4, 1, "cr\rcrlf\r\nbell\x07");
    book.sheet().setNumberRC(5, 1, std::nan(""));
    book.sheet().setName("a/b");
    book.insertSheets(2, 2);
    book.sheetAt(2).setName("Sheet1");
    book.sheetAt(3).setName("SHEET1");
    TempDir dir;
    writeWorksheetFile(book, dir.file("b.xlsx"), FileFormat::Xlsx);
    Workbook back = readWorksheetFile(dir.file("b.xlsx"));
    EXPECT_EQ(back.typeRC(1, 1), kBoolean);
    EXPECT_EQ(back.textRC(1, 1), "TRUE");
    EXPECT_EQ(back.textRC(2, 1), "FALSE");
    EXPECT_EQ(back.typeRC(3, 1), kError);
    EXPECT_EQ(back.textRC(3, 1), "#DIV/0!");
    EXPECT_EQ(back.textRC(4, 1), "cr\rcrlf\r\nbell\x07");
    EXPECT_EQ(back.typeRC(5, 1), kError);
    EXPECT_EQ(back.textRC(5, 1), "#NUM!");
    ASSERT_EQ(back.numSheets(), 3);
    EXPECT_EQ(back.sheetAt(1).name(), "Sheet1");
    EXPECT_EQ(back.sheetAt(2).name(), "Sheet2");
    EXPECT_EQ(back.sheetAt(3).name(), "Sheet3");
}

TEST(WorkbookFiles, TooLargeSheetsAreRefused) {
    TempDir dir;
    Workbook tall;
    tall.setNumberRC(1048577, 1, 1);
    EXPECT_THROW(writeWorksheetFile(tall, dir.file("tall.xlsx"), FileFormat::Xlsx), Error);
    EXPECT_FALSE(std::filesystem::exists(dir.file("tall.xlsx")));
}

} // namespace
} // namespace tallyra
