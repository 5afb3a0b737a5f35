/*
 * Tests single and double exponential smoothing. The tests cover the printed reports, the
 * forecasts, the initial value and its count, the stored level, trend and fit columns, the refusal
 * of bad weights, counts and origins, and the batch command forms. Single smoothing forecasts flat
 * at the smoothed value of the origin. Double smoothing starts from the intercept and slope of a
 * straight-line fit, reproduces an exact line with zero error, and forecasts along its trend.
 * Stored columns are headed by a tag plus the current value of the per-command run counter.
 */
#include "core/command/command.h"
#include "core/stats/timeseries/exponential_smoothing.h"
#include "core/stats/timeseries/time_series_run.h"
#include "smoothing_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace tallyra {
namespace {

using test::columnTexts;
using test::RecordingContext;
using test::reportLines;
using test::seriesBook;

Workbook expBook() {
    std::vector<double> line;
    for (int t = 1; t <= 8; ++t)
        line.push_back(2 + 3 * t);
    // C1 is "Sales" with six values and C2 is "Line" with eight values on 2+3t (5 to 26).
    return seriesBook({{"Sales", {3, 5, 4, 7, 8, 10}}, {"Line", line}});
}

SingleExpOptions single(std::string origin = "", std::string count = "") {
    SingleExpOptions o;
    o.variable = "C1:Sales";
    // Forecasts are enabled only when an origin is given.
    o.forecasts = !origin.empty();
    o.forecastOrigin = origin;
    o.forecastCount = count;
    return o;
}

DoubleExpOptions twoWeights(std::string level, std::string trend) {
    DoubleExpOptions o;
    o.variable = "C1:Sales";
    o.levelWeight = std::move(level);
    o.trendWeight = std::move(trend);
    return o;
}

TEST(SingleExp, ReportAndFlatForecasts) {
    Workbook book = expBook();
    RecordingContext ctx;
    // The numbers follow from alpha 0.2 starting at 37/6, the mean of all six values.
    // s1=0.6+0.8·6.1667=5.5333, s2=5.4267, s3=5.1413, …, s6=6.8084. Every forecast from origin 6
    // repeats s6.
    EXPECT_EQ(runSingleExp(book, single("6", "2"), ctx), RunOutcome::Reported);
    EXPECT_EQ(reportLines(ctx), (std::vector<std::string>{
                                    "",
                                    "Single Exponential Smoothing:Sales",
                                    "",
                                    "Data Length: 6",
                                    "",
                                    "Smoothing Constant",
                                    "",
                                    "Alpha: 0.2",
                                    "",
                                    "Accuracy Measures",
                                    "",
                                    "MAPE:\t41.5706",
                                    "MAD:\t2.2436",
                                    "MSD:\t6.3173",
                                    "",
                                    "Row\tPeriod\tForecast",
                                    "1\t7\t6.8084",
                                    "2\t8\t6.8084",
                                }));
    EXPECT_EQ(ctx.charts()[0].caption, "Single Exponential Smoothing: Sales");
    EXPECT_EQ(ctx.charts()[0].title, "Single Exponential Smoothing for Sales");
    // The origin's smoothed value, flat.
    RecordingContext at3;
    // From origin 3 the forecast for period 4 is s3=5.1413.
    runSingleExp(book, single("3", "1"), at3);
    EXPECT_EQ(reportLines(at3).back(), "1\t4\t5.1413");
}

TEST(SingleExp, InitialCountLargerThanTheSeriesUsesAllOfIt) {
    // An initial count larger than the series averages the whole series, exactly as a count of 6
    // does.
    const SingleExpSmoothing all = singleExpSmoothing({3, 5, 4, 7, 8, 10}, 0.2f, 6);
    const SingleExpSmoothing more = singleExpSmoothing({3, 5, 4, 7, 8, 10}, 0.2f, 50);
    EXPECT_EQ(all.smoothed, more.smoothed);
    // The initial value is compared exactly with a float quotient widened to double, so the
    // average is computed in single precision.
    EXPECT_EQ(all.initial, static_cast<double>(37.0f / 6.0f));
    EXPECT_EQ(all.fits[0], all.initial);
    // Weight 0: every fit is the initial average.
    const SingleExpSmoothing flat = singleExpSmoothing({3, 5, 4, 7}, 0.0f, 2);
    // The mean of the first two values, 3 and 5, is 4. With weight 0 the smoothed value never
    // moves, so every fit stays 4.
    EXPECT_EQ(flat.fits, (std::vector<double>{4, 4, 4, 4}));
}

TEST(DoubleExp, LinearSeriesIsReproducedWhateverTheWeights) {
    // On an exact line, the starting line fit already matches the data, so each weight pair gives
    // zero MAPE, MAD and MSD.
    for (const auto& [a, g] : {std::pair{"0.2", "0.2"}, {"1", "0.05"}, {"0.7", "1"}}) {
        Workbook book = expBook();
        DoubleExpOptions o = twoWeights(a, g);
        o.variable = "C2:Line";
        RecordingContext ctx;
        // The outcome is not checked here. Only the last three report lines, the accuracy
        // measures, are checked.
        runDoubleExp(book, o, ctx);
        const std::vector<std::string> lines = reportLines(ctx);
        EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
                  (std::vector<std::string>{"MAPE:\t0.0000", "MAD:\t0.0000", "MSD:\t0.0000"}));
    }
}

