/*
 * Tests runChartType over the ten chart kinds, and the chart command that runs them from a script.
 * Each test builds a fixed workbook, a ChartInput of graph rows and ChartTypeSettings for kind,
 * bar or shape style and stacking. It then checks the ChartSpec recorded in a RecordingContext:
 * series kind, caption, axis titles, values and fixed axis ranges. The command tests parse text
 * through commandRegistry and compare the result with a direct run. They also check that a refusal
 * either stops the run with a recorded message or throws an Error for bad command text.
 */
#include "core/charts/chart_commands.h"
#include "core/charts/chart_types.h"
#include "core/charts/shape_chart.h"
#include "core/command/command.h"
#include "core/error.h"
#include "core/worksheet/workbook.h"
#include "support/recording_context.h"

#include <gtest/gtest.h>

namespace tallyra {
namespace {

using test::RecordingContext;
using Rows = std::vector<std::vector<std::string>>;
using Values = std::vector<double>;
using Texts = std::vector<std::string>;

// The message for columns of unequal length, shared by the pie, bar and shapes refusals.
constexpr const char* kLengthsDiffer =
    "Invalid variables.\r\nColumn lengths differ.\r\nUse 2 numeric columns of equal length.";

// C1 Sales 4, 9, 2, 7; C2 Month 3, 1, 4, 2 (not sorted); C3 Region a..d;
// C4 Short 1, 2, 3; C5 Signed 2, -1, 3, 0; C6 Zero 0 ×4; C7 Few labels x, y.
Workbook fixture() {
    Workbook b;
    const char* names[] = {"Sales", "Month", "Region", "Short", "Signed", "Zero", "Few"};
    for (int c = 1; c <= 7; ++c)
        b.setTextRC(1, c, names[c - 1]);
    // Month is unsorted so the tests can show that points keep worksheet row order.
    const double sales[] = {4, 9, 2, 7}, month[] = {3, 1, 4, 2}, signedValues[] = {2, -1, 3, 0};
    for (int i = 0; i < 4; ++i) {
        b.setNumberRC(i + 2, 1, sales[i]);
        b.setNumberRC(i + 2, 2, month[i]);
        b.setTextRC(i + 2, 3, std::string(1, static_cast<char>('a' + i)));
        b.setNumberRC(i + 2, 5, signedValues[i]);
        b.setNumberRC(i + 2, 6, 0);
    }
    // Short has three values against four in the other columns, and Few has only two labels.
    for (int i = 0; i < 3; ++i)
        b.setNumberRC(i + 2, 4, i + 1);
    b.setTextRC(2, 7, "x");
    b.setTextRC(3, 7, "y");
    return b;
}

// Data start at row 2, under the names written by fixture().
ChartInput input(ChartInputMode mode, Rows rows, std::optional<ChartOptions> options = {}) {
    return {mode, std::move(rows), "2", std::move(options)};
}

ChartTypeSettings settingsOf(ChartKind kind) {
    ChartTypeSettings s;
    s.kind = kind;
    return s;
}

// Runs a chart type and returns the one chart it opened.
ChartSpec drawOne(ChartTypeSettings settings, const ChartInput& in) {
    Workbook book = fixture();
    RecordingContext ctx;
    EXPECT_TRUE(runChartType(book, in, settings, ctx));
    EXPECT_TRUE(ctx.messages.empty() && ctx.warnings.empty());
    EXPECT_EQ(ctx.charts().size(), 1u);
    // Returning an empty spec when nothing was drawn lets the caller's checks fail instead of
    // indexing past the end.
    return ctx.charts().empty() ? ChartSpec{} : ctx.charts()[0];
}

TEST(ChartTypes, EachTypeDrawsItsSeriesKindUnderItsCaption) {
    struct Case {
        ChartKind kind;
        SeriesKind series;
        const char* caption;
    };
    const Case cases[] = {
        {ChartKind::Line, SeriesKind::Line, "Line Plot - Sales versus Month"},
        {ChartKind::HorizLine, SeriesKind::HorizontalLine, "HorizLine Plot - Sales versus Month"},
        {ChartKind::Area, SeriesKind::Area, "Area Plot - Sales versus Month"},
        {ChartKind::Point, SeriesKind::Point, "Point Plot - Sales versus Month"},
        {ChartKind::Bar, SeriesKind::Bar, "Bar Plot - Sales versus Month"},
        {ChartKind::HorizBar, SeriesKind::HorizontalBar,
         "Horizontal Bar Plot - Sales versus Month"},
        {ChartKind::Stairs, SeriesKind::Stairs, "Stairs Line Plot - Sales versus Month"},
        {ChartKind::Arrows, SeriesKind::Arrow, "Arrow Plot - Sales versus Month"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // In XAndY the first cell, Sales, gives Y and the second, Month, gives X.
        const ChartSpec chart =
            drawOne(settingsOf(c.kind), input(ChartInputMode::XAndY, {{"C1:Sales", "C2:Month"}}));
        EXPECT_EQ(chart.caption, c.caption);
        EXPECT_EQ(chart.left.title, "Sales");
        EXPECT_EQ(chart.bottom.title, "Month");
        ASSERT_EQ(chart.series.size(), 1u);
        const ChartSeries& s = chart.series[0];
        EXPECT_EQ(s.kind, c.series);
        EXPECT_EQ(s.title, "Sales versus Month");
        // Worksheet row order: stairs step and arrows point from row to row.
        EXPECT_EQ(s.x, (Values{3, 1, 4, 2}));
        EXPECT_EQ(s.y, (Values{4, 9, 2, 7}));
        EXPECT_EQ(s.barStyle, BarStyle::Rectangle);
        EXPECT_FALSE(s.selfStacked);
        EXPECT_FALSE(s.colorEachPoint);
    }
}

TEST(ChartTypes, ModeNamesOfTheHorizontalTypesAndThePie) {
    // The horizontal kinds swap the axis words in their mode names, and the pie has names of its
    // own.
    EXPECT_STREQ(chartInputModeName(ChartKind::HorizBar, ChartInputMode::YWithLabel),
                 "X Axis with Label");
    EXPECT_STREQ(chartInputModeName(ChartKind::HorizLine, ChartInputMode::YWithLabel),
                 "X Axis with Label");
    // The name is compared exactly, including the two spaces after X.
    EXPECT_STREQ(chartInputModeName(ChartKind::HorizLine, ChartInputMode::XAndY),
                 "X  and Y Axis");
    EXPECT_STREQ(chartInputModeName(ChartKind::Bar, ChartInputMode::YWithLabel),
                 "Y Axis with Label");
    EXPECT_STREQ(chartInputModeName(ChartKind::Pie, ChartInputMode::YAxis), "Value with no label");
    EXPECT_STREQ(chartInputModeName(ChartKind::Pie, ChartInputMode::YWithLabel),
                 "Value with label");
}

TEST(ChartTypes, HorizontalBarHidesItsMarksAndLegendBeforeTheOptions) {
    // The label mode runs the values along the bottom axis, labels on the left.
    const ChartSpec chart = drawOne(settingsOf(ChartKind::HorizBar),
                                    input(ChartInputMode::YWithLabel, {{"C1:Sales", "C3:Region"}}));
    EXPECT_EQ(chart.caption, "Horizontal Bar Plot - Sales versus Region");
    EXPECT_EQ(chart.bottom.title, "Sales");
    EXPECT_EQ(chart.left.title, "Region");
    EXPECT_FALSE(chart.legend);
    const ChartSeries& s = chart.series[0];
    // Values run along the bottom axis, and the rows take indices 0..3 on the left, labelled a..d.
    EXPECT_EQ(s.x, (Values{4, 9, 2, 7}));
    EXPECT_EQ(s.y, (Values{0, 1, 2, 3}));
    EXPECT_EQ(s.texts, (Texts{"a", "b", "c", "d"}));
    EXPECT_FALSE(s.marks);
    // Mark texts show the X value because that axis holds the values.
    EXPECT_EQ(s.markText, MarkText::XValue);

    // The chart options come after: their legend and marks win.
    ChartOptions options;
    options.marks = true;
    // In XAxis mode the horizontal bar also puts the values on x; the options' marks and legend
    // replace the hidden defaults.
    const ChartSpec withOptions = drawOne(settingsOf(ChartKind::HorizBar),
                                          input(ChartInputMode::XAxis, {{"C1:Sales"}}, options));
    EXPECT_TRUE(withOptions.legend);
    EXPECT_TRUE(withOptions.series[0].marks);
    EXPECT_EQ(withOptions.series[0].x, (Values{4, 9, 2, 7}));
}

TEST(ChartTypes, BarStylesAndSelfStackedColumns) {
    ChartTypeSettings cylinders = settingsOf(ChartKind::Bar);
    cylinders.barStyle = BarStyle::Cylinder;
    // Stacking with the cylinder style piles each column's values into one bar and colours each
    // point.
    cylinders.stack = true;
    const ChartSpec chart = drawOne(cylinders, input(ChartInputMode::YAxis, {{"C1:Sales"}}));
    ASSERT_EQ(chart.series.size(), 1u);
    const ChartSeries& s = chart.series[0];
    EXPECT_EQ(s.barStyle, BarStyle::Cylinder);
    EXPECT_TRUE(s.selfStacked);
    EXPECT_TRUE(s.colorEachPoint);
    EXPECT_FALSE(s.color);
    EXPECT_FALSE(s.marks);
    // One column at x = 1 holding the values in row order.
    EXPECT_EQ(s.x, (Values{1, 1, 1, 1}));
    EXPECT_EQ(s.y, (Values{4, 9, 2, 7}));
    // The single stack is labelled on the bottom axis with its series title.
    EXPECT_EQ(chart.bottom.labels, (std::vector<AxisLabel>{{1, "Sales at Y axis"}}));

    // Overlaid stacks stand side by side, whatever the mode put on the axes.
    ChartOptions overlay;
    overlay.overlay = true;
    overlay.overlayTarget = kNewChartEntry;
    overlay.marks = true;
    cylinders.barStyle = BarStyle::Pyramid;
    // Two rows overlaid in one new window: the second stack stands at x = 2 and holds row 2's Y
    // cell, Month (3, 1, 4, 2).
    const ChartSpec two = drawOne(
        cylinders, input(ChartInputMode::XAndY,
                         {{"C1:Sales", "C2:Month"}, {"C2:Month", "C1:Sales"}}, overlay));
    ASSERT_EQ(two.series.size(), 2u);
    EXPECT_EQ(two.series[1].x, (Values{2, 2, 2, 2}));
    EXPECT_EQ(two.series[1].y, (Values{3, 1, 4, 2}));
    EXPECT_EQ(two.series[1].barStyle, BarStyle::Pyramid);
    EXPECT_TRUE(two.series[1].marks); // ticked in the options
    // Each stack gets one bottom label.
    EXPECT_EQ(two.bottom.labels.size(), 2u);

    // Unticked: one colour, bars where the mode puts them.
    ChartTypeSettings plain = settingsOf(ChartKind::Bar);
    plain.barStyle = BarStyle::Pyramid;
    // Without stacking, the pyramid bars sit at indices 0..3 and share one colour.
    const ChartSpec bars = drawOne(plain, input(ChartInputMode::YAxis, {{"C1:Sales"}}));
    EXPECT_FALSE(bars.series[0].colorEachPoint);
    EXPECT_EQ(bars.series[0].x, (Values{0, 1, 2, 3}));
    EXPECT_TRUE(bars.bottom.labels.empty());
}

TEST(ChartTypes, ShapesSpanTheValuesOnFixedAxes) {
    struct Case {
        const char* what;
        ChartInputMode mode;
        std::vector<std::string> cells;
        Values shapeX, shapeY;
        double bottomMin, bottomMax, leftMin, leftMax;
        MarkText marks;
    };
    // In the Y Axis case the values 4, 9, 2, 7 span 2..9 and the four points sit over 0..5. The
    // left axis is fixed at 1..10, one step beyond each end.
    const Case cases[] = {
        // Four values 2..9: the circle spans x 0..5 and y 2..9.
        {"Y Axis", ChartInputMode::YAxis, {"C1:Sales"}, {0, 5}, {2, 9}, 0, 5, 1, 10,
         MarkText::XValue},
        {"label", ChartInputMode::YWithLabel, {"C1:Sales", "C3:Region"}, {0, 5}, {2, 9}, 0, 5, 1,
         10, MarkText::Value},
        // The points lie along the bottom axis: so do the values' ranges.
        {"X Axis", ChartInputMode::XAxis, {"C1:Sales"}, {0, 9}, {0, 5}, 0, 10, 0, 5,
         MarkText::XValue},
        // X values beyond 0..N+1 widen the bottom axis.
        {"X and Y", ChartInputMode::XAndY, {"C2:Month", "C1:Sales"}, {0, 5}, {1, 4}, 0, 10, 0,
         5, MarkText::XValue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChartTypeSettings circle = settingsOf(ChartKind::Shapes);
        circle.shapeStyle = ShapeStyle::Circle;
        // Each chart has the shape series first and the scatter points second.
        const ChartSpec chart = drawOne(circle, input(c.mode, {c.cells}));
        ASSERT_EQ(chart.series.size(), 2u);
        const ChartSeries& shape = chart.series[0];
        EXPECT_EQ(shape.kind, SeriesKind::Shape);
        EXPECT_EQ(shape.shapeStyle, ShapeStyle::Circle);
        EXPECT_EQ(shape.x, c.shapeX);
        EXPECT_EQ(shape.y, c.shapeY);
        const ChartSeries& points = chart.series[1];
        EXPECT_EQ(points.kind, SeriesKind::Point);
        EXPECT_EQ(points.title, "Scatter Diagram");
        EXPECT_TRUE(points.marks);
        EXPECT_EQ(points.markText, c.marks);
        EXPECT_FALSE(chart.bottom.automatic);
        EXPECT_EQ(chart.bottom.minimum, c.bottomMin);
        EXPECT_EQ(chart.bottom.maximum, c.bottomMax);
        EXPECT_FALSE(chart.left.automatic);
        EXPECT_EQ(chart.left.minimum, c.leftMin);
        EXPECT_EQ(chart.left.maximum, c.leftMax);
        // Captions only need to start with the Shapes prefix here.
        EXPECT_EQ(chart.caption.rfind("Shapes Plot - ", 0), 0u);
    }
    // With no style chosen, the shape is a rectangle titled after the Y-axis series.
    const ChartSpec y = drawOne(settingsOf(ChartKind::Shapes),
                                input(ChartInputMode::YAxis, {{"C1:Sales"}}));
    EXPECT_EQ(y.series[0].title, "Sales at Y axis");
    EXPECT_EQ(y.series[0].shapeStyle, ShapeStyle::Rectangle);

    // Animated: the points grow, not the shape.
    ChartOptions animated;
    animated.animation = true;
    const ChartSpec a = drawOne(settingsOf(ChartKind::Shapes),
                                input(ChartInputMode::YAxis, {{"C1:Sales"}}, animated));
    // Series 1, the points, is the animated one.
    EXPECT_EQ(a.animatedSeries, 1u);
}

TEST(ChartTypes, PieSlicesAndTheirLabels) {
    const ChartSpec chart = drawOne(settingsOf(ChartKind::Pie),
                                    input(ChartInputMode::YWithLabel, {{"C1:Sales", "C3:Region"}}));
    EXPECT_EQ(chart.caption, "Pie Plot - Sales versus Region");
    const ChartSeries& s = chart.series[0];
    EXPECT_EQ(s.kind, SeriesKind::Pie);
    EXPECT_EQ(s.y, (Values{4, 9, 2, 7}));
    EXPECT_EQ(s.texts, (Texts{"a", "b", "c", "d"}));
    EXPECT_TRUE(s.colorEachPoint);

    // Without labels the slices carry no texts, and the caption names only the value column.
    const ChartSpec plain =
        drawOne(settingsOf(ChartKind::Pie), input(ChartInputMode::YAxis, {{"C1:Sales"}}));
    EXPECT_EQ(plain.caption, "Pie Plot - Sales");
    EXPECT_TRUE(plain.series[0].texts.empty());
}

TEST(ChartTypes, RefusedRowsStopTheRunAndKeepTheChartsDrawn) {
    struct Case {
        const char* what;
        ChartKind kind;
        ChartInputMode mode;
        Rows rows;
        std::string message;
    };
    // Each case draws a valid first row, then refuses the second. Signed has -1, Zero sums to 0,
    // Few has two labels for four values, and Short has three values.
    const Case cases[] = {
        {"a negative slice", ChartKind::Pie, ChartInputMode::YAxis,
         {{"C1:Sales"}, {"C5:Signed"}, {"C1:Sales"}}, kPieValuesMessage},
        {"slices all zero", ChartKind::Pie, ChartInputMode::YAxis, {{"C1:Sales"}, {"C6:Zero"}},
         kPieValuesMessage},
        {"labels shorter than the values", ChartKind::Pie, ChartInputMode::YWithLabel,
         {{"C1:Sales", "C3:Region"}, {"C1:Sales", "C7:Few"}}, kLengthsDiffer},
        {"unequal columns", ChartKind::Bar, ChartInputMode::XAndY,
         {{"C1:Sales", "C2:Month"}, {"C1:Sales", "C4:Short"}}, kLengthsDiffer},
        {"unequal columns", ChartKind::Shapes, ChartInputMode::XAndY,
         {{"C1:Sales", "C2:Month"}, {"C4:Short", "C1:Sales"}}, kLengthsDiffer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Workbook book = fixture();
        RecordingContext ctx;
        EXPECT_FALSE(runChartType(book, input(c.mode, c.rows), settingsOf(c.kind), ctx));
        EXPECT_EQ(ctx.messages, (Texts{c.message}));
        // The run stops at the refused row, keeping the chart from row 1.
        EXPECT_EQ(ctx.charts().size(), 1u);
    }
    // The table check comes first, for every type.
    Workbook book = fixture();
    RecordingContext ctx;
    // Row 1 has no X cell, so the table check warns before any kind-specific check.
    EXPECT_FALSE(runChartType(book, input(ChartInputMode::XAndY, {{"C1:Sales", ""}}),
                              settingsOf(ChartKind::Arrows), ctx));
    EXPECT_EQ(ctx.warnings, (Texts{"Not enough variables at row 1."}));
}

// The command runs a type exactly as its dialog does.
class ChartCommand : public ::testing::Test {
protected:
    // Runs one command line through the registry against this fixture's workbook and recording
    // context.
    RunOutcome run(const std::string& text) {
        return commandRegistry().execute(text, book, ctx);
    }
    // Each test starts from a fresh fixture, and charts pile up in ctx across the runs within a
    // test.
    Workbook book = fixture();
    RecordingContext ctx;
};

TEST_F(ChartCommand, EveryKindDrawsFromAScript) {
    const std::pair<const char*, const char*> kinds[] = {
        {"line", "Line Plot - "},        {"hline", "HorizLine Plot - "},
        {"area", "Area Plot - "},        {"point", "Point Plot - "},
        {"bar", "Bar Plot - "},          {"hbar", "Horizontal Bar Plot - "},
        {"pie", "Pie Plot - "},          {"shapes", "Shapes Plot - "},
        {"stairs", "Stairs Line Plot - "}, {"arrows", "Arrow Plot - "},
    };
    for (const auto& [kind, prefix] : kinds) {
        SCOPED_TRACE(kind);
        const std::size_t before = ctx.charts().size();
        // graphs separates rows with semicolons, and the empty middle row is skipped. Cells may
        // name a column by its name or as Cn, so each kind gives two charts.
        EXPECT_EQ(run(std::string("chart kind=") + kind + " mode=y graphs=Sales;;C2"),
                  RunOutcome::Reported);
        ASSERT_EQ(ctx.charts().size(), before + 2);
        EXPECT_EQ(ctx.charts()[before].caption, std::string(prefix) + "Sales");
        EXPECT_EQ(ctx.charts()[before + 1].caption, std::string(prefix) + "Month");
    }
    EXPECT_TRUE(ctx.messages.empty());

    // Commas separate the cells of a row; the quotes keep the semicolon inside one value.
    run("chart kind=bar style=cylinder stack=yes mode=xy graphs=\"C1,C2;C2,C1\" overlay=yes");
    const ChartSpec& stacked = ctx.charts().back();
    ASSERT_EQ(stacked.series.size(), 2u);
    EXPECT_TRUE(stacked.series[1].selfStacked);
    EXPECT_EQ(stacked.series[1].barStyle, BarStyle::Cylinder);

    run("chart kind=shapes style=InvertTriangle mode=label graphs=C1,C3");
    EXPECT_EQ(ctx.charts().back().series[0].shapeStyle, ShapeStyle::InvertTriangle);
    // A pie still takes the log options, which set the left axis scale.
    run("chart kind=pie mode=label graphs=C1,C3 log-y=yes base-y=2");
    EXPECT_EQ(ctx.charts().back().series[0].texts, (Texts{"a", "b", "c", "d"}));
    EXPECT_EQ(ctx.charts().back().left.scale, AxisScale::Logarithmic);
}

TEST_F(ChartCommand, RefusedInputEndsTheRunWithItsMessage) {
    // Refusals by the run return Stopped and record their message; the two messages arrive in run
    // order.
    EXPECT_EQ(run("chart kind=pie graphs=C5"), RunOutcome::Stopped);
    EXPECT_EQ(run("chart kind=point graphs="), RunOutcome::Stopped);
    EXPECT_EQ(ctx.messages, (Texts{kPieValuesMessage, "Specify some variables to graph."}));

    const std::pair<const char*, const char*> errors[] = {
        {"chart kind=donut graphs=C1", "Unknown chart kind 'donut'"},
        {"chart kind=pie mode=xy graphs=C1", "Unknown mode 'xy' for a pie"},
        {"chart kind=line mode=z graphs=C1", "Unknown mode 'z'"},
        {"chart kind=bar style=cone graphs=C1", "Unknown bar style 'cone'"},
        {"chart kind=shapes style=star graphs=C1", "Unknown shape style 'star'"},
        {"chart kind=line style=bar graphs=C1", "A line chart has no style"},
        {"chart kind=area stack=yes graphs=C1", "stack is for bar charts only"},
        {"chart kind=histogram histogram=mass graphs=C2", "Unknown histogram type 'mass'"},
        {"chart kind=boxplot mode=x graphs=C2", "A boxplot takes mode y only"},
    };
    for (const auto& [text, message] : errors) {
        try {
            run(text);
            // Reaching this line means no Error was thrown for a command that must be rejected.
            ADD_FAILURE() << text;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

TEST_F(ChartCommand, HistogramAndBoxPlotRunAsTheirDialogs) {
    // Two intervals give two classes, the last at 100 percent.
    EXPECT_EQ(run("chart kind=histogram graphs=C2 histogram=cumulative-percent intervals=2"),
              RunOutcome::Reported);
    ASSERT_EQ(ctx.charts().size(), 1u);
    EXPECT_EQ(ctx.charts()[0].left.title, "Cumulative Percent");
    EXPECT_EQ(ctx.charts()[0].series[0].y.size(), 2u);
    EXPECT_EQ(ctx.charts()[0].series[0].y.back(), 100.0);

    EXPECT_EQ(run("chart kind=boxplot graphs=C2"), RunOutcome::Reported);
    ASSERT_EQ(ctx.charts().size(), 2u);
    EXPECT_TRUE(ctx.charts()[1].series[0].box);

    // The attributes dialog's interval messages.
    EXPECT_EQ(run("chart kind=histogram graphs=C2 intervals=x"), RunOutcome::Stopped);
    EXPECT_EQ(run("chart kind=histogram graphs=C2 intervals=0"), RunOutcome::Stopped);
    EXPECT_EQ(ctx.messages, (Texts{"Not a number or empty value for number of intervals.",
                                   "Invalid number of intervals."}));
    EXPECT_EQ(ctx.charts().size(), 2u);
}

TEST_F(ChartCommand, ADialogsInputMakesACommandThatDrawsTheSame) {
    ChartOptions options;
    options.marks = true;
    options.logX = true;
    options.baseX = "2";
    ChartTypeSettings settings = settingsOf(ChartKind::Bar);
    settings.barStyle = BarStyle::Pyramid;
    // Row 2 blank, row 3 with a cell left from another mode, trailing blank rows.
    const ChartInput dialog{ChartInputMode::YAxis,
                            {{"C1:Sales", ""}, {"", ""}, {"C2:Month", "C3:Region"}, {"", ""}},
                            "3",
                            options};
    // The dialog's rows become graphs text. Names reduce to Cn, the second cell is dropped in Y
    // mode, the blank row stays as an empty entry, and trailing blank rows are dropped.
    const ChartCommandOptions o = chartCommandOptions(settings, dialog);
    EXPECT_EQ(o.graphs, "C1;;C2");
    // The command line lists every setting, including those left at their defaults, such as
    // base-y=10.
    EXPECT_EQ(formatCommandLine(toCommandLine(o)),
              "chart kind=bar mode=y graphs=C1;;C2 first-row=3 style=pyramid stack=no "
              "histogram=frequency intervals=\"\" options=yes log-x=yes base-x=2 log-y=no base-y=10 overlay=no target=\"\" marks=yes "
              "animation=no");

    // The command and a direct run of the dialog input must draw the same two charts.
    EXPECT_EQ(commandRegistry().execute(toCommandLine(o), book, ctx), RunOutcome::Reported);
    RecordingContext direct;
    runChartType(book, dialog, settings, direct);
    ASSERT_EQ(ctx.charts().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(ctx.charts()[i].caption, direct.charts()[i].caption);
        EXPECT_EQ(ctx.charts()[i].series[0].y, direct.charts()[i].series[0].y);
        EXPECT_EQ(ctx.charts()[i].bottom.scale, AxisScale::Logarithmic);
        EXPECT_TRUE(ctx.charts()[i].series[0].marks);
    }
    // first-row=3 skips Sales' first value, 4, leaving 9, 2, 7.
    EXPECT_EQ(ctx.charts()[0].series[0].y, (Values{9, 2, 7})); // from row 3

    // A mistyped cell stays as typed and is refused by the run.
    ChartInput typo = dialog;
    // A cell that names no column is passed through unchanged; only the run rejects it, by
    // throwing Error.
    typo.rows = {{"Sales?"}};
    EXPECT_EQ(chartCommandOptions(settings, typo).graphs, "Sales?");
    EXPECT_THROW(commandRegistry().execute(toCommandLine(chartCommandOptions(settings, typo)),
                                           book, ctx),
                 Error);
}

} // namespace
} // namespace tallyra
