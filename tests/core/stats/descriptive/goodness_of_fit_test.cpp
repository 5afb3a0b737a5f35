/*
 * Checks the chi-squared goodness-of-fit path: histogram binning, the distribution fits, expected
 * class counts, the test's tails, and the full report with its charts. The statistic and p-value
 * are recomputed here from definitions. That includes a separate upper incomplete gamma function,
 * so the comparison does not share code with the program. Refused runs must leave one message and
 * no report lines or charts. An unsupported family must throw Error.
 */
#include "core/error.h"
#include "core/report/number_format.h"
#include "core/report/report_document.h"
#include "core/stats/descriptive/goodness_of_fit.h"
#include "core/stats/descriptive/goodness_of_fit_engine.h"
#include "core/worksheet/workbook.h"
#include "support/recording_context.h"

#include <boost/math/special_functions/digamma.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tallyra {
namespace {

using test::RecordingContext;
using test::lines;

// Puts the header in row 1 and the values from row 2 down in column 1.
Workbook bookWith(const std::string& name, const std::vector<double>& values) {
    Workbook b;
    b.setTextRC(1, 1, name);
    for (std::size_t i = 0; i < values.size(); ++i)
        b.setNumberRC(static_cast<int>(i) + 2, 1, values[i]);
    return b;
}

// A fixed, mildly skewed sample of 60 values.
std::vector<double> fixedSample() {
    std::vector<double> x;
    for (int i = 1; i <= 60; ++i)
        x.push_back(10 + 2 * std::sin(i * 1.7) + 0.15 * (i % 7) + 0.02 * i);
    return x;
}

// Q(a, x), the regularized upper incomplete gamma function, by its series
// below a + 1 and its continued fraction above: written here so the test
// does not lean on the program's distribution code.
double upperGammaQ(double a, double x) {
    // The logarithm of xᵃ e⁻ˣ / Γ(a), computed in log form so that large a or x do not overflow.
    const double logPrefix = a * std::log(x) - x - std::lgamma(a);
    // The series converges quickly below a + 1. Above it, the continued fraction is used instead.
    if (x < a + 1) {
        double term = 1 / a, sum = term;
        for (int n = 1; n < 1000; ++n) {
            term *= x / (a + n);
            sum += term;
            if (std::abs(term) < std::abs(sum) * 1e-17) break;
        }
        // The series gives the lower function P, so Q is 1 − P.
        return 1 - sum * std::exp(logPrefix);
    }
    const double tiny = 1e-300;
    // Modified Lentz evaluation of the continued fraction. tiny keeps any denominator from
    // reaching zero.
    double b = x + 1 - a, c = 1 / tiny, d = 1 / b, h = d;
    for (int i = 1; i < 1000; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        if (std::abs(d) < tiny) d = tiny;
        c = b + an / c;
        if (std::abs(c) < tiny) c = tiny;
        d = 1 / d;
        const double delta = d * c;
        h *= delta;
        if (std::abs(delta - 1) < 1e-17) break;
    }
    return std::exp(logPrefix) * h;
}

TEST(GoodnessOfFit, HistogramBinning) {
    const struct {
        const char* name;
        std::vector<double> x;
        int k;
        std::vector<double> counts;
        double firstEdge, lastEdge;
    } cases[] = {
        // A constant sample is spread over lo − ⌊k/2⌋ − 0.5 .. hi + ⌈k/2⌉ + 0.5.
        {"ten fives", std::vector<double>(10, 5.0), 25,
         [] { std::vector<double> c(25, 0); c[12] = 10; return c; }(), -7.5, 18.5},
        {"maximum in the last class", {0, 1, 2, 3, 4}, 2, {2, 3}, 0, 4},
        {"one class", {1, 7, 3}, 1, {3}, 1, 7},
        {"even split", {0, 0.5, 1.5, 2}, 2, {2, 2}, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With the last argument false, the result gives the k + 1 class edges. With true, it
        // gives the k class centres, and the counts are the same either way.
        const HistogramResult edges = Histogram(c.x, c.k, false);
        EXPECT_EQ(edges.counts, c.counts);
        ASSERT_EQ(edges.positions.size(), static_cast<std::size_t>(c.k) + 1);
        EXPECT_DOUBLE_EQ(edges.positions.front(), c.firstEdge);
        EXPECT_DOUBLE_EQ(edges.positions.back(), c.lastEdge);
        const HistogramResult centres = Histogram(c.x, c.k, true);
        EXPECT_EQ(centres.counts, c.counts);
        ASSERT_EQ(centres.positions.size(), static_cast<std::size_t>(c.k));
        const double w = (c.lastEdge - c.firstEdge) / c.k;
        EXPECT_DOUBLE_EQ(centres.positions.front(), c.firstEdge + w / 2);
    }
    EXPECT_THROW(
        {
            try {
                // Zero classes is rejected with the quoted message. The inner catch checks the
                // text and rethrows, so EXPECT_THROW still sees the Error.
                Histogram({1, 2}, 0, true);
            } catch (const Error& e) {
                EXPECT_STREQ(e.what(), "Histogram : NumBins <= 0");
                throw;
            }
        },
        Error);
}

// Each iterative fit is checked by putting its estimates back into the likelihood equations named
// in the trace, not against fixed numbers.
TEST(GoodnessOfFit, IterativeFitsSolveTheLikelihoodEquations) {
    using boost::math::digamma;
    const std::vector<double> positive = {0.8, 1.3, 2.1, 0.4, 3.5, 1.9, 2.7, 1.1, 0.6, 2.2,
                                          1.7, 4.1, 0.9, 1.5, 2.9};
    const double n = static_cast<double>(positive.size());
    double meanX = 0, meanLog = 0;
    for (double v : positive) {
        meanX += v / n;
        meanLog += std::log(v) / n;
    }
    {
        SCOPED_TRACE("Gamma: A·B = x̄ and ln A − ψ(A) = ln x̄ − mean ln x");
        const GammaParameters g = GammaFit(positive);
        EXPECT_TRUE(g.converged);
        // A fit stopped at its iteration limit says so (the report warns).
        EXPECT_FALSE(GammaFit(positive, 1e-8, 3).converged);
        EXPECT_NEAR(g.A * g.B, meanX, 1e-6);
        EXPECT_NEAR(std::log(g.A) - digamma(g.A), std::log(meanX) - meanLog, 1e-6);
    }
    {
        SCOPED_TRACE("Weibull: a = N/Σxᵇ and 1/b + mean ln x = Σxᵇ ln x / Σxᵇ");
        const WeibullParameters w = WeibullFit(positive);
        double s = 0, sl = 0;
        for (double v : positive) {
            s += std::pow(v, w.b);
            sl += std::pow(v, w.b) * std::log(v);
        }
        EXPECT_NEAR(w.a, n / s, 1e-6);
        EXPECT_NEAR(1 / w.b + meanLog, sl / s, 1e-6);
    }
    {
        SCOPED_TRACE("Beta: ψ(A) − ψ(A+B) = mean ln x, ψ(B) − ψ(A+B) = mean ln(1 − x)");
        const std::vector<double> unit = {0.12, 0.35, 0.51, 0.27, 0.66, 0.43, 0.19, 0.58, 0.31,
                                          0.72, 0.24, 0.47};
        const double m = static_cast<double>(unit.size());
        double l0 = 0, l1 = 0;
        for (double v : unit) {
            l0 += std::log(v) / m;
            l1 += std::log1p(-v) / m;
        }
        const BetaParameters b = BetaFit(unit);
        EXPECT_NEAR(digamma(b.A) - digamma(b.A + b.B), l0, 1e-6);
        EXPECT_NEAR(digamma(b.B) - digamma(b.A + b.B), l1, 1e-6);
    }
    const NormalParameters normal = NormalFit({1, 2, 3, 4});
    EXPECT_DOUBLE_EQ(normal.mu, 2.5);
    // sigma uses n − 1: the squared deviations of 1 to 4 sum to 5, and 5 / 3 gives the variance.
    EXPECT_DOUBLE_EQ(normal.sigma, std::sqrt(5.0 / 3.0));
    // The exponential fit is the mean, (1 + 2 + 6) / 3 = 3.
    EXPECT_DOUBLE_EQ(ExponentFit({1, 2, 6}), 3);
    // Rayleigh: √(Σx² / 2n) = √(10 / 4) = √2.5.
    EXPECT_DOUBLE_EQ(RayleighFit({1, 3}), std::sqrt(2.5));
}

// The statistic and its p-value on a fixed sample, recomputed here step by
// step from the definitions.
TEST(GoodnessOfFit, StatisticAndSignificanceMatchIndependentComputation) {
    const std::vector<double> x = fixedSample();
    const int k = 8;
    const double n = static_cast<double>(x.size());
    const double mu = std::accumulate(x.begin(), x.end(), 0.0) / n;
    double ss = 0;
    for (double v : x) ss += (v - mu) * (v - mu);
    const double sigma = std::sqrt(ss / (n - 1));
    const double lo = *std::min_element(x.begin(), x.end());
    const double hi = *std::max_element(x.begin(), x.end());
    std::vector<double> observed(k, 0), expected(k, 0);
    for (double v : x)
        observed[std::min(k - 1, static_cast<int>((v - lo) * k / (hi - lo)))] += 1;
    // The normal CDF written with erfc, using the fitted μ and σ.
    auto phi = [&](double e) { return 0.5 * std::erfc(-(e - mu) / (sigma * std::sqrt(2.0))); };
    double chi2 = 0;
    for (int j = 0; j < k; ++j) {
        const double a = lo + j * (hi - lo) / k, b = lo + (j + 1) * (hi - lo) / k;
        expected[j] = n * (phi(b) - phi(a));
        chi2 += (observed[j] - expected[j]) * (observed[j] - expected[j]) / expected[j];
    }
    // Eight classes, less one, less the two fitted normal parameters, leave 5 degrees of freedom.
    const int df = k - 3;
    // The chi-squared upper tail is Q(df/2, χ²/2).
    const double p = upperGammaQ(df / 2.0, chi2 / 2);
    // Keeping p between 0.001 and 0.999 means the significance comparison checks real digits
    // rather than a value pinned at 0 or 1.
    ASSERT_GT(p, 0.001);
    ASSERT_LT(p, 0.999);

    const HistogramResult h = Histogram(x, k, false);
    EXPECT_EQ(h.counts, observed);
    const std::vector<double> e = expectedCounts(fitDistribution(GofFamily::Normal, x),
                                                 h.positions, n);
    ASSERT_EQ(e.size(), expected.size());
    for (int j = 0; j < k; ++j)
        EXPECT_NEAR(e[j], expected[j], 1e-12 * n);
    const GofTestResult r = GOFChi2Test(h.counts, e, df, THypothesisType::htRightTailed, 0.05);
    EXPECT_NEAR(r.statistic, chi2, 1e-10 * chi2);
    EXPECT_NEAR(r.significance, p, 1e-10);
    EXPECT_EQ(r.decision, p <= 0.05 ? THypothesisResult::hrReject : THypothesisResult::hrNotReject);

    Workbook book = bookWith("Size", x);
    RecordingContext ctx;
    // The fourth field is the class count and the fifth is alpha. Alpha is echoed in the report
    // exactly as typed.
    EXPECT_EQ(runGoodnessOfFit(book, {"C1:Size", "2", "Normal", "8", "0.050", {"boxplot"}}, ctx),
              RunOutcome::Reported);
    EXPECT_TRUE(ctx.messages.empty());
    EXPECT_EQ(lines(ctx),
              (std::vector<std::string>{"", "Chi-Squared Goodness-of-Fit test : Size", "",
                                        "Ho: Distribution fits the data",
                                        "Ha: Distribution does not fit the data", "",
                                        "Tested significance : " + formatReportNumber(p, "0.00000"),
                                        "Alpha : 0.050",
                                        p <= 0.05 ? "Data does not come from tested distribution."
                                                  : "Data comes from tested distribution."}));
    ASSERT_EQ(ctx.charts().size(), 2u);
    const ChartSpec& chart = ctx.charts()[0];
    EXPECT_EQ(chart.caption, "Goodness of Fit plot for Size");
    EXPECT_EQ(chart.title, "Goodness of fit for Normal distribution");
    EXPECT_EQ(chart.titleFontSize, 10);
    ASSERT_EQ(chart.series.size(), 2u);
    EXPECT_EQ(chart.series[0].kind, SeriesKind::Histogram);
    EXPECT_EQ(chart.series[0].title, "Observed");
    EXPECT_EQ(chart.series[0].y, observed);
    // The histogram series is placed at class centres, so its first x is lo plus half a class
    // width.
    EXPECT_DOUBLE_EQ(chart.series[0].x[0], lo + (hi - lo) / k / 2);
    EXPECT_EQ(chart.series[1].title, "Predicted");
    EXPECT_NE(chart.series[1].marker, MarkerStyle::None);
    EXPECT_NEAR(chart.series[1].y[3], expected[3], 1e-12 * n);
    EXPECT_EQ(ctx.charts()[1].caption, "Boxplot of Size");
}

TEST(GoodnessOfFit, TailsOfTheTest) {
    // χ² = 0.2 on 2 degrees of freedom: F = 1 − e^(−0.1).
    const std::vector<double> O = {11, 9}, E = {10, 10};
    const double F2 = 1 - std::exp(-0.1);
    EXPECT_NEAR(GOFChi2Test(O, E, 2, THypothesisType::htRightTailed, 0.05).significance, 1 - F2,
                1e-14);
    EXPECT_NEAR(GOFChi2Test(O, E, 2, THypothesisType::htLeftTailed, 0.05).significance, F2, 1e-14);
    // F is below 0.5, so the two-tailed value is twice the lower tail.
    EXPECT_NEAR(GOFChi2Test(O, E, 2, THypothesisType::htTwoTailed, 0.05).significance, 2 * F2,
                1e-14);
    // (12 − 10)² / 10 + (8 − 10)² / 10 = 0.8.
    EXPECT_NEAR(GOFChi2Test({12, 8}, E, 2, THypothesisType::htRightTailed, 0.05).statistic, 0.8,
                1e-14);
    // Zero degrees of freedom gives no decision.
    EXPECT_EQ(GOFChi2Test(O, E, 0, THypothesisType::htRightTailed, 0.05).decision,
              THypothesisResult::hrNan);
    // Observed and expected counts of different lengths throw.
    EXPECT_THROW(GOFChi2Test({1, 2}, {1}, 1, THypothesisType::htRightTailed, 0.05), Error);
}

// An almost perfect sample (the normal quantiles themselves) has a tiny
// statistic: the upper tail keeps it, where a two-tailed p would reject it.
TEST(GoodnessOfFit, NearPerfectFitIsNotRejected) {
    std::vector<double> x;
    const int n = 2000;
    for (int i = 0; i < n; ++i) {
        // Inverse of the standard normal by bisection on erfc: no program code.
        const double p = (i + 0.5) / n;
        double a = -10, b = 10;
        // 200 halvings of an interval of width 20 go far past double precision.
        for (int it = 0; it < 200; ++it) {
            const double m = (a + b) / 2;
            (0.5 * std::erfc(-m / std::sqrt(2.0)) < p ? a : b) = m;
        }
        x.push_back((a + b) / 2);
    }
    Workbook book = bookWith("Z", x);
    RecordingContext ctx;
    runGoodnessOfFit(book, {"C1:Z", "2", "Normal", "10", "0.05", {}}, ctx);
    const std::vector<std::string> text = lines(ctx);
    ASSERT_EQ(text.size(), 9u);
    // The significance is read back from the report text, after its fixed label.
    EXPECT_GT(std::stod(text[6].substr(std::string("Tested significance : ").size())), 0.99);
    EXPECT_EQ(text[8], "Data comes from tested distribution.");
}

TEST(GoodnessOfFit, RefusedRunsShowTheirReasonBeforeAnyChart) {
    std::vector<double> spike(2000, 0.0);
    // 1999 zeros and one 1 give a fitted normal so narrow that the upper classes expect zero
    // counts.
    spike.back() = 1; // one outlier: the upper classes expect nothing at all
    const struct {
        const char* name;
        std::vector<double> x;
        GoodnessOfFitOptions options;
        // Only a prefix is compared, since the message continues with interval details.
        std::string message; // a prefix of the one message
        RunOutcome outcome;
    } cases[] = {
        {"no variable", {1, 2, 3}, {"", "2", "Normal", "25", "0.05", {}}, "Data null or error.",
         RunOutcome::Stopped},
        {"beta above 1", {0.2, 0.5, 1.2, 0.7}, {"C1:X", "2", "Beta", "5", "0.05", {}},
         "Beta fit: every value must lie strictly between 0 and 1.", RunOutcome::ShowDialogAgain},
        {"beta at 0", {0.0, 0.5, 0.3, 0.7}, {"C1:X", "2", "Beta", "5", "0.05", {}},
         "Beta fit: every value must lie strictly between 0 and 1.", RunOutcome::ShowDialogAgain},
        {"gamma with 0", {0.0, 1, 2, 3}, {"C1:X", "2", "Gamma", "5", "0.05", {}},
         "Gamma fit: every value must be above 0.", RunOutcome::ShowDialogAgain},
        {"weibull negative", {-1, 1, 2, 3}, {"C1:X", "2", "Weibull", "5", "0.05", {}},
         "Weibull fit: every value must be above 0.", RunOutcome::ShowDialogAgain},
        {"exponential negative", {-1, 1, 2, 3}, {"C1:X", "2", "Exponential", "5", "0.05", {}},
         "Exponential fit: no value may be below 0.", RunOutcome::ShowDialogAgain},
        {"normal with 3 classes", {1, 2, 3, 4}, {"C1:X", "2", "Normal", "3", "0.05", {}},
         "Too few intervals for the test: 3 intervals leave 0 degrees of freedom.",
         RunOutcome::ShowDialogAgain},
        {"rayleigh with 2 classes", {1, 2, 3, 4}, {"C1:X", "2", "Rayleigh", "2", "0.05", {}},
         "Too few intervals for the test: 2 intervals leave 0 degrees of freedom.",
         RunOutcome::ShowDialogAgain},
        {"no classes", {1, 2, 3, 4}, {"C1:X", "2", "Normal", "0", "0.05", {}},
         "Too few intervals for the test: 0 intervals leave -3 degrees of freedom.",
         RunOutcome::ShowDialogAgain},
        {"alpha not a number", {1, 2, 3, 4}, {"C1:X", "2", "Normal", "25", "O.05", {}},
         "'O.05' is not a valid floating point value", RunOutcome::ShowDialogAgain},
        {"zero expected count", spike, {"C1:X", "2", "Normal", "25", "0.05", {}},
         "The expected count of interval ", RunOutcome::ShowDialogAgain},
        {"empty column", {}, {"C1:X", "2", "Normal", "25", "0.05", {}}, "Data null or error!",
         RunOutcome::ShowDialogAgain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Workbook book = bookWith("X", c.x);
        RecordingContext ctx;
        EXPECT_EQ(runGoodnessOfFit(book, c.options, ctx), c.outcome);
        ASSERT_EQ(ctx.messages.size(), 1u);
        EXPECT_EQ(ctx.messages[0].substr(0, c.message.size()), c.message);
        // Every refusal comes before any chart or report line is written.
        EXPECT_TRUE(ctx.charts().empty());
        EXPECT_TRUE(lines(ctx).empty());
    }
    Workbook book = bookWith("X", {1, 2, 3});
    RecordingContext ctx;
    // An unsupported family name throws Error rather than returning an outcome.
    EXPECT_THROW(runGoodnessOfFit(book, {"C1:X", "2", "Lognormal", "5", "0.05", {}}, ctx), Error);
}

} // namespace
} // namespace tallyra
