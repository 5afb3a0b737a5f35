/*
 * Exercises the moving-average analysis end to end on the six-value column 3, 5, 4, 7, 8, 10. Each
 * test builds a fresh workbook with maBook and turns text options into MovingAverageOptions
 * through ma. It then calls runMovingAverage with a RecordingContext, which captures report
 * paragraphs, charts and messages. With length 3 the window averages are 4, 5.3333, 6.3333 and
 * 8.3333 at periods 3 to 6, and each fit is the average ending one period earlier. One test calls
 * movingAverages directly on a long series, and another runs the same analysis through the batch
 * command registry.
 */
#include "core/command/command.h"
#include "core/stats/timeseries/moving_average.h"
#include "core/stats/timeseries/time_series_run.h"
#include "smoothing_fixture.h"

#include <gtest/gtest.h>

namespace tallyra {
namespace {

using test::columnTexts;
using test::RecordingContext;
using test::reportLines;
using test::seriesBook;

Workbook maBook() {
    return seriesBook({{"Sales", {3, 5, 4, 7, 8, 10}}});
}

// Options stay as text, the way a dialog hands them over. Forecasts are switched on only when an
// origin is given, so ma("3") runs without a forecast table.
MovingAverageOptions ma(std::string length, std::string origin = "", std::string count = "") {
    MovingAverageOptions o;
    o.variable = "C1:Sales";
    o.length = std::move(length);
    o.forecasts = !origin.empty();
    o.forecastOrigin = origin;
    o.forecastCount = count;
    return o;
}

TEST(MovingAverage, ReportChartAndForecastsFromTheLastFit) {
    Workbook book = maBook();
    RecordingContext ctx;
    // Residuals at periods 4 to 6 are 7-4=3, 8-5.3333=2.6667 and 10-6.3333=3.6667. So MAD is
    // 9.3333/3=3.1111, MSD is (9+7.1111+13.4444)/3=9.8519, and MAPE is
    // 100·(3/7+2.6667/8+3.6667/10)/3=37.6190.
    EXPECT_EQ(runMovingAverage(book, ma("3", "6", "2"), ctx), RunOutcome::Reported);
    EXPECT_EQ(reportLines(ctx), (std::vector<std::string>{
                                    "",
                                    "Moving Average:Sales",
                                    "",
                                    "Data Length: 6",
                                    "",
                                    "Moving Average",
                                    "",
                                    "Length: 3",
                                    "",
                                    "Accuracy Measures",
                                    "",
                                    "MAPE:\t37.6190",
                                    "MAD:\t3.1111",
                                    "MSD:\t9.8519",
                                    "",
                                    "Row\tPeriod\tForecast",
                                    "1\t7\t6.3333",
                                    "2\t8\t6.3333",
                                }));
    const ChartSpec& chart = ctx.charts().at(0);
    EXPECT_EQ(chart.caption, "Moving Average: Sales");
    EXPECT_EQ(chart.title, "Moving Average for Sales");
    // Series 1 holds the fits at periods 4 to 6, and series 2 holds the forecasts placed after the
    // last period.
    EXPECT_EQ(chart.series[1].x, (std::vector<double>{4, 5, 6}));
    EXPECT_EQ(chart.series[2].x, (std::vector<double>{7, 8}));
}

TEST(MovingAverage, ForecastOrigins) {
    const struct {
        std::string origin, forecast, message;
    } cases[] = {
        {"4", "5.3333", ""}, // the average ending at the origin
        {"5", "6.3333", ""}, // n - 1 and n both give the average ending at n - 1
        {"6", "6.3333", ""},
        {"9", "6.3333", ""}, // larger origins are not refused
        {"3", "4.0000", ""},
        {"2", "", "Forcasts contains all missing data."},
        {"-1", "", "Forcasts contains all missing data."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.origin);
        Workbook book = maBook();
        RecordingContext ctx;
        const RunOutcome outcome = runMovingAverage(book, ma("3", c.origin, "1"), ctx);
        if (c.message.empty()) {
            EXPECT_EQ(outcome, RunOutcome::Reported);
            // The last report row pairs forecast row 1 with the period right after the origin. So
            // origin 4 expects "1\t5\t5.3333", the average (5+4+7)/3.
            EXPECT_EQ(reportLines(ctx).back(),
                      "1\t" + std::to_string(std::stoi(c.origin) + 1) + "\t" + c.forecast);
        } else {
            EXPECT_EQ(outcome, RunOutcome::ShowDialogAgain);
            EXPECT_EQ(ctx.messages, std::vector<std::string>{c.message});
            // A refused origin writes no report, not even the heading.
            EXPECT_TRUE(reportLines(ctx).empty());
        }
    }
}

TEST(MovingAverage, LengthOneFitsThePreviousObservation) {
    Workbook book = maBook();
    RecordingContext ctx;
    runMovingAverage(book, ma("1"), ctx);
    // With length 1, each fit for periods 2 to 6 is the observation one period earlier.
    EXPECT_EQ(ctx.charts()[0].series[1].y, (std::vector<double>{3, 5, 4, 7, 8}));
}

TEST(MovingAverage, RefusedLengths) {
    const struct {
        std::string length, message;
        RunOutcome outcome;
    } cases[] = {
        {"", "Not a number or empty value for MA length.", RunOutcome::Stopped},
        {"2.5", "Not a number or empty value for MA length.", RunOutcome::Stopped},
        {"0", "Invalid MA length.\nUse a single integer constant >= 1.", RunOutcome::Stopped},
        {"-2", "Invalid MA length.\nUse a single integer constant >= 1.", RunOutcome::Stopped},
        {"7", "Not enough data in column.", RunOutcome::ShowDialogAgain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        Workbook book = maBook();
        RecordingContext ctx;
        // Text that is not an integer, and integers below 1, stop the run. A length longer than
        // the six rows returns ShowDialogAgain instead, so the dialog can be corrected.
        EXPECT_EQ(runMovingAverage(book, ma(c.length), ctx), c.outcome);
        EXPECT_EQ(ctx.messages, std::vector<std::string>{c.message});
        EXPECT_TRUE(ctx.charts().empty());
    }
}

TEST(MovingAverage, LengthOfTheWholeSeriesReportsWithoutFits) {
    Workbook book = maBook();
    RecordingContext ctx;
    MovingAverageOptions o = ma("6", "6", "2");
    o.storage = true;
    o.store = {"averages", "fits", "forecasts"};
    EXPECT_EQ(runMovingAverage(book, o, ctx), RunOutcome::Reported);
    const std::vector<std::string> lines = reportLines(ctx);
    // With no fits the three accuracy measures print as stars. They close the report, so no
    // forecast table follows them.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{"MAPE:\t*", "MAD:\t*", "MSD:\t*"}));
    EXPECT_TRUE(ctx.charts()[0].series[1].x.empty());
    EXPECT_EQ(ctx.charts()[0].series.size(), 2u);
    EXPECT_EQ(book.lastCol(), 3); // AVER and FITS; no forecasts without an average before them
    // The average 37/6 = 6.1667 lands in row 7, which is the row of the sixth observation.
    EXPECT_EQ(book.numberRC(7, 2), 6.1667); // the average of all six
}

TEST(MovingAverage, StoredColumnsStartWithStars) {
    Workbook book = maBook();
    // The counter is read before the run, because the stored headers carry this value as their
    // suffix.
    const int run = storageRunCounter("moving-average").current();
    MovingAverageOptions o = ma("3", "4", "2");
    o.storage = true;
    o.store = {"averages", "fits", "residuals", "forecasts"};
    RecordingContext ctx;
    runMovingAverage(book, o, ctx);
    const std::string r = std::to_string(run);
    // Stored columns follow the data in column 1. Averages start at period 3, while fits and
    // residuals start at period 4. Forecasts from origin 4 repeat the average ending at that
    // origin.
    EXPECT_EQ(columnTexts(book, 2),
              (std::vector<std::string>{"AVER" + r, "*", "*", "4", "5.3333", "6.3333", "8.3333"}));
    EXPECT_EQ(columnTexts(book, 3),
              (std::vector<std::string>{"FITS" + r, "*", "*", "*", "4", "5.3333", "6.3333"}));
    EXPECT_EQ(columnTexts(book, 4),
              (std::vector<std::string>{"RESI" + r, "*", "*", "*", "3", "2.6667", "3.6667"}));
    EXPECT_EQ(columnTexts(book, 5), (std::vector<std::string>{"FORE" + r, "5.3333", "5.3333"}));
}

TEST(MovingAverage, SlidingSumsMatchWindowSums) {
    std::vector<double> y;
    for (int i = 0; i < 5000; ++i)
        y.push_back(1e6 + (i * 7919 % 1000) * 0.001);
    const std::vector<double> m = movingAverages(y, 12);
    for (std::size_t j = 11; j < y.size(); j += 97) {
        long double sum = 0;
        for (std::size_t i = j - 11; i <= j; ++i)
            sum += y[i];
        // The expected value sums the window in long double, rounds the sum to float and divides
        // in float, so the result must match that single-precision average exactly. m[j] is the
        // window ending at value j, and the first full window is at index 11.
        EXPECT_EQ(m[j], static_cast<double>(static_cast<float>(sum) / 12.0f)) << j;
    }
}

TEST(MovingAverage, BatchCommand) {
    Workbook book = maBook();
    RecordingContext ctx;
    // The batch line names the column by number. With store=fits alone only one column is added,
    // so the last column is 2.
    EXPECT_EQ(commandRegistry().execute("moving-average var=C1 length=3 forecasts=yes "
                                        "forecast-count=1 forecast-origin=4 storage=yes store=fits",
                                        book, ctx),
              RunOutcome::Reported);
    EXPECT_EQ(reportLines(ctx).back(), "1\t5\t5.3333");
    EXPECT_EQ(book.lastCol(), 2);
}

} // namespace
} // namespace tallyra
