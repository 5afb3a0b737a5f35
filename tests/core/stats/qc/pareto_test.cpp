/*
 * Tests Pareto charts. paretoFromLabels counts raw labels and ranks them, and paretoFromTable
 * sorts given label and frequency rows. runPareto or the "pareto" command turns either into a bar
 * chart with a cumulative line. Refusals must return RunOutcome::Stopped with one message, or a
 * data-type warning, and draw nothing.
 */
#include "core/command/command.h"
#include "core/stats/qc/pareto.h"
#include "core/worksheet/workbook.h"
#include "support/recording_context.h"

#include <gtest/gtest.h>

namespace tallyra {
namespace {

using test::RecordingContext;
using Texts = std::vector<std::string>;
using Numbers = std::vector<double>;

// Counts descend, and ties go by byte value, so "10" precedes "9", uppercase "B" precedes "a", and
// the two-byte label starting with 0xC3 follows every ASCII one.
TEST(Pareto, RawLabelsRankedByCountTiesInByteOrder) {
    const struct {
        Texts raw;
        Texts labels;
        Numbers counts;
    } cases[] = {
        {{"B", "A", "B", "C", "A", "B"}, {"B", "A", "C"}, {3, 2, 1}},
        {{"A", "C", "C", "A", "B"}, {"A", "C", "B"}, {2, 2, 1}},
        {{"10", "9", "10", "9"}, {"10", "9"}, {2, 2}},
        {{"a", "B"}, {"B", "a"}, {1, 1}},
        {{"ab", "a", "\xC3\xA9", "b"}, {"a", "ab", "b", "\xC3\xA9"}, {1, 1, 1, 1}},
        {{"only"}, {"only"}, {1}},
    };
    for (const auto& c : cases) {
        ParetoCategories got = paretoFromLabels(c.raw);
        EXPECT_EQ(got.labels, c.labels);
        EXPECT_EQ(got.counts, c.counts);
    }
}

TEST(Pareto, TableRowsTruncatedSortedStablyNotMerged) {
    // Equal frequencies keep their input order (X before Z), duplicate labels stay separate rows,
    // and frequencies are truncated toward zero: 2.7 → 2, 1.2 → 1, −2.7 → −2.
    ParetoCategories got = paretoFromTable({"X", "Y", "Z"}, {3, 5, 3});
    EXPECT_EQ(got.labels, (Texts{"Y", "X", "Z"}));
    got = paretoFromTable({"X", "P", "X", "N"}, {2.7, 4, 1.2, -2.7});
    EXPECT_EQ(got.labels, (Texts{"P", "X", "X", "N"}));
    EXPECT_EQ(got.counts, (Numbers{4, 2, 1, -2}));
}

TEST(Pareto, ChartOfRawLabels) {
    Workbook book;
    book.setTextRC(1, 1, "Defects");
    const char* raw[] = {"B", "A", "B", "C", "A", "B"};
    for (int i = 0; i < 6; ++i)
        book.setTextRC(i + 2, 1, raw[i]);
    RecordingContext ctx;
    // The raw labels are B×3, A×2 and C×1. The count axis is fixed from 0 to the total of 6, and
    // the category axis runs half a bar past each end (−0.5 to 2.5). The cumulative line reads 3/6
    // = 50 %, 5/6 ≈ 83.3 % and 100 %.
    EXPECT_EQ(runPareto(book, {false, "C1:Defects", "", "", "2"}, ctx), RunOutcome::Reported);
    ASSERT_EQ(ctx.charts().size(), 1u);
    const ChartSpec& chart = ctx.charts()[0];
    EXPECT_EQ(chart.caption, "Pareto Chart: Defects");
    EXPECT_EQ(chart.title, "Pareto Chart for Defects");
    EXPECT_EQ(chart.titleFontSize, 12);
    EXPECT_EQ(chart.left.title, "Count");
    EXPECT_FALSE(chart.left.automatic);
    EXPECT_EQ(chart.left.minimum, 0);
    EXPECT_EQ(chart.left.maximum, 6);
    EXPECT_EQ(chart.bottom.title, "Defect");
    EXPECT_EQ(chart.bottom.minimum, -0.5);
    EXPECT_EQ(chart.bottom.maximum, 2.5);
    ASSERT_TRUE(chart.right);
    EXPECT_EQ(chart.right->title, "Cumulative[%]");
    EXPECT_EQ(chart.right->titleFontSize, 12);
    EXPECT_EQ(chart.right->minimum, 0);
    EXPECT_EQ(chart.right->maximum, 100);
    ASSERT_EQ(chart.series.size(), 2u);
    const ChartSeries& bars = chart.series[0];
    EXPECT_EQ(bars.kind, SeriesKind::Bar);
    EXPECT_EQ(bars.title, "Pareto");
    EXPECT_FALSE(bars.marks);
    EXPECT_FALSE(bars.rightAxis);
    EXPECT_EQ(bars.x, (Numbers{0, 1, 2}));
    EXPECT_EQ(bars.y, (Numbers{3, 2, 1}));
    EXPECT_EQ(bars.texts, (Texts{"B", "A", "C"}));
    const ChartSeries& line = chart.series[1];
    EXPECT_EQ(line.kind, SeriesKind::Line);
    EXPECT_EQ(line.title, "Cumulative Pareto");
    EXPECT_TRUE(line.rightAxis);
    EXPECT_TRUE(line.marks);
    EXPECT_EQ(line.marker, MarkerStyle::Triangle);
    ASSERT_EQ(line.y.size(), 3u);
    EXPECT_DOUBLE_EQ(line.y[0], 50);
    EXPECT_DOUBLE_EQ(line.y[1], 500.0 / 6);
    EXPECT_DOUBLE_EQ(line.y[2], 100);
}

TEST(Pareto, TableChartNamedAfterTheLabelColumn) {
    Workbook book;
    book.setTextRC(1, 1, "Cause");
    book.setTextRC(1, 2, "Count");
    const char* labels[] = {"X", "Y", "Z"};
    const double counts[] = {3, 5, 3};
    for (int i = 0; i < 3; ++i) {
        book.setTextRC(i + 3, 1, labels[i]);
        book.setNumberRC(i + 3, 2, counts[i]);
    }
    RecordingContext ctx;
    // Data begins at row 3, the labels are named by column and the frequencies by header text; the
    // count axis maximum is the total 3 + 5 + 3 = 11.
    commandRegistry().execute("pareto table=yes labels=C1 frequencies=Count first-row=3", book,
                              ctx);
    ASSERT_EQ(ctx.charts().size(), 1u) << (ctx.messages.empty() ? "" : ctx.messages[0]);
    EXPECT_EQ(ctx.charts()[0].title, "Pareto Chart for Cause");
    EXPECT_EQ(ctx.charts()[0].series[0].texts, (Texts{"Y", "X", "Z"}));
    EXPECT_EQ(ctx.charts()[0].left.maximum, 11);
}

TEST(Pareto, RefusalsShowTheirMessageAndDrawNothing) {
    // C1 labels, C2 frequencies (row 3 short), C3 frequencies summing to 0,
    // C4 a text among frequencies, C5 empty.
    Workbook book;
    for (int c = 1; c <= 4; ++c)
        book.setTextRC(1, c, "H" + std::to_string(c));
    // Rows 2 to 4 hold three labels in C1, and C3's values 1, 1 and −2 sum to 0; C2 is set only on
    // rows 2 and 3, so it is one shorter than the labels.
    for (int r = 2; r <= 4; ++r) {
        book.setTextRC(r, 1, "L" + std::to_string(r));
        book.setNumberRC(r, 3, r == 4 ? -2 : 1);
        book.setNumberRC(r, 4, 1);
    }
    book.setNumberRC(2, 2, 1);
    book.setNumberRC(3, 2, 2);
    book.setTextRC(3, 4, "many");
    const struct {
        ParetoOptions options;
        std::string message;
    } cases[] = {
        {{false, "", "", "", "2"}, "Data null or error."},
        {{false, "C5", "", "", "2"}, "Data null or error."},
        {{false, "C5:", "", "", "2"}, "Data null or error!"},
        {{true, "C1:H1", "Label", "C2:H2", "2"}, "Label null or Error!"},
        {{true, "", "C1:H1", "", "2"}, "Frenquencies null or Error!"},
        {{true, "", "C1:H1", "C1:H1", "2"}, "Label and frenquencies can not be the same column!"},
        {{true, "", "C5:", "C2:H2", "2"}, "Data null or error!"},
        {{true, "", "C1:H1", "C2:H2", "2"},
         "The following must be the same length: Label and Frequencies."},
        {{true, "", "C1:H1", "C3:H3", "2"},
         "The frequencies must add up to a positive number to give percentages."},
    };
    // Each refusal returns Stopped with exactly one message, compared verbatim, and no chart.
    for (const auto& c : cases) {
        RecordingContext ctx;
        EXPECT_EQ(runPareto(book, c.options, ctx), RunOutcome::Stopped) << c.message;
        ASSERT_EQ(ctx.messages.size(), 1u) << c.message;
        EXPECT_EQ(ctx.messages[0], c.message);
        EXPECT_TRUE(ctx.charts().empty());
    }
    RecordingContext ctx;
    // A text among the frequencies is reported as a warning naming its row 3, not as a message.
    EXPECT_EQ(runPareto(book, {true, "", "C1:H1", "C4:H4", "2"}, ctx), RunOutcome::Stopped);
    EXPECT_EQ(ctx.warnings, Texts{"Invalid data type at row 3."});
    EXPECT_TRUE(ctx.charts().empty());
}

} // namespace
} // namespace tallyra
