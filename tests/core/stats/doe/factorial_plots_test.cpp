/*
 * Tests the main-effects and interaction plot commands by running them on small worksheets and
 * checking the chart specifications and messages that RecordingContext captures. A shared 2 × 2
 * builder supplies the responses, a text factor and a numeric factor. The main-effects tests call
 * runMainEffectsPlot directly, while the interaction test goes through commandRegistry().execute
 * with a command string. Refusals must return ShowDialogAgain with exactly one message. Apart from
 * the case where drawing stops partway, a refusal must also leave no chart.
 */
#include "core/command/command.h"
#include "core/stats/doe/factorial_plots.h"
#include "core/worksheet/workbook.h"
#include "support/recording_context.h"

#include <gtest/gtest.h>

namespace tallyra {
namespace {

using test::RecordingContext;

// Y, A, B of a 2 × 2 design, two runs per cell.
Workbook twoByTwo() {
    Workbook b;
    b.setTextRC(1, 1, "Y");
    b.setTextRC(1, 2, "A");
    b.setTextRC(1, 3, "B");
    const double y[] = {1, 3, 5, 7, 2, 4, 6, 8};
    for (int r = 0; r < 8; ++r) {
        // The 1e9 offset makes each response large next to its differences. The sums and means
        // involved still stay exactly representable as doubles, so the EXPECT_EQ checks on means
        // can demand every digit.
        b.setNumberRC(r + 2, 1, y[r] + 1e9);
        // Odd rows take "hi" and even rows take "lo".
        b.setTextRC(r + 2, 2, r % 2 ? "hi" : "lo");
        // The first four rows get B = 10 and the last four get B = 9, so each of the four A × B
        // cells holds two runs.
        b.setNumberRC(r + 2, 3, r / 4 ? 9 : 10);
    }
    return b;
}

TEST(MainEffectsPlot, FactorsSideBySideWithTheMeanLine) {
    Workbook book = twoByTwo();
    RecordingContext ctx;
    // The options are the response entry followed by the list of factor entries, each written as a
    // column reference and its header.
    ASSERT_EQ(runMainEffectsPlot(book, {"C1:Y", {"C2:A", "C3:B"}}, ctx), RunOutcome::Reported);
    ASSERT_EQ(ctx.charts().size(), 1u);
    const ChartSpec& c = ctx.charts()[0];
    EXPECT_EQ(c.caption, "Main Effects Plot: Y");
    EXPECT_EQ(c.title, "");
    EXPECT_EQ(c.left.title, "Y");
    // Levels in text order: "hi" before "lo", "10" before "9".
    EXPECT_EQ(c.bottom.labels, (std::vector<AxisLabel>{{0, "hi"}, {1, "lo"}, {2, "10"}, {3, "9"}}));
    ASSERT_EQ(c.series.size(), 3u);
    EXPECT_EQ(c.series[0].title, "Mean");
    EXPECT_EQ(c.series[0].pen.style, PenStyle::Dash);
    // All four levels share one axis: A takes positions 0 and 1, B takes 2 and 3, and the dashed
    // mean line spans all four.
    EXPECT_EQ(c.series[0].x, (std::vector<double>{0, 1, 2, 3}));
    // The grand mean is (1+3+5+7+2+4+6+8)/8 = 4.5 above the offset.
    EXPECT_EQ(c.series[0].y, std::vector<double>(4, 1e9 + 4.5));
    EXPECT_EQ(c.series[1].title, "A");
    EXPECT_EQ(c.series[1].marker, MarkerStyle::Circle);
    EXPECT_EQ(c.series[1].x, (std::vector<double>{0, 1}));
    // The hi rows hold 3, 7, 4, 8 (mean 5.5) and the lo rows hold 1, 5, 2, 6 (mean 3.5), in the
    // hi-then-lo order of the axis.
    EXPECT_EQ(c.series[1].y, (std::vector<double>{1e9 + 5.5, 1e9 + 3.5}));
    EXPECT_EQ(c.series[2].x, (std::vector<double>{2, 3}));
    // B = 10 covers the first four rows, 1, 3, 5, 7 (mean 4); B = 9 covers the rest, 2, 4, 6, 8
    // (mean 5).
    EXPECT_EQ(c.series[2].y, (std::vector<double>{1e9 + 4, 1e9 + 5}));
}

TEST(MainEffectsPlot, RefusedEntries) {
    struct Case {
        MainEffectsPlotOptions options;
        std::string message;
    };
    // A bare name such as "A" is refused like an empty entry, but without the "Too few items."
    // line; a factor that repeats the response or another factor gets its own message.
    const std::vector<Case> cases = {
        {{"", {"C2:A"}}, "Invalid response and factors.\r\nToo few items."},
        {{"C1:Y", {}}, "Invalid response and factors.\r\nToo few items."},
        {{"C1:Y", {"A"}}, "Invalid response and factors."},
        {{"C1:Y", {"C1:Y"}}, "Use different columns for each of the following:factors and response variable."},
        {{"C1:Y", {"C2:A", "C2:A"}}, "Duplicated items.Use 1 or more distinct numeric columns of equal length."},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh workbook and recorder, so no message or chart carries over
        // between cases.
        Workbook book = twoByTwo();
        RecordingContext ctx;
        EXPECT_EQ(runMainEffectsPlot(book, c.options, ctx), RunOutcome::ShowDialogAgain);
        EXPECT_EQ(ctx.messages, std::vector<std::string>{c.message});
        EXPECT_TRUE(ctx.charts().empty());
    }
    Workbook book = twoByTwo();
    // A text cell in row 10 makes B one row longer than Y and A, which end at row 9.
    book.setTextRC(10, 3, "9");
    RecordingContext ctx;
    EXPECT_EQ(runMainEffectsPlot(book, {"C1:Y", {"C2:A", "C3:B"}}, ctx), RunOutcome::ShowDialogAgain);
    EXPECT_EQ(ctx.messages, std::vector<std::string>{"The length of each factor must be the same."});
    // Clearing row 10 restores equal lengths, so the next refusal comes from unequal level counts
    // instead.
    book.sheet().clearRC(10, 3);
    book.setNumberRC(9, 3, 10); // B now has 5 × "10" and 3 × "9"
    // The recorder is reused, so the earlier length message is cleared before the next check.
    ctx.messages.clear();
    EXPECT_EQ(runMainEffectsPlot(book, {"C1:Y", {"C2:A", "C3:B"}}, ctx), RunOutcome::ShowDialogAgain);
    EXPECT_EQ(ctx.messages, std::vector<std::string>{"The size of each level is not equal."});
    // Drawing stopped after A: its series stays, the mean line has no points.
    ASSERT_EQ(ctx.charts().size(), 1u);
    EXPECT_EQ(ctx.charts()[0].series.size(), 2u);
    EXPECT_TRUE(ctx.charts()[0].series[0].x.empty());
}

TEST(InteractionPlot, OneLinePerLevelOfTheFirstFactor) {
    Workbook b;
    b.setTextRC(1, 1, "Y");
    b.setTextRC(1, 2, "Row");
    b.setTextRC(1, 3, "Col");
    // 2 × 3 without interaction: the second line is the first moved up by 10.
    const double base[] = {1, 4, 2};
    // Row R1 gets responses 1, 4, 2 at Col 9, 10, 11, and R2 gets the same values plus 10.
    int row = 2;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j, ++row) {
            b.setNumberRC(row, 1, base[j] + 10 * i);
            b.setTextRC(row, 2, i ? "R2" : "R1");
            b.setNumberRC(row, 3, j == 0 ? 9 : j == 1 ? 10 : 11);
        }
    RecordingContext ctx;
    // This path runs through the command registry, where columns are named by their headers rather
    // than by column references.
    ASSERT_EQ(commandRegistry().execute(
                  "interaction-plot response=Y first-factor=Row second-factor=Col", b, ctx),
              RunOutcome::Reported);
    ASSERT_EQ(ctx.charts().size(), 1u);
    const ChartSpec& c = ctx.charts()[0];
    EXPECT_EQ(c.caption, "Interaction Plot: Y");
    EXPECT_EQ(c.title, "Interaction Plot for Y");
    EXPECT_EQ(c.bottom.title, "Col");
    ASSERT_EQ(c.series.size(), 2u);
    EXPECT_EQ(c.series[0].title, "Row: R1");
    EXPECT_EQ(c.series[1].title, "Row: R2");
    // Col levels are ordered as text ("10", "11", "9"), so R1's means come out as 4, 2, 1 and R2's
    // as 14, 12, 11.
    EXPECT_EQ(c.series[0].texts, (std::vector<std::string>{"10", "11", "9"}));
    EXPECT_EQ(c.series[0].y, (std::vector<double>{4, 2, 1}));
    EXPECT_EQ(c.series[1].y, (std::vector<double>{14, 12, 11}));

    RecordingContext refused;
    // Naming the response again as the first factor is refused with one message and no chart.
    EXPECT_EQ(commandRegistry().execute("interaction-plot response=Y first-factor=Y second-factor=Col",
                                        b, refused),
              RunOutcome::ShowDialogAgain);
    EXPECT_EQ(refused.messages.size(), 1u);
    EXPECT_TRUE(refused.charts().empty());
}

} // namespace
} // namespace tallyra
