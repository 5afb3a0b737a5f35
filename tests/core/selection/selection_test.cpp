/*
 * Covers the range notation that writes and parses column letters, RangeText, which turns the
 * grid's selection changes into that notation, the copy of a selection onto a new sheet with or
 * without labels and rearranging, and the select-range command that runs that copy from its text
 * form. The copy cases check destination cells by value. Each one builds a fresh fixture, because
 * a copy adds a sheet and makes it current.
 */
#include "core/command/command.h"
#include "core/error.h"
#include "core/selection/copy_selection.h"
#include "core/selection/range_text.h"
#include "core/selection/select_range_commands.h"
#include "core/worksheet/workbook.h"
#include "support/recording_context.h"

#include <gtest/gtest.h>

namespace tallyra {
namespace {

using test::RecordingContext;

// The letters count in base 26 with no zero digit. For example, 27 = 1*26 + 1 gives "AA", 702 =
// 26*26 + 26 gives "ZZ", and 16384 gives "XFD", the last column the parser accepts ("XFE1" is
// refused below).
TEST(RangeNotation, ColumnLettersContinuePastZ) {
    const struct {
        int col;
        const char* letters;
    } cases[] = {{1, "A"},     {26, "Z"},     {27, "AA"},   {28, "AB"},   {52, "AZ"},
                 {53, "BA"},   {702, "ZZ"},   {703, "AAA"}, {16384, "XFD"}};
    for (const auto& c : cases) {
        EXPECT_EQ(columnLetters(c.col), c.letters) << c.col;
        EXPECT_EQ(parseRangesNotation(std::string(c.letters) + "3").front().col1, c.col);
    }
    // A CellRange reads {row1, col1, row2, col2}, so {2, 1, 11, 3} is rows 2..11 of columns A..C.
    // Every written range ends in a space, which is why the concatenated form needs no separator.
    EXPECT_EQ(rangeNotation({2, 1, 11, 3}), "A2:C11 ");
    EXPECT_EQ(rangesNotation({{2, 2, 6, 2}, {2, 4, 6, 4}}), "B2:B6 D2:D6 ");
}

TEST(RangeNotation, ParsesWhatItWritesAndRefusesTheRest) {
    EXPECT_EQ(parseRangesNotation("B2:B6 D2:D6 "),
              (std::vector<CellRange>{{2, 2, 6, 2}, {2, 4, 6, 4}}));
    // Commas separate ranges as well as spaces, and letters may be lower case. Corners are put in
    // order, so "c9:b5" gives rows 5..9 of columns B..C, and a lone "AA1" becomes a one-cell
    // range.
    EXPECT_EQ(parseRangesNotation("c9:b5,AA1"),
              (std::vector<CellRange>{{5, 2, 9, 3}, {1, 27, 1, 27}}));
    // Blank text gives no ranges. A missing row or column, row 0, a dash, a column past XFD or a
    // second colon throws Error instead.
    EXPECT_TRUE(parseRangesNotation("  ").empty());
    for (const char* bad : {"B", "5", "B0:C2", "B2:C", "B2-C5", "XFE1", "B2:C2:D2"})
        EXPECT_THROW(parseRangesNotation(bad), Error) << bad;
}

// The range text follows the grid's selection changes; each step gives the
// ranges the grid holds after the change.
TEST(RangeText, FollowsTheSelectionChanges) {
    const CellRange b2b6{2, 2, 6, 2}, b2b3{2, 2, 3, 2}, d2d6{2, 4, 6, 4}, d2{2, 4, 2, 4},
        a1{1, 1, 1, 1}, a1a2{1, 1, 2, 1};
    const struct {
        std::vector<CellRange> ranges;
        const char* text;
    } steps[] = {
        {{b2b3}, "B2:B3 "},              // dragging the first range
        {{b2b6}, "B2:B6 "},
        {{b2b6, d2}, "B2:B6 D2:D2 "},    // Ctrl+click starts a second one
        {{b2b6, d2d6}, "B2:B6 D2:D6 "},  // ... and dragging extends it
        {{a1}, ""},                      // a fresh click clears the text
        {{a1a2}, "A1:A2 "},              // before the next change fills it
        {{}, ""},
    };
    RangeText text;
    for (const auto& step : steps) {
        // A single one-cell range writes nothing, while the same one-cell range next to another is
        // written out ("D2:D2 ").
        text.selectionChanged(step.ranges);
        EXPECT_EQ(text.text(), step.text);
    }
    text.selectionChanged({b2b6});
    text.reset();
    EXPECT_EQ(text.text(), "");
    // After reset, the two ranges that gave "B2:B6 D2:D6 " in the step table give only the second
    // one.
    text.selectionChanged({b2b6, d2d6}); // a stale count does not survive showing
    EXPECT_EQ(text.text(), "D2:D6 ");
}

// Columns B..F, rows 1..9: row 1 and row 4 hold names ("h<col>"), the other
// cells 10 * row + col.
Workbook selectionFixture() {
    Workbook book;
    for (int col = 2; col <= 6; ++col)
        for (int row = 1; row <= 9; ++row) {
            // Rows 1 and 4 are text, so a labelled copy starting at row 4 takes its names from
            // there, and a column copied through row 4 carries a name mid-column.
            if (row == 1 || row == 4)
                book.setTextRC(row, col, "h" + std::to_string(col));
            else
                book.setNumberRC(row, col, 10 * row + col);
        }
    return book;
}

// Where each copy puts its cells on the new sheet: a few cells checked by
// value, and the new sheet's extent.
TEST(CopySelection, TheWindowsCases) {
    struct Cell {
        int row, col;
        const char* text; // "" for an empty cell
    };
    // lastRow and lastCol are the new sheet's extent. Without labels, row 1 stays empty and the
    // data start at row 2; for example, B5:C9 puts 52 at (2,1) and 93 at (6,2).
    const struct {
        const char* name;
        std::vector<CellRange> ranges;
        bool labels, rearrange;
        int lastRow, lastCol;
        std::vector<Cell> cells;
    } cases[] = {
        {"B5:C9 without labels", {{5, 2, 9, 3}}, false, false, 6, 2,
         {{1, 1, ""}, {1, 2, ""}, {2, 1, "52"}, {2, 2, "53"}, {6, 1, "92"}, {6, 2, "93"}}},
        {"B4:C9 with labels", {{4, 2, 9, 3}}, true, false, 6, 2,
         {{1, 1, "h2"}, {1, 2, "h3"}, {2, 1, "52"}, {6, 2, "93"}}},
        {"two Ctrl ranges B2:B6 and D2:D6", {{2, 2, 6, 2}, {2, 4, 6, 4}}, false, false, 6, 2,
         {{2, 1, "22"}, {2, 2, "24"}, {4, 2, "h4"}, {6, 2, "64"}}},
        {"rows 3 and 4 of B..F by rows", {{3, 2, 4, 6}}, false, true, 6, 2,
         {{1, 1, ""}, {2, 1, "32"}, {6, 1, "36"}, {2, 2, "h2"}, {6, 2, "h6"}}},
        {"transposed blocks follow each other", {{2, 2, 3, 3}, {5, 5, 5, 6}}, true, true, 2, 3,
         {{1, 1, "22"}, {1, 2, "32"}, {2, 2, "33"}, {1, 3, "55"}, {2, 3, "56"}}},
        {"a range beyond the data copies its empty cells", {{8, 5, 12, 8}}, false, false, 3, 2,
         {{2, 1, "85"}, {3, 2, "96"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Workbook book = selectionFixture();
        copySelectionToNewSheet(book, c.ranges, c.labels, c.rearrange);
        ASSERT_EQ(book.numSheets(), 2);
        EXPECT_EQ(book.sheetNumber(), 2); // the new sheet is current
        EXPECT_EQ(book.lastRow(), c.lastRow);
        EXPECT_EQ(book.lastCol(), c.lastCol);
        for (const Cell& cell : c.cells)
            EXPECT_EQ(book.textRC(cell.row, cell.col), cell.text) << cell.row << "," << cell.col;
        // Sheet 1 still holds the fixture's value at E5... at B5, so the copy never moves cells
        // out of the source.
        EXPECT_EQ(book.sheetAt(1).textRC(5, 2), "52"); // the source stays
    }
}

TEST(CopySelection, KeepsCellTypes) {
    Workbook book;
    book.setNumberRC(1, 1, 2.5);
    book.sheet().setFormulaNumberRC(2, 1, 7);
    book.sheet().setBooleanRC(1, 2, true);
    // The 2x2 block is labelled and transposed, so the formula number at (2,1) lands at (1,2) and
    // the boolean at (1,2) lands at (2,1), each keeping its type.
    copySelectionToNewSheet(book, {{1, 1, 2, 2}}, true, true);
    EXPECT_EQ(book.typeRC(1, 1), kNumber);
    EXPECT_EQ(book.typeRC(1, 2), kFormulaNumber);
    EXPECT_EQ(book.typeRC(2, 1), kBoolean);
}

TEST(SelectRangeCommand, RunsFromItsTextFormAndReportsItsFailures) {
    Workbook book = selectionFixture();
    RecordingContext ctx;
    // The quoted value keeps the trailing space of the written notation. A successful run shows no
    // message and copies D2 (value 24) into row 2, column 2.
    commandRegistry().execute("select-range ranges=\"B2:B6 D2:D6 \" labels=no rearrange=no",
                              book, ctx);
    EXPECT_TRUE(ctx.messages.empty());
    EXPECT_EQ(book.numSheets(), 2);
    EXPECT_EQ(book.textRC(2, 2), "24");

    // The command a window builds reads back the same.
    SelectRangeOptions options{"B4:C9 ", true, false};
    // The options turn into exactly the command text the registry parses, with booleans written as
    // yes/no.
    EXPECT_EQ(formatCommandLine(toCommandLine(options)),
              "select-range ranges=\"B4:C9 \" labels=yes rearrange=no");

    const struct {
        const char* command;
        const char* message;
    } failures[] = {
        {"select-range ranges=\"\"", "Please select some data."},
        {"select-range", "Please select some data."},
        // 16384 rows turned into columns from column 2 on do not fit.
        {"select-range ranges=A1:B16384,C1:C1 rearrange=yes", "Transfer data failure."},
    };
    // Each failing command runs on a fresh fixture, shows exactly one message and leaves the
    // workbook with only its source sheet.
    for (const auto& f : failures) {
        Workbook fresh = selectionFixture();
        RecordingContext c;
        commandRegistry().execute(f.command, fresh, c);
        EXPECT_EQ(c.messages, std::vector<std::string>{f.message}) << f.command;
        EXPECT_EQ(fresh.numSheets(), 1) << "nothing half written: " << f.command;
    }
    RecordingContext c;
    // Malformed notation is not turned into a message: the parser's Error passes out of execute.
    EXPECT_THROW(commandRegistry().execute("select-range ranges=B2-B6", book, c), Error);
}

} // namespace
} // namespace tallyra
