/*
 * Checks the contour, surface, bubble and 3D dot runs against one fixture workbook, using a
 * RecordingContext that keeps the messages, warnings, charts and played animations. A refused
 * input must return ShowDialogAgain with exactly one message or one warning, and no chart may be
 * drawn. An accepted input returns Reported, and the recorded ChartSpec's grid, axes and series
 * are then inspected. The dot-plot run is repeated with overlay and the first chart's caption as
 * target, and that second run must add a series to the same chart instead of making a new one.
 */
#include "core/charts/plots3d.h"

#include "core/worksheet/workbook.h"
#include "support/recording_context.h"

#include <gtest/gtest.h>

namespace tallyra {
namespace {

using test::RecordingContext;

// C1 Height, C2 Width, C3 Depth: a full 2 × 2 grid; C4 Short (3 rows);
// C5 Mixed with a text at row 4; C6 Radius with a negative value.
Workbook fixture() {
    Workbook b;
    const char* names[] = {"Height", "Width", "Depth", "Short", "Mixed", "Radius"};
    for (int c = 1; c <= 6; ++c)
        b.setTextRC(1, c, names[c - 1]);
    // Each (Width, Depth) pair occurs once, so Height over them fills a 2 × 2 grid: Width 1 holds
    // 5 at Depth 10 and 6 at 20, and Width 2 holds 7 and 8.
    const double z[] = {5, 6, 7, 8}, y[] = {1, 1, 2, 2}, x[] = {10, 20, 10, 20};
    for (int i = 0; i < 4; ++i) {
        b.setNumberRC(i + 2, 1, z[i]);
        b.setNumberRC(i + 2, 2, y[i]);
        b.setNumberRC(i + 2, 3, x[i]);
        // Mixed gets 0 to 3 here, but its row 4 is overwritten with a text further down.
        b.setNumberRC(i + 2, 5, i);
        // Radius holds -1, 0, 1, 2, so its first data row, worksheet row 2, is negative.
        b.setNumberRC(i + 2, 6, i - 1);
    }
    // Short fills only rows 2 to 4, giving three values against the four of the other columns.
    for (int i = 0; i < 3; ++i)
        b.setNumberRC(i + 2, 4, i);
    b.setTextRC(4, 5, "n/a");
    return b;
}

// The arguments are in Z, Y, X order; the first data row defaults to "2", just below the names in
// row 1.
PlotColumns columns(std::string z, std::string y, std::string x, std::string first = "2") {
    return {std::move(z), std::move(y), std::move(x), std::move(first)};
}

TEST(Plots3D, RefusedEntriesShowTheirMessageInOrderAndDrawNothing) {
    struct Case {
        PlotColumns boxes;
        std::string message, warning;
    };
    // The cases are an empty Z, a repeated column, a malformed "Cx" reference, a first row that is
    // no number, a column C9 with no data, unequal lengths (Short has 3 values against 4), and a
    // text among numbers; only the last is a warning, and it names row 4.
    const Case cases[] = {
        {columns("", "C1:Height", "C1:Height"), "Invalid columns.Too few items!", ""},
        {columns("C1:Height", "C2:Width", "C1:Height"),
         "Use different columns for each of the following: Z ,Y and X.", ""},
        {columns("C1:Height", "Cx:Width", "C3:Depth"), "Data null or error!", ""},
        {columns("C1:Height", "C2:Width", "C3:Depth", "two"), "Data null or error!", ""},
        {columns("C1:Height", "C2:Width", "C9:"), "Data null or error!", ""},
        {columns("C1:Height", "C4:Short", "C3:Depth"),
         "The following must be the same length: Z, Y and X.", ""},
        {columns("C1:Height", "C5:Mixed", "C3:Depth"), "", "Invalid data type at row 4."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message + c.warning);
        Workbook book = fixture();
        // Every case goes through all four plot kinds, each with a fresh context, so each run must
        // refuse the same input on its own.
        for (int plot = 0; plot < 4; ++plot) {
            RecordingContext context;
            RunOutcome outcome{};
            switch (plot) {
            case 0: outcome = runContourPlot(book, {c.boxes}, context); break;
            case 1: outcome = runSurfacePlot(book, {c.boxes}, context); break;
            case 2: outcome = runBubblePlot(book, {c.boxes}, context); break;
            case 3: outcome = runDot3DPlot(book, {c.boxes}, context); break;
            }
            EXPECT_EQ(outcome, RunOutcome::ShowDialogAgain);
            EXPECT_EQ(context.messages,
                      c.message.empty() ? std::vector<std::string>{}
                                        : std::vector<std::string>{c.message});
            EXPECT_EQ(context.warnings,
                      c.warning.empty() ? std::vector<std::string>{}
                                        : std::vector<std::string>{c.warning});
            // Even the warning case, which reports no message, must draw nothing.
            EXPECT_TRUE(context.charts().empty());
        }
    }
}

TEST(Plots3D, ContourAndSurfaceDescribeTheirGridAndAttributes) {
    Workbook book = fixture();
    RecordingContext context;
    ContourOptions contour{columns("C1:Height", "C2:Width", "C3:Depth")};
    contour.style = "Lines";
    contour.smoothing = "32";
    EXPECT_EQ(runContourPlot(book, contour, context), RunOutcome::Reported);
    EXPECT_EQ(runSurfacePlot(book, {columns("C1:Height", "C2:Width", "C3:Depth")}, context),
              RunOutcome::Reported);
    ASSERT_EQ(context.charts().size(), 2u);

    const ChartSpec& c = context.charts()[0];
    EXPECT_EQ(c.caption, "Contour plot Height*Width*Depth");
    ASSERT_TRUE(c.grid);
    EXPECT_EQ(c.grid->type, GridChartType::Contour);
    EXPECT_EQ(c.grid->contourStyle, ContourStyle::Lines);
    EXPECT_EQ(c.grid->smoothing, 32);
    // Contour rows run from the largest Width down (2.000, then 1.000), so cells list 7 and 8
    // before 5 and 6; values are written with three decimals.
    EXPECT_EQ(c.grid->rowLabels[0], (std::vector<std::string>{"2.000", "1.000"}));
    EXPECT_EQ(c.grid->cells, (std::vector<std::string>{"7.000", "8.000", "5.000", "6.000"}));

    const ChartSpec& s = context.charts()[1];
    EXPECT_EQ(s.caption, "3D Surface Plot Height*Width*Depth");
    EXPECT_EQ(s.grid->type, GridChartType::Surface);
    // The surface lists the same rows in ascending order instead.
    EXPECT_EQ(s.grid->rowLabels[0], (std::vector<std::string>{"1.000", "2.000"}));
    EXPECT_EQ(s.grid->columnLabels[1][0], "Depth");
}

TEST(Plots3D, ContourSmoothingOutsideItsRangeIsRefused) {
    Workbook book = fixture();
    // Smoothing 32 is accepted above, so 33 lies just past the top; the others are negative, not
    // whole, not a number, and empty.
    for (const char* smoothing : {"33", "-1", "2.5", "x", ""}) {
        RecordingContext context;
        ContourOptions o{columns("C1:Height", "C2:Width", "C3:Depth")};
        o.smoothing = smoothing;
        EXPECT_EQ(runContourPlot(book, o, context), RunOutcome::ShowDialogAgain) << smoothing;
        EXPECT_EQ(context.messages, std::vector<std::string>{kInvalidSmoothing});
        EXPECT_TRUE(context.charts().empty());
    }
}

TEST(Plots3D, BubbleRowsInWorksheetOrderAndNegativeRadiusRefused) {
    Workbook book = fixture();
    RecordingContext context;
    EXPECT_EQ(runBubblePlot(book, {columns("C1:Height", "C2:Width", "C3:Depth")}, context),
              RunOutcome::Reported);
    ASSERT_EQ(context.charts().size(), 1u);
    const ChartSpec& b = context.charts()[0];
    EXPECT_EQ(b.caption, "Bubble");
    // There is one grid row per data row, in worksheet order; row 1 is worksheet row 3, whose
    // Depth 20 sits in column 0 and whose Height 6 sits in column 2.
    EXPECT_EQ(b.grid->rowCount, 4);
    EXPECT_EQ(b.grid->cell(1, 0), "20.000");
    EXPECT_EQ(b.grid->cell(1, 2), "6.000");
    EXPECT_FALSE(b.grid->legend);

    RecordingContext refused;
    // With Radius as Z, its -1 at worksheet row 2 is refused.
    EXPECT_EQ(runBubblePlot(book, {columns("C6:Radius", "C2:Width", "C3:Depth")}, refused),
              RunOutcome::ShowDialogAgain);
    EXPECT_EQ(refused.messages,
              std::vector<std::string>{"Negative radius at row 2: a bubble's radius cannot be "
                                       "negative."});
    EXPECT_TRUE(refused.charts().empty());
}

TEST(Plots3D, DotPlotIsAThreeDimensionalPointSeriesThatOverlaysLikeAGraphRow) {
    Workbook book = fixture();
    RecordingContext context;
    Dot3DOptions o{columns("C1:Height", "C2:Width", "C3:Depth")};
    EXPECT_EQ(runDot3DPlot(book, o, context), RunOutcome::Reported);
    ASSERT_EQ(context.charts().size(), 1u);
    const ChartSpec& c = context.charts()[0];
    EXPECT_EQ(c.caption, "3D dot plot Height*Width*Depth");
    // The title and left axis name the Z column, the bottom axis the X column and the depth axis
    // the Y column, so series x holds Depth, y holds Height and z holds Width.
    EXPECT_EQ(c.title, "3D Dot Plot of Height");
    EXPECT_EQ(c.bottom.title, "Depth");
    EXPECT_EQ(c.left.title, "Height");
    ASSERT_TRUE(c.depth);
    EXPECT_EQ(c.depth->title, "Width");
    EXPECT_EQ(c.view3DPercent, 50);
    ASSERT_EQ(c.series.size(), 1u);
    EXPECT_EQ(c.series[0].kind, SeriesKind::Point3D);
    EXPECT_EQ(c.series[0].x, (std::vector<double>{10, 20, 10, 20}));
    EXPECT_EQ(c.series[0].y, (std::vector<double>{5, 6, 7, 8}));
    EXPECT_EQ(c.series[0].z, (std::vector<double>{1, 1, 2, 2}));

    // Overlaid on that window with the log and animation options.
    Dot3DOptions again = o;
    again.overlay = true;
    // The target is the first chart's caption, so the overlay lands in that window: the chart
    // count stays 1 while the series count becomes 2.
    again.target = c.caption;
    again.logX = true;
    again.animation = true;
    EXPECT_EQ(runDot3DPlot(book, again, context), RunOutcome::Reported);
    ASSERT_EQ(context.charts().size(), 1u);
    const ChartSpec& both = context.charts()[0];
    EXPECT_EQ(both.series.size(), 2u);
    EXPECT_EQ(both.bottom.scale, AxisScale::Logarithmic);
    // The animated series is index 1, the one just added, and chart 0 is the one whose animation
    // is recorded as played.
    EXPECT_EQ(both.animatedSeries, std::optional<std::size_t>(1));
    EXPECT_EQ(context.playedAnimations(), std::vector<ChartId>{0});
}

} // namespace
} // namespace tallyra