TEST(DoubleExp, ReportWeightsAsTypedAndForecastAlongTheTrend) {
    Workbook book = expBook();
    DoubleExpOptions o = twoWeights("0.30", "0.6");
    o.forecasts = true;
    o.forecastOrigin = "4";
    o.forecastCount = "2";
    o.storage = true;
    o.store = {"smoothed", "level", "trend", "fits", "forecasts"};
    const int run = storageRunCounter("double-exp").current();
    RecordingContext ctx;
    EXPECT_EQ(runDoubleExp(book, o, ctx), RunOutcome::Reported);
    const std::vector<std::string> lines = reportLines(ctx);
    // The weights are echoed as typed, so "0.30" keeps its trailing zero.
    EXPECT_EQ(lines[7], "Alpha (level): 0.30");
    EXPECT_EQ(lines[8], "Gamma (trend): 0.6");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 12, lines.begin() + 15),
              (std::vector<std::string>{"MAPE:\t14.4361", "MAD:\t0.7117", "MSD:\t0.9006"}));
    // Origin 4 with count 2 gives forecasts for periods 5 and 6.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
              (std::vector<std::string>{"1\t5\t7.9195", "2\t6\t9.1576"}));
    const std::string r = std::to_string(run);
    EXPECT_EQ(book.textRC(1, 3), "SMOO" + r);
    EXPECT_EQ(book.textRC(1, 4), "Leve" + r);
    EXPECT_EQ(book.textRC(1, 5), "Tren" + r);
    EXPECT_EQ(book.textRC(1, 6), "FITS" + r);
    EXPECT_EQ(book.textRC(1, 7), "FORE" + r);
    // Smoothed data and level estimates are the same series under two headers.
    std::vector<std::string> smoothed = columnTexts(book, 3), level = columnTexts(book, 4);
    smoothed.erase(smoothed.begin());
    level.erase(level.begin());
    EXPECT_EQ(smoothed, level);
    // The start is the line fit of the six values: b0=1.4667 and b1=1.3429, so F1=2.8095. Level 1
    // is 0.3·3+0.7·2.8095=2.8667. Trend 1 is 0.6·(2.8667−1.4667)+0.4·1.3429=1.3771. Stored values
    // are rounded to four decimals, so exact equality holds.
    EXPECT_EQ(book.numberRC(2, 3), 2.8667);
    EXPECT_EQ(book.numberRC(2, 5), 1.3771);
    EXPECT_EQ(book.numberRC(2, 6), 2.8095); // F1 = b0 + b1
}

