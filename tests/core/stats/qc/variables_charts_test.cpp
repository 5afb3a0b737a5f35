/*
 * Tests the X bar, R, S and EWMA control charts through their run functions, on workbooks built in
 * memory. A RecordingContext captures the chart, messages and warnings of each run. The accuracy
 * test recomputes every limit independently, from long double subgroup statistics and boost's
 * normal quantile and gamma ratio. The other tests use the pairs() workbook, whose limits can be
 * worked by hand, to check how options pick the limits, how the chart is dressed, and which
 * refusal message each bad input gives. LimitOptions is also checked for the order in which its
 * fields are validated.
 */
#include "core/stats/distributions/distributions.h"
#include "core/stats/qc/control_chart_engines.h"
#include "core/stats/qc/ewma_chart.h"
#include "core/stats/qc/variables_charts.h"
#include "qc_test_data.h"
#include "support/recording_context.h"

#include <boost/math/distributions/normal.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace tallyra {
namespace {

using test::measurements;
using test::numberColumns;
using test::RecordingContext;
using Strings = std::vector<std::string>;

// Only the data column and the size text are set; every other option keeps its default.
XbarChartOptions xbar(const std::string& size) {
    XbarChartOptions o;
    o.data = "C1:X";
    o.subgroupSize = size;
    return o;
}

// Works for any options type that has data and subgroupSize members.
template <class Options>
Options withSize(const std::string& size) {
    Options o;
    o.data = "C1:X";
    o.subgroupSize = size;
    return o;
}

// Flags a run that produced no chart or more than one; at(0) throws if the chart has no series.
const ChartSeries& onlySeries(const RecordingContext& ctx) {
    EXPECT_EQ(ctx.charts().size(), 1u);
    return ctx.charts().back().series.at(0);
}

// ---- Accuracy against the textbook formulas, computed independently ----

double refC4(double n) {
    // The ratio Γ(n/2)/Γ((n−1)/2) is taken directly, so n = 500 stays finite where each gamma on
    // its own would overflow.
    return std::sqrt(2 / (n - 1)) * boost::math::tgamma_ratio(n / 2, (n - 1) / 2);
}

// long double keeps the reference values more precise than the doubles under test, so a 1e-12
// relative check is meaningful.
struct Reference {
    long double grandMean = 0, sBar = 0, rBar = 0;
    std::vector<long double> means;
};

// Groups consecutive runs of n values. k is v.size()/n rounded down, so any leftover values are
// ignored.
Reference reference(const std::vector<double>& v, std::size_t n) {
    Reference r;
    const std::size_t k = v.size() / n;
    for (std::size_t i = 0; i < k; ++i) {
        // lo and hi start at the subgroup's first value, so no sentinel is needed.
        long double sum = 0, lo = v[i * n], hi = v[i * n];
        for (std::size_t j = 0; j < n; ++j) {
            sum += v[i * n + j];
            lo = std::min<long double>(lo, v[i * n + j]);
            hi = std::max<long double>(hi, v[i * n + j]);
        }
        const long double m = sum / n;
        long double ss = 0;
        for (std::size_t j = 0; j < n; ++j)
            ss += (v[i * n + j] - m) * (v[i * n + j] - m);
        r.means.push_back(m);
        r.grandMean += m / k;
        // Subgroup standard deviations use n − 1; s̄ and R̄ are averaged over the k subgroups.
        r.sBar += std::sqrt(ss / (n - 1)) / k;
        r.rBar += (hi - lo) / k;
    }
    return r;
}

void expectRelative(double actual, double expected, const char* what, std::size_t n) {
    // The tolerance scales with the expected value, so an expected 0 would demand an exact match.
    EXPECT_NEAR(actual, expected, 1e-12 * std::fabs(expected)) << what << " n=" << n;
}

TEST(VariablesChartAccuracy, LimitsAgreeWithTextbookFormulas) {
    const boost::math::normal normal;
    // z is the two-sided 0.9973 quantile, close to 3. q is the one-sided quantile at the same
    // level, used only by EWMA.
    const double z = boost::math::quantile(normal, 0.5 + 0.9973 / 2);
    const double q = boost::math::quantile(normal, 0.9973);
    // The table's D3/D4 where the table applies.
    const std::pair<double, double> d34[] = {{0, 3.267}, {0, 2.114}, {0.459, 1.541}};
    const std::size_t sizes[] = {2, 5, 25, 500};
    for (std::size_t si = 0; si < std::size(sizes); ++si) {
        const std::size_t n = sizes[si];
        // The subgroup counts are 23, 11, 4 and 4, giving 46, 55, 100 and 2000 values.
        const std::size_t k = n == 500 ? 4 : 40 / n + 3;
        const std::vector<double> values = measurements(n * k);
        Workbook book = numberColumns({{"X", values}});
        const Reference ref = reference(values, n);
        const double dn = static_cast<double>(n);
        const double c4n = refC4(dn);
        const std::string size = std::to_string(n);

        RecordingContext ctx;
        ASSERT_EQ(runXbarChart(book, xbar(size), ctx), RunOutcome::Reported);
        const ControlLimits x = *onlySeries(ctx).control;
        // Half-width of the X bar limits: z·s̄/(c4·√n).
        const double hx = z * static_cast<double>(ref.sBar) / (c4n * std::sqrt(dn));
        expectRelative(x.center, static_cast<double>(ref.grandMean), "X CL", n);
        expectRelative(x.upper, static_cast<double>(ref.grandMean) + hx, "X UCL", n);
        expectRelative(x.lower, static_cast<double>(ref.grandMean) - hx, "X LCL", n);

        RecordingContext rctx;
        ASSERT_EQ(runRChart(book, withSize<RChartOptions>(size), rctx), RunOutcome::Reported);
        const ControlLimits r = *onlySeries(rctx).control;
        const double rBar = static_cast<double>(ref.rBar);
        // The formula the R chart uses beyond the table's sizes.
        const double hr = z / 2 * rBar * std::sqrt(dn * std::log(2.0) / ((dn - 1) * std::log(dn)));
        // The upper limit comes from the table for n = 2, 5 and 25, and from the formula for 500.
        const double rUpper = si < 3 ? d34[si].second * rBar : rBar + hr;
        const double rLower = si == 2 ? d34[si].first * rBar : std::max(rBar - hr, 0.0);
        expectRelative(r.center, rBar, "R CL", n);
        expectRelative(r.upper, rUpper, "R UCL", n);
        // A zero lower limit is compared exactly, since the relative tolerance would be zero
        // anyway.
        if (rLower == 0)
            EXPECT_EQ(r.lower, 0) << n;
        else
            expectRelative(r.lower, rLower, "R LCL", n);

        RecordingContext sctx;
        ASSERT_EQ(runSChart(book, withSize<SChartOptions>(size), sctx), RunOutcome::Reported);
        const ControlLimits s = *onlySeries(sctx).control;
        const double sBar = static_cast<double>(ref.sBar);
        // Half-width of the S limits: z·s̄·√(1 − c4²)/c4.
        const double hs = std::sqrt(1 - c4n * c4n) * z * sBar / c4n;
        expectRelative(s.center, sBar, "S CL", n);
        expectRelative(s.upper, sBar + hs, "S UCL", n);
        // A negative computed lower limit must come back as 0.
        if (sBar - hs < 0)
            EXPECT_EQ(s.lower, 0) << n;
        else
            expectRelative(s.lower, sBar - hs, "S LCL", n);

        RecordingContext ectx;
        EwmaChartOptions e = withSize<EwmaChartOptions>(size);
        e.weight = "0.3";
        ASSERT_EQ(runEwmaChart(book, e, ectx), RunOutcome::Reported);
        const ChartSpec& chart = ectx.charts().back();
        // EWMA uses the one-sided q, not z. Its full half-width g is scaled by the factor √(w/(2 −
        // w)·(1 − (1 − w)^(2i))).
        const double g = sBar * q / (std::sqrt(dn) * c4n);
        // The EWMA statistic starts at the grand mean; with weight 0.3 each step keeps 0.7 of the
        // previous value.
        long double zi = ref.grandMean;
        for (std::size_t i = 0; i < k; ++i) {
            zi = 0.3L * ref.means[i] + 0.7L * zi;
            const double h = g * std::sqrt(0.3 / 1.7 * (1 - std::pow(0.7, 2.0 * (i + 1))));
            // Series 0 holds the EWMA values, and series 1 and 2 the upper and lower limits per
            // subgroup.
            expectRelative(chart.series[0].y[i], static_cast<double>(zi), "EWMA z", n);
            expectRelative(chart.series[1].y[i], static_cast<double>(ref.grandMean) + h,
                           "EWMA UCL", n);
            expectRelative(chart.series[2].y[i], static_cast<double>(ref.grandMean) - h,
                           "EWMA LCL", n);
        }
    }
}

// ---- The X chart's worked cases ----

// Four subgroups of two: means 2, 4, 6, 8 (grand mean 5); one ID column.
Workbook pairs() {
    // The values pair up as (1,3), (3,5), (5,7), (7,9). The ID groups are "1" {3,5}, "10" {3,7},
    // "2" {1,5} and "3" {7,9}, with means 4, 5, 3 and 8.
    Workbook b = numberColumns({{"X", {1, 3, 3, 5, 5, 7, 7, 9}}});
    b.setTextRC(1, 2, "ID");
    const char* ids[] = {"2", "1", "10", "2", "1", "10", "3", "3"};
    for (int i = 0; i < 8; ++i)
        b.setTextRC(i + 2, 2, ids[i]);
    return b;
}

TEST(XbarChart, WhichInputsTheLimitsFollow) {
    // The grand mean of the constant-size pairs.
    const double x = 5;
    // s̄ = sqrt(2) for each pair; h = z·s̄/(sqrt(2)·c4(2)) at 0.9973.
    const double h = twoSidedQuantile(0.9973) / c4(2);
    XbarChartOptions sigma2 = xbar("2");
    // A historical sigma of 2 gives limits at exactly ±3·2 = 6 around the centre.
    sigma2.historicalSigma = "2";
    XbarChartOptions mean7 = xbar("2");
    // A historical mean alone moves only the centre line to 7; the limits stay at 5 ± h.
    mean7.historicalMean = "7";
    XbarChartOptions both = sigma2;
    both.historicalMean = "7";
    // The options dialog opened once and cancelled: its defaults, historical boxes ignored.
    XbarChartOptions cancelled = both;
    // Setting optionsDialog with default fields reproduces the computed case: the historical mean
    // and sigma are no longer applied.
    cancelled.optionsDialog = true;
    XbarChartOptions level = both;
    level.optionsDialog = true;
    // With the dialog, a level of 0.95 narrows the half-width to the 0.95 quantile over c4(2).
    level.confidence = "0.95";
    XbarChartOptions bounds = level;
    bounds.upperChecked = bounds.lowerChecked = true;
    bounds.upperBound = "8.5";
    // Entered bounds replace the limits as typed, including a negative lower bound.
    bounds.lowerBound = "-1";
    const double h95 = twoSidedQuantile(0.95) / c4(2);
    const struct {
        const char* name;
        XbarChartOptions options;
        double center, upper, lower;
    } cases[] = {
        {"computed", xbar("2"), x, x + h, x - h},
        {"historical sigma 2", sigma2, x, x + 6, x - 6},
        {"historical mean alone", mean7, 7, x + h, x - h},
        {"historical mean and sigma", both, 7, 13, 1},
        {"options cancelled", cancelled, x, x + h, x - h},
        {"options level", level, x, x + h95, x - h95},
        {"options bounds", bounds, x, 8.5, -1},
    };
    for (const auto& c : cases) {
        Workbook book = pairs();
        RecordingContext ctx;
        ASSERT_EQ(runXbarChart(book, c.options, ctx), RunOutcome::Reported) << c.name;
        const ControlLimits& got = *onlySeries(ctx).control;
        EXPECT_DOUBLE_EQ(got.center, c.center) << c.name;
        EXPECT_DOUBLE_EQ(got.upper, c.upper) << c.name;
        EXPECT_DOUBLE_EQ(got.lower, c.lower) << c.name;
    }
}

TEST(XbarChart, ChartDressingAndPointsBeyondTheLimits) {
    Workbook book = pairs();
    RecordingContext ctx;
    XbarChartOptions o = xbar("2");
    o.historicalSigma = "1"; // limits 2 and 8: the means 2, 4, 6, 8 all on or inside
    o.historicalMean = "4.5"; // limits 1.5 and 7.5: the mean 8 beyond
    runXbarChart(book, o, ctx);
    const ChartSpec& chart = ctx.charts().at(0);
    EXPECT_EQ(chart.caption, "X bar Chart: X");
    EXPECT_EQ(chart.title, "X bar Chart for X");
    EXPECT_EQ(chart.left.title, "Sample Mean");
    EXPECT_EQ(chart.bottom.title, "Sample Number");
    EXPECT_EQ(chart.left.titleFontSize, 12);
    const ChartSeries& s = chart.series.at(0);
    EXPECT_EQ(s.kind, SeriesKind::ControlChart);
    // Sample numbers start at 0.
    EXPECT_EQ(s.x, (std::vector<double>{0, 1, 2, 3}));
    EXPECT_EQ(s.y, (std::vector<double>{2, 4, 6, 8}));
    // Only index 3, the mean 8, is marked, because 8 lies beyond the upper limit 7.5.
    EXPECT_EQ(s.highlighted, (std::vector<std::size_t>{3}));
    EXPECT_EQ(s.marker, MarkerStyle::Triangle);
    EXPECT_EQ(s.control->limitPen.style, PenStyle::Dash);
    EXPECT_EQ(s.control->limitPen.color, chart_colors::kRed);
    EXPECT_EQ(s.control->centerPen.color, chart_colors::kBlue);
    EXPECT_EQ(s.control->textFormat, "0.00");
}

TEST(XbarChart, SubgroupShapes) {
    // ID column: subgroups "1", "10", "2", "3" (bytes order) in worksheet order within.
    {
        Workbook book = pairs();
        RecordingContext ctx;
        ASSERT_EQ(runXbarChart(book, xbar("C2:ID"), ctx), RunOutcome::Reported);
        const ChartSeries& s = onlySeries(ctx);
        EXPECT_EQ(s.texts, (Strings{"1", "10", "2", "3"}));
        // The subgroups follow the byte-sorted labels, so the means come out in the order 4, 5, 3,
        // 8.
        EXPECT_EQ(s.y, (std::vector<double>{4, 5, 3, 8}));
    }
    // A size above the column's length: one subgroup, one point.
    {
        Workbook book = pairs();
        RecordingContext ctx;
        // Size 20 against 8 values gives one subgroup with mean 5.
        ASSERT_EQ(runXbarChart(book, xbar("20"), ctx), RunOutcome::Reported);
        EXPECT_EQ(onlySeries(ctx).y, (std::vector<double>{5}));
    }
    // The batch names the ID column as C2 or by its name.
    {
        Workbook book = pairs();
        RecordingContext ctx;
        // The bare column name "ID" resolves like "C2:ID", giving four subgroups.
        ASSERT_EQ(runXbarChart(book, xbar("ID"), ctx), RunOutcome::Reported);
        EXPECT_EQ(onlySeries(ctx).texts.size(), 4u);
    }
}

TEST(XbarChart, IndividualsChartUsesThreeMovingRangeSigmas) {
    // Values 1, 3, 3, 5, 5, 7, 7, 9: mean 5, MR̄ = (2+0+2+0+2+0+2)/7 = 8/7.
    const double sigma = 8.0 / 7 / 1.128;
    XbarChartOptions plain = xbar("1");
    XbarChartOptions ignored = plain; // the confidence and historical values play no part
    ignored.historicalMean = "100";
    ignored.historicalSigma = "100";
    XbarChartOptions level = plain;
    level.optionsDialog = true;
    level.confidence = "0.5";
    XbarChartOptions bounded = level;
    bounded.upperChecked = true;
    bounded.upperBound = "8";
    const struct {
        XbarChartOptions options;
        double upper, lower;
    } cases[] = {
        {plain, 5 + 3 * sigma, 5 - 3 * sigma},
        {ignored, 5 + 3 * sigma, 5 - 3 * sigma},
        {level, 5 + 3 * sigma, 5 - 3 * sigma},
        {bounded, 8, 5 - 3 * sigma},
    };
    for (const auto& c : cases) {
        Workbook book = pairs();
        RecordingContext ctx;
        ASSERT_EQ(runXbarChart(book, c.options, ctx), RunOutcome::Reported);
        const ChartSeries& s = onlySeries(ctx);
        EXPECT_EQ(s.y.size(), 8u);
        EXPECT_DOUBLE_EQ(s.control->center, 5);
        EXPECT_NEAR(s.control->upper, c.upper, 1e-12);
        EXPECT_NEAR(s.control->lower, c.lower, 1e-12);
    }
    // Every ID distinct: subgroups of one in ID order.
    Workbook book = numberColumns({{"X", {4, 1, 2}}, {"ID", {30, 10, 20}}});
    RecordingContext ctx;
    ASSERT_EQ(runXbarChart(book, xbar("C2:ID"), ctx), RunOutcome::Reported);
    EXPECT_EQ(onlySeries(ctx).y, (std::vector<double>{1, 2, 4}));
    // The mean is 7/3; the moving ranges are 1 and 2, so MR̄ = 1.5.
    EXPECT_NEAR(onlySeries(ctx).control->upper, 7.0 / 3 + 3 * (1.5 / 1.128), 1e-12);
}

TEST(VariablesCharts, RefusalsOpenNoChart) {
    // Every case below must return ShowDialogAgain with exactly one message and no chart.
    XbarChartOptions noData = xbar("2");
    noData.data = "";
    XbarChartOptions badMean = xbar("2");
    badMean.historicalMean = "five";
    XbarChartOptions badSigma = xbar("2");
    badSigma.historicalSigma = "2,5";
    XbarChartOptions badLevel = xbar("2");
    badLevel.optionsDialog = true;
    // A level of exactly 1 is refused.
    badLevel.confidence = "1";
    XbarChartOptions oneValue = xbar("1");
    // The data begins at row 9, which leaves only the value 9, so an individuals chart cannot be
    // drawn.
    oneValue.firstDataRow = "9";
    // 3 does not divide the 8 values.
    XbarChartOptions notMultiple = xbar("3");
    const struct {
        XbarChartOptions options;
        const char* message;
    } cases[] = {
        {noData, "Data null or error."},
        {badMean, "Historical mean error!"},
        {badSigma, "Historical sigma error!"},
        {xbar(""), "Subgroup size null!"},
        {xbar("0"), "Subgroup size must be positive!"},
        {xbar("C1:X"), "Please use different columns for data and subgroup size!"},
        {badLevel, "Confident level error!"},
        {notMultiple,
         "This method requires the length of data is integral multiple of subgroup size."},
        {oneValue, "An individuals chart needs two or more values."},
    };
    for (const auto& c : cases) {
        Workbook book = pairs();
        RecordingContext ctx;
        EXPECT_EQ(runXbarChart(book, c.options, ctx), RunOutcome::ShowDialogAgain);
        EXPECT_EQ(ctx.messages, Strings{c.message});
        EXPECT_TRUE(ctx.charts().empty());
    }
    // R and S charts refuse subgroups of one, where the X bar chart switches to individuals.
    for (bool sChart : {false, true}) {
        Workbook book = pairs();
        RecordingContext ctx;
        const RunOutcome outcome = sChart ? runSChart(book, withSize<SChartOptions>("1"), ctx)
                                          : runRChart(book, withSize<RChartOptions>("1"), ctx);
        EXPECT_EQ(outcome, RunOutcome::ShowDialogAgain);
        EXPECT_EQ(ctx.messages, Strings{"Subgroup size too small.Use a single numeric column or "
                                        "integer constant >= 2."});
        EXPECT_TRUE(ctx.charts().empty());
    }
    // A text cell in the data.
    Workbook book = pairs();
    // The warning names worksheet row 4, which holds the second data value.
    book.setTextRC(4, 1, "n/a");
    RecordingContext ctx;
    runXbarChart(book, xbar("2"), ctx);
    EXPECT_EQ(ctx.warnings, Strings{"Invalid data type at row 4."});
    EXPECT_TRUE(ctx.charts().empty());
}

TEST(LimitOptions, ChecksInTheDialogsOrder) {
    // A null bound leaves its box unchecked with empty text; a non-null one checks the box.
    auto options = [](const char* level, const char* upper, const char* lower) {
        LimitOptions o;
        o.optionsDialog = true;
        o.confidence = level;
        o.upperChecked = upper != nullptr;
        o.upperBound = upper ? upper : "";
        o.lowerChecked = lower != nullptr;
        o.lowerBound = lower ? lower : "";
        return o;
    };
    const struct {
        LimitOptions options;
        const char* message;
    } cases[] = {
        {options("", nullptr, nullptr), "Confident level null or error!"},
        {options("0", nullptr, nullptr), "Confident level error!"},
        {options("1.5", nullptr, nullptr), "Confident level error!"},
        {options("0.9", "", nullptr), "Upper bound of sigma limits null or error!"},
        {options("0.9", "3", "x"), "Lower bound of sigma limits null or error!"},
        {options("0.9", "3", "4"), "Upper bound must be larger than lower bound!"},
        {options("0.9", "3", "3"), nullptr},
        {options("0.9", nullptr, "7"), nullptr},
    };
    for (const auto& c : cases) {
        RecordingContext ctx;
        const auto settings = checkLimitOptions(c.options, ctx);
        EXPECT_EQ(settings.has_value(), c.message == nullptr);
        EXPECT_EQ(ctx.messages, c.message ? Strings{c.message} : Strings{});
    }
}

// ---- R and S charts ----

TEST(SpreadCharts, TableConstantsFloorsAndBounds) {
    // A lower bound, when given, also turns on the dialog and its lower check.
    auto rWith = [](const char* size, const char* lowerBound) {
        RChartOptions o = withSize<RChartOptions>(size);
        if (lowerBound) {
            o.optionsDialog = true;
            o.lowerChecked = true;
            o.lowerBound = lowerBound;
        }
        return o;
    };
    // 270 values split evenly into subgroups of 5, 9 and 30.
    const std::vector<double> values = measurements(270);
    const struct {
        const char* size;
        const char* lowerBound;
        double d4, d3; // 0: from the formula
    } cases[] = {
        {"5", nullptr, 2.114, 0},
        {"9", nullptr, 1.816, 0.184},
        {"30", nullptr, 0, 0},
        {"9", "-1", 1.816, 0}, // an entered negative bound shows as 0
    };
    for (const auto& c : cases) {
        Workbook book = numberColumns({{"X", values}});
        RecordingContext ctx;
        ASSERT_EQ(runRChart(book, rWith(c.size, c.lowerBound), ctx), RunOutcome::Reported);
        const ControlLimits& r = *onlySeries(ctx).control;
        const double n = std::stod(c.size);
        // Same formula as in the accuracy test, here with R̄ taken from the chart's own centre
        // line.
        const double h = twoSidedQuantile(0.9973) / 2 * r.center * std::sqrt(n * std::log(2.0) / ((n - 1) * std::log(n)));
        EXPECT_NEAR(r.upper, c.d4 ? c.d4 * r.center : r.center + h, 1e-12) << c.size;
        // The lower limit is 0 when a bound was entered, the table's D3 when one is given, and
        // otherwise the formula floored at 0.
        const double lower = c.lowerBound ? 0 : c.d3 ? c.d3 * r.center : std::max(0.0, r.center - h);
        EXPECT_NEAR(r.lower, lower, 1e-12) << c.size;
    }

    // S chart of pairs: the computed lower limit is negative and raised to 0;
    // an entered negative lower bound stays.
    Workbook book = pairs();
    RecordingContext ctx;
    // For the pairs, s̄ = √2 and c4(2) ≈ 0.80, so the half-width √(1 − c4²)·z·s̄/c4 ≈ 3.2 exceeds
    // s̄, and the lower limit is raised to 0.
    runSChart(book, withSize<SChartOptions>("2"), ctx);
    EXPECT_EQ(ctx.charts().at(0).series[0].control->lower, 0);
    EXPECT_EQ(ctx.charts().at(0).caption, "S Chart: X");
    EXPECT_EQ(ctx.charts().at(0).left.title, "Sample StDev");
    SChartOptions negative = withSize<SChartOptions>("2");
    negative.optionsDialog = negative.lowerChecked = true;
    negative.lowerBound = "-2";
    // The same context records a second chart, which is read at index 1.
    runSChart(book, negative, ctx);
    EXPECT_EQ(ctx.charts().at(1).series[0].control->lower, -2);
}

// ---- EWMA ----

TEST(EwmaChart, WorkedCases) {
    // Pairs with means 2, 4, 6, 8: CL 5, s̄ = sqrt(2), n = 2.
    const double g = std::sqrt(2.0) * NormalCDFInv(0.9973, 0, 1) / (std::sqrt(2.0) * c4(2));
    EXPECT_NEAR(NormalCDFInv(0.9973, 0, 1), 2.782, 1e-3); // one-sided, not 3
    auto ewma = [](const char* weight, const char* size = "2") {
        EwmaChartOptions o = withSize<EwmaChartOptions>(size);
        o.weight = weight;
        return o;
    };
    // The upper bound of 10 replaces every point's UCL.
    EwmaChartOptions bounded = ewma("0.2");
    bounded.optionsDialog = bounded.upperChecked = true;
    bounded.upperBound = "10";
    const double inf = INFINITY;
    const struct {
        const char* name;
        EwmaChartOptions options;
        std::vector<double> z, halfWidth, upper;
    } cases[] = {
        {"weight 1", ewma("1"), {2, 4, 6, 8}, {g, g, g, g}, {}},
        {"weight 0.2",
         ewma("0.2"),
         {4.4, 4.32, 4.656, 5.3248},
         {0.2 * g, g * std::sqrt((1 - 0.4096) / 9), g * std::sqrt((1 - std::pow(0.8, 6)) / 9),
          g * std::sqrt((1 - std::pow(0.8, 8)) / 9)},
         {}},
        {"weight 0", ewma("0"), {5, 5, 5, 5}, {0, 0, 0, 0}, {}},
        {"upper bound", bounded, {4.4, 4.32, 4.656, 5.3248}, {}, {10, 10, 10, 10}},
        {"subgroups of one", ewma("0.5", "1"), {}, {inf, inf, inf, inf, inf, inf, inf, inf}, {}},
    };
    for (const auto& c : cases) {
        Workbook book = pairs();
        RecordingContext ctx;
        ASSERT_EQ(runEwmaChart(book, c.options, ctx), RunOutcome::Reported) << c.name;
        const ChartSpec& chart = ctx.charts().at(0);
        for (std::size_t i = 0; i < c.z.size(); ++i)
            EXPECT_NEAR(chart.series[0].y[i], c.z[i], 1e-12) << c.name;
        for (std::size_t i = 0; i < c.halfWidth.size(); ++i) {
            // Infinite limits are compared exactly, as +inf and −inf.
            if (std::isinf(c.halfWidth[i])) {
                EXPECT_EQ(chart.series[1].y[i], inf);
                EXPECT_EQ(chart.series[2].y[i], -inf);
                EXPECT_TRUE(chart.series[0].highlighted.empty());
                continue;
            }
            EXPECT_NEAR(chart.series[1].y[i] - 5, c.halfWidth[i], 1e-12) << c.name;
            EXPECT_NEAR(5 - chart.series[2].y[i], c.halfWidth[i], 1e-12) << c.name;
        }
        if (!c.upper.empty()) {
            EXPECT_EQ(chart.series[1].y, c.upper);
        }
    }
}

TEST(EwmaChart, DressingAndRefusals) {
    Workbook book = pairs();
    RecordingContext ctx;
    EwmaChartOptions o = withSize<EwmaChartOptions>("C2:ID");
    o.weight = "1";
    // With weight 1 each EWMA value is its subgroup mean; the points are labelled by the
    // byte-sorted IDs.
    ASSERT_EQ(runEwmaChart(book, o, ctx), RunOutcome::Reported);
    const ChartSpec& chart = ctx.charts().at(0);
    EXPECT_EQ(chart.caption, "EWMA Chart: X");
    EXPECT_EQ(chart.title, "EWMA Chart for X");
    EXPECT_EQ(chart.left.title, "EWMA");
    ASSERT_EQ(chart.series.size(), 4u);
    EXPECT_EQ(chart.series[0].title, "Data");
    EXPECT_EQ(chart.series[0].texts, (Strings{"1", "10", "2", "3"}));
    EXPECT_EQ(chart.series[1].title, "UCL");
    // The limits are drawn as dotted stairs, because they change per subgroup.
    EXPECT_EQ(chart.series[1].kind, SeriesKind::Stairs);
    EXPECT_EQ(chart.series[1].pen.style, PenStyle::Dot);
    EXPECT_EQ(chart.series[2].title, "LCL");
    // The centre is a plain line whose title carries its value to two decimals.
    EXPECT_EQ(chart.series[3].title, "CL = 5.00");
    EXPECT_EQ(chart.series[3].kind, SeriesKind::Line);

    EwmaChartOptions bad = withSize<EwmaChartOptions>("2");
    // A weight that is not a number is refused before any chart is drawn.
    bad.weight = "heavy";
    RecordingContext refused;
    EXPECT_EQ(runEwmaChart(book, bad, refused), RunOutcome::ShowDialogAgain);
    EXPECT_EQ(refused.messages, Strings{"Weight for EWMA null or error!"});
    EXPECT_TRUE(refused.charts().empty());
}

} // namespace
} // namespace tallyra
