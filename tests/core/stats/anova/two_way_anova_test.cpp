/*
 * Checks the two-way analysis of variance on small Yield/Machine/Shift worksheets. sheetOf writes
 * a header row and then one record per row, and design supplies a 3 × 4 layout. Each case runs
 * runTwoWayAnova against a fresh RecordingContext and compares the outcome, the messages and the
 * report lines it produces. Other cases call the layout reader and the table computation directly,
 * to check level sorting, cell means and precision. The last case goes through the command
 * registry instead.
 */
#include "core/command/command.h"
#include "core/report/report_document.h"
#include "core/stats/anova/two_way_anova.h"
#include "core/worksheet/workbook.h"
#include "support/recording_context.h"

#include <gtest/gtest.h>

#include <variant>

namespace tallyra {
namespace {

using test::RecordingContext;
using test::lines;

using Level = std::variant<std::string, double>;
// One observation: the row level goes to the Machine column and the column level to the Shift
// column. Either level may be text or a number, so that sorting of both kinds can be tested.
struct Record {
    Level row, col;
    double value;
};

// Writes text levels as text cells and numeric levels as number cells, so the reader sees the same
// cell kinds a user would enter.
void setLevel(Workbook& b, int row, int col, const Level& level) {
    if (const auto* text = std::get_if<std::string>(&level))
        b.setTextRC(row, col, *text);
    else
        b.setNumberRC(row, col, std::get<double>(level));
}

// Columns Yield, Machine, Shift, filled with the records from row 2 down.
Workbook sheetOf(const std::vector<Record>& records) {
    Workbook b;
    b.setTextRC(1, 1, "Yield");
    b.setTextRC(1, 2, "Machine");
    b.setTextRC(1, 3, "Shift");
    int row = 2;
    for (const Record& r : records) {
        b.setNumberRC(row, 1, r.value);
        setLevel(b, row, 2, r.row);
        setLevel(b, row, 3, r.col);
        ++row;
    }
    return b;
}

// kFirst[i][j] is the first observation for machine i and shift j + 1. kSecond holds the second
// observation when there are two replicates.
const double kFirst[3][4] = {{10, 12, 14, 11}, {13, 15, 18, 16}, {9, 11, 12, 10}};
const double kSecond[3][4] = {{11, 13, 13, 12}, {14, 17, 16, 15}, {8, 12, 13, 9}};
const char* kMachines[] = {"A", "B", "C"};

// The 3 × 4 design, one or two observations per cell, in a scrambled order
// (columns first, last level first) so that the layout has to sort.
std::vector<Record> design(int replicates) {
    std::vector<Record> records;
    for (int j = 3; j >= 0; --j)
        for (int i = 2; i >= 0; --i) {
            // Shift levels are written as the numbers 1 to 4, while machine levels are the text
            // names.
            records.push_back({std::string(kMachines[i]), double(j + 1), kFirst[i][j]});
            // Any value other than 2 gives one observation per cell.
            if (replicates == 2)
                records.push_back({std::string(kMachines[i]), double(j + 1), kSecond[i][j]});
        }
    return records;
}

// The "2" matches the row where sheetOf writes its first record.
const TwoWayAnovaOptions kOptions{{"C1:Yield", "C2:Machine", "C3:Shift", "2"}, {}};

TEST(TwoWayAnova, WithoutReplication) {
    Workbook book = sheetOf(design(1));
    RecordingContext ctx;
    EXPECT_EQ(runTwoWayAnova(book, kOptions, ctx), RunOutcome::Reported);
    // Worked check from kFirst: the machine means are 11.75, 15.5 and 10.5 around a grand mean of
    // 151/12. That gives SS = 4 × (0.6944 + 8.5069 + 4.3403) = 54.1667 on 2 DF, so MS = 27.0833
    // and F = 27.0833 / 0.4167 = 65. Error DF is 2 × 3 = 6 and total DF is 12 − 1 = 11.
    EXPECT_EQ(lines(ctx), (std::vector<std::string>{
                              "",
                              "Two-way ANOVA : Yield versus Machine,Shift",
                              "",
                              "Analysis of Variance for Yield",
                              "Source\tDF\tSS\tMS\tF\tP",
                              "Machine\t2\t54.1667\t27.0833\t65.0000\t0.0001",
                              "Shift\t3\t24.2500\t8.0833\t19.4000\t0.0017",
                              "Error\t6\t2.5000\t0.4167\t",
                              "Total\t11\t80.9167\t",
                          }));
    // A completed run closes the report exactly once.
    EXPECT_EQ(ctx.reportDocument()->reportEndCount(), 1);
}

TEST(TwoWayAnova, WithReplicationTheInteractionIsPooled) {
    Workbook book = sheetOf(design(2));
    RecordingContext ctx;
    runTwoWayAnova(book, kOptions, ctx);
    const std::vector<std::string> text = lines(ctx);
    // The first five lines are the same heading as in the unreplicated case. The interaction MS
    // (0.3333) is below the MSE (0.75), so both are pooled into Error(adjusted): 2 + 9 = 11 on 6 +
    // 12 = 18 DF. Machine F is then 52.6667 / 0.6111 = 86.18.
    EXPECT_EQ(std::vector<std::string>(text.begin() + 5, text.end()),
              (std::vector<std::string>{
                  "Machine\t2\t105.3333\t52.6667\t86.1818\t0.0000",
                  "Shift\t3\t41.0000\t13.6667\t22.3636\t0.0000",
                  "Interaction\t6\t2.0000\t0.3333\t",
                  "Error\t12\t9.0000\t0.7500\t",
                  "Error(adjusted)\t18\t11.0000\t0.6111\t",
                  "Total\t23\t157.3333\t",
              }));
}

// Here the Shift MS (0.2222) and the interaction MS (0.8889) are both below the MSE of 2.0. Only
// the interaction is folded in: 24 + 5.3333 = 29.3333 on 18 DF. The Shift row prints no F and no
// P.
TEST(TwoWayAnova, PoolingTakesTheLastEffectBelowTheError) {
    // Shift and interaction both below MSE: the interaction's pooling wins.
    const double first[3][4] = {{10, 11, 10, 11}, {14, 13, 14, 13}, {9, 10, 9, 10}};
    const double second[3][4] = {{12, 9, 12, 9}, {12, 15, 12, 15}, {11, 8, 11, 8}};
    std::vector<Record> records;
    // Records are written in natural order, each cell's two values next to each other.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            for (double v : {first[i][j], second[i][j]})
                records.push_back({std::string(kMachines[i]), double(j + 1), v});
    Workbook book = sheetOf(records);
    RecordingContext ctx;
    runTwoWayAnova(book, kOptions, ctx);
    const std::vector<std::string> text = lines(ctx);
    EXPECT_EQ(std::vector<std::string>(text.begin() + 5, text.end()),
              (std::vector<std::string>{
                  "Machine\t2\t69.3333\t34.6667\t21.2727\t0.0001",
                  "Shift\t3\t0.6667\t0.2222\t",
                  "Interaction\t6\t5.3333\t0.8889\t",
                  "Error\t12\t24.0000\t2.0000\t",
                  "Error(adjusted)\t18\t29.3333\t1.6296\t",
                  "Total\t23\t99.3333\t",
              }));
}

// Row levels are numbers and column levels are text. Both come back as strings sorted by character
// code, so "10" sorts before "2" and "B" before "a".
TEST(TwoWayAnova, LevelsSortByCharacterCodes) {
    std::vector<Record> records;
    for (double row : {2.0, 10.0, 1.0})
        for (std::string col : {"b", "a", "B"})
            records.push_back({row, col, row + (col == "a" ? 1 : 0)});
    Workbook book = sheetOf(records);
    RecordingContext ctx;
    RunOutcome failure;
    std::optional<TwoWayLayout> layout = readTwoWayLayout(book, kOptions, ctx, failure);
    ASSERT_TRUE(layout);
    // Sorting by character code puts "10" between "1" and "2".
    EXPECT_EQ(layout->rowLevels, (std::vector<std::string>{"1", "10", "2"}));
    EXPECT_EQ(layout->columnLevels, (std::vector<std::string>{"B", "a", "b"}));
    EXPECT_FALSE(layout->replicated);
    // The indices are zero-based. (1, 1) is row "10", column "a", so 10 + 1 = 11. (2, 0) is row
    // "2", column "B", so the mean is 2.
    EXPECT_EQ(layout->cellMeans(1, 1), 11);
    EXPECT_EQ(layout->cellMeans(2, 0), 2);
}

// Each refused layout gives exactly one message and an empty report. Only unequal row-level counts
// send the user back to the dialog; the other two stop the run.
TEST(TwoWayAnova, RefusedLayouts) {
    auto machine = [](const char* m) { return Level(std::string(m)); };
    const struct {
        const char* what;
        std::vector<Record> records;
        std::string message;
        RunOutcome outcome;
    } cases[] = {
        {"unequal row levels",
         {{machine("A"), 1.0, 1},
          {machine("A"), 2.0, 2},
          {machine("A"), 3.0, 3},
          {machine("B"), 1.0, 4},
          {machine("B"), 2.0, 5}},
         "The sample size of each factor is not equal.",
         RunOutcome::ShowDialogAgain},
        // Equal counts per row level, but B has no cell (B, 2) and two in (B, 3).
        {"different column levels",
         {{machine("A"), 1.0, 1},
          {machine("A"), 2.0, 2},
          {machine("A"), 3.0, 3},
          {machine("B"), 1.0, 4},
          {machine("B"), 3.0, 5},
          {machine("B"), 3.0, 6}},
         "Data error!",
         RunOutcome::Stopped},
        // Every row level holds (1, 1, 2): cells of 2 and 1 observations.
        {"unequal cells",
         {{machine("A"), 1.0, 1},
          {machine("A"), 1.0, 2},
          {machine("A"), 2.0, 3},
          {machine("B"), 1.0, 4},
          {machine("B"), 1.0, 5},
          {machine("B"), 2.0, 6}},
         "Data error!",
         RunOutcome::Stopped},
    };
    // Each case gets a fresh workbook and context, so messages cannot carry over between cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Workbook book = sheetOf(c.records);
        RecordingContext ctx;
        EXPECT_EQ(runTwoWayAnova(book, kOptions, ctx), c.outcome);
        EXPECT_EQ(ctx.messages, std::vector<std::string>{c.message});
        EXPECT_TRUE(lines(ctx).empty());
    }
}

// All cases share one workbook whose Machine column is one entry longer than the others. Each case
// gets a fresh context.
TEST(TwoWayAnova, EntryAndCountMessages) {
    Workbook book = sheetOf(design(1));
    // design(1) fills rows 2 to 13, so row 14 gives Machine 13 entries against 12 in Yield and
    // Shift.
    book.setTextRC(14, 2, "D"); // the row factor one cell longer
    const struct {
        TwoWayColumns columns;
        std::string message;
        RunOutcome outcome;
    } cases[] = {
        {{"C1:Yield", "", "C3:Shift", "2"},
         "Invalid row factor.Too few items!",
         RunOutcome::Stopped},
        {{"C1:Yield", "C3:Shift", "C3:Shift", "2"},
         "Use different columns for each of the following: response ,row factor and column "
         "factor.",
         RunOutcome::Stopped},
        {{"C1:Yield", "C2:Machine", "C3:Shift", "2"},
         "The following must be the same length: row factor,column factor and response.",
         RunOutcome::ShowDialogAgain},
        {{"C1:Yield", "C2:Machine", "C3:Shift", "20"},
         "Data null or error!",
         RunOutcome::ShowDialogAgain},
    };
    for (const auto& c : cases) {
        RecordingContext ctx;
        EXPECT_EQ(runTwoWayAnova(book, {c.columns, {}}, ctx), c.outcome);
        EXPECT_EQ(ctx.messages, std::vector<std::string>{c.message});
    }
}

// Every value becomes 1e12 + v/10, so each sum of squares is the replicated design's value divided
// by 100. For example, 105.3333 becomes 1.05333 and 157.3333 becomes 1.57333. The tight tolerances
// fail if the 1e12 offset eats into the digits of the squares.
TEST(TwoWayAnova, LargeOffsetsCostNoDigits) {
    // The design shifted by 1e12 (values with one decimal): same sums of squares.
    std::vector<Record> records = design(2);
    for (Record& r : records)
        r.value = 1e12 + r.value / 10;
    Workbook book = sheetOf(records);
    RecordingContext ctx;
    RunOutcome failure;
    // The layout is dereferenced without a check, so this case relies on the reader accepting the
    // shifted design.
    const TwoWayTable t = computeTwoWayTable(*readTwoWayLayout(book, kOptions, ctx, failure));
    EXPECT_NEAR(t.rows.SS, 1.053333333333333, 1e-13);
    EXPECT_NEAR(t.interaction.SS, 0.02, 1e-14);
    EXPECT_NEAR(t.SSE, 0.09, 1e-14);
    EXPECT_NEAR(t.SST, 1.573333333333333, 1e-13);
}

TEST(TwoWayAnova, BatchCommand) {
    Workbook book = sheetOf(design(1));
    RecordingContext ctx;
    // The response is named by header, the row factor by column number and the column factor by
    // header. Both forms have to resolve to the same columns as kOptions.
    commandRegistry().execute(
        "twoway-anova response=Yield row-factor=C2 column-factor=Shift graphs=histogram", book,
        ctx);
    ASSERT_EQ(ctx.charts().size(), 1u);
    EXPECT_EQ(ctx.charts()[0].caption, "Histogram of Yield");
    ASSERT_EQ(lines(ctx).size(), 9u);
    EXPECT_EQ(lines(ctx)[5], "Machine\t2\t54.1667\t27.0833\t65.0000\t0.0001");
}

} // namespace
} // namespace tallyra
