/*
 * Tests the Friedman test for a treatment-by-block layout, reading runFriedman's report back with
 * lines(). It also checks the ranks and tie groups from readTwoWayLayout and computeFriedman, and
 * the friedman command through the registry. The builder writes one row per block, treatment and
 * replicate, so the expected rank sums and S values can be worked by hand from the per-block
 * values. The cases cover ties, replicates, text ordering of treatment names, refusals with their
 * outcomes, a single treatment and batch graph options.
 */
#include "core/command/command.h"
#include "core/error.h"
#include "core/report/report_document.h"
#include "core/stats/nonparametric/friedman.h"
#include "core/worksheet/workbook.h"
#include "support/recording_context.h"

#include <gtest/gtest.h>

namespace tallyra {
namespace {

using test::RecordingContext;
using test::lines;

// Score, Treatment, Block: one row per (treatment, block) observation.
// values[b][t] is the value of treatment t in block b + 1.
Workbook sheetOf(const std::vector<std::string>& treatments,
                 const std::vector<std::vector<double>>& values, int replicates = 1) {
    Workbook b;
    b.setTextRC(1, 1, "Score");
    b.setTextRC(1, 2, "Treatment");
    b.setTextRC(1, 3, "Block");
    int row = 2;
    for (std::size_t blk = 0; blk < values.size(); ++blk)
        for (std::size_t t = 0; t < treatments.size(); ++t)
            for (int k = 0; k < replicates; ++k) {
                // Replicates spread ±k around the cell value, so the mean is the value.
                double spread = replicates == 1 ? 0 : (k == 0 ? -1 : 1);
                b.setNumberRC(row, 1, values[blk][t] + spread);
                b.setTextRC(row, 2, treatments[t]);
                b.setNumberRC(row, 3, static_cast<double>(blk + 1));
                ++row;
            }
    return b;
}

const FriedmanOptions kOptions{{"C1:Score", "C2:Treatment", "C3:Block", "2"}, {}};

TEST(Friedman, ThreeTreatmentsInFourBlocks) {
    // Ranks within each block are 1, 1, 1, 2 for A, 2, 3, 2, 1 for B and 3, 2, 3, 3 for C, giving
    // rank sums 5, 8 and 11.
    Workbook book = sheetOf({"A", "B", "C"}, {{1, 2, 3}, {1, 3, 2}, {1, 2, 3}, {2, 1, 3}});
    RecordingContext ctx;
    EXPECT_EQ(runFriedman(book, kOptions, ctx), RunOutcome::Reported);
    // S = 12/(4·3·4)·(25 + 64 + 121) − 3·4·4 = 52.5 − 48 = 4.5 on 3 − 1 = 2 degrees of freedom;
    // with no ties the adjusted line repeats it.
    EXPECT_EQ(lines(ctx), (std::vector<std::string>{
                              "",
                              "Friedman Test : Score versus Treatment,Block",
                              "",
                              "S = 4.5000\tDF = 2\tP = 0.1054",
                              "S = 4.5000\tDF = 2\tP = 0.1054 (adjusted for ties)",
                              "",
                              "\t\t  Est\tSum of",
                              "Treatment\tN\tMedian\tRanks",
                              "A\t4\t1.0000\t5.0",
                              "B\t4\t2.0000\t8.0",
                              "C\t4\t3.0000\t11.0",
                              "",
                              "Grand median  = 2.0000",
                          }));
    EXPECT_EQ(ctx.reportDocument()->reportEndCount(), 1);
}

TEST(Friedman, ATieInOneBlock) {
    // The last block ties B and C at 3, so each takes rank 2.5.
    Workbook book = sheetOf({"A", "B", "C"}, {{1, 2, 3}, {1, 3, 2}, {1, 2, 3}, {2, 3, 3}});
    RecordingContext ctx;
    runFriedman(book, kOptions, ctx);
    const std::vector<std::string> text = lines(ctx);
    // The rank sums are 4, 9.5 and 10.5, so S = (16 + 90.25 + 110.25)/4 − 48 = 6.125.
    EXPECT_EQ(text[3], "S = 6.1250\tDF = 2\tP = 0.0468");
    // The single pair contributes 2³ − 2 = 6, so S is divided by 1 − 6/(4·(27 − 3)) = 0.9375,
    // giving 6.5333.
    EXPECT_EQ(text[4], "S = 6.5333\tDF = 2\tP = 0.0381 (adjusted for ties)");
    EXPECT_EQ(std::vector<std::string>(text.begin() + 8, text.end()),
              (std::vector<std::string>{"A\t4\t1.0000\t4.0", "B\t4\t2.5000\t9.5",
                                        "C\t4\t3.0000\t10.5", "", "Grand median  = 2.1667"}));
}

TEST(Friedman, RanksAndTieGroups) {
    Workbook book = sheetOf({"A", "B", "C"}, {{1, 2, 3}, {2, 3, 3}});
    RecordingContext ctx;
    RunOutcome failure;
    // readTwoWayLayout takes the same options and reports through failure, and computeFriedman
    // works on the layout it returns.
    const FriedmanResult r = computeFriedman(*readTwoWayLayout(book, kOptions, ctx, failure));
    // ranks is indexed by treatment, then block, from zero, so (1, 1) and (2, 1) are B and C in
    // the second block, tied at 3.
    EXPECT_EQ(r.ranks(1, 1), 2.5);
    EXPECT_EQ(r.ranks(2, 1), 2.5);
    // Each tie group of each block once: three singles, then a single and a pair.
    EXPECT_EQ(r.tieSizes, (std::vector<int>{1, 1, 1, 1, 2}));
}

TEST(Friedman, ReplicatesAreRankedByTheirCellMeans) {
    Workbook book =
        sheetOf({"A", "B", "C"}, {{1, 2, 3}, {1, 3, 2}, {1, 2, 3}, {2, 1, 3}}, /*replicates=*/2);
    RecordingContext ctx;
    runFriedman(book, kOptions, ctx);
    const std::vector<std::string> text = lines(ctx);
    EXPECT_EQ(text[3], "S = 4.5000\tDF = 2\tP = 0.1054");
    EXPECT_EQ(text[8], "A\t4\t1.0000\t5.0"); // N is the number of blocks
}

TEST(Friedman, TreatmentsSortByCharacterCodes) {
    // Sorting by character codes gives the rows 1, 10, 2 rather than numeric order.
    Workbook book = sheetOf({"2", "10", "1"}, {{1, 2, 3}, {1, 3, 2}});
    RecordingContext ctx;
    runFriedman(book, kOptions, ctx);
    const std::vector<std::string> text = lines(ctx);
    EXPECT_EQ(text[8].substr(0, 2), "1\t");
    EXPECT_EQ(text[9].substr(0, 3), "10\t");
    EXPECT_EQ(text[10].substr(0, 2), "2\t");
}

TEST(Friedman, RefusalsShowTheDialogAgain) {
    Workbook book = sheetOf({"A", "B"}, {{1, 2}, {3, 4}});
    // Block 3 holds only this A row, so A has three observations and B has two.
    book.setNumberRC(6, 1, 5); // a third observation of A
    book.setTextRC(6, 2, "A");
    book.setNumberRC(6, 3, 3);
    RecordingContext ctx;
    EXPECT_EQ(runFriedman(book, kOptions, ctx), RunOutcome::ShowDialogAgain);
    EXPECT_EQ(ctx.messages,
              std::vector<std::string>{"The sample size of each factor is not equal."});
    EXPECT_TRUE(lines(ctx).empty());

    RecordingContext entries;
    // An empty treatment entry ends with Stopped rather than ShowDialogAgain.
    EXPECT_EQ(runFriedman(book, {{"C1:Score", "", "C3:Block", "2"}, {}}, entries),
              RunOutcome::Stopped);
    EXPECT_EQ(entries.messages, std::vector<std::string>{"Invalid row factor.Too few items!"});
}

TEST(Friedman, OneTreatmentLeavesTheAdjustedStatisticUndefined) {
    // With one treatment DF is 1 − 1 = 0, and the adjusted line prints NAN.
    Workbook book = sheetOf({"A"}, {{1}, {2}, {3}});
    RecordingContext ctx;
    runFriedman(book, kOptions, ctx);
    EXPECT_EQ(lines(ctx)[4], "S = NAN\tDF = 0\tP = NAN (adjusted for ties)");
}

TEST(Friedman, BatchCommand) {
    Workbook book = sheetOf({"A", "B", "C"}, {{1, 2, 3}, {1, 3, 2}, {1, 2, 3}, {2, 1, 3}});
    RecordingContext ctx;
    // Columns may be named by header or by a reference such as C3, and graphs=boxplot adds one
    // chart.
    commandRegistry().execute(
        "friedman response=Score treatment=Treatment blocks=C3 graphs=boxplot", book, ctx);
    ASSERT_EQ(ctx.charts().size(), 1u);
    // An unknown kind is refused before anything is written.
    RecordingContext refused;
    // graphs=pie is not a known kind, so the command throws Error.
    EXPECT_THROW(commandRegistry().execute("friedman response=Score treatment=Treatment "
                                           "blocks=C3 graphs=pie",
                                           book, refused),
                 Error);
    EXPECT_TRUE(lines(refused).empty());
    // The first command's report stays in ctx, with the same S as the direct run.
    EXPECT_EQ(lines(ctx)[3], "S = 4.5000\tDF = 2\tP = 0.1054");
}

} // namespace
} // namespace tallyra
