/*
 * Tests Winters' seasonal smoothing on a 13-value series with season length 4. runWinters
 * validates the text options, smooths level, trend and seasonal factors, and reports the weights
 * and accuracy measures. It also draws fits and forecasts and stores the smoothed components. The
 * seasonal length must stay below N - 2, so a series needs at least s + 3 values; with s = 4 the
 * fits start at period 6. wintersSmoothing is also called directly to check how the seasonal
 * factors start and how a zero seasonal weight leaves them.
 */
#include "core/command/command.h"
#include "core/stats/timeseries/time_series_run.h"
#include "core/stats/timeseries/winters.h"
#include "smoothing_fixture.h"

#include <gtest/gtest.h>

namespace tallyra {
namespace {

using test::columnTexts;
using test::RecordingContext;
using test::reportLines;
using test::seriesBook;

const std::vector<double> kSeasonal{10, 20, 15, 30, 12, 24, 18, 35, 14, 27, 21, 40, 16};

Workbook wintersBook() {
    return seriesBook({{"Sales", kSeasonal},
                       {"Seven", {10, 20, 15, 30, 12, 24, 18}},
                       {"Six", {10, 20, 15, 30, 12, 24}}});
}

// No weights are set here, so the 0.2 values in the report come from the option defaults.
WintersOptions winters(std::string season, std::string origin = "", std::string count = "") {
    WintersOptions o;
    o.variable = "C1:Sales";
    o.seasonLength = std::move(season);
    o.forecasts = !origin.empty();
    o.forecastOrigin = origin;
    o.forecastCount = count;
    return o;
}

TEST(Winters, ReportFitsAndForecastsBeyondTheLastFactor) {
    Workbook book = wintersBook();
    RecordingContext ctx;
    // Origin 13 is the last period, so the six forecasts cover periods 14 to 19.
    EXPECT_EQ(runWinters(book, winters("4", "13", "6"), ctx), RunOutcome::Reported);
    EXPECT_EQ(reportLines(ctx),
              (std::vector<std::string>{
                  "",
                  "Winters' Method:Sales",
                  "",
                  "Data Length: 13",
                  "",
                  "Smoothing Constant",
                  "",
                  "Alpha (level): 0.2",
                  "Gamma (trend): 0.2",
                  "Delta (seasonal): 0.2",
                  "",
                  "Accuracy Measures",
                  "",
                  "MAPE:\t12.4556",
                  "MAD:\t2.9634",
                  "MSD:\t17.2053",
                  "",
                  "Row\tPeriod\tForecast",
                  "1\t14\t32.8781",
                  "2\t15\t24.9917",
                  "3\t16\t50.1248",
                  "4\t17\t20.5204",
                  // Periods 18 and 19 have no factor yet: those of 14 and 15 serve.
                  "5\t18\t39.3677",
                  "6\t19\t29.6926",
              }));
    const ChartSpec& chart = ctx.charts().at(0);
    EXPECT_EQ(chart.caption, "Winters' Method: Sales");
    EXPECT_EQ(chart.title, "Winters' Method for Sales");
    EXPECT_EQ(chart.series[1].x.front(), 6);
    EXPECT_EQ(chart.series[1].y.front(), ctx.charts()[0].series[1].y.front());
    // The first fit, at period 6, equals the one-step forecast from origin 5 in the next test.
    EXPECT_NEAR(chart.series[1].y.front(), 14.6552, 5e-5);
}

TEST(Winters, ForecastsFromTheFirstAcceptedOriginUseTheFirstSeason) {
    Workbook book = wintersBook();
    RecordingContext ctx;
    // Origin 5 is the first accepted origin, one above the season length 4. Its three forecasts
    // use factors from the first season.
    runWinters(book, winters("4", "5", "3"), ctx);
    const std::vector<std::string> lines = reportLines(ctx);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{"1\t6\t14.6552", "2\t7\t11.6379", "3\t8\t24.5690"}));
}

TEST(Winters, SeasonalWeightZeroKeepsTheInitialFactors) {
    // The seasonal weight, the last argument, is 0. So from index 5 on, each factor repeats the
    // factor one season earlier.
    const WintersSmoothing w = wintersSmoothing(kSeasonal, 4, 0.3f, 0.1f, 0.0f);
    const float mean = (10.0f + 20 + 15 + 30 + 12) / 5.0f;
    for (std::size_t t = 5; t < kSeasonal.size(); ++t)
        EXPECT_DOUBLE_EQ(w.seasonal[t], w.seasonal[t - 4]);
    // The first five values average 87/5 = 17.4, so the factor at index 1 is 20/17.4 ≈ 1.1494.
    EXPECT_DOUBLE_EQ(w.seasonal[1], 20 / static_cast<double>(mean));
}

