/*
 * Tests the trend analysis on a four-column workbook. runTrend fits a linear, quadratic, power or
 * exponential model to the chosen column and writes the equation, accuracy measures and optional
 * forecasts to the report. It also draws actual, fit and forecast series, and stores fit, residual
 * and forecast columns labelled by a per-analysis run counter. The linear numbers follow from t =
 * 1..6 and y = 3, 5, 4, 7, 8, 10: the slope is 23.5/17.5 = 1.3429 and the intercept is 6.1667 -
 * 1.3429·3.5 = 1.4667. Other tests fix the refusal messages, the handling of zero and negative
 * observations, and the same run through the batch command registry.
 */
#include "core/command/command.h"
#include "core/error.h"
#include "core/stats/timeseries/time_series_run.h"
#include "core/stats/timeseries/trend.h"
#include "smoothing_fixture.h"

#include <gtest/gtest.h>

namespace tallyra {
namespace {

using test::RecordingContext;
using test::reportLines;
using test::seriesBook;

// Zeros and Neg hold zero and non-positive values, which matter for the log-based models and for
// MAPE. Short has two rows, which is too few for any forecast origin.
Workbook trendBook() {
    return seriesBook({{"Sales", {3, 5, 4, 7, 8, 10}},
                       {"Zeros", {0, 2, 0, 4}},
                       {"Neg", {-1, -2, 0, -4}},
                       {"Short", {4, 5}}});
}

// The model is left at its default, which gives the linear equation in the first test.
TrendOptions linear(std::string origin = "", std::string count = "") {
    TrendOptions o;
    o.variable = "C1:Sales";
    o.forecasts = !origin.empty();
    o.forecastOrigin = origin;
    o.forecastCount = count;
    return o;
}

TEST(Trend, LinearReportChartAndForecastsFromTheFullFit) {
    Workbook book = trendBook();
    RecordingContext ctx;
    // Origin 6 is the last observation, so the forecasts come from the full fit: 1.4667 + 1.3429·7
    // = 10.8667 at t = 7, and 12.2095 at t = 8.
    EXPECT_EQ(runTrend(book, linear("6", "2"), ctx), RunOutcome::Reported);
    EXPECT_TRUE(ctx.messages.empty());
    EXPECT_EQ(reportLines(ctx), (std::vector<std::string>{
                                    "",
                                    "Trend Analysis:Sales",
                                    "",
                                    "Length\t6",
                                    "",
                                    "Fitted Trend Equation",
                                    "",
                                    "Y = 1.4667 + 1.3429 * X",
                                    "",
                                    "Accuracy Measures",
                                    "",
                                    "MAPE:\t11.6699",
                                    "MAD:\t0.5587",
                                    "MSD:\t0.5460",
                                    "",
                                    "Row\tPeriod\tForecast",
                                    "1\t7\t10.8667",
                                    "2\t8\t12.2095",
                                }));
    ASSERT_EQ(ctx.charts().size(), 1u);
    const ChartSpec& chart = ctx.charts()[0];
    EXPECT_EQ(chart.caption, "Trend Analysis: Sales");
    // The chart title repeats the fitted equation on a second line.
    EXPECT_EQ(chart.title, "Trend Analysis for Sales\nY = 1.4667 + 1.3429 * X");
    EXPECT_EQ(chart.bottom.title, "Time");
    EXPECT_EQ(chart.left.title, "Sales");
    ASSERT_EQ(chart.series.size(), 3u);
    EXPECT_EQ(chart.series[0].title, "Actual");
    EXPECT_EQ(chart.series[0].marker, MarkerStyle::Square);
    EXPECT_EQ(chart.series[0].markerSize, 3);
    EXPECT_EQ(chart.series[1].title, "Fits");
    EXPECT_EQ(chart.series[1].marker, MarkerStyle::Diamond);
    // The fits cover all six observed periods, starting at t = 1.
    EXPECT_EQ(chart.series[1].x.size(), 6u);
    EXPECT_EQ(chart.series[2].title, "Forecasts");
    EXPECT_EQ(chart.series[2].x, (std::vector<double>{7, 8}));
}

TEST(Trend, OriginBelowNRefitsOnTheFirstObservations) {
    Workbook book = trendBook();
    RecordingContext ctx;
    runTrend(book, linear("3", "2"), ctx);
    const std::vector<std::string> lines = reportLines(ctx);
    // The line through (1,3), (2,5), (3,4) is 3 + 0.5 t; the equation stays the full fit.
    EXPECT_EQ(lines[7], "Y = 1.4667 + 1.3429 * X");
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
              (std::vector<std::string>{"1\t4\t5.0000", "2\t5\t5.5000"}));
}

TEST(Trend, RefusedOptionsAndOrigins) {
    const struct {
        std::string variable, origin, count, message;
        RunOutcome outcome;
    } cases[] = {
        {"", "", "", "Data null or error.", RunOutcome::Stopped},
        {"C1:Sales", "x", "2", "Not a number or empty value in forecast's options.",
         RunOutcome::Stopped},
        {"C1:Sales", "3", "", "Not a number or empty value in forecast's options.",
         RunOutcome::Stopped},
        {"C1:Sales", "3", "1.5", "Not a number or empty value in forecast's options.",
         RunOutcome::Stopped},
        {"C1:Sales", "7", "2", " Illegal forecast origin.Forecast origin must be an integer < N.",
         RunOutcome::ShowDialogAgain},
        {"C1:Sales", "2", "2", " Illegal forecast origin.Use a single integer constant > 2.",
         RunOutcome::ShowDialogAgain},
        // Two observations leave no acceptable origin.
        {"C4:Short", "2", "1", " Illegal forecast origin.Use a single integer constant > 2.",
         RunOutcome::ShowDialogAgain},
        {"C4:Short", "3", "1", " Illegal forecast origin.Forecast origin must be an integer < N.",
         RunOutcome::ShowDialogAgain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variable + " origin " + c.origin + " count " + c.count);
        Workbook book = trendBook();
        TrendOptions o = linear();
        o.variable = c.variable;
        o.forecasts = true;
        o.forecastOrigin = c.origin;
        o.forecastCount = c.count;
        RecordingContext ctx;
        // Unreadable text and an empty or fractional count stop the run. Origin 7 is above N = 6
        // and origin 2 is not above 2, so both return ShowDialogAgain. Origin 6 is accepted in the
        // first test.
        EXPECT_EQ(runTrend(book, o, ctx), c.outcome);
        EXPECT_EQ(ctx.messages, std::vector<std::string>{c.message});
        EXPECT_TRUE(reportLines(ctx).empty());
        EXPECT_TRUE(ctx.charts().empty());
    }
}

TEST(Trend, NoForecastCountWritesNoForecast) {
    for (const char* count : {"0", "-3"}) {
        Workbook book = trendBook();
        RecordingContext ctx;
        // A count of 0 or below is accepted but gives no forecasts. The report ends at MSD, the
        // chart has no forecast series, and no column is stored even though forecasts were asked
        // for.
        TrendOptions o = linear("6", count);
        o.storage = true;
        o.store = {"forecasts"};
        const int lastCol = book.lastCol();
        EXPECT_EQ(runTrend(book, o, ctx), RunOutcome::Reported);
        EXPECT_EQ(reportLines(ctx).back(), "MSD:\t0.5460");
        EXPECT_EQ(ctx.charts()[0].series.size(), 2u);
        EXPECT_EQ(book.lastCol(), lastCol);
    }
}

TEST(Trend, ModelsEquationsAndQualifyingPoints) {
    const struct {
        std::string model, variable, equation;
    } cases[] = {
        {"quadratic", "C1:Sales", "Y = 0.1429 * X ^ 2 + 0.3429 * X + 2.8000"},
        {"power", "C1:Sales", "Y = 2.7204 * X ^ 0.6955"},
        {"exponential", "C1:Sales", "Y = 2.8224* e ^ (X * 0.2110 )"},
        // Zeros are left out of both logarithmic fits: (2, 2), (4, 4).
        {"power", "C2:Zeros", "Y = 1.0000 * X ^ 1.0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        Workbook book = trendBook();
        TrendOptions o = linear();
        o.model = c.model;
        o.variable = c.variable;
        RecordingContext ctx;
        EXPECT_EQ(runTrend(book, o, ctx), RunOutcome::Reported);
        EXPECT_EQ(reportLines(ctx)[7], c.equation);
    }
}

TEST(Trend, NoQualifyingPointGivesAMessageAndNoReport) {
    for (const char* model : {"power", "exponential"}) {
        Workbook book = trendBook();
        TrendOptions o = linear();
        o.model = model;
        o.variable = "C3:Neg";
        RecordingContext ctx;
        // Neg has no positive value, so neither log-based fit has a point to use. The run is
        // refused with one message, no report and no chart.
        EXPECT_EQ(runTrend(book, o, ctx), RunOutcome::ShowDialogAgain);
        EXPECT_EQ(ctx.messages.size(), 1u);
        EXPECT_TRUE(reportLines(ctx).empty());
        EXPECT_TRUE(ctx.charts().empty());
    }
}

TEST(Trend, MapeLeavesOutZeroObservations) {
    Workbook book = trendBook();
    TrendOptions o = linear();
    o.variable = "C2:Zeros";
    RecordingContext ctx;
    runTrend(book, o, ctx);
    // The line -1 + t fits 1 and 3 at the nonzero observations 2 and 4:
    // MAPE = 100 · (1/2 + 1/4) / 2, the zeros left out.
    const std::vector<std::string> lines = reportLines(ctx);
    EXPECT_EQ(lines[7], "Y = -1.0000 + 1.0000 * X");
    EXPECT_EQ(lines[11], "MAPE:\t37.5000");

    // The first vector holds the actual values and they are all zero. Fits exist, but MAPE has no
    // nonzero observation to divide by.
    AccuracyMeasures none =
        accuracyMeasures(std::vector<double>{0, 0}, std::vector<double>{1, 2}, 0);
    EXPECT_TRUE(none.hasFits);
    EXPECT_FALSE(none.hasMape);
    Workbook zeros = seriesBook({{"Z", {0, 0, 0}}});
    o.variable = "C1:Z";
    RecordingContext zctx;
    runTrend(zeros, o, zctx);
    // A column of zeros leaves MAPE undefined, so it prints as a star.
    EXPECT_EQ(reportLines(zctx)[11], "MAPE:\t*");
}

TEST(Trend, StorageHeadersCountRunsAndForecastsNeedGenerating) {
    Workbook book = trendBook();
    // The counter is read before the run. Each run that stores columns moves it on by one, and its
    // value becomes the header suffix.
    const int run = storageRunCounter("trend").current();
    TrendOptions o = linear("6", "2");
    o.storage = true;
    o.store = {"fits", "residuals", "forecasts"};
    RecordingContext ctx;
    runTrend(book, o, ctx);
    // The data fill columns 1 to 4, so the stored columns start at 5.
    EXPECT_EQ(book.textRC(1, 5), "FITS" + std::to_string(run));
    EXPECT_EQ(book.textRC(1, 6), "RESI" + std::to_string(run));
    EXPECT_EQ(book.textRC(1, 7), "FORE" + std::to_string(run));
    // Row 2 is t = 1, with fit 1.4667 + 1.3429 = 2.8095. Row 4 is t = 3, with residual 4 - 5.4952
    // = -1.4952. Row 3 of FORE holds the second forecast, for t = 8.
    EXPECT_EQ(book.numberRC(2, 5), 2.8095);
    EXPECT_EQ(book.numberRC(4, 6), -1.4952);
    EXPECT_EQ(book.numberRC(3, 7), 12.2095);
    // The six observations reach row 7, and the two forecast rows stay inside that range.
    EXPECT_EQ(book.lastRow(), 7);

    // Forecasts off: no FORE column even with its box ticked; the counter moves on.
    o.forecasts = false;
    runTrend(book, o, ctx);
    // In the second run, FITS and RESI land in columns 8 and 9 with the next suffix.
    EXPECT_EQ(book.textRC(1, 8), "FITS" + std::to_string(run + 1));
    EXPECT_EQ(book.lastCol(), 9);
    // Without the storage dialog nothing is stored and the counter stays.
    o.storage = false;
    runTrend(book, o, ctx);
    EXPECT_EQ(book.lastCol(), 9);
    EXPECT_EQ(storageRunCounter("trend").current(), run + 2);
}

TEST(Trend, BatchCommandRunsTheSameAnalysis) {
    Workbook book = trendBook();
    RecordingContext ctx;
    const RunOutcome outcome = commandRegistry().execute(
        "trend var=Sales model=linear forecasts=yes forecast-count=2 forecast-origin=6 "
        "storage=yes store=fits",
        book, ctx);
    EXPECT_EQ(outcome, RunOutcome::Reported);
    EXPECT_EQ(reportLines(ctx).back(), "2\t8\t12.2095");
    EXPECT_EQ(book.textRC(1, 5).substr(0, 4), "FITS");
    // An unknown model name in a batch command throws Error.
    EXPECT_THROW(commandRegistry().execute("trend var=Sales model=cubic", book, ctx), Error);
}

} // namespace
} // namespace tallyra
