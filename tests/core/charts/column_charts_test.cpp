/*
 * Checks, through a RecordingContext, which charts the describe, correlation and covariance runs
 * open for their ticked graph kinds. A two-column fixture workbook feeds each run, and captions()
 * flattens the recorded charts so their order can be compared as one vector. The charts are drawn
 * in a fixed kind order per column, not in the order given, and all columns share the same axis
 * settings. No charts appear when no kind is ticked or when the run is refused. The command-line
 * graphs option must refuse an unknown kind before any report is written.
 */
#include "core/charts/column_charts.h"
#include "core/command/command.h"
#include "core/error.h"
#include "core/report/report_document.h"
#include "core/stats/descriptive/correlation.h"
#include "core/stats/descriptive/describe.h"
#include "core/worksheet/workbook.h"
#include "support/recording_context.h"

#include <gtest/gtest.h>

namespace tallyra {
namespace {

using test::RecordingContext;

// C1 Weight: 1..10; C2 Age: 10 values, one far out.
Workbook fixture() {
    // Row 1 holds the headers and rows 2..11 the values, so Weight runs 1..10, one distinct
    // integer per row.
    Workbook b;
    b.setTextRC(1, 1, "Weight");
    b.setTextRC(1, 2, "Age");
    // The ninth age, 90, lies far from the rest (30..36), which is why the Age boxplot lists it as
    // its only outlier.
    const double ages[] = {31, 35, 33, 30, 34, 32, 36, 33, 90, 31};
    for (int i = 0; i < 10; ++i) {
        b.setNumberRC(i + 2, 1, i + 1);
        b.setNumberRC(i + 2, 2, ages[i]);
    }
    return b;
}

// Captions come out in recording order, so one vector comparison checks both which charts were
// drawn and their sequence.
std::vector<std::string> captions(const RecordingContext& ctx) {
    std::vector<std::string> out;
    for (const ChartSpec& c : ctx.charts())
        out.push_back(c.caption);
    return out;
}

TEST(ColumnCharts, DescribeOpensTheTickedChartsPerColumnInOrder) {
    Workbook book = fixture();
    RecordingContext ctx;
    // Given in another order: drawn Scatter, Histogram, Time Series, Boxplot.
    runDescribe(book,
                {{"C1:Weight", "C2:Age"}, "2", {"boxplot", "timeseries", "scatter", "histogram"}},
                ctx);
    // Columns form the outer loop and kinds the inner one: four Weight charts, then the same four
    // kinds for Age, always Scatter, Histogram, Time Series, Boxplot.
    EXPECT_EQ(captions(ctx), (std::vector<std::string>{
                                 "Scatter plot of Weight", "Histogram of Weight",
                                 "Time Series Plot of Weight", "Boxplot of Weight",
                                 "Scatter plot of Age", "Histogram of Age",
                                 "Time Series Plot of Age", "Boxplot of Age"}));
    for (const ChartSpec& c : ctx.charts()) {
        EXPECT_EQ(c.title, "");
        EXPECT_EQ(c.left.labelSize, 20);
        EXPECT_EQ(c.left.titleFontSize, 12);
    }

    const ChartSpec& scatter = ctx.charts()[0];
    EXPECT_EQ(scatter.series[0].kind, SeriesKind::Point);
    EXPECT_EQ(scatter.left.title, "Weight");
    // The scatter's x values start at 0 while the time series below starts at 1. The last y is the
    // last Weight value, 10.
    EXPECT_EQ(scatter.series[0].x.front(), 0);
    EXPECT_EQ(scatter.series[0].y.back(), 10);

    const ChartSpec& histogram = ctx.charts()[1];
    EXPECT_EQ(histogram.series[0].kind, SeriesKind::Histogram);
    EXPECT_EQ(histogram.left.title, "Frequence");
    // Each Weight value occurs once, so the histogram has one class per value and every height is
    // 1, giving a frequency axis maximum of 1.
    EXPECT_EQ(histogram.series[0].x, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(histogram.left.minimum, 0);
    EXPECT_EQ(histogram.left.maximum, 1);

    const ChartSpec& series = ctx.charts()[2];
    EXPECT_EQ(series.series[0].kind, SeriesKind::Line);
    EXPECT_EQ(series.series[0].marker, MarkerStyle::Circle);
    EXPECT_EQ(series.bottom.title, "Index");
    EXPECT_EQ(series.series[0].x.front(), 1);
    EXPECT_EQ(series.series[0].x.back(), 10);

    // Index 7 is the last chart drawn: the Age boxplot.
    const ChartSpec& box = ctx.charts()[7];
    EXPECT_FALSE(box.legend);
    EXPECT_EQ(box.left.title, "Age");
    ASSERT_TRUE(box.series[0].box);
    EXPECT_EQ(box.series[0].box->outliers, std::vector<double>{90});
    EXPECT_EQ(box.series[0].fill, chart_colors::kYellow);
    EXPECT_EQ(box.series[0].pen.color, chart_colors::kRed);
}

TEST(ColumnCharts, NoChartsWithoutTicksOrAfterARefusedRun) {
    Workbook book = fixture();
    RecordingContext ctx;
    runDescribe(book, {{"C1:Weight"}, "2", {}}, ctx);
    EXPECT_TRUE(ctx.charts().empty());

    // Correlation refuses a single column: no report, so no charts.
    runCorrelation(book, {{"C1:Weight"}, "2", {"scatter"}}, ctx);
    EXPECT_TRUE(ctx.charts().empty());
    runCovariance(book, {{"C1:Weight", "C2:Age"}, "2", {"boxplot"}}, ctx);
    // Covariance accepts two columns and adds one boxplot per column.
    EXPECT_EQ(captions(ctx), (std::vector<std::string>{"Boxplot of Weight", "Boxplot of Age"}));
}

TEST(ColumnCharts, GraphsOptionOfTheCommands) {
    Workbook book = fixture();
    RecordingContext ctx;
    // vars takes header names or column ids, and graphs takes a comma-separated list of kinds.
    commandRegistry().execute("describe vars=Weight graphs=histogram,scatter", book, ctx);
    EXPECT_EQ(captions(ctx),
              (std::vector<std::string>{"Scatter plot of Weight", "Histogram of Weight"}));
    commandRegistry().execute("correlation vars=C1,C2 graphs=timeseries", book, ctx);
    // The context accumulates: two timeseries charts from the correlation run join the two from
    // describe.
    EXPECT_EQ(ctx.charts().size(), 4u);

    // An unknown kind is refused before anything is written.
    RecordingContext refused;
    // FAIL() is reached only if execute returns without throwing. A fresh context lets the null
    // report prove nothing was written.
    try {
        commandRegistry().execute("describe vars=C1 graphs=pie", book, refused);
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Unknown graph 'pie'; the graphs are scatter, histogram, "
                               "timeseries and boxplot.");
    }
    EXPECT_EQ(refused.reportDocument(), nullptr);
}

} // namespace
} // namespace tallyra
