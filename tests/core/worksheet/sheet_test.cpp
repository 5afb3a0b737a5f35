/*
 * Tests Sheet, the cell store under Workbook, and Workbook's list of sheets. A Sheet holds typed
 * cells by 1-based row and column and a used range, lastRow and lastCol, that tracks the occupied
 * cells exactly, shrinking when cells are cleared; each cell answers with a type code, a text and
 * a number. Row and column inserts and deletes shift cells, copyRange works across sheets and with
 * overlap, writes outside the bounds throw while reads outside return empty. A Workbook keeps
 * numbered sheets with one selected, and its cell accessors act on the selected sheet.
 */
#include "core/error.h"
#include "core/worksheet/workbook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tallyra {
namespace {

TEST(Sheet, EmptySheetHasNoUsedRange) {
    Sheet sheet;
    // Zero for both means no used range.
    EXPECT_EQ(sheet.lastRow(), 0);
    EXPECT_EQ(sheet.lastCol(), 0);
    EXPECT_EQ(sheet.typeRC(5, 5), kEmpty);
    EXPECT_EQ(sheet.textRC(5, 5), "");
}

TEST(Sheet, CellKindsReportTheirTypeTextAndNumber) {
    Sheet s;
    s.setNumberRC(2, 1, 2.5);
    s.setTextRC(3, 1, "label");
    s.setBooleanRC(4, 1, true);
    s.setErrorRC(5, 1, "#DIV/0!");
    s.setFormulaNumberRC(6, 1, 7);
    s.setFormulaTextRC(7, 1, "abc");
    // Typed values have codes 1 to 4 for number, text, boolean and error, and formula results are
    // negative: -1 for a number, -2 for text.
    EXPECT_EQ(s.typeRC(2, 1), 1);
    EXPECT_EQ(s.typeRC(3, 1), 2);
    EXPECT_EQ(s.typeRC(4, 1), 3);
    EXPECT_EQ(s.typeRC(5, 1), 4);
    EXPECT_EQ(s.typeRC(6, 1), -1);
    EXPECT_EQ(s.typeRC(7, 1), -2);
    // A boolean reads as "TRUE", and the number of a text cell is 0.
    EXPECT_EQ(s.textRC(4, 1), "TRUE");
    EXPECT_EQ(s.textRC(5, 1), "#DIV/0!");
    EXPECT_EQ(s.textRC(7, 1), "abc");
    EXPECT_EQ(s.numberRC(6, 1), 7.0);
    EXPECT_EQ(s.numberRC(3, 1), 0.0);
    EXPECT_EQ(s.lastRow(), 7);
    EXPECT_EQ(s.lastCol(), 1);
}

// Whole numbers print without a point up to 123456789012 but 1e15 switches to an exponent; 1e-5
// prints fixed while 1e-07 uses an exponent; NaN and infinity print in capitals.
TEST(Sheet, NumberTextIsShortestRoundTrip) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{10, "10"},         {2.5, "2.5"},     {1e-07, "1e-07"}, {0.1, "0.1"},
                 {-3, "-3"},         {1.0 / 3, "0.3333333333333333"},
                 {123456789012.0, "123456789012"}, {1e6, "1000000"}, {1e-5, "0.00001"},
                 {1e15, "1e+15"}, {-2.5e-300, "-2.5e-300"}, {0.0, "0"},
                 {std::numeric_limits<double>::quiet_NaN(), "NAN"},
                 {-std::numeric_limits<double>::infinity(), "-INF"}};
    Sheet s;
    for (const auto& c : cases) {
        s.setNumberRC(1, 1, c.value);
        EXPECT_EQ(s.textRC(1, 1), c.text) << c.value;
    }
}

TEST(Sheet, OverwritingAndClearingKeepsTheUsedRangeExact) {
    Sheet s;
    s.setTextRC(10, 3, "x");
    s.setTextRC(10, 3, "y"); // reuses the string slot
    EXPECT_EQ(s.textRC(10, 3), "y");
    s.setNumberRC(10, 3, 4);
    // Overwriting text with a number changes the cell's text to the number's form.
    EXPECT_EQ(s.textRC(10, 3), "4");
    s.clearRC(10, 3);
    // Clearing the only cell shrinks the used range back to 0 by 0.
    EXPECT_EQ(s.lastRow(), 0);
    EXPECT_EQ(s.lastCol(), 0);
    s.setTextRC(2, 2, "a");
    // Setting empty text leaves an empty cell, not an empty text cell.
    s.setTextRC(2, 2, "");
    EXPECT_EQ(s.typeRC(2, 2), kEmpty);
}

// Builds a 4 x 3 block: cell (r, c) holds r * 10 + c, column 3 holds texts.
Sheet block() {
    Sheet s;
    for (int r = 1; r <= 4; ++r) {
        s.setNumberRC(r, 1, r * 10 + 1);
        s.setNumberRC(r, 2, r * 10 + 2);
        s.setTextRC(r, 3, "t" + std::to_string(r));
    }
    return s;
}

