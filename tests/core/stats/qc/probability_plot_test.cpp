/*
 * Tests the probability plots. StatNormalPlot and StatWeibullPlot return the data sorted into x
 * and each point's plotting position on the quantile scale in y. They also return a reference line
 * through the quartiles, given as its heights at the smallest and largest x. probabilityPlotChart
 * turns that result into a chart, and the axis helpers convert between quantiles and probability
 * labels and ticks. The last two tests run the normal-plot and weibull-plot commands through the
 * registry, with a RecordingContext that captures the chart, messages and warnings.
 */
#include "core/charts/probability_axis.h"
#include "core/command/command.h"
#include "core/error.h"
#include "core/stats/distributions/distributions.h"
#include "core/stats/qc/probability_plot.h"
#include "core/worksheet/workbook.h"
#include "support/recording_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tallyra {
namespace {

using test::RecordingContext;
using Numbers = std::vector<double>;

TEST(ProbabilityPlot, NormalPositionsAndQuartileLine) {
    // The input is unsorted; x comes back sorted ascending, and y is matched to the sorted order.
    ProbabilityPlot p = StatNormalPlot({4, 1, 3, 2});
    EXPECT_EQ(p.x, (Numbers{1, 2, 3, 4}));
    // The expected quantiles are symmetric about zero, so the first y quartile is minus the third
    // and the line crosses y = 0 at the middle of the x quartiles.
    const double expected[] = {-1.1503493803760079, -0.31863936396437514, 0.31863936396437514,
                               1.1503493803760079};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(p.y[i], expected[i], 1e-15);
    // Q1x = 1.5, Q3x = 3.5: the line passes through (2.5, 0) with the slope
    // of the y quartiles (the same rule) over 2.
    const double q3y = expected[2] + (expected[3] - expected[2]) * 0.5;
    // The rise is q3y − q1y = 2·q3y, because q1y = −q3y.
    const double slope = (q3y - -q3y) / (3.5 - 1.5);
    // yAtMinX is the line's height at minX = 1, measured from its zero at x = 2.5; yAtMaxX does
    // the same at maxX = 4.
    EXPECT_NEAR(p.yAtMinX, (1 - 2.5) * slope, 1e-14);
    EXPECT_NEAR(p.yAtMaxX, (4 - 2.5) * slope, 1e-14);
    EXPECT_EQ(p.minX, 1);
    EXPECT_EQ(p.maxX, 4);
}

TEST(ProbabilityPlot, WeibullPositionsAndLineInLogData) {
    // With n = 2 the positions are (i − 0.5)/2 = 0.25 and 0.75. The Weibull y is log(−log(1 − p)),
    // so the smaller value gets log(−log(0.75)).
    ProbabilityPlot p = StatWeibullPlot({5, 2});
    EXPECT_EQ(p.x, (Numbers{2, 5}));
    EXPECT_NEAR(p.y[0], std::log(-std::log(0.75)), 1e-15);
    EXPECT_NEAR(p.y[1], std::log(-std::log(0.25)), 1e-15);
    // The same two values, rounded, as a check on the sign and size of the scale.
    EXPECT_NEAR(p.y[0], -1.246, 5e-4);
    EXPECT_NEAR(p.y[1], 0.327, 5e-4);

    // Against the formulas directly, for a larger sample.
    Numbers data;
    // The data is exponential growth plus a jagged i % 7 term. Every value is positive, so each
    // has a logarithm for the Weibull x scale.
    for (int i = 1; i <= 50; ++i)
        data.push_back(std::exp(0.1 * i) + (i % 7));
    p = StatWeibullPlot(data);
    Numbers sorted = data;
    std::sort(sorted.begin(), sorted.end());
    // k − 1 and k must both index v, so q·n + 0.5 has to floor to between 1 and n − 1. For n = 50
    // and q = 0.25, k = 13 and the weight (0.25 − 12.5/50)·50 is 0, so the result is exactly
    // v[12].
    auto percentile = [](const Numbers& v, double q) { // the trimmed-mean rule, q inside
        const double n = static_cast<double>(v.size());
        const auto k = static_cast<std::size_t>(std::floor(q * n + 0.5));
        return v[k - 1] + (v[k] - v[k - 1]) * (q - (k - 0.5) / n) * n;
    };
    // The y formula is log(log(1/(1 − p))) with p = (i − 0.5)/50, the same transform as log(−log(1
    // − p)).
    Numbers y;
    for (int i = 1; i <= 50; ++i)
        y.push_back(std::log(std::log(1 / (1 - (i - 0.5) / 50))));
    // The Weibull line is fitted with x in log units: the quartiles are taken of the sorted data
    // and then logged.
    const double l1 = std::log(percentile(sorted, 0.25)), l3 = std::log(percentile(sorted, 0.75));
    // The slope is the rise between the y quartiles over the run between the logged x quartiles.
    const double slope = (percentile(y, 0.75) - percentile(y, 0.25)) / (l3 - l1);
    for (int i = 0; i < 50; ++i)
        EXPECT_NEAR(p.y[i], y[i], 1e-13);
    // The line is evaluated at the log of the smallest and the largest data value and anchored at
    // the first quartile.
    EXPECT_NEAR(p.yAtMinX, percentile(y, 0.25) + (std::log(sorted[0]) - l1) * slope, 1e-12);
    EXPECT_NEAR(p.yAtMaxX, percentile(y, 0.25) + (std::log(sorted[49]) - l1) * slope, 1e-12);
}

TEST(ProbabilityPlot, EmptyDataAndUndefinedLines) {
    EXPECT_THROW(
        {
            try {
                // The nested try checks the exact message before rethrowing, so EXPECT_THROW still
                // sees the Error.
                StatNormalPlot({});
            } catch (const Error& e) {
                EXPECT_STREQ(e.what(), "StatNormalPlot: Data.Length < 1");
                throw;
            }
        },
        Error);
    EXPECT_THROW(StatWeibullPlot({}), Error);
    // One value, or coinciding quartiles: points but no reference line.
    for (const Numbers& data : {Numbers{3}, Numbers{2, 2, 2, 2, 2, 2, 9}}) {
        ProbabilityPlot p = StatNormalPlot(data);
        EXPECT_EQ(p.x.size(), data.size());
        // Without a slope the chart carries no reference line but still plots every point.
        ChartSpec chart = probabilityPlotChart(p, ProbabilityScale::Normal, "X");
        EXPECT_TRUE(chart.lines.empty());
        EXPECT_EQ(chart.series[0].x.size(), data.size());
    }
}

TEST(ProbabilityPlot, AxisLabelsReadAsProbabilities) {
    // Quantile 0 maps to 0.5 on normal paper and to 1 − exp(−exp(0)) = 1 − 1/e ≈ 0.632 on Weibull
    // paper.
    EXPECT_EQ(probabilityLabel(probabilityOfQuantile(ProbabilityScale::Normal, 0)), "0.5");
    EXPECT_EQ(probabilityLabel(probabilityOfQuantile(ProbabilityScale::Weibull, 0)), "0.632");
    EXPECT_EQ(probabilityLabel(0.0001), "0.0001");
    EXPECT_EQ(probabilityLabel(0.999), "0.999");
    // Tiny probabilities are written as plain decimals, not in exponent form.
    EXPECT_EQ(probabilityLabel(probabilityOfQuantile(ProbabilityScale::Normal, -5)), "0.00000029");
    // probabilityOfQuantile and quantileOfProbability must invert each other to 1e-15 on both
    // scales, from 0.001 to 0.995.
    for (double p : {0.001, 0.05, 0.25, 0.5, 0.9, 0.995})
        for (ProbabilityScale s : {ProbabilityScale::Normal, ProbabilityScale::Weibull})
            EXPECT_NEAR(probabilityOfQuantile(s, quantileOfProbability(s, p)), p, 1e-15);

    // Ticks at round probabilities within the view; 1 - 1/e on Weibull paper.
    Numbers ticks = probabilityTicks(ProbabilityScale::Normal, -2, 2, 6);
    // The view from −2 to 2 is in quantile units, but the ticks come back as probabilities, picked
    // from round paper values.
    EXPECT_EQ(ticks, (Numbers{0.05, 0.1, 0.25, 0.5, 0.75, 0.9, 0.95}));
    ticks = probabilityTicks(ProbabilityScale::Weibull, -1, 0.5, 6);
    // The Weibull view −1 to 0.5 contains quantile 0. Its probability, 1 − 1/e, is computed as
    // −expm1(−1) so the exact double can be found in the list.
    EXPECT_NE(std::find(ticks.begin(), ticks.end(), -std::expm1(-1.0)), ticks.end());
    // Zoomed in between paper values: even steps.
    ticks = probabilityTicks(ProbabilityScale::Normal, 0.01, 0.2, 5);
    ASSERT_GE(ticks.size(), 3u);
    for (double p : ticks)
        EXPECT_TRUE(p >= NormalCDF(0.01, 0, 1) && p <= NormalCDF(0.2, 0, 1));
}

TEST(ProbabilityPlot, ChartOfAColumn) {
    // Row 1 holds the column name and rows 2 to 6 the values, in unsorted order.
    Workbook book;
    book.setTextRC(1, 1, "Life");
    const double values[] = {7, 3, 5, 9, 4};
    for (int i = 0; i < 5; ++i)
        book.setNumberRC(i + 2, 1, values[i]);
    // One command names the column by number and the other by its header; both must resolve to
    // "Life".
    for (const char* command : {"normal-plot var=C1", "weibull-plot var=Life"}) {
        RecordingContext ctx;
        commandRegistry().execute(command, book, ctx);
        ASSERT_EQ(ctx.charts().size(), 1u);
        const ChartSpec& chart = ctx.charts()[0];
        // The expected title and scale are chosen by the command's first letter.
        const bool weibull = command[0] == 'w';
        EXPECT_EQ(chart.caption, "Probability Plot: Life");
        EXPECT_EQ(chart.title, weibull ? "Weibull Probability Plot for Life"
                                       : "Normal Probability Plot for Life");
        EXPECT_EQ(chart.left.title, "Probability");
        EXPECT_EQ(chart.left.labelSize, 30);
        EXPECT_EQ(chart.left.probability,
                  weibull ? ProbabilityScale::Weibull : ProbabilityScale::Normal);
        EXPECT_EQ(chart.bottom.title, "Data");
        EXPECT_EQ(chart.left.titleFontSize, 12);
        ASSERT_EQ(chart.series.size(), 1u);
        EXPECT_EQ(chart.series[0].kind, SeriesKind::Point);
        // The points are plotted sorted even though the worksheet order is 7, 3, 5, 9, 4.
        EXPECT_EQ(chart.series[0].x, (Numbers{3, 4, 5, 7, 9}));
        ASSERT_EQ(chart.lines.size(), 1u);
        EXPECT_EQ(chart.lines[0].pen->style, PenStyle::Dot);
        // The reference line runs from the smallest to the largest value in data units, on the
        // Weibull plot too.
        EXPECT_EQ(chart.lines[0].x1, 3);
        EXPECT_EQ(chart.lines[0].x2, 9);
        // The column is left as it was.
        EXPECT_EQ(book.numberRC(2, 1), 7);
    }
}

// C1 "V" holds 2, 0, 5; C2 "T" holds 1 and then the text "x" at row 3.
TEST(ProbabilityPlot, RefusalsOpenNoChart) {
    Workbook book;
    book.setTextRC(1, 1, "V");
    book.setNumberRC(2, 1, 2);
    book.setNumberRC(3, 1, 0);
    book.setNumberRC(4, 1, 5);
    book.setTextRC(1, 2, "T");
    book.setNumberRC(2, 2, 1);
    book.setTextRC(3, 2, "x");
    const struct {
        const char* command;
        const char* message;
        const char* warning;
    } cases[] = {
        {"normal-plot var=", "Data null or error.", nullptr},
        {"normal-plot var=C3:", "Data null or error!", nullptr},
        {"weibull-plot var=C2", nullptr, "Invalid data type at row 3."},
        {"weibull-plot var=C1", "The Weibull probability plot needs data above 0.", nullptr},
    };
    // Each refusal must record no chart, plus the expected message or warning; a null entry skips
    // that check.
    for (const auto& c : cases) {
        RecordingContext ctx;
        commandRegistry().execute(c.command, book, ctx);
        EXPECT_TRUE(ctx.charts().empty()) << c.command;
        if (c.message) {
            // An empty var= and an empty column C3 give messages that differ only in their final
            // punctuation.
            EXPECT_EQ(ctx.messages, std::vector<std::string>{c.message}) << c.command;
        }
        if (c.warning) {
            EXPECT_EQ(ctx.warnings, std::vector<std::string>{c.warning}) << c.command;
        }
    }
    // A normal plot takes the zero.
    RecordingContext ctx;
    // The same column that the Weibull plot refused, because of its 0, is accepted by the normal
    // plot.
    commandRegistry().execute("normal-plot var=C1", book, ctx);
    EXPECT_EQ(ctx.charts().size(), 1u);
}

} // namespace
} // namespace tallyra