TEST(ExponentialSmoothing, RefusedOptionsAndOrigins) {
    struct Case {
        std::string what;
        std::function<RunOutcome(Workbook&, RecordingContext&)> run;
        std::string message;
        RunOutcome outcome;
    };
    // Each lambda captures its settings by value and returns a runner with the common signature,
    // so single and double cases can share one table.
    auto singleWith = [](std::string weight, std::string initial, std::string origin = "") {
        return [=](Workbook& b, RecordingContext& c) {
            SingleExpOptions o = single(origin, "1");
            o.weight = weight;
            o.initialCount = initial;
            return runSingleExp(b, o, c);
        };
    };
    auto doubleWith = [](std::string a, std::string g, std::string origin = "") {
        return [=](Workbook& b, RecordingContext& c) {
            DoubleExpOptions o = twoWeights(a, g);
            o.forecasts = !origin.empty();
            o.forecastOrigin = origin;
            o.forecastCount = "1";
            return runDoubleExp(b, o, c);
        };
    };
    // Single smoothing accepts weights from 0 up to, but not including, 2. Double smoothing
    // accepts both weights above 0 up to and including 1.
    const std::string weight2 = "Invalid weight.\nUse a single numeric constant >= 0 and < 2.";
    const std::string weight1 = "Invalid weight.\nUse a single numeric constant > 0 and <= 1.";
    const Case cases[] = {
        {"single weight text", singleWith("a", "6"), "Not a number or empty value.",
         RunOutcome::Stopped},
        {"single count empty", singleWith("0.2", ""), "Not a number or empty value.",
         RunOutcome::Stopped},
        {"single weight 2", singleWith("2", "6"), weight2, RunOutcome::Stopped},
        {"single weight < 0", singleWith("-0.1", "6"), weight2, RunOutcome::Stopped},
        {"single count 0", singleWith("1.99", "0"),
         "Invalid number of observation to use for initializing.\nThe following is too small.",
         RunOutcome::Stopped},
        {"single origin > n", singleWith("0.2", "6", "7"),
         "Illegal forecast origin.Forecast origin must be an integer < N.",
         RunOutcome::ShowDialogAgain},
        {"single origin 0", singleWith("0.2", "6", "0"),
         "Illegal forecast origin.Use a single integer constant >= 1.",
         RunOutcome::ShowDialogAgain},
        {"double weight 0", doubleWith("0", "0.2"), weight1, RunOutcome::Stopped},
        {"double trend 1.5", doubleWith("0.2", "1.5"), weight1, RunOutcome::Stopped},
        {"double empty", doubleWith("0.2", ""), "Not a number or empty value.",
         RunOutcome::Stopped},
        {"double origin > n", doubleWith("0.2", "0.2", "7"),
         "Illegal forecast origin.Forecast origin must be an integer < N.",
         RunOutcome::ShowDialogAgain},
        {"double origin 0", doubleWith("0.2", "0.2", "0"),
         " Illegal forecast origin.Use a single integer constant >= 1.",
         RunOutcome::ShowDialogAgain},
    };
    // Each case must add exactly one message and print no report lines. Option text errors return
    // Stopped, and origin errors return ShowDialogAgain.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Workbook book = expBook();
        RecordingContext ctx;
        EXPECT_EQ(c.run(book, ctx), c.outcome);
        EXPECT_EQ(ctx.messages, std::vector<std::string>{c.message});
        EXPECT_TRUE(reportLines(ctx).empty());
    }
}

TEST(ExponentialSmoothing, BatchCommands) {
    Workbook book = expBook();
    RecordingContext ctx;
    // The batch form repeats the origin-3 run of the report test, so its last line is the same
    // 5.1413 forecast.
    EXPECT_EQ(commandRegistry().execute("single-exp var=Sales weight=0.2 initial=6 forecasts=yes "
                                        "forecast-count=1 forecast-origin=3",
                                        book, ctx),
              RunOutcome::Reported);
    EXPECT_EQ(reportLines(ctx).back(), "1\t4\t5.1413");
    RecordingContext dctx;
    EXPECT_EQ(commandRegistry().execute("double-exp var=Sales level=0.30 trend=0.6 storage=yes "
                                        "store=trend",
                                        book, dctx),
              RunOutcome::Reported);
    EXPECT_EQ(reportLines(dctx)[7], "Alpha (level): 0.30");
    // Only the trend is stored, so it takes column 3, the first column after the two data columns.
    EXPECT_EQ(book.textRC(1, 3).substr(0, 4), "Tren");
}

} // namespace
} // namespace tallyra