TEST(Winters, ShortestSeriesAndStoredStars) {
    Workbook book = wintersBook();
    WintersOptions o = winters("4");
    o.variable = "C2:Seven"; // n = s + 3
    o.storage = true;
    o.store = {"smoothed", "level", "trend", "seasonal", "fits", "residuals", "forecasts"};
    const int run = storageRunCounter("winters").current();
    RecordingContext ctx;
    EXPECT_EQ(runWinters(book, o, ctx), RunOutcome::Reported);
    EXPECT_EQ(ctx.charts()[0].series[1].x, (std::vector<double>{6, 7}));
    const std::string r = std::to_string(run);
    const char* tags[] = {"SMOO", "LEVE", "TREN", "SEAS", "FITS", "RESI"};
    // These are the leading stars over the seven observation rows. The seasonal column has a value
    // on every row, level and trend start at observation 5, and the smoothed, fit and residual
    // columns start at observation 6.
    const int stars[] = {5, 4, 4, 0, 5, 5};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(tags[i]);
        const std::vector<std::string> column = columnTexts(book, 4 + i);
        ASSERT_EQ(column.size(), 8u);
        EXPECT_EQ(column[0], tags[i] + r);
        for (int row = 1; row <= 7; ++row)
            EXPECT_EQ(column[row] == "*", row <= stars[i]) << row;
    }
    // Columns 4 to 9 hold the six stored series. No origin was given, so no forecast column is
    // added.
    EXPECT_EQ(book.lastCol(), 9); // no forecasts were generated
}

TEST(Winters, RefusedOptionsAndSeries) {
    const std::string weight = "Invalid weight.\nUse a single numeric constant >= 0 and <= 1.";
    const struct {
        std::string variable, season, level, seasonal, origin, message;
        RunOutcome outcome;
    } cases[] = {
        {"C1:Sales", "", "0.2", "0.2", "", "Not a number or empty value in seasonal length.",
         RunOutcome::Stopped},
        {"C1:Sales", "1", "0.2", "0.2", "",
         "Invalid seasonal length.\nUse a single integer constant >= 2.", RunOutcome::Stopped},
        {"C1:Sales", "4", "x", "0.2", "", "Not a number or empty value in Weights.",
         RunOutcome::Stopped},
        {"C1:Sales", "4", "1.1", "0.2", "", weight, RunOutcome::Stopped},
        {"C1:Sales", "4", "0.2", "-0.5", "", weight, RunOutcome::Stopped},
        {"C1:Sales", "4", "0.2", "0.2", "q", "Not a number or empty value in forecast's options.",
         RunOutcome::Stopped},
        {"C3:Six", "4", "0.2", "0.2", "",
         "Invalid seasonal length.Seasonal length must be an integer < N - 2.",
         RunOutcome::ShowDialogAgain},
        {"C1:Sales", "12", "0.2", "0.2", "",
         "Invalid seasonal length.Seasonal length must be an integer < N - 2.",
         RunOutcome::ShowDialogAgain},
        {"C1:Sales", "4", "0.2", "0.2", "14",
         "Illegal forecast origin.Forecast origin must be an integer < N.",
         RunOutcome::ShowDialogAgain},
        {"C1:Sales", "4", "0.2", "0.2", "4",
         " Illegal forecast origin.Use a single integer constant > seasonal length.",
         RunOutcome::ShowDialogAgain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variable + " s=" + c.season + " origin=" + c.origin);
        Workbook book = wintersBook();
        WintersOptions o = winters(c.season, c.origin, "2");
        o.variable = c.variable;
        o.levelWeight = c.level;
        o.seasonalWeight = c.seasonal;
        RecordingContext ctx;
        // Parse failures stop the run. Six fails s < N - 2 for s = 4, and Sales fails it for s =
        // 12 because 13 - 2 = 11. Origins must be above the season length and no later than period
        // 13.
        EXPECT_EQ(runWinters(book, o, ctx), c.outcome);
        EXPECT_EQ(ctx.messages, std::vector<std::string>{c.message});
        EXPECT_TRUE(reportLines(ctx).empty());
        EXPECT_TRUE(ctx.charts().empty());
    }
}

TEST(Winters, BatchCommand) {
    Workbook book = wintersBook();
    RecordingContext ctx;
    EXPECT_EQ(commandRegistry().execute("winters var=Sales season=4 level=0.2 trend=0.2 "
                                        "seasonal=0.2 forecasts=yes forecast-count=1 "
                                        "forecast-origin=13 storage=yes store=seasonal",
                                        book, ctx),
              RunOutcome::Reported);
    EXPECT_EQ(reportLines(ctx).back(), "1\t14\t32.8781");
    // Row 2 of the stored seasonal column is the first factor: 10/17.4 = 0.5747, where 17.4 is the
    // mean of the first five values.
    EXPECT_EQ(book.numberRC(2, 4), 0.5747);
}

} // namespace
} // namespace tallyra
