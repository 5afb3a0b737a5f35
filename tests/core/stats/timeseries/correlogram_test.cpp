/*
 * Tests the autocorrelation, autocovariance and partial autocorrelation commands. Each one reads
 * the "Sales" column of a small workbook and writes a report, which a RecordingContext captures as
 * text lines, messages, warnings and charts. The helpers build a workbook and option sets. The
 * tests then check the listed lag rows, the refusals, the values stored back into the workbook,
 * and the charts. Autocovariance options are filled by assigning the autocorrelation options into
 * their base part, so all three commands share one variable name and one set of lag settings.
 */
#include "core/report/report_document.h"
#include "core/stats/timeseries/correlogram.h"
#include "core/worksheet/workbook.h"
#include "support/recording_context.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tallyra {
namespace {

using test::RecordingContext;
using test::lines;

// Column 1 "Sales" holds the series from row 2.
Workbook seriesSheet(const std::vector<double>& values) {
    Workbook b;
    b.setTextRC(1, 1, "Sales");
    for (std::size_t i = 0; i < values.size(); ++i)
        b.setNumberRC(static_cast<int>(i) + 2, 1, values[i]);
    return b;
}

std::vector<double> wave(int n) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i)
        v.push_back(10 + std::sin(i * 0.9) + 0.1 * (i % 4));
    return v;
}

AutocorrelationOptions acf(bool numberOfLags = false, std::string lags = "") {
    AutocorrelationOptions o;
    o.variable = "C1:Sales";
    o.numberOfLags = numberOfLags;
    o.lags = std::move(lags);
    return o;
}

AutocovarianceOptions autocov(bool numberOfLags = false, std::string lags = "") {
    AutocovarianceOptions o;
    // AutocovarianceOptions derives from AutocorrelationOptions, so this sets every inherited
    // field at once and leaves the autocovariance-only fields at their defaults.
    static_cast<AutocorrelationOptions&>(o) = acf(numberOfLags, std::move(lags));
    return o;
}

// No lag fields are set here, so the number of PACF rows depends only on the series length.
PartialAutocorrelationOptions pacf() {
    PartialAutocorrelationOptions o;
    o.variable = "C1:Sales";
    return o;
}

