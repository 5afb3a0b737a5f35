/*
 * Tests the Kruskal-Wallis test of one response across the levels of a grouping column.
 * runKruskalWallis renders a report read back with lines(), while rankPooled and
 * computeKruskalWallis are called directly on float samples. The builder writes the response and
 * the level row by row, with levels as text or as numbers. Expected average ranks and H values are
 * worked out from the pooled ranks. The cases cover ties, unequal groups, a fully tied sample,
 * refusals and their outcomes, precision with 30,000 observations, and the batch command with a
 * graph.
 */
#include "core/command/command.h"
#include "core/report/report_document.h"
#include "core/stats/nonparametric/kruskal_wallis.h"
#include "core/worksheet/workbook.h"
#include "support/recording_context.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tallyra {
namespace {

using test::RecordingContext;
using test::lines;

// Column 1 "Time" holds the responses, column 2 "Group" the levels, row by row.
template <class Level> Workbook sheetOf(const std::vector<std::pair<Level, double>>& records) {
    Workbook b;
    b.setTextRC(1, 1, "Time");
    b.setTextRC(1, 2, "Group");
    int row = 2;
    for (const auto& [level, value] : records) {
        b.setNumberRC(row, 1, value);
        // if constexpr picks the text or number setter at compile time, so the discarded branch is
        // never instantiated for this Level.
        if constexpr (std::is_same_v<Level, std::string>)
            b.setTextRC(row, 2, level);
        else
            b.setNumberRC(row, 2, level);
        ++row;
    }
    return b;
}

const KruskalWallisOptions kOptions{"C1:Time", "C2:Group", "2", {}};

TEST(KruskalWallis, ThreeGroupsWithoutTies) {
    // The pooled ranks are 1, 2, 5, 7, 9 for a (sum 24), 10, 11, 12, 13, 15 for b (sum 61) and 3,
    // 4, 6, 8, 14 for c (sum 35).
    Workbook book = sheetOf<std::string>({{"c", 3.0},
                                          {"a", 2.1},
                                          {"b", 6.3},
                                          {"a", 3.4},
                                          {"b", 7.1},
                                          {"c", 2.5},
                                          {"a", 1.9},
                                          {"b", 5.5},
                                          {"c", 4.8},
                                          {"a", 5.0},
                                          {"b", 8.0},
                                          {"c", 3.9},
                                          {"a", 4.2},
                                          {"b", 6.8},
                                          {"c", 7.5}});
    RecordingContext ctx;
    EXPECT_EQ(runKruskalWallis(book, kOptions, ctx), RunOutcome::Reported);
    // H = 12/(15·16)·(24² + 61² + 35²)/5 − 3·16 = 55.22 − 48 = 7.22, and with no ties the adjusted
    // H equals it.
    EXPECT_EQ(lines(ctx), (std::vector<std::string>{
                              "",
                              "Kruskal-Wallis Test:Time versus Group",
                              "",
                              "Kruskal-Wallis Test on Time",
                              "",
                              "Group\tN\tMedian\tAve Rank",
                              "a\t5\t3.4000\t4.8000",
                              "b\t5\t6.8000\t12.2000",
                              "c\t5\t3.9000\t7.0000",
                              "Overall\t15\t\t8.0000",
                              "",
                              "H = 7.2200\tDF = 2\tP = 0.0271",
                              "H = 7.2200\tDF = 2\tP = 0.0271 (adjusted for ties)",
                          }));
    EXPECT_EQ(ctx.reportDocument()->reportEndCount(), 1);
}

TEST(KruskalWallis, TiesUnequalGroupsAndNumericLevels) {
    // Levels 1, 10, 2 as numbers: grouped by their texts.
    Workbook book = sheetOf<double>({{1, 3},
                                     {10, 5},
                                     {2, 1},
                                     {1, 5},
                                     {2, 3},
                                     {10, 8},
                                     {2, 3},
                                     {1, 5},
                                     {2, 5},
                                     {1, 7},
                                     {2, 6},
                                     {10, 9},
                                     {2, 2}});
    // The sorted values 1, 2, 3, 3, 3, 5, 5, 5, 5, 6, 7, 8, 9 give mid-rank 4 to the three 3s and
    // 7.5 to the four 5s. Group 1 (3, 5, 5, 7) therefore averages (4 + 7.5 + 7.5 + 11)/4 = 7.5.
    RecordingContext ctx;
    runKruskalWallis(book, kOptions, ctx);
    const std::vector<std::string> text = lines(ctx);
    // Tie runs of three and four add (27 − 3) + (64 − 4) = 84, so the adjusted H is 4.9753 / (1 −
    // 84/(13³ − 13)) = 5.1743. The Overall 7.6944 equals the mean of the three group average
    // ranks.
    EXPECT_EQ(std::vector<std::string>(text.begin() + 6, text.end()),
              (std::vector<std::string>{
                  "1\t4\t5.0000\t7.5000",
                  "10\t3\t8.0000\t10.8333",
                  "2\t6\t3.0000\t4.7500",
                  "Overall\t13\t\t7.6944",
                  "",
                  "H = 4.9753\tDF = 2\tP = 0.0831",
                  "H = 5.1743\tDF = 2\tP = 0.0752 (adjusted for ties)",
              }));
}

TEST(KruskalWallis, MidRanksAndTieSum) {
    // The pooled values 1, 2, 3, 3, 3 take ranks 1, 2 and mid-rank 4 for the three 3s, returned as
    // floats in each group's original order.
    const PooledRanks r = rankPooled({{3, 1, 3}, {3, 2}});
    EXPECT_EQ(r.ranks[0], (std::vector<float>{4, 1, 4}));
    EXPECT_EQ(r.ranks[1], (std::vector<float>{4, 2}));
    // The tie sum adds t³ − t for each run, here 27 − 3.
    EXPECT_EQ(r.tieSum, 24); // one run of three
}

TEST(KruskalWallis, AllTiedLeavesTheAdjustedStatisticUndefined) {
    // All four values tie at rank 2.5, so both groups sit at the overall average and H is 0 with P
    // = 1.
    Workbook book = sheetOf<std::string>({{"a", 4}, {"b", 4}, {"a", 4}, {"b", 4}});
    RecordingContext ctx;
    runKruskalWallis(book, kOptions, ctx);
    EXPECT_EQ(lines(ctx).back(), "H = NAN\tDF = 1\tP = NAN (adjusted for ties)");
    EXPECT_EQ(lines(ctx)[lines(ctx).size() - 2], "H = 0.0000\tDF = 1\tP = 1.0000");
}

TEST(KruskalWallis, Messages) {
    Workbook book = sheetOf<std::string>({{"a", 1}, {"b", 2}, {"a", 3}});
    book.setTextRC(5, 2, "b"); // one level more than responses
    // Each case expects exactly one message, the given outcome and no report lines; the empty and
    // duplicate-column entries end with Stopped, and the others with ShowDialogAgain.
    const struct {
        KruskalWallisOptions options;
        std::string message;
        RunOutcome outcome;
    } cases[] = {
        {{"", "C2:Group", "2", {}}, "Invalid row factor.Too few items!", RunOutcome::Stopped},
        {{"C2:Group", "C2:Group", "2", {}},
         "Use different columns for each of the following: response ,row factor and column "
         "factor.",
         RunOutcome::Stopped},
        {kOptions, "The following must be the same length: factor and response.",
         RunOutcome::ShowDialogAgain},
        {{"C1:Time", "C2:Group", "9", {}}, "Data null or error!", RunOutcome::ShowDialogAgain},
    };
    for (const auto& c : cases) {
        RecordingContext ctx;
        EXPECT_EQ(runKruskalWallis(book, c.options, ctx), c.outcome);
        EXPECT_EQ(ctx.messages, std::vector<std::string>{c.message});
        EXPECT_TRUE(lines(ctx).empty());
    }
}

TEST(KruskalWallis, LargeSamplesKeepTheirDigits) {
    // 30,000 observations in three groups. Interleaved (ranks 1, 4, 7 ... in
    // the first group) the average ranks differ by one and H is tiny: the
    // textbook form 12/(N(N+1))·ΣR²/n − 3(N+1) cancels ten digits there.
    // In blocks (ranks 1..10000 in the first group) H is large.
    const double N = 30000;
    // H reduces to 12/(N(N+1))·Σ n(R̄ − (N+1)/2)². Interleaved groups sit at −1, 0, +1 from the
    // middle, giving 10000·2 = 20000. Blocks sit at ∓10000, giving 10000·2e8 = 2e12.
    const struct {
        bool interleaved;
        double H;
    } cases[] = {
        {true, 12 * 20000 / (N * (N + 1))},
        {false, 12 * 2e12 / (N * (N + 1))},
    };
    for (const auto& c : cases) {
        // Value i gets rank i + 1, and integers below 30,000 are exact in float, so no ties arise.
        std::vector<std::vector<float>> values(3);
        for (int i = 0; i < 30000; ++i)
            values[c.interleaved ? i % 3 : i / 10000].push_back(static_cast<float>(i));
        const KruskalWallisGroups groups{{"a", "b", "c"}, values};
        const KruskalWallisResult r = computeKruskalWallis(groups, rankPooled(values));
        // The tolerance is one part in a million of the expected H.
        EXPECT_NEAR(r.H, c.H, 1e-6 * c.H);
        // Without ties the adjustment must leave H unchanged exactly.
        EXPECT_EQ(r.adjustedH, r.H);
    }
}

TEST(KruskalWallis, BatchCommand) {
    Workbook book = sheetOf<std::string>({{"a", 1}, {"b", 2}, {"a", 3}, {"b", 4}});
    RecordingContext ctx;
    // graphs=timeseries adds one chart captioned for the response, and the report title still
    // follows.
    commandRegistry().execute("kruskal-wallis response=Time factor=Group graphs=timeseries", book,
                              ctx);
    ASSERT_EQ(ctx.charts().size(), 1u);
    EXPECT_EQ(ctx.charts()[0].caption, "Time Series Plot of Time");
    EXPECT_EQ(lines(ctx)[1], "Kruskal-Wallis Test:Time versus Group");
}

} // namespace
} // namespace tallyra
