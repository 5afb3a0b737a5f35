// Workbooks as other programs write them (make_reader_fixtures.sh), read
// cell for cell.

#include "core/error.h"
#include "core/io/worksheet_file.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>

namespace tallyra {
namespace {

const std::filesystem::path kWorkbooks = std::filesystem::path(TALLYRA_TEST_DATA) / "workbooks";

// A cell as the test expects it; numbers are compared bit for bit.
struct Cell {
    int row, col;
    int type;
    double number = 0;
    std::string text = {};
};

void expectCells(const Sheet& sheet, const std::vector<Cell>& cells) {
    for (const Cell& cell : cells) {
        SCOPED_TRACE(sheet.name() + " " + std::to_string(cell.row) + "," +
                     std::to_string(cell.col));
        EXPECT_EQ(sheet.typeRC(cell.row, cell.col), cell.type);
        if (isNumericType(cell.type) || cell.type == kBoolean || cell.type == kFormulaBoolean) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(sheet.numberRC(cell.row, cell.col)),
                      std::bit_cast<std::uint64_t>(cell.number))
                << sheet.numberRC(cell.row, cell.col) << " != " << cell.number;
        }
        if (cell.type != kEmpty && !isNumericType(cell.type)) {
            EXPECT_EQ(sheet.textRC(cell.row, cell.col), cell.text);
        }
    }
}

// Relationships naming parts by absolute path (openpyxl, pandas) lost every
// number and boolean; sheetIds out of tab order put formula results on the
// wrong sheet.
TEST(WorkbookReader, PartsAreFoundByAbsoluteNamesAndSheetsKeepTheirOwnResults) {
    std::vector<std::string> warnings;
    Workbook book = readWorksheetFile(kWorkbooks / "abs_targets.xlsx", 0, &warnings);
    EXPECT_TRUE(warnings.empty());
    expectCells(book.sheet(), {{1, 1, kText, 0, "x"},
                               {1, 2, kText, 0, "flag"},
                               {2, 1, kNumber, 1.5},
                               {2, 2, kBoolean, 1, "TRUE"},
                               {3, 1, kNumber, -2},
                               {3, 2, kBoolean, 0, "FALSE"}});

    book = readWorksheetFile(kWorkbooks / "sheet_ids.xlsx");
    ASSERT_EQ(book.numSheets(), 3);
    const char* names[] = {"Third", "First", "Seventh"};
    const int ids[] = {3, 1, 7};
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(book.sheetAt(s + 1).name(), names[s]);
        expectCells(book.sheetAt(s + 1), {{1, 1, kNumber, double(ids[s])},
                                          {1, 2, kFormulaNumber, ids[s] * 10.0},
                                          {1, 3, kFormulaText, 0, "s" + std::to_string(ids[s])}});
        EXPECT_EQ(book.sheetAt(s + 1).lastCol(), 3);
    }
}

// Padded numbers, 17 significant digits read correctly rounded (the same
// value strtod gives), 1904 dates moved to the 1900 count only where a date
// format shows them, and every kind of cell as the spreadsheet shows it.
TEST(WorkbookReader, ValuesAndCellTypesAreReadAsTheSpreadsheetShowsThem) {
    std::vector<std::string> warnings;
    Workbook book = readWorksheetFile(kWorkbooks / "values.xlsx", 0, &warnings);
    const char* digits[] = {"0.30000000000000004",     "2.2250738585072014E-308",
                            "1.7976931348623157E+308", "9007199254740993",
                            "123456789.12345679",      "4.9406564584124654E-324",
                            "3.1415926535897931",      "2.7182818284590451",
                            "1.0000000000000002",      "0.12345678901234568"};
    std::vector<Cell> cells = {
        {1, 1, kNumber, 41},
        {2, 1, kNumber, 41},
        {1, 2, kNumber, 43831 + 1462},   // built-in date format
        {2, 2, kNumber, 43831.5 + 1462}, // a date format of its own
        {3, 2, kNumber, 43831},          // "days" in quotes is no date
        {4, 2, kNumber, 43831},
        {1, 3, kFormulaBoolean, 1, "TRUE"},
        {2, 3, kError, 0, "#N/A"},
        {3, 3, kFormulaError, 0, "#DIV/0!"},
        {4, 3, kFormulaError, 0, "#N/A"}, // no stored result
        {5, 3, kText, 0, "rich text"},    // the phonetic run is no part of it
        {1, 4, kText, 0, "first"},
        {2, 4, kEmpty}, // an empty shared string
        {3, 4, kEmpty}, // a formula giving ""
        {4, 4, kText, 0, "line\r\ntwo _x0041_"},
        {5, 4, kFormulaText, 0, "x"},
    };
    for (int i = 0; i < 10; ++i)
        cells.push_back({3 + i, 1, kNumber, std::strtod(digits[i], nullptr)});
    expectCells(book.sheet(), cells);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "'values.xlsx': The sheet 'Values' has 1 formula cell(s) without a "
                           "stored result; they read as #N/A.");
}

// A missing sheet part is a warning and an empty sheet, missing styles of a
// 1904 workbook a warning that its dates cannot be told; a missing drawing is
// no part of the cells and is passed over in silence.
TEST(WorkbookReader, MissingPartsAreWarnedAboutOrPassedOver) {
    std::vector<std::string> warnings;
    Workbook book = readWorksheetFile(kWorkbooks / "missing_part.xlsx", 0, &warnings);
    ASSERT_EQ(book.numSheets(), 2);
    expectCells(book.sheetAt(1), {{1, 1, kNumber, 1}, {2, 1, kNumber, 2}});
    EXPECT_EQ(book.sheetAt(2).name(), "Gone");
    EXPECT_EQ(book.sheetAt(2).lastRow(), 0);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "'missing_part.xlsx': The cell formats could not be read (it is "
                           "missing): dates of the workbook's 1904 date system read as days "
                           "counted from 1904, not from 1900.");
    EXPECT_EQ(warnings[1], "'missing_part.xlsx': The sheet 'Gone' could not be read: its part is "
                           "missing. It is left empty.");
}

// LibreOffice writes a later line's first blank literally; a formula giving
// "" is an empty cell.
TEST(WorkbookReader, OdsLinesKeepTheirLeadingBlanks) {
    Workbook book = readWorksheetFile(kWorkbooks / "lines.ods");
    expectCells(book.sheet(),
                {{1, 1, kText, 0, "first\n  second\n third"}, {1, 2, kEmpty}, {1, 3, kNumber, 1}});
}

} // namespace
} // namespace tallyra