TEST(Sheet, InsertAndDeleteRowsShiftCells) {
    Sheet s = block();
    // Two rows go in before row 2: old row 2 moves to 4, giving 22 at (4,2), old row 4 moves to 6,
    // and lastRow becomes 6.
    s.insertRows(2, 2);
    EXPECT_EQ(s.lastRow(), 6);
    EXPECT_EQ(s.numberRC(1, 1), 11);
    EXPECT_EQ(s.typeRC(2, 1), kEmpty);
    EXPECT_EQ(s.numberRC(4, 2), 22);
    EXPECT_EQ(s.textRC(6, 3), "t4");
    // Deleting rows 2 to 4 of the six brings old row 3, now row 5, up to row 2, and lastRow
    // becomes 3.
    s.deleteRows(2, 3);
    EXPECT_EQ(s.lastRow(), 3);
    EXPECT_EQ(s.numberRC(2, 1), 31);
    EXPECT_EQ(s.textRC(2, 3), "t3");
}

TEST(Sheet, InsertAndDeleteColumnsShiftCells) {
    Sheet s = block();
    // One column goes in before column 2, so old column 2 moves to 3 and the texts to 4.
    s.insertCols(2, 1);
    EXPECT_EQ(s.lastCol(), 4);
    EXPECT_EQ(s.typeRC(1, 2), kEmpty);
    EXPECT_EQ(s.numberRC(1, 3), 12);
    EXPECT_EQ(s.textRC(4, 4), "t4");
    // Removing columns 1 and 2 drops the original first column and the inserted empty one, leaving
    // the second column at 1 and the texts at 2.
    s.deleteCols(1, 2);
    EXPECT_EQ(s.lastCol(), 2);
    EXPECT_EQ(s.numberRC(3, 1), 32);
    EXPECT_EQ(s.textRC(3, 2), "t3");
}

TEST(Sheet, ClearRangeEmptiesOnlyTheRange) {
    Sheet s = block();
    // Rows 2 to 4 and columns 2 to 3 are emptied; lastRow stays 4 because column 1 still holds row
    // 4.
    s.clearRange(2, 2, 4, 3);
    EXPECT_EQ(s.numberRC(2, 1), 21);
    EXPECT_EQ(s.typeRC(2, 2), kEmpty);
    EXPECT_EQ(s.typeRC(4, 3), kEmpty);
    EXPECT_EQ(s.textRC(1, 3), "t1");
    EXPECT_EQ(s.lastRow(), 4);
}

TEST(Sheet, CopyRangeToAnotherSheetAndOverlapping) {
    Sheet s = block();
    Sheet other;
    // Rows 2 to 3 and columns 2 to 3 are copied with their top-left at (5,1): 22 lands at (5,1)
    // and "t3" at (6,2).
    other.copyRange(s, 2, 2, 3, 3, 5, 1);
    EXPECT_EQ(other.numberRC(5, 1), 22);
    EXPECT_EQ(other.textRC(6, 2), "t3");
    EXPECT_EQ(other.lastRow(), 6);

    // Overlapping copy one row down within the same sheet.
    s.copyRange(s, 1, 1, 3, 1, 2, 1);
    EXPECT_EQ(s.numberRC(2, 1), 11);
    EXPECT_EQ(s.numberRC(3, 1), 21);
    EXPECT_EQ(s.numberRC(4, 1), 31);
}

TEST(Sheet, IndexesOutsideTheSheetGiveAClearError) {
    Sheet s;
    // Row 0, column 0 and a column past kMaxCols each throw.
    EXPECT_THROW(s.setNumberRC(0, 1, 1), Error);
    EXPECT_THROW(s.setNumberRC(1, 0, 1), Error);
    EXPECT_THROW(s.setNumberRC(1, kMaxCols + 1, 1), Error);
    try {
        s.setTextRC(-3, 2, "x");
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Row -3 is outside the worksheet (rows 1 to 1073741824).");
    }
    // Reading outside the used range is simply empty.
    EXPECT_EQ(s.typeRC(0, 0), kEmpty);
}

TEST(Sheet, NumbersCopyARunContiguously) {
    Sheet s;
    for (int r = 2; r <= 6; ++r)
        s.setNumberRC(r, 2, r * 1.5);
    // Reads column 2 from row 3 for 3 values: 3, 4 and 5 times 1.5.
    EXPECT_EQ(s.numbers(2, 3, 3), (std::vector<double>{4.5, 6.0, 7.5}));
    // Past the end of the column the copy is padded with zeros.
    EXPECT_EQ(s.numbers(2, 6, 3), (std::vector<double>{9.0, 0.0, 0.0}));
}

TEST(Workbook, SheetsAreAppendedAndSelected) {
    Workbook book;
    EXPECT_EQ(book.numSheets(), 1);
    book.setNumberRC(1, 1, 5);
    // Two sheets are appended after the last; the selection stays on sheet 1, and the new ones are
    // named by position, Sheet2 and Sheet3.
    book.insertSheets(book.numSheets() + 1, 2);
    EXPECT_EQ(book.numSheets(), 3);
    EXPECT_EQ(book.sheetNumber(), 1);
    EXPECT_EQ(book.sheetAt(3).name(), "Sheet3");
    book.setSheet(2);
    // Cell and range accessors on the workbook follow the selected sheet, so the fresh sheet 2 is
    // empty.
    EXPECT_EQ(book.lastRow(), 0);
    book.setSheet(1);
    EXPECT_EQ(book.numberRC(1, 1), 5);
    // Only 1 to numSheets can be selected.
    EXPECT_THROW(book.setSheet(4), Error);
    EXPECT_THROW(book.setSheet(0), Error);
}

} // namespace
} // namespace tallyra