TEST(Correlogram, ReportsOfTheThreeFunctions) {
    Workbook book = seriesSheet({1, 2, 3, 4, 5});
    RecordingContext ctx;
    // For 1..5 the mean is 3 and the deviations are -2..2, with squares summing to 10. Lag 1 gives
    // (2+0+0+2)=4, so r1 is 4/10=0.4 and the covariance is 4/5=0.8. Autocovariance with 3 lags
    // lists lags 0..2, and ACF with 3 lags lists lags 1..3.
    EXPECT_EQ(runAutocorrelation(book, acf(true, "3"), ctx), RunOutcome::Reported);
    EXPECT_EQ(runAutocovariance(book, autocov(true, "3"), ctx), RunOutcome::Reported);
    Workbook ten = seriesSheet({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // The partial function runs on a ten-value series because lengths 2 to 9 are refused under the
    // default lags. Its first row, 0.7, is the lag-1 autocorrelation of 1..10.
    EXPECT_EQ(runPartialAutocorrelation(ten, pacf(), ctx), RunOutcome::Reported);
    const std::vector<std::string> expected = {
        "", "Autocorrelation Function:Sales", "", "ACF of Sales",
        "1\t0.4000", "2\t-0.1000", "3\t-0.4000",
        "", "Autocovariance Function:Sales", "", "AutoCov of Sales",
        "0\t2.0000", "1\t0.8000", "2\t-0.2000",
        "", "Partial autocovariance Function:Sales", "", "PACF of Sales",
        "1\t0.7000", "2\t-0.1527", "3\t-0.1549", "4\t-0.1547", "5\t-0.1492",
        "6\t-0.1332", "7\t-0.0993", "8\t-0.0370", "9\t0.0648"};
    EXPECT_EQ(lines(ctx), expected);
    EXPECT_TRUE(ctx.messages.empty());
    // All three runs write into one report document, which counts one end per report.
    EXPECT_EQ(ctx.reportDocument()->reportEndCount(), 3);
}

// The lag rows each function lists, by series length and lag box.
TEST(Correlogram, LagsListed) {
    const struct {
        int n;
        bool numberOfLags;
        const char* lags;
        int acfFirst, acfLast, covFirst, covLast, pacfLast; // last < first: no rows
    } cases[] = {
        {1, false, "", 1, 0, 0, -1, 0},     // no default lags for one value
        {10, false, "", 1, 9, 0, 9, 9},     // L = 10
        {100, false, "", 1, 19, 0, 19, 19}, // L = 20
        {100, true, "5", 1, 5, 0, 4, 19},   // k + 1 and k lags
        {6, true, "6", 1, 5, 0, 5, 0},      // cut at lag n − 1
        {6, true, "40", 1, 5, 0, 5, 0},
        {1, true, "3", 1, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("n = " + std::to_string(c.n) + " lags " + c.lags);
        Workbook book = seriesSheet(wave(c.n));
        // The first four lines are the blank, title, blank and heading lines. Each later line
        // contributes its text before the tab, which is the lag number.
        auto rowsOf = [](const RecordingContext& ctx) {
            std::vector<std::string> all = lines(ctx), rows;
            for (std::size_t i = 4; i < all.size(); ++i)
                rows.push_back(all[i].substr(0, all[i].find('\t')));
            return rows;
        };
        // Returns an empty list when last is below first, which is how a case expects no rows.
        auto numbers = [](int first, int last) {
            std::vector<std::string> v;
            for (int j = first; j <= last; ++j)
                v.push_back(std::to_string(j));
            return v;
        };
        RecordingContext a, b, p;
        EXPECT_EQ(runAutocorrelation(book, acf(c.numberOfLags, c.lags), a), RunOutcome::Reported);
        EXPECT_EQ(rowsOf(a), numbers(c.acfFirst, c.acfLast));
        EXPECT_EQ(runAutocovariance(book, autocov(c.numberOfLags, c.lags), b),
                  RunOutcome::Reported);
        EXPECT_EQ(rowsOf(b), numbers(c.covFirst, c.covLast));
        // The partial function is checked only for lengths 1 and 10 or more, because lengths 2 to
        // 9 are refused with its default lags.
        if (c.n == 1 || c.n >= 10) {
            EXPECT_EQ(runPartialAutocorrelation(book, pacf(), p), RunOutcome::Reported);
            EXPECT_EQ(rowsOf(p), numbers(1, c.pacfLast));
        }
    }
}

TEST(Correlogram, DefaultLagsTooManyForAShortSeries) {
    for (int n = 2; n <= 9; ++n) {
        Workbook book = seriesSheet(wave(n));
        RecordingContext ctx;
        // A series of 2 to 9 values is refused by all three functions. Each refusal adds one
        // message and returns ShowDialogAgain, and no report document is created.
        EXPECT_EQ(runAutocorrelation(book, acf(), ctx), RunOutcome::ShowDialogAgain);
        EXPECT_EQ(runAutocovariance(book, autocov(), ctx), RunOutcome::ShowDialogAgain);
        EXPECT_EQ(runPartialAutocorrelation(book, pacf(), ctx), RunOutcome::ShowDialogAgain);
        EXPECT_EQ(ctx.messages, std::vector<std::string>(3, "The length of data is too small."));
        EXPECT_EQ(ctx.reportDocument(), nullptr);
    }
}

// Refused entries and data: the message, nothing written, nothing stored.
TEST(Correlogram, BadInput) {
    const struct {
        const char* variable;
        bool numberOfLags;
        const char* lags;
        bool textCell, emptyColumn;
        RunOutcome outcome;
        const char* message;
        const char* warning;
    } cases[] = {
        {"", false, "", false, false, RunOutcome::Stopped, "Data null or error.", ""},
        {"C1:Sales", true, "", false, false, RunOutcome::Stopped,
         "Not a number or empty value in lags.", ""},
        {"C1:Sales", true, "2.5", false, false, RunOutcome::Stopped,
         "Not a number or empty value in lags.", ""},
        {"C1:Sales", true, "0", false, false, RunOutcome::Stopped,
         "The number of lags must be 1 or more.", ""},
        {"C1:Sales", true, "-3", false, false, RunOutcome::Stopped,
         "The number of lags must be 1 or more.", ""},
        {"C1:Sales", false, "abc", true, false, RunOutcome::ShowDialogAgain, "",
         "Invalid data type at row 5."},
        {"C2:", true, "3", false, true, RunOutcome::ShowDialogAgain, "Data null or error!", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + " lags '" + c.lags + "'");
        Workbook book = seriesSheet(wave(20));
        if (c.textCell)
            book.setTextRC(5, 1, "n/a");
        AutocorrelationOptions o = acf(c.numberOfLags, c.lags);
        o.variable = c.variable;
        o.store = true;
        RecordingContext ctx;
        EXPECT_EQ(runAutocorrelation(book, o, ctx), c.outcome);
        // An empty expected text means no message at all, not one empty message. Refused lag text
        // goes to messages, while a bad cell goes to warnings.
        EXPECT_EQ(ctx.messages, std::vector<std::string>(*c.message ? 1 : 0, c.message));
        EXPECT_EQ(ctx.warnings, std::vector<std::string>(*c.warning ? 1 : 0, c.warning));
        EXPECT_EQ(ctx.reportDocument(), nullptr);
        // Even with store set, no column is added beyond the data column.
        EXPECT_EQ(book.lastCol(), 1);
    }
}

TEST(Correlogram, StoresRoundedValuesWithACounterPerCommand) {
    // Counters are reset so that the headers start at 1. The autocorrelation, autocovariance and
    // partial counters are numbered separately.
    resetCorrelationStorageCounters();
    Workbook book = seriesSheet({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    RecordingContext ctx;
    AutocorrelationOptions a = acf(true, "2");
    a.firstDataRow = "2";
    a.store = true;
    ASSERT_EQ(runAutocorrelation(book, a, ctx), RunOutcome::Reported);
    a.store = false; // an unstored run does not count
    ASSERT_EQ(runAutocorrelation(book, a, ctx), RunOutcome::Reported);
    a.store = true;
    // This is the second stored autocorrelation run, so it writes to the next free column, 3,
    // under CORR2.
    ASSERT_EQ(runAutocorrelation(book, a, ctx), RunOutcome::Reported);
    AutocovarianceOptions c = autocov(true, "2");
    c.store = true;
    ASSERT_EQ(runAutocovariance(book, c, ctx), RunOutcome::Reported);
    PartialAutocorrelationOptions p = pacf();
    p.store = true;
    ASSERT_EQ(runPartialAutocorrelation(book, p, ctx), RunOutcome::Reported);

    EXPECT_EQ(book.textRC(1, 2), "CORR1");
    EXPECT_EQ(book.textRC(1, 3), "CORR2");
    EXPECT_EQ(book.textRC(1, 4), "COV1");
    EXPECT_EQ(book.textRC(1, 5), "PACF1");
    // ρ₁ = 0.75, ρ₂ = 0.5069930…; c₀ = 143/12, c₁ = 107.25/12.
    EXPECT_DOUBLE_EQ(book.numberRC(2, 2), 0.75);
    // Values are stored rounded to four decimals, so 0.5069930 is stored as 0.507.
    EXPECT_DOUBLE_EQ(book.numberRC(3, 2), 0.507);
    EXPECT_EQ(book.typeRC(4, 2), 0); // exactly the two lags
    // 143/12 is 11.91666…, stored as 11.9167. With two lags, autocovariance stores lags 0 and 1 in
    // rows 2 and 3.
    EXPECT_DOUBLE_EQ(book.numberRC(2, 4), 11.9167);
    EXPECT_DOUBLE_EQ(book.numberRC(3, 4), 8.9375);
    EXPECT_DOUBLE_EQ(book.numberRC(2, 5), 0.75);
    EXPECT_EQ(book.typeRC(11, 5), 1); // 10 partial autocorrelations from row 2
    EXPECT_EQ(book.typeRC(12, 5), 0);
}

TEST(Correlogram, ChartsOfTheSeriesWhenTicked) {
    Workbook book = seriesSheet(wave(30));
    RecordingContext ctx;
    PartialAutocorrelationOptions p = pacf();
    p.graphs = {"boxplot", "timeseries"};
    // The charts come out with the time series first, although the graphs list names the boxplot
    // first.
    ASSERT_EQ(runPartialAutocorrelation(book, p, ctx), RunOutcome::Reported);
    ASSERT_EQ(ctx.charts().size(), 2u);
    EXPECT_EQ(ctx.charts()[0].caption, "Time Series Plot of Sales");
    EXPECT_EQ(ctx.charts()[1].caption, "Boxplot of Sales");
}

} // namespace
} // namespace tallyra
