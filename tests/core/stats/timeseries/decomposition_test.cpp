/*
 * Tests seasonal decomposition of a series into a linear trend and one index per seasonal period.
 * The tests cover the printed report, the four charts, cycling forecasts, the refusal of bad
 * season lengths and origins, the component columns stored after the data, and the batch command
 * form. A direct call to decompose checks that the indices sum to the season length. On an exact
 * line every index is 1 and the fits equal the trend.
 */
#include "core/command/command.h"
#include "core/stats/timeseries/decomposition.h"
#include "core/stats/timeseries/time_series_run.h"
#include "smoothing_fixture.h"

#include <gtest/gtest.h>

#include <numeric>

namespace tallyra {
namespace {

using test::columnTexts;
using test::RecordingContext;
using test::reportLines;
using test::seriesBook;

// Columns C1 to C3 hold Sales with 12 values, Line with 8 values on 5+2t (7 to 21), and Nine with
// 9 values.
Workbook decompositionBook() {
    std::vector<double> line;
    for (int t = 1; t <= 8; ++t)
        line.push_back(5 + 2 * t);
    return seriesBook({{"Sales", {10, 20, 15, 30, 12, 24, 18, 35, 14, 27, 21, 40}},
                       {"Line", line},
                       {"Nine", {1, 2, 3, 4, 5, 6, 7, 8, 9}}});
}

DecompositionOptions decomposition(std::string season, std::string origin = "",
                                   std::string count = "") {
    DecompositionOptions o;
    o.variable = "C1:Sales";
    o.seasonLength = std::move(season);
    // Forecasts are turned on only when an origin is given.
    o.forecasts = !origin.empty();
    o.forecastOrigin = origin;
    o.forecastCount = count;
    return o;
}

TEST(Decomposition, ReportChartsAndCyclingForecasts) {
    Workbook book = decompositionBook();
    RecordingContext ctx;
    // Each forecast is trend times that period's index, and the indices cycle. For period 13,
    // 12.9394+1.4196·13≈31.394, and times the period-1 index 0.6132 that gives 19.2494. Period 17
    // reuses index 1: 37.072·0.6132≈22.7311.
    EXPECT_EQ(runDecomposition(book, decomposition("4", "12", "5"), ctx), RunOutcome::Reported);
    EXPECT_EQ(reportLines(ctx), (std::vector<std::string>{
                                    "",
                                    "Time Series Decomposition:Sales",
                                    "",
                                    "Length\t12",
                                    "",
                                    "Trend Line Equation",
                                    "",
                                    "Yt = 12.9394 + 1.4196* t",
                                    "",
                                    "Seasonal Indices",
                                    "",
                                    "Period\tIndex",
                                    "1\t0.6132",
                                    "2\t1.1269",
                                    "3\t0.7980",
                                    "4\t1.4619",
                                    "",
                                    "Accuracy Measures",
                                    "",
                                    "MAPE:\t7.5675",
                                    "MAD:\t1.6389",
                                    "MSD:\t4.1575",
                                    "",
                                    "Row\tPeriod\tForecast",
                                    "1\t13\t19.2494",
                                    "2\t14\t36.9766",
                                    "3\t15\t27.3194",
                                    "4\t16\t52.1218",
                                    "5\t17\t22.7311",
                                }));
    // There is one main chart with four series, then three component charts numbered 1 to 3.
    ASSERT_EQ(ctx.charts().size(), 4u);
    const ChartSpec& main = ctx.charts()[0];
    EXPECT_EQ(main.caption, "Decomposition: Sales");
    ASSERT_EQ(main.series.size(), 4u);
    EXPECT_EQ(main.series[2].title, "Trend");
    EXPECT_EQ(main.series[2].marker, MarkerStyle::None);
    EXPECT_EQ(main.series[3].title, "Forecasts");
    const char* titles[] = {"Detrended Data for Sales", "Seasonally Adjusted Data for Sales",
                            "Seasonally Adj. and Detrended Data for Sales"};
    for (int i = 1; i <= 3; ++i) {
        const ChartSpec& c = ctx.charts()[i];
        EXPECT_EQ(c.caption, "Decomposition component analysis: Sales No." + std::to_string(i));
        EXPECT_EQ(c.title, titles[i - 1]);
        EXPECT_EQ(c.series[0].x.front(), 0);
        EXPECT_EQ(c.series[0].marker, MarkerStyle::Circle);
    }
    // The first detrended point is the data divided by the trend at t=1, so detrending is a ratio,
    // not a difference.
    EXPECT_DOUBLE_EQ(ctx.charts()[1].series[0].y[0],
                     10 / (12.939393939393939 + 1.4195804195804196));
}

TEST(Decomposition, IndicesSumToTheSeasonAndALineHasIndicesOfOne) {
    const Decomposition d = decompose({10, 20, 15, 30, 12, 24, 18, 35, 14, 27, 21, 40}, 4);
    // With 3 full years of season 4, the four indices sum to 4 within rounding.
    EXPECT_NEAR(std::accumulate(d.indices.begin(), d.indices.end(), 0.0), 4.0, 1e-6);
    std::vector<double> line;
    for (int t = 1; t <= 8; ++t)
        line.push_back(5 + 2 * t);
    // On an exact line the detrended ratios are all 1, so every index is 1 and each fit equals its
    // trend.
    const Decomposition flat = decompose(line, 4);
    for (double index : flat.indices)
        EXPECT_NEAR(index, 1.0, 1e-6);
    for (std::size_t i = 0; i < line.size(); ++i)
        EXPECT_NEAR(flat.fits[i], flat.trend[i], 1e-5);
}

TEST(Decomposition, RefusedSeasonsAndOrigins) {
    const struct {
        std::string variable, season, origin, message;
        RunOutcome outcome;
    } cases[] = {
        {"C1:Sales", "x", "", "Not a number or empty value in seasonal length.",
         RunOutcome::Stopped},
        {"C1:Sales", "1", "", "Invalid seasonal length.Use a single integer constant >= 2.",
         RunOutcome::Stopped},
        {"C1:Sales", "4", "z", "Not a number or empty value in forecast's options.",
         RunOutcome::Stopped},
        {"C3:Nine", "4", "",
         "This method requires the length of data is integral multiple of seasonal length.",
         RunOutcome::ShowDialogAgain},
        {"C3:Nine", "10", "",
         "This method requires the length of data is integral multiple of seasonal length.",
         RunOutcome::ShowDialogAgain},
        {"C3:Nine", "9", "", "One or more seasonal periods contain only 1 observation.",
         RunOutcome::ShowDialogAgain},
        {"C1:Sales", "4", "0", " Illegal forecast origin.Use a single integer constant >= 1. ",
         RunOutcome::ShowDialogAgain},
    };
    // Each refusal adds exactly one message and produces no report lines and no charts. Bad text
    // returns Stopped, and a season or origin that conflicts with the data returns
    // ShowDialogAgain.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variable + " s=" + c.season);
        Workbook book = decompositionBook();
        // The count is always "2", so only the season, the origin and the variable differ between
        // cases.
        DecompositionOptions o = decomposition(c.season, c.origin, "2");
        o.variable = c.variable;
        RecordingContext ctx;
        EXPECT_EQ(runDecomposition(book, o, ctx), c.outcome);
        EXPECT_EQ(ctx.messages, std::vector<std::string>{c.message});
        EXPECT_TRUE(reportLines(ctx).empty());
        EXPECT_TRUE(ctx.charts().empty());
    }
}

TEST(Decomposition, StoredComponents) {
    Workbook book = decompositionBook();
    DecompositionOptions o = decomposition("4", "20", "2"); // origins beyond n are accepted
    o.variable = "C2:Line";
    o.storage = true;
    o.store = {"trend-line", "detrended", "seasonals", "adjusted",
               "fits",       "residuals", "forecasts"};
    // The counter is read before the run, and the stored headers carry that same number.
    const int run = storageRunCounter("decomposition").current();
    RecordingContext ctx;
    EXPECT_EQ(runDecomposition(book, o, ctx), RunOutcome::Reported);
    const std::string r = std::to_string(run);
    const char* tags[] = {"TREN", "DETR", "SEAS", "DESE", "FITS", "RESI", "FORE"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(book.textRC(1, 4 + i), tags[i] + r);
    EXPECT_EQ(columnTexts(book, 4)[1], "7");
    EXPECT_EQ(columnTexts(book, 5)[1], "1"); // a ratio, not a percentage
    EXPECT_EQ(columnTexts(book, 6)[1], "1");
    // With origin 20 and every index 1, the forecasts continue the line at t=21 and t=22:
    // 5+2·21=47 and 5+2·22=49.
    EXPECT_EQ(columnTexts(book, 10), (std::vector<std::string>{"FORE" + r, "47", "49"}));
}

TEST(Decomposition, BatchCommand) {
    Workbook book = decompositionBook();
    RecordingContext ctx;
    // The batch form names the column by its header and gives the same season, origin and count as
    // the first test, so the final forecast line matches that test's first forecast row.
    EXPECT_EQ(commandRegistry().execute("decomposition var=Sales season=4 forecasts=yes "
                                        "forecast-count=1 forecast-origin=12",
                                        book, ctx),
              RunOutcome::Reported);
    EXPECT_EQ(reportLines(ctx).back(), "1\t13\t19.2494");
    EXPECT_EQ(ctx.charts().size(), 4u);
}

} // namespace
} // namespace tallyra
