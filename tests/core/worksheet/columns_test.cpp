/*
 * Tests the column helpers that turn worksheet columns into "C<n>:<name>" references and back,
 * count and read the run of data below a first row, and append result columns after the last used
 * column. Counting reports through a RecordingContext, which captures messages and warnings, so
 * each case checks the returned count and the exact text raised. A shared fixture builds five
 * columns with gaps, text and formula cells to cover every way a run stops. Counting also leaves a
 * note about values stranded below a gap; it reaches the report when writeDataWarnings runs or a
 * command finishes, and appears once even when a column is counted twice.
 */
#include "core/command/command.h"
#include "core/error.h"
#include "core/report/report_document.h"
#include "core/worksheet/columns.h"
#include "core/worksheet/workbook.h"
#include "support/recording_context.h"

#include <gtest/gtest.h>

namespace tallyra {
namespace {

using test::RecordingContext;

TEST(ColumnRefs, ListEveryColumnWithItsNameBlankNamesIncluded) {
    Workbook book;
    // An empty workbook and a null one both list nothing.
    EXPECT_TRUE(listColumnRefs(&book).empty());
    EXPECT_TRUE(listColumnRefs(nullptr).empty());
    book.setTextRC(1, 1, "Time");
    // Column 2 has a value but no text in row 1, so its reference ends at the colon and is still
    // listed; every column up to the last used one appears, named from row 1.
    book.setNumberRC(2, 2, 4); // column 2 has no name
    book.setTextRC(1, 3, "Weight");
    EXPECT_EQ(listColumnRefs(&book),
              (std::vector<std::string>{"C1:Time", "C2:", "C3:Weight"}));
}

TEST(ColumnRefs, ParseTakesTheNumberBeforeTheFirstColon) {
    EXPECT_EQ(parseColumnRef("C12:Temp"), 12);
    // Only the first colon splits, so ":sec" stays in the name and the number is 1.
    EXPECT_EQ(parseColumnRef("C1:Time:sec"), 1);
    EXPECT_EQ(parseColumnRef("C4:"), 4);

    // The first group fails the integer parse of the text between the leading C and the first
    // colon: "CCx:abc" leaves "Cx", and "C12" has no colon, so the text is empty. The second group
    // parses but falls outside columns 1 to 16384, and that message quotes the whole input.
    const struct {
        const char* text;
        const char* message;
    } bad[] = {
        {"CCx:abc", "'Cx' is not a valid integer value"},
        {"C:abc", "'' is not a valid integer value"},
        {"C12", "'' is not a valid integer value"}, // no colon at all
        {"", "'' is not a valid integer value"},
        {"C1 2:x", "'1 2' is not a valid integer value"},
        {"C0:", "'C0:' does not name a worksheet column (C1 to C16384)."},
        {"C-3:x", "'C-3:x' does not name a worksheet column (C1 to C16384)."},
        {"C99999:x", "'C99999:x' does not name a worksheet column (C1 to C16384)."},
    };
    // Every entry must throw; ADD_FAILURE records one that returns without stopping the loop.
    for (const auto& c : bad) {
        try {
            parseColumnRef(c.text);
            ADD_FAILURE() << c.text;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.text;
        }
    }
}

TEST(ColumnRefs, FirstDataRowMustBeARow) {
    EXPECT_EQ(parseFirstDataRow("2"), 2);
    // Leading spaces are accepted, while 0 and negatives are refused because rows start at 1.
    EXPECT_EQ(parseFirstDataRow(" 7"), 7);
    EXPECT_THROW(parseFirstDataRow("0"), Error);
    EXPECT_THROW(parseFirstDataRow("-1"), Error);
    try {
        parseFirstDataRow("two");
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "'two' is not a valid integer value");
    }
}

// Column 1: numbers in rows 2-10, gap at 11, more from 12.
// Column 2: row 2 empty, numbers from 3.
// Column 3: numbers in 2-6, text at 7.
// Column 4: numbers and labels, blank at 5.
// Column 5: formula yielding a number, then one yielding text.
Workbook countingFixture() {
    Workbook b;
    for (int r = 2; r <= 10; ++r)
        b.setNumberRC(r, 1, r);
    for (int r = 12; r <= 15; ++r)
        b.setNumberRC(r, 1, r);
    for (int r = 3; r <= 6; ++r)
        b.setNumberRC(r, 2, r);
    for (int r = 2; r <= 6; ++r)
        b.setNumberRC(r, 3, r);
    b.setTextRC(7, 3, "oops");
    b.setNumberRC(2, 4, 1);
    b.setTextRC(3, 4, "low");
    b.setNumberRC(4, 4, 3);
    b.setNumberRC(6, 4, 9);
    // Formula cells are written on the sheet and are judged by their result type: the number in
    // row 2 counts, the text in row 3 stops a plain count.
    b.sheet().setFormulaNumberRC(2, 5, 1.5);
    b.sheet().setFormulaTextRC(3, 5, "n/a");
    return b;
}

// Column 3 shows that text inside a run refuses the whole column with 0 rather than counting up to
// it. Column 4 counted with labels from row 2 takes rows 2 to 4 and stops at the blank in row 5,
// giving 3.
TEST(CountDataRows, TheCountingCases) {
    const Workbook book = countingFixture();
    const struct {
        int col, firstRow;
        bool filled;
        int expected;
        const char* message;
        const char* warning;
    } cases[] = {
        {1, 2, false, 9, "", ""},                      // a blank cell ends the column
        {1, 12, false, 4, "", ""},                     // the run after the gap
        {2, 2, false, 0, "Data null or error!", ""},  // first cell empty
        {2, 3, false, 4, "", ""},
        {3, 2, false, 0, "", "Invalid data type at row 7."},
        {4, 2, true, 3, "", ""},                       // labels count when filled
        {4, 5, true, 0, "Data null or error!", ""},
        {5, 2, false, 0, "", "Invalid data type at row 3."}, // formula with text
        {5, 2, true, 2, "", ""},
        {9, 2, false, 0, "Data null or error!", ""},  // beyond the last column
    };
    for (const auto& c : cases) {
        RecordingContext ctx;
        // Filled counting accepts text, so it reads both formula results of column 5 and returns
        // 2.
        int n = c.filled ? countFilledRows(&book, c.col, c.firstRow, ctx)
                         : countDataRows(&book, c.col, c.firstRow, ctx);
        EXPECT_EQ(n, c.expected) << "column " << c.col << " from row " << c.firstRow;
        // An empty string in the table means no message is expected; the first character decides.
        EXPECT_EQ(ctx.messages, *c.message ? std::vector<std::string>{c.message}
                                           : std::vector<std::string>{});
        EXPECT_EQ(ctx.warnings, *c.warning ? std::vector<std::string>{c.warning}
                                           : std::vector<std::string>{});
    }
}

// Values below the empty cell that ends a column are not used; the run
// says so once in its report instead of dropping them silently.
TEST(CountDataRows, ValuesLeftBelowAGapAreNamedOnce) {
    // Column 1 runs through row 10, is blank at 11 and holds rows 12 to 15, so 4 values are left.
    // Column 4 stops at row 5 and has only row 6 below, which gives the singular wording.
    const Workbook book = countingFixture();
    const struct {
        int col, firstRow;
        bool filled;
        const char* warning; // "" for none
    } cases[] = {
        {1, 2, false,
         "Warning: column C1: ends at the empty cell in row 11; 4 values below it were not used."},
        {1, 12, false, ""},                           // nothing below the run
        {3, 2, false, ""},                            // refused: no warning besides
        {4, 2, true,
         "Warning: column C4: ends at the empty cell in row 5; 1 value below it was not used."},
        {2, 2, false, ""},                            // "Data null or error!"
    };
    for (const auto& c : cases) {
        RecordingContext ctx;
        // Dialogs count and then read: the note is made once.
        for (int i = 0; i < 2; ++i)
            c.filled ? countFilledRows(&book, c.col, c.firstRow, ctx)
                     : countDataRows(&book, c.col, c.firstRow, ctx);
        ctx.writeDataWarnings();
        // The report document may not exist when nothing was written, so the text defaults to
        // empty.
        const std::string report =
            ctx.reportDocument() ? ctx.reportDocument()->plainText() : std::string();
        EXPECT_EQ(report, *c.warning ? std::string(c.warning) + "\n" : "")
            << "column " << c.col << " from row " << c.firstRow;
    }
}

// Through a command, the note names the column with its row 1 name, "C1:Sales", closes the report,
// occurs once and goes to neither messages nor warnings.
TEST(CountDataRows, EveryCommandWritesTheNoteAfterItsReport) {
    Workbook book = countingFixture();
    book.setTextRC(1, 1, "Sales");
    RecordingContext ctx;
    commandRegistry().execute("describe vars=C1", book, ctx);
    const std::string report = ctx.reportDocument()->plainText();
    const std::string note = "Warning: column C1:Sales ends at the empty cell in row 11; 4 "
                             "values below it were not used.\n";
    ASSERT_GE(report.size(), note.size());
    EXPECT_EQ(report.substr(report.size() - note.size()), note);
    EXPECT_EQ(report.find("Warning"), report.size() - note.size()); // once
    EXPECT_TRUE(ctx.messages.empty());
    EXPECT_TRUE(ctx.warnings.empty());

    // A count made outside a run (a dialog checking its columns) leaves no
    // note behind for the next run.
    RecordingContext quiet;
    // A count outside a run on a fresh context, followed by a run from row 12 that has no gap
    // below, must leave no Warning in that run's report.
    countDataRows(&book, 1, 2, quiet);
    commandRegistry().execute("describe vars=C1 first-row=12", book, quiet);
    EXPECT_EQ(quiet.reportDocument()->plainText().find("Warning"), std::string::npos);
}

TEST(CountDataRows, NoWorkbookCountsNothingSilently) {
    RecordingContext ctx;
    // A null workbook gives 0 with no message, unlike a column past the last, which reports "Data
    // null or error!".
    EXPECT_EQ(countDataRows(nullptr, 1, 2, ctx), 0);
    EXPECT_TRUE(ctx.messages.empty());
}

TEST(CountDataRows, RowsOutsideTheSheetAreAnError) {
    Workbook book;
    RecordingContext ctx;
    // Row 0 or column 0 throws instead of counting 0.
    EXPECT_THROW(countDataRows(&book, 1, 0, ctx), Error);
    EXPECT_THROW(countDataRows(&book, 0, 2, ctx), Error);
}

TEST(ReadNumericColumn, ReadsTheRunInRowOrder) {
    const Workbook book = countingFixture();
    RecordingContext ctx;
    EXPECT_EQ(readNumericColumn(&book, 1, 12, ctx), (std::vector<double>{12, 13, 14, 15}));
    // The text formula in row 3 refuses column 5, so nothing is read and one warning is raised.
    EXPECT_EQ(readNumericColumn(&book, 5, 2, ctx).size(), 0u); // stops at the text formula
    EXPECT_EQ(ctx.warnings.size(), 1u);
}

TEST(AppendResultColumn, WritesAfterTheLastColumn) {
    Workbook book = countingFixture();
    // The sheet's last column is 5, so the result goes to 6 with its name as text in row 1 and
    // values from row 2: 1.5 in row 3's neighbour row 2, 2.5 in row 3.
    int col = appendResultColumn(book, "FITS1", 2, std::vector<double>{1.5, 2.5});
    EXPECT_EQ(col, 6);
    EXPECT_EQ(book.textRC(1, 6), "FITS1");
    EXPECT_EQ(book.typeRC(1, 6), kText);
    EXPECT_EQ(book.numberRC(3, 6), 2.5);
    // Text values starting at row 3 leave row 2 empty and put "b" in row 4.
    col = appendResultColumn(book, "Level", 3, std::vector<std::string>{"a", "b"});
    EXPECT_EQ(col, 7);
    EXPECT_EQ(book.typeRC(2, 7), kEmpty);
    EXPECT_EQ(book.textRC(4, 7), "b");
    // A first row of 0 throws.
    EXPECT_THROW(appendResultColumn(book, "X", 0, std::vector<double>{1}), Error);
}

} // namespace
} // namespace tallyra
