/*
 * Tests the histogram and box plot arithmetic. It covers the decimal count and data resolution of
 * values, the automatic class count, and the class rule that picks discrete or equal-width
 * classes. It also covers counting values against class centres, the bar heights and axis titles
 * for each histogram kind, parsing a typed interval count, and quartiles, whiskers and outliers.
 * range and concat only build the inputs.
 */
#include "core/charts/box_plot_chart.h"
#include "core/charts/histogram_chart.h"
#include "core/charts/histogram_classes.h"
#include "core/error.h"
#include "support/recording_context.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tallyra {
namespace {

// The step/2 slack keeps the end value despite accumulated float error, and rounding to six
// decimals removes drift such as 0.30000000000000004.
std::vector<double> range(double from, double to, double step = 1) {
    std::vector<double> v;
    for (double x = from; x <= to + step / 2; x += step)
        v.push_back(std::round(x * 1e6) / 1e6);
    return v;
}

std::vector<double> concat(std::vector<double> a, const std::vector<double>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// 2.675 counts three decimals even though its binary value is not exact.
TEST(HistogramClasses, DecimalsOfAValue) {
    const std::pair<double, int> cases[] = {
        {3, 0},     {4.5, 1}, {0.1, 1},   {0.3, 1},  {2.675, 3}, {123.456, 3},
        {-1.25, 2}, // a negative value counts like its absolute value
        {1e-7, 0},  // below the rule's smallest fraction
    };
    for (const auto& [value, decimals] : cases)
        EXPECT_EQ(decimalsOf(value), decimals) << value;
}

// The values are taken in sorted order: {1.5, 1} becomes 1, 1.5, with the integer first, so the
// flag stays set. {2, 1.5} becomes 1.5, 2, and the integer after the decimal value clears it.
TEST(HistogramClasses, DecimalFlagFollowsTheSortedOrder) {
    // An integer after a value with decimals clears the flag; before it, not.
    EXPECT_TRUE(dataResolution({1.5, 1}).fixedDecimals);
    EXPECT_FALSE(dataResolution({2, 1.5}).fixedDecimals);
    EXPECT_DOUBLE_EQ(dataResolution({2, 1.5}).resolution, 0.1);
    EXPECT_DOUBLE_EQ(dataResolution({}).resolution, 1);
}

// Fewer than two values give no classes, and large counts stop at 100.
TEST(HistogramClasses, AutomaticClassCount) {
    EXPECT_EQ(automaticClassCount(30), 7);
    EXPECT_EQ(automaticClassCount(13), 5);
    EXPECT_EQ(automaticClassCount(2), 2);
    EXPECT_EQ(automaticClassCount(1), 0);
    EXPECT_EQ(automaticClassCount(20000), 98);
    EXPECT_EQ(automaticClassCount(1000000), 100); // 470 by the formula: capped
}

// The class rule: discrete data get one class per recorded value, everything
// else k classes of equal width.
TEST(HistogramClasses, ClassRule) {
    // General classes start at min − d/2 with width (max − min)/k. For 3..9 plus 4.5 with d = 0.1
    // and k = 5, the width is 6/5 = 1.2 and the first centre is 2.95 + 0.6 = 3.55. Discrete
    // classes step by d from min, (max − min)/d + 1 of them: 7 for 3..9 and 51 for {0, 50}.
    const std::vector<double> twelve = {3, 4, 4, 5, 6, 6, 7, 7, 8, 9, 9, 5};
    struct Case {
        const char* what;
        std::vector<double> values;
        int chosen;
        bool discrete;
        double resolution;
        double firstCentre;
        double width;
        std::size_t count;
    };
    const Case cases[] = {
        {"twelve integers 3..9", twelve, 0, true, 1, 3, 1, 7},
        {"plus 4.5 clears the flag", concat(twelve, {4.5}), 0, false, 0.1, 3.55, 1.2, 5},
        {"the integers alone again", twelve, 0, true, 1, 3, 1, 7},
        {"thirty values are always general", range(1, 30), 0, false, 1, 0.5 + 29.0 / 14,
         29.0 / 7, 7},
        {"1..15: max/min > 10 falls back to general", range(1, 15), 0, false, 1, 1.9, 2.8, 5},
        {"chosen number of discrete classes", {0, 1, 2}, 4, true, 1, 0, 1, 4},
        {"chosen number of general classes", range(1, 30), 3, false, 1, 0.5 + 29.0 / 6,
         29.0 / 3, 3},
        {"tenths", {0.1, 0.2, 0.5}, 0, true, 0.1, 0.1, 0.1, 5},
        {"negative tenths", {-0.1, -0.5}, 0, true, 0.1, -0.5, 0.1, 5},
        {"one value: at least two classes", {7}, 0, true, 1, 7, 1, 2},
        {"min 0 is always discrete", {0, 50}, 0, true, 1, 0, 1, 51},
        {"constant data in the general case keep width d", std::vector<double>(25, 2.0), 0,
         false, 1, 2, 1, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A chosen count above 0 overrides the automatic one, for example 4 discrete classes on
        // {0, 1, 2} or 3 general ones on 1..30.
        HistogramClasses classes = histogramClasses(c.values, c.chosen);
        EXPECT_EQ(classes.discrete, c.discrete);
        EXPECT_DOUBLE_EQ(classes.resolution, c.resolution);
        ASSERT_EQ(classes.centres.size(), c.count);
        // The general width is single precision.
        EXPECT_NEAR(classes.centres.front(), c.firstCentre, 1e-5);
        EXPECT_NEAR(classes.width, c.width, 1e-5);
        // Centres are evenly spaced, so the last equals first + (count − 1) × width.
        EXPECT_NEAR(classes.centres.back(), c.firstCentre + (c.count - 1) * c.width, 1e-5);
    }
}

TEST(HistogramClasses, NoClassesIsAnError) {
    EXPECT_THROW(histogramClasses({}), Error);
    EXPECT_THROW(countInClasses({1, 2}, {}), Error);
    // The message is checked only when the call throws.
    try {
        countInClasses({1}, {});
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Histogram : Bins.Length < 1");
    }
}

TEST(HistogramClasses, CountingAgainstCentres) {
    // Boundaries 3.5 and 4.5: values on them go up; values outside the
    // outer boundaries count in the end classes.
    EXPECT_EQ(countInClasses({3.5, 4.5, 2, 6, 4}, {3, 4, 5}), (std::vector<double>{1, 2, 2}));
    // 0.15 and 0.25 are halfway in decimal terms though not in binary.
    EXPECT_EQ(countInClasses({0.15, 0.25, 0.1}, {0.1, 0.2, 0.3}),
              (std::vector<double>{1, 1, 1}));
    // With one centre there are no boundaries, so every value lands in it.
    EXPECT_EQ(countInClasses({1, 2, 3}, {2}), std::vector<double>{3});
}

TEST(HistogramBars, KindsGiveHeightsTitlesAndRanges) {
    // Classes 3, 4, 5 holding 1, 2 and 3 values.
    const std::vector<double> values = {3, 4, 4, 5, 5, 5};
    struct Case {
        HistogramKind kind;
        std::vector<double> heights;
        const char* title;
        double maximum;
    };
    const Case cases[] = {
        {HistogramKind::Frequency, {1, 2, 3}, "Frequence", 3},
        {HistogramKind::Percent, {100.0 / 6, 200.0 / 6, 50}, "Percent", 100},
        {HistogramKind::Density, {1.0 / 6, 2.0 / 6, 0.5}, "Density", 1},
        {HistogramKind::CumulativeFrequency, {1, 3, 6}, "Cumulative Frequence", 6},
        {HistogramKind::CumulativePercent, {100.0 / 6, 50, 100}, "Cumulative Percent", 100},
        {HistogramKind::CumulativeDensity, {1.0 / 6, 0.5, 1}, "Cumulative Density", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(histogramKindName(c.kind));
        HistogramBars bars = histogramBars(values, c.kind);
        ASSERT_EQ(bars.heights.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(bars.heights[i], c.heights[i], 1e-12);
        EXPECT_EQ(bars.axisTitle, c.title);
        EXPECT_DOUBLE_EQ(bars.axisMaximum, c.maximum);
    }
}

// Refused text returns a false result and records exactly one message. A non-integer counts as not
// a number, while zero and negatives are invalid.
TEST(HistogramBars, IntervalCountCheck) {
    const std::pair<const char*, const char*> refused[] = {
        {"", "Not a number or empty value for number of intervals."},
        {"x", "Not a number or empty value for number of intervals."},
        {"2.5", "Not a number or empty value for number of intervals."},
        {"0", "Invalid number of intervals."},
        {"-3", "Invalid number of intervals."},
    };
    for (const auto& [text, message] : refused) {
        test::RecordingContext ctx;
        EXPECT_FALSE(parseIntervalCount(text, ctx)) << text;
        EXPECT_EQ(ctx.messages, std::vector<std::string>{message});
    }
    test::RecordingContext ctx;
    // Leading whitespace is accepted.
    EXPECT_EQ(parseIntervalCount(" 5", ctx), 5);
    EXPECT_TRUE(ctx.messages.empty());
}

TEST(BoxStatistics, QuartilesWhiskersAndOutliers) {
    // 1..10 and 30: Q1 at position 3, Q3 at 9; fences -6 and 18.
    BoxStatistics box = boxStatistics(concat({30}, range(1, 10)), 2);
    EXPECT_EQ(box.position, 2);
    EXPECT_EQ(box.median, 6);
    EXPECT_EQ(box.q1, 3);
    EXPECT_EQ(box.q3, 9);
    EXPECT_EQ(box.lowerWhisker, 1);
    EXPECT_EQ(box.upperWhisker, 10);
    EXPECT_EQ(box.outliers, std::vector<double>{30});

    // Interpolated quartiles as in the descriptive statistics (N = 4).
    box = boxStatistics({4, 1, 3, 2}, 1);
    EXPECT_DOUBLE_EQ(box.q1, 1.25);
    EXPECT_DOUBLE_EQ(box.q3, 3.75);
    EXPECT_DOUBLE_EQ(box.median, 2.5);

    // Positions outside the data take the end values.
    box = boxStatistics({5, 7}, 1);
    EXPECT_EQ(box.q1, 5);
    EXPECT_EQ(box.q3, 7);
    box = boxStatistics({5}, 1);
    EXPECT_EQ(box.q1, 5);
    EXPECT_EQ(box.upperWhisker, 5);
    EXPECT_TRUE(box.outliers.empty());
}

} // namespace
} // namespace tallyra
