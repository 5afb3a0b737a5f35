/*
 * Tests how a graph table of column cells becomes line, histogram and box-plot charts. A
 * ChartInput bundles the input mode, the rows of cells, the first data row and optional
 * ChartOptions. checkGraphTable validates the table, each non-empty row is read into series data,
 * and the run records charts, messages and warnings in a RecordingContext. The tests cover the
 * four input modes, table messages, skipped and failing rows, overlays onto new, existing or
 * vanished windows, logarithmic axes, animation, the overlay target list, histogram classes and
 * box positions.
 */
#include "core/charts/box_plot_chart.h"
#include "core/charts/chart_input.h"
#include "core/charts/histogram_chart.h"
#include "core/charts/line_chart.h"
#include "core/worksheet/workbook.h"
#include "support/recording_context.h"

#include <gtest/gtest.h>

namespace tallyra {
namespace {

using test::RecordingContext;
using Rows = std::vector<std::vector<std::string>>;

// C1 Height 10..50, C2 Weight 1..5, C3 Name a..e (texts), C4 Short 7, 8, 9,
// C5 Digits: 3..9 twelve times as integers, C6 Mixed: the same plus 4.5.
Workbook fixture() {
    // Row 1 holds the names and data start at row 2, matching the first data row "2" that input()
    // passes.
    Workbook b;
    const char* names[] = {"Height", "Weight", "Name", "Short", "Digits", "Mixed"};
    for (int c = 1; c <= 6; ++c)
        b.setTextRC(1, c, names[c - 1]);
    for (int i = 0; i < 5; ++i) {
        b.setNumberRC(i + 2, 1, 10.0 * (i + 1));
        b.setNumberRC(i + 2, 2, i + 1);
        b.setTextRC(i + 2, 3, std::string(1, static_cast<char>('a' + i)));
    }
    for (int i = 0; i < 3; ++i)
        b.setNumberRC(i + 2, 4, 7 + i);
    // The count for each value: 3 once, 4 twice, 5 twice, 6 twice, 7 twice, 8 once, 9 twice.
    const double twelve[] = {3, 4, 4, 5, 6, 6, 7, 7, 8, 9, 9, 5};
    for (int i = 0; i < 12; ++i) {
        b.setNumberRC(i + 2, 5, twelve[i]);
        b.setNumberRC(i + 2, 6, twelve[i]);
    }
    // Row 14 gives Mixed a thirteenth value, 4.5, so Mixed holds a decimal and has one more row
    // than Digits.
    b.setNumberRC(14, 6, 4.5);
    return b;
}

// Data are read from row 2, and options stay empty unless a test passes them.
ChartInput input(ChartInputMode mode, Rows rows, std::optional<ChartOptions> options = {}) {
    return {mode, std::move(rows), "2", std::move(options)};
}

// Overlay options that send every row into the window named target.
ChartOptions overlayOn(const std::string& target) {
    ChartOptions o;
    o.overlay = true;
    o.overlayTarget = target;
    return o;
}

TEST(ChartInput, EachInputModeSetsUpTheChartAndFillsTheSeries) {
    struct Case {
        ChartInputMode mode;
        std::vector<std::string> cells;
        std::string plotCaption; // the standard set-up
        std::string leftTitle, bottomTitle;
        std::string caption, seriesTitle;
        std::vector<double> x, y;
        std::vector<std::string> texts;
    };
    // In XAndY the first cell gives Y and the second gives X. The single-column modes pair the
    // values with indices 0..4, and the label mode adds the label column as texts.
    const Case cases[] = {
        {ChartInputMode::XAxis, {"C2:Weight"}, "Plot Weight", "", "Weight",
         "Line Plot - Weight", "Weight at X axis", {1, 2, 3, 4, 5}, {0, 1, 2, 3, 4}, {}},
        {ChartInputMode::YAxis, {"C2:Weight"}, "Plot Weight", "Weight", "",
         "Line Plot - Weight", "Weight at Y axis", {0, 1, 2, 3, 4}, {1, 2, 3, 4, 5}, {}},
        {ChartInputMode::XAndY, {"C1:Height", "C2:Weight"}, "Plot Height versus Weight",
         "Height", "Weight", "Line Plot - Height versus Weight", "Height versus Weight",
         {1, 2, 3, 4, 5}, {10, 20, 30, 40, 50}, {}},
        {ChartInputMode::YWithLabel, {"C1:Height", "C3:Name"}, "Plot Height versus Name",
         "Height", "Name", "Line Plot - Height versus Name", "Height versus Name",
         {0, 1, 2, 3, 4}, {10, 20, 30, 40, 50}, {"a", "b", "c", "d", "e"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(chartInputModeName(c.mode));
        Workbook book = fixture();
        RecordingContext ctx;
        ChartInput in = input(c.mode, {c.cells});
        EXPECT_TRUE(runLineChart(book, in, ctx));
        EXPECT_TRUE(ctx.messages.empty());
        ASSERT_EQ(ctx.charts().size(), 1u);
        const ChartSpec& chart = ctx.charts()[0];
        EXPECT_EQ(chart.caption, c.caption);
        EXPECT_EQ(chart.title, "");
        EXPECT_EQ(chart.left.title, c.leftTitle);
        EXPECT_EQ(chart.bottom.title, c.bottomTitle);
        EXPECT_EQ(chart.left.titleFontSize, 12);
        EXPECT_TRUE(chart.legend);
        ASSERT_EQ(chart.series.size(), 1u);
        const ChartSeries& s = chart.series[0];
        EXPECT_EQ(s.kind, SeriesKind::Line);
        EXPECT_EQ(s.title, c.seriesTitle);
        EXPECT_EQ(s.x, c.x);
        EXPECT_EQ(s.y, c.y);
        EXPECT_EQ(s.texts, c.texts);
        EXPECT_FALSE(s.marks);

        // Reads row 1 of the table alone and builds the standard set-up, whose caption starts with
        // Plot rather than Line Plot.
        std::optional<GraphRow> row = readGraphRow(book, c.mode, 1, c.cells, 2, ctx);
        ASSERT_TRUE(row);
        EXPECT_EQ(standardChart(c.mode, *row).caption, c.plotCaption);
    }
}

TEST(ChartInput, TableCheckMessages) {
    struct Case {
        const char* what;
        ChartInputMode mode;
        Rows rows;
        std::vector<std::string> messages, warnings;
    };
    const std::vector<std::string> none;
    const std::vector<std::string> specify = {"Specify some variables to graph."};
    // An empty first row, or a table with only second cells, counts as no variables at all and
    // gives a message. A row with a first cell but no required second cell gives a warning naming
    // its row; a blank-space cell counts as empty.
    const Case cases[] = {
        {"no rows", ChartInputMode::XAndY, {}, specify, none},
        {"an empty first row", ChartInputMode::XAndY, {{"", ""}}, specify, none},
        {"only second cells", ChartInputMode::XAndY, {{"", "C1:Height"}, {"", "C2:Weight"}},
         specify, none},
        {"only the Y of row 1", ChartInputMode::XAndY, {{"C1:Height", ""}}, none,
         {"Not enough variables at row 1."}},
        {"row 2 incomplete", ChartInputMode::YWithLabel,
         {{"C1:Height", "C3:Name"}, {"C2:Weight", " "}}, none,
         {"Not enough variables at row 2."}},
        {"a second cell left from another mode is ignored", ChartInputMode::YAxis,
         {{"C1:Height", "C2:Weight"}}, none, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingContext ctx;
        // The check passes only when it records neither a message nor a warning.
        const bool ok = c.messages.empty() && c.warnings.empty();
        EXPECT_EQ(checkGraphTable(input(c.mode, c.rows), ctx), ok);
        EXPECT_EQ(ctx.messages, c.messages);
        EXPECT_EQ(ctx.warnings, c.warnings);
    }
}

TEST(ChartInput, EmptyRowsAreSkippedAndAFailingRowStopsTheRun) {
    Workbook book = fixture();
    RecordingContext ctx;
    // The blank middle row is skipped, so two charts appear and the second is Weight's.
    const Rows gap = {{"C1:Height"}, {""}, {"C2:Weight"}};
    EXPECT_TRUE(runLineChart(book, input(ChartInputMode::YAxis, gap), ctx));
    ASSERT_EQ(ctx.charts().size(), 2u);
    EXPECT_EQ(ctx.charts()[1].caption, "Line Plot - Weight");

    // Row 2's columns differ in length: row 1's chart stays, row 3 is not drawn.
    RecordingContext failing;
    // Row 2 pairs Height's five values with Short's three. The run returns false after row 1 has
    // already drawn its chart.
    EXPECT_FALSE(runLineChart(
        book,
        input(ChartInputMode::XAndY,
              {{"C1:Height", "C2:Weight"}, {"C1:Height", "C4:Short"}, {"C2:Weight", "C1:Height"}}),
        failing));
    EXPECT_EQ(failing.charts().size(), 1u);
    EXPECT_EQ(failing.messages,
              std::vector<std::string>{"Invalid variables.\r\nColumn lengths differ.\r\nUse 2 "
                                       "numeric columns of equal length."});

    // Labels may be numbers; they are shown as the cells' texts.
    RecordingContext labels;
    EXPECT_TRUE(runLineChart(book, input(ChartInputMode::YWithLabel, {{"C1:Height", "C2:Weight"}}),
                             labels));
    EXPECT_EQ(labels.charts()[0].series[0].texts,
              (std::vector<std::string>{"1", "2", "3", "4", "5"}));
}

TEST(ChartInput, SeparatePagesOrOverlay) {
    Workbook book = fixture();
    const Rows three = {{"C1:Height"}, {"C2:Weight"}, {"C4:Short"}};

    RecordingContext separate;
    // Options with overlay off give each row its own window.
    runLineChart(book, input(ChartInputMode::YAxis, three, ChartOptions{}), separate);
    EXPECT_EQ(separate.charts().size(), 3u);

    // "-----New Chart-----": one new window holding the three series; it is
    // captioned after the last one.
    RecordingContext fresh;
    // All rows go into one new window. Its caption comes from the last row, but its axis titles
    // come from the first row's set-up.
    runLineChart(book, input(ChartInputMode::YAxis, three, overlayOn(kNewChartEntry)), fresh);
    ASSERT_EQ(fresh.charts().size(), 1u);
    const ChartSpec& one = fresh.charts()[0];
    ASSERT_EQ(one.series.size(), 3u);
    EXPECT_EQ(one.series[2].title, "Short at Y axis");
    EXPECT_EQ(one.caption, "Line Plot - Short");
    EXPECT_EQ(one.left.title, "Height"); // from the window's set-up

    // Onto an existing chart with a fixed range: the series is added there
    // and both axes scale automatically again.
    RecordingContext ctx;
    runLineChart(book, input(ChartInputMode::YAxis, {{"C1:Height"}}), ctx);
    ChartSpec existing = ctx.charts()[0];
    // Fixing both ranges lets the test see that an overlay turns them back to automatic.
    existing.left.setRange(0, 5);
    existing.bottom.setRange(0, 5);
    ctx.updateChart(0, existing);
    runLineChart(book, input(ChartInputMode::YAxis, {{"C2:Weight"}, {"C4:Short"}},
                             overlayOn("Line Plot - Height")),
                 ctx);
    ASSERT_EQ(ctx.charts().size(), 1u);
    EXPECT_EQ(ctx.charts()[0].series.size(), 3u);
    EXPECT_TRUE(ctx.charts()[0].left.automatic);
    EXPECT_TRUE(ctx.charts()[0].bottom.automatic);

    // A chosen window that has gone: the first row opens a new one.
    runLineChart(book, input(ChartInputMode::YAxis, {{"C2:Weight"}, {"C1:Height"}},
                             overlayOn("Line Plot - Gone")),
                 ctx);
    // No window is captioned Line Plot - Gone, so a second window opens holding both rows,
    // captioned after the last row, Height.
    ASSERT_EQ(ctx.charts().size(), 2u);
    EXPECT_EQ(ctx.charts()[1].series.size(), 2u);
    EXPECT_EQ(ctx.charts()[1].caption, "Line Plot - Height");
}

TEST(ChartInput, AxisTransformationsMarksAndAnimation) {
    Workbook book = fixture();
    ChartOptions options;
    options.logY = true;
    options.baseY = "2";
    options.marks = true;
    options.animation = true;
    RecordingContext ctx;
    // Two rows give two windows, and the second one drawn is the one checked.
    runLineChart(book, input(ChartInputMode::YAxis, {{"C1:Height"}, {"C2:Weight"}}, options), ctx);
    ASSERT_EQ(ctx.charts().size(), 2u);
    const ChartSpec& chart = ctx.charts()[1];
    EXPECT_EQ(chart.left.scale, AxisScale::Logarithmic);
    EXPECT_EQ(chart.left.logBase, 2);
    EXPECT_EQ(chart.bottom.scale, AxisScale::Linear);
    EXPECT_TRUE(chart.series[0].marks);
    // With marks and animation on, the first series, index 0, is the animated one and the legend
    // is off.
    EXPECT_EQ(chart.animatedSeries, 0u);
    EXPECT_FALSE(chart.legend);
    // Only the window drawn last plays its animation.
    EXPECT_EQ(ctx.playedAnimations(), std::vector<ChartId>{1});

    options.marks = false;
    options.animation = false;
    options.logX = true;
    // The base text is parsed as a number; only logX is set here, so the bottom axis is the
    // logarithmic one.
    options.baseX = "2.71828182845905";
    RecordingContext plain;
    runLineChart(book, input(ChartInputMode::YAxis, {{"C1:Height"}}, options), plain);
    const ChartSpec& p = plain.charts()[0];
    EXPECT_FALSE(p.series[0].marks);
    EXPECT_NEAR(p.bottom.logBase, 2.718281828, 1e-9);
    EXPECT_TRUE(p.legend);
    EXPECT_FALSE(p.animatedSeries);
    EXPECT_TRUE(plain.playedAnimations().empty());
}

TEST(ChartInput, ALogarithmBaseThatCannotBeUsedIsRefusedBeforeDrawing) {
    Workbook book = fixture();
    // Non-numbers, zero, negatives and 1 are each refused with one message and no chart.
    for (const char* base : {"abc", "", "0", "-2", "1"}) {
        ChartOptions options;
        options.logX = true;
        options.baseX = base;
        RecordingContext ctx;
        EXPECT_FALSE(runLineChart(book, input(ChartInputMode::YAxis, {{"C1:Height"}}, options),
                                  ctx));
        EXPECT_TRUE(ctx.charts().empty()) << base;
        ASSERT_EQ(ctx.messages.size(), 1u);
        EXPECT_EQ(ctx.messages[0], "Invalid logarithm base '" + std::string(base) +
                                       "'. Use a number greater than 0 other than 1.");
    }
    // A base that is not used is not checked.
    ChartOptions unused;
    // logX stays false, so the base text is never parsed.
    unused.baseX = "abc";
    RecordingContext ctx;
    EXPECT_TRUE(runLineChart(book, input(ChartInputMode::YAxis, {{"C1:Height"}}, unused), ctx));
}

TEST(ChartInput, OverlayTargetsLeaveOutTheSessionWorksheetsAnd3DCharts) {
    // The Session entry, worksheet windows, and contour, 3D surface and bubble windows are
    // dropped. The new-chart entry comes first, and the other charts keep their order.
    EXPECT_EQ(overlayTargets({"Session", "WorkSheet1", "WorkSheet - data.xls", "Line Plot - A",
                              "Contour Plot", "3D Surface - B", "Bubble", "Histogram - C"}),
              (std::vector<std::string>{kNewChartEntry, "Line Plot - A", "Histogram - C"}));
}

TEST(HistogramChart, OneHistogramPerRowWithItsOwnClasses) {
    Workbook book = fixture();
    RecordingContext ctx;
    // The mixed column first: its cleared decimal flag must not reach the
    // integer column drawn after it.
    EXPECT_TRUE(runHistogramChart(book, input(ChartInputMode::XAndY, {{"C6:Mixed"}, {"C5:Digits"}}),
                                  std::nullopt, ctx));
    ASSERT_EQ(ctx.charts().size(), 2u);
    const ChartSpec& mixed = ctx.charts()[0];
    EXPECT_EQ(mixed.caption, "Histogram - Mixed");
    EXPECT_EQ(mixed.series[0].title, "Histogram - Mixed");
    EXPECT_EQ(mixed.series[0].kind, SeriesKind::Histogram);
    // The 4.5 makes Mixed decimal, so its classes step by 0.1 and there are five of them.
    EXPECT_EQ(mixed.series[0].x.size(), 5u);
    EXPECT_DOUBLE_EQ(mixed.bottom.increment, 0.1);
    EXPECT_EQ(mixed.bottom.title, "Mixed");
    const ChartSpec& digits = ctx.charts()[1];
    EXPECT_EQ(digits.series[0].x, (std::vector<double>{3, 4, 5, 6, 7, 8, 9}));
    // One class per integer from 3 to 9, with the counts from the fixture; they sum to twelve.
    EXPECT_EQ(digits.series[0].y, (std::vector<double>{1, 2, 2, 2, 2, 1, 2}));
    EXPECT_EQ(digits.left.title, "Frequence");
    // The frequency axis is fixed from 0 to the highest count, 2.
    EXPECT_FALSE(digits.left.automatic);
    EXPECT_EQ(digits.left.minimum, 0);
    EXPECT_EQ(digits.left.maximum, 2);

    // Cumulative percent with three classes: the last class reaches 100 and the axis tops out at
    // 100.
    HistogramAttributes attributes{HistogramKind::CumulativePercent, true, 3};
    RecordingContext withAttributes;
    runHistogramChart(book, input(ChartInputMode::XAxis, {{"C5:Digits"}}), attributes,
                      withAttributes);
    const ChartSpec& cumulative = withAttributes.charts()[0];
    EXPECT_EQ(cumulative.series[0].x, (std::vector<double>{3, 4, 5})); // three chosen classes
    EXPECT_EQ(cumulative.series[0].y.back(), 100);
    EXPECT_EQ(cumulative.left.title, "Cumulative Percent");
    EXPECT_EQ(cumulative.left.maximum, 100);
}

TEST(BoxPlotChart, OverlaidBoxesStandAtTheirGraphRows) {
    Workbook book = fixture();
    RecordingContext ctx;
    const Rows two = {{"C1:Height"}, {"C2:Weight"}};
    EXPECT_TRUE(
        runBoxPlotChart(book, input(ChartInputMode::YAxis, two, overlayOn(kNewChartEntry)), ctx));
    ASSERT_EQ(ctx.charts().size(), 1u);
    const ChartSpec& chart = ctx.charts()[0];
    // The overlaid window is captioned after the last row, Weight, and shows no legend.
    EXPECT_EQ(chart.caption, "Boxplot - Weight");
    EXPECT_FALSE(chart.legend);
    ASSERT_EQ(chart.series.size(), 2u);
    // Each box stands at its graph row number, 1 and 2; Height's values 10..50 have median 30.
    EXPECT_EQ(chart.series[0].box->position, 1);
    EXPECT_EQ(chart.series[1].box->position, 2);
    EXPECT_EQ(chart.series[0].box->median, 30);
    EXPECT_EQ(chart.series[1].title, "Boxplot - Weight");
    EXPECT_EQ(chart.series[1].fill, chart_colors::kYellow);
    EXPECT_EQ(chart.series[1].pen.color, chart_colors::kRed);
    EXPECT_EQ(chart.series[1].color, chart_colors::kRed);
}

} // namespace
} // namespace tallyra
