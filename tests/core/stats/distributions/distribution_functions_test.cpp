/*
 * Checks the scalar distribution functions, their upper-tail and column forms, and the special
 * functions they build on, against exact values, relative tolerances and NaN or infinite results.
 * Most value checks are written as Case entries: a label, a deferred call, the wanted result and
 * an optional relative tolerance. runCases evaluates them in order through expectValue, which
 * picks NaN, exact or relative comparison. The tests share no state. The quantile and
 * large-parameter tests check results by the bracketing property instead of fixed numbers.
 */
#include "core/error.h"
#include "core/stats/distributions/distributions.h"
#include "core/stats/distributions/math_functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace tallyra {
namespace {

// Used as wanted values, so a case whose want is kNaN passes on any NaN, while kInf and kMax must
// be hit exactly.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMax = std::numeric_limits<double>::max();

// NaN matches NaN, infinities match exactly, other values within a relative
// tolerance (0 asks for the identical double).
void expectValue(double got, double want, double tolerance, const std::string& what) {
    // NaN never compares equal to itself, so EXPECT_EQ could not accept any result here.
    if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(got)) << what << " gave " << got;
    } else if (std::isinf(want) || tolerance == 0) {
        // A relative tolerance is no use for infinities, since tolerance * |inf| is infinite and
        // inf - inf is NaN, so these go through exact equality.
        EXPECT_EQ(got, want) << what;
    } else {
        // The bound scales with the wanted value: want 3.0 with tolerance 1e-4 allows |got - 3| up
        // to 3e-4. A wanted 0 gives a zero bound, so zero is in effect checked exactly.
        EXPECT_NEAR(got, want, tolerance * std::abs(want)) << what;
    }
}

// f is a thunk, so the call runs inside runCases and a failure is reported with what rather than
// at the list's construction site.
struct Case {
    const char* what;
    std::function<double()> f;
    double want;
    double tolerance = 0;
};

// EXPECT-based, so one failing case does not hide the ones after it.
void runCases(const std::vector<Case>& cases) {
    for (const auto& c : cases)
        expectValue(c.f(), c.want, c.tolerance, c.what);
}

// Singles out cases where conventions differ between families, such as infinite versus
// largest-finite ends and how non-integer counts are treated.
TEST(DistributionFunctions, DocumentedEdgeCases) {
    // Worked values: GeometricCDF(2.7, 0.3) floors to 2 and gives 1 - 0.7^3 = 1 - 0.343. BinomCDF
    // at 2.5 equals BinomCDF at 2, namely (1 + 10 + 45) / 1024 = 56/1024. BinomCDF(11, 10, 0.5) is
    // NaN, not 1. The Student and Poisson quantiles at 0 and 1 give ±kMax where the Normal gives
    // ±infinity.
    runCases({
        {"NormalCDFInv(0.99865)", [] { return NormalCDFInv(0.99865, 0, 1); }, 3.0, 1e-4},
        {"NormalCDFInv(0)", [] { return NormalCDFInv(0, 0, 1); }, -kInf},
        {"NormalCDFInv(1)", [] { return NormalCDFInv(1, 0, 1); }, kInf},
        {"StudentCDFInv(0, 5)", [] { return StudentCDFInv(0, 5); }, -kMax},
        {"StudentCDFInv(1, 5)", [] { return StudentCDFInv(1, 5); }, kMax},
        {"GeometricPDF(0, 0.3)", [] { return GeometricPDF(0, 0.3); }, 0.3, 1e-15},
        {"GeometricCDF(2.7, 0.3)", [] { return GeometricCDF(2.7, 0.3); }, 1 - 0.343, 1e-15},
        {"GeometricCDF(4, 1)", [] { return GeometricCDF(4, 1); }, 1},
        {"BinomCDF(2.5, 10, 0.5)", [] { return BinomCDF(2.5, 10, 0.5); }, 56.0 / 1024, 1e-15},
        {"BinomCDF(2, 10, 0.5)", [] { return BinomCDF(2, 10, 0.5); }, 56.0 / 1024, 1e-15},
        {"BinomCDF(11, 10, 0.5)", [] { return BinomCDF(11, 10, 0.5); }, kNaN},
        {"PoissonPDF(2.5, 3)", [] { return PoissonPDF(2.5, 3); }, kNaN},
        {"PoissonCDFInv(1, 3)", [] { return PoissonCDFInv(1, 3); }, kMax},
        {"ExpCDF(1, 2)", [] { return ExpCDF(1, 2); }, 1 - std::exp(-0.5), 1e-15},
        {"WeibullCDF(1, 2, 3)", [] { return WeibullCDF(1, 2, 3); }, 1 - std::exp(-2.0), 1e-15},
        {"GammaPDF(0, 0.5, 1)", [] { return GammaPDF(0, 0.5, 1); }, kInf},
        {"GammaPDF(0, 1, 2)", [] { return GammaPDF(0, 1, 2); }, 0.5},
        {"FCDFInv(0.95, 3, 10)", [] { return FCDFInv(0.95, 3, 10); }, 3.708264819, 1e-9},
    });
    // Exact equality, not a tolerance, so the Student form with nu = 1 must agree bit for bit with
    // CauchyCDF(x, 1, 0), even at 1e300.
    for (double x : {-1e12, -3.5, -1.0, 0.0, 0.25, 7.0, 1e300})
        EXPECT_EQ(StudentCDF(x, 1), CauchyCDF(x, 1, 0)) << x;
}

// Most PDFs and CDFs give 0 outside the support and NaN for invalid parameters. The quantiles map
// p = 0 and 1 to the support's ends. Entries marked as having no checks accept parameters the
// others reject.
TEST(DistributionFunctions, DomainsBoundariesAndSpecialValues) {
    // Worked values: BetaPDF(0.5, 2, 2) = 6 * 0.5 * 0.5 = 1.5. BinomPDF(3, 10, 0.2) uses C(10, 3)
    // = 120. PoissonCDF(2.9, 3) = e^-3 (1 + 3 + 4.5). GeometricCDFInv(0.5, 0.3) is 1 because
    // CDF(0) = 0.3 < 0.5 <= CDF(1) = 0.51. PoissonCDFInv(0.5, 3) is 3 because CDF(2) ≈ 0.423 and
    // CDF(3) ≈ 0.647. The Cauchy tail near 3e-21 with relative tolerance 1e-15 cannot come from
    // subtracting two numbers near 0.5.
    runCases({
        // Beta: poles and zeros at the ends, NaN outside.
        {"BetaPDF(0, 0.5, 2)", [] { return BetaPDF(0, 0.5, 2); }, kInf},
        {"BetaPDF(1, 2, 0.5)", [] { return BetaPDF(1, 2, 0.5); }, kInf},
        {"BetaPDF(0, 2, 3)", [] { return BetaPDF(0, 2, 3); }, 0},
        {"BetaPDF(1.5, 2, 3)", [] { return BetaPDF(1.5, 2, 3); }, kNaN},
        {"BetaPDF(0.5, 2, 2)", [] { return BetaPDF(0.5, 2, 2); }, 1.5, 1e-15},
        {"BetaCDF(2, 2, 3)", [] { return BetaCDF(2, 2, 3); }, 1},
        {"BetaCDF(-1, 2, 3)", [] { return BetaCDF(-1, 2, 3); }, 0},
        {"BetaCDF(0.5, 0, 3)", [] { return BetaCDF(0.5, 0, 3); }, kNaN},
        {"BetaCDFInv(0, 2, 3)", [] { return BetaCDFInv(0, 2, 3); }, 0},
        {"BetaCDFInv(1, 2, 3)", [] { return BetaCDFInv(1, 2, 3); }, 1},
        {"BetaCDFInv(1.5, 2, 3)", [] { return BetaCDFInv(1.5, 2, 3); }, kNaN},
        {"BetaCDFInv(0.5, 2, 2)", [] { return BetaCDFInv(0.5, 2, 2); }, 0.5, 1e-15},
        // Binomial.
        {"BinomPDF(0, 10, 0.2)", [] { return BinomPDF(0, 10, 0.2); }, std::pow(0.8, 10), 1e-14},
        {"BinomPDF(10, 10, 0.2)", [] { return BinomPDF(10, 10, 0.2); }, std::pow(0.2, 10), 1e-14},
        {"BinomPDF(3, 10, 0.2)", [] { return BinomPDF(3, 10, 0.2); },
         120 * std::pow(0.2, 3) * std::pow(0.8, 7), 1e-14},
        {"BinomPDF(2.5, 10, 0.2)", [] { return BinomPDF(2.5, 10, 0.2); }, 0},
        {"BinomPDF(-1, 10, 0.2)", [] { return BinomPDF(-1, 10, 0.2); }, 0},
        {"BinomPDF(3, 0, 0.2)", [] { return BinomPDF(3, 0, 0.2); }, kNaN},
        {"BinomPDF(3, 10.5, 0.2)", [] { return BinomPDF(3, 10.5, 0.2); }, kNaN},
        {"BinomPDF(3, 10, 1.2)", [] { return BinomPDF(3, 10, 1.2); }, kNaN},
        {"BinomCDF(-0.5, 10, 0.2)", [] { return BinomCDF(-0.5, 10, 0.2); }, 0},
        {"BinomCDF(0.5, 10, 0.2)", [] { return BinomCDF(0.5, 10, 0.2); }, std::pow(0.8, 10), 1e-14},
        {"BinomCDF(10, 10, 0.2)", [] { return BinomCDF(10, 10, 0.2); }, 1},
        {"BinomCDFInv(0, 10, 0.2)", [] { return BinomCDFInv(0, 10, 0.2); }, 0},
        {"BinomCDFInv(1, 10, 0.2)", [] { return BinomCDFInv(1, 10, 0.2); }, 10},
        {"BinomCDFInv(0.5, 0, 0.2)", [] { return BinomCDFInv(0.5, 0, 0.2); }, 0},
        {"BinomCDFInv(0.5, -1, 0.2)", [] { return BinomCDFInv(0.5, -1, 0.2); }, kNaN},
        {"BinomCDFInv(0.5, 10, 0)", [] { return BinomCDFInv(0.5, 10, 0); }, 0},
        {"BinomCDFInv(0.5, 10, 1)", [] { return BinomCDFInv(0.5, 10, 1); }, 10},
        // Cauchy: no checks, exact tails.
        {"CauchyCDFInv(0.75, 2, 1)", [] { return CauchyCDFInv(0.75, 2, 1); }, 3, 1e-15},
        {"CauchyCDFInv(0, 2, 1)", [] { return CauchyCDFInv(0, 2, 1); }, -kInf},
        {"CauchyCDFInv(1, 2, 1)", [] { return CauchyCDFInv(1, 2, 1); }, kInf},
        {"CauchyCDF(-1e20, 1, 0)", [] { return CauchyCDF(-1e20, 1, 0); }, 1 / (M_PI * 1e20), 1e-15},
        // Chi-square.
        {"ChiSquareCDF(1, 0)", [] { return ChiSquareCDF(1, 0); }, kNaN},
        {"ChiSquareCDFInv(0.5, -1)", [] { return ChiSquareCDFInv(0.5, -1); }, kNaN},
        {"ChiSquarePDF(2, 2)", [] { return ChiSquarePDF(2, 2); }, std::exp(-1.0) / 2, 1e-15},
        {"ChiSquareCDFInv(0.95, 1)", [] { return ChiSquareCDFInv(0.95, 1); }, 3.841458820694124,
         1e-14},
        // Exponential: the inverse has no checks.
        {"ExpPDF(-1, 2)", [] { return ExpPDF(-1, 2); }, 0},
        {"ExpPDF(1, 0)", [] { return ExpPDF(1, 0); }, kNaN},
        {"ExpCDF(0, 2)", [] { return ExpCDF(0, 2); }, 0},
        {"ExpCDFInv(1, 2)", [] { return ExpCDFInv(1, 2); }, kInf},
        {"ExpCDFInv(0.5, -2)", [] { return ExpCDFInv(0.5, -2); }, -2 * std::log(2.0), 1e-15},
        // F.
        {"FPDF(0, 2, 5)", [] { return FPDF(0, 2, 5); }, 0},
        {"FCDF(-1, 2, 5)", [] { return FCDF(-1, 2, 5); }, 0},
        {"FCDF(1, 0, 5)", [] { return FCDF(1, 0, 5); }, kNaN},
        {"FCDFInv(0, 3, 10)", [] { return FCDFInv(0, 3, 10); }, 0},
        {"FCDFInv(1, 3, 10)", [] { return FCDFInv(1, 3, 10); }, kInf},
        {"FCDFInv(1.5, 3, 10)", [] { return FCDFInv(1.5, 3, 10); }, kNaN},
        {"FCDFInv(-0.5, 3, 10)", [] { return FCDFInv(-0.5, 3, 10); }, kNaN},
        // Gamma: shape <= 0 is NaN even at 0.
        {"GammaPDF(0, -0.5, 1)", [] { return GammaPDF(0, -0.5, 1); }, kNaN},
        {"GammaPDF(0, 0.5, -1)", [] { return GammaPDF(0, 0.5, -1); }, kNaN},
        {"GammaPDF(0, 3, 1)", [] { return GammaPDF(0, 3, 1); }, 0},
        {"GammaPDF(-1, 3, 1)", [] { return GammaPDF(-1, 3, 1); }, 0},
        {"GammaCDFInv(0, 3, 1)", [] { return GammaCDFInv(0, 3, 1); }, 0},
        {"GammaCDFInv(1, 3, 1)", [] { return GammaCDFInv(1, 3, 1); }, kInf},
        {"GammaCDFInv(0.5, 1, 2)", [] { return GammaCDFInv(0.5, 1, 2); }, 2 * std::log(2.0), 1e-15},
        // Geometric: p = 0 has no distribution.
        {"GeometricPDF(2.5, 0.3)", [] { return GeometricPDF(2.5, 0.3); }, 0},
        {"GeometricPDF(1, 0)", [] { return GeometricPDF(1, 0); }, kNaN},
        {"GeometricCDF(-1, 0.3)", [] { return GeometricCDF(-1, 0.3); }, kNaN},
        {"GeometricCDFInv(1, 0.3)", [] { return GeometricCDFInv(1, 0.3); }, kInf},
        {"GeometricCDFInv(0.5, 0.3)", [] { return GeometricCDFInv(0.5, 0.3); }, 1},
        {"GeometricCDFInv(0.5, 0)", [] { return GeometricCDFInv(0.5, 0); }, kNaN},
        {"GeometricCDFInv(0.5, 1)", [] { return GeometricCDFInv(0.5, 1); }, 0},
        // Normal.
        {"NormalPDF(0, 0, 1)", [] { return NormalPDF(0, 0, 1); }, 0.3989422804014327, 1e-15},
        {"NormalCDF(0, 0, 0)", [] { return NormalCDF(0, 0, 0); }, kNaN},
        {"NormalCDFInv(-0.1, 0, 1)", [] { return NormalCDFInv(-0.1, 0, 1); }, kNaN},
        {"NormalCDFInv(0.975, 10, 2)", [] { return NormalCDFInv(0.975, 10, 2); },
         10 + 2 * 1.959963984540054, 1e-15},
        // Poisson.
        {"PoissonPDF(-1, 3)", [] { return PoissonPDF(-1, 3); }, 0},
        {"PoissonPDF(0, 3)", [] { return PoissonPDF(0, 3); }, std::exp(-3.0), 1e-15},
        {"PoissonPDF(2, 0)", [] { return PoissonPDF(2, 0); }, kNaN},
        {"PoissonCDF(-0.5, 3)", [] { return PoissonCDF(-0.5, 3); }, 0},
        {"PoissonCDF(2.9, 3)", [] { return PoissonCDF(2.9, 3); }, 8.5 * std::exp(-3.0), 1e-15},
        {"PoissonCDFInv(0, 3)", [] { return PoissonCDFInv(0, 3); }, 0},
        {"PoissonCDFInv(0.5, 3)", [] { return PoissonCDFInv(0.5, 3); }, 3},
        {"PoissonCDFInv(0.5, -3)", [] { return PoissonCDFInv(0.5, -3); }, kNaN},
        // Student: nu below 1 is NaN, nu = 1 is the Cauchy.
        {"StudentPDF(0, 0.5)", [] { return StudentPDF(0, 0.5); }, kNaN},
        {"StudentCDFInv(0.75, 1)", [] { return StudentCDFInv(0.75, 1); }, 1, 1e-15},
        {"StudentCDFInv(0.975, 10)", [] { return StudentCDFInv(0.975, 10); }, 2.228138851986274,
         1e-14},
        {"StudentCDFInv(0.5, 10)", [] { return StudentCDFInv(0.5, 10); }, 0},
        // Weibull.
        {"WeibullPDF(0, 2, 0.5)", [] { return WeibullPDF(0, 2, 0.5); }, kInf},
        {"WeibullPDF(0, 2, 1)", [] { return WeibullPDF(0, 2, 1); }, 2},
        {"WeibullPDF(0, 2, 3)", [] { return WeibullPDF(0, 2, 3); }, 0},
        {"WeibullPDF(-1, 2, 3)", [] { return WeibullPDF(-1, 2, 3); }, 0},
        {"WeibullPDF(2, 1, 1e4)", [] { return WeibullPDF(2, 1, 1e4); }, 0},
        {"WeibullCDFInv(0, 2, 3)", [] { return WeibullCDFInv(0, 2, 3); }, 0},
        {"WeibullCDFInv(1, 2, 3)", [] { return WeibullCDFInv(1, 2, 3); }, kInf},
        {"WeibullCDFInv(0.5, 0, 3)", [] { return WeibullCDFInv(0.5, 0, 3); }, kNaN},
    });
}

// Each lambda puts NaN in a different position (x, probability or a parameter), and the result
// must be NaN rather than 0, a support end or a throw.
TEST(DistributionFunctions, NaNArgumentsGiveNaN) {
    const std::vector<std::function<double(double)>> fns = {
        [](double v) { return BetaCDFInv(v, 2, 3); },
        [](double v) { return BetaPDF(0.5, v, 3); },
        [](double v) { return BinomCDF(v, 10, 0.5); },
        [](double v) { return BinomCDFInv(0.5, 10, v); },
        [](double v) { return ChiSquareCDF(1, v); },
        [](double v) { return ExpCDF(v, 1); },
        [](double v) { return FCDFInv(v, 2, 3); },
        [](double v) { return GammaCDFInv(0.5, v, 1); },
        [](double v) { return GeometricPDF(v, 0.5); },
        [](double v) { return NormalCDF(v, 0, 1); },
        [](double v) { return PoissonCDFInv(v, 3); },
        [](double v) { return StudentCDF(v, 3); },
        [](double v) { return StudentCDFInv(0.5, v); },
        [](double v) { return WeibullCDF(v, 1, 1); },
    };
    // Failures are labelled by the lambda's index in fns.
    for (std::size_t i = 0; i < fns.size(); ++i)
        EXPECT_TRUE(std::isnan(fns[i](kNaN))) << "function " << i;
}

// Quantiles invert their distribution functions, including the corners where
// Newton's method from the documented start gives up or stops early and the
// bracketing solve finishes the job.
TEST(DistributionFunctions, QuantilesInvertTheirDistributionFunctions) {
    // Pairs a quantile function with its CDF so the check below needs no reference values.
    struct Inverse {
        const char* what;
        std::function<double(double)> inv;
        std::function<double(double)> cdf;
    };
    // The shapes are extremes. Tiny shapes (0.01 to 0.05) pile mass near 0, and huge ones (1e4,
    // 1e6) make the distribution very narrow.
    const std::vector<Inverse> cases = {
        {"Beta(0.01, 0.01)", [](double p) { return BetaCDFInv(p, 0.01, 0.01); },
         [](double x) { return BetaCDF(x, 0.01, 0.01); }},
        {"Beta(0.02, 3)", [](double p) { return BetaCDFInv(p, 0.02, 3); },
         [](double x) { return BetaCDF(x, 0.02, 3); }},
        {"Beta(1e4, 0.5)", [](double p) { return BetaCDFInv(p, 1e4, 0.5); },
         [](double x) { return BetaCDF(x, 1e4, 0.5); }},
        {"Beta(0.5, 0.5)", [](double p) { return BetaCDFInv(p, 0.5, 0.5); },
         [](double x) { return BetaCDF(x, 0.5, 0.5); }},
        {"Gamma(0.05, 3)", [](double p) { return GammaCDFInv(p, 0.05, 3); },
         [](double x) { return GammaCDF(x, 0.05, 3); }},
        {"Gamma(1e4, 0.5)", [](double p) { return GammaCDFInv(p, 1e4, 0.5); },
         [](double x) { return GammaCDF(x, 1e4, 0.5); }},
        {"ChiSquare(1e6)", [](double p) { return ChiSquareCDFInv(p, 1e6); },
         [](double x) { return ChiSquareCDF(x, 1e6); }},
        {"F(1, 1)", [](double p) { return FCDFInv(p, 1, 1); },
         [](double x) { return FCDF(x, 1, 1); }},
        {"F(1e6, 3)", [](double p) { return FCDFInv(p, 1e6, 3); },
         [](double x) { return FCDF(x, 1e6, 3); }},
        {"Student(1.5)", [](double p) { return StudentCDFInv(p, 1.5); },
         [](double x) { return StudentCDF(x, 1.5); }},
        {"Student(1e6)", [](double p) { return StudentCDFInv(p, 1e6); },
         [](double x) { return StudentCDF(x, 1e6); }},
        {"Weibull(0.5, 4)", [](double p) { return WeibullCDFInv(p, 0.5, 4); },
         [](double x) { return WeibullCDF(x, 0.5, 4); }},
    };
    // The quantile is right when p lies between the probabilities of its two
    // neighbouring doubles (quantiles below the double range come out as 0,
    // those within an ulp of 1 as 1).
    for (const auto& c : cases) {
        // p spans nine orders of magnitude, reaching far into the lower tail and near the upper
        // one.
        for (double p : {1e-9, 0.001, 0.3, 0.5, 0.77, 0.999}) {
            const double x = c.inv(p);
            // ASSERT stops this test, because nextafter and the bracket checks are meaningless for
            // an infinite or NaN x.
            ASSERT_TRUE(std::isfinite(x)) << c.what << " at " << p;
            // The CDF one double below x must not pass p, and the CDF one double above x must
            // reach it. The 1e-13 relative slack absorbs rounding in the CDF itself.
            EXPECT_LE(c.cdf(std::nextafter(x, -kInf)), p * (1 + 1e-13)) << c.what << " at " << p;
            EXPECT_GE(c.cdf(std::nextafter(x, kInf)), p * (1 - 1e-13)) << c.what << " at " << p;
        }
    }
}

// Means far beyond the range of e^-lambda and of running products: finite
// probabilities, and quantile searches that end.
TEST(DistributionFunctions, LargeMeansAndTrialCountsStayFinite) {
    // Direct evaluation fails here: e^-1000 underflows to 0 and 1000^1000 overflows. The wanted
    // value is close to the normal approximation 1/sqrt(2π·1000) ≈ 0.0126.
    EXPECT_NEAR(PoissonPDF(1000, 1000), 0.012614611348721499, 1e-15);
    EXPECT_NEAR(PoissonPDF(1e6, 1e6), 3.989422471563e-4, 1e-15);
    // The absolute bound 1e-37 is about 1e-13 relative to the wanted value.
    EXPECT_NEAR(PoissonCDF(9000, 1e4), 1.38963509065942429e-24, 1e-37); // z = -10
    EXPECT_EQ(PoissonCDFInv(0.5, 1e6), 1e6);
    // Comparing the call with itself only requires that it returns and is not NaN, since NaN would
    // fail EXPECT_EQ.
    EXPECT_EQ(PoissonCDFInv(1e-300, 800), PoissonCDFInv(1e-300, 800)); // ends
    // The quantile must be the smallest k whose CDF reaches p. The two checks below bracket it
    // from both sides.
    const double k = PoissonCDFInv(0.999, 5e5);
    EXPECT_GE(PoissonCDF(k, 5e5), 0.999);
    EXPECT_LT(PoissonCDF(k - 1, 5e5), 0.999);

    // The wanted value is near 1/sqrt(2π · 1e6 · 0.5 · 0.5) ≈ 7.979e-4.
    EXPECT_NEAR(BinomPDF(5e5, 1e6, 0.5), 7.97884361331750089e-4, 1e-17);
    // C(2500, 1100) alone is beyond the double range.
    EXPECT_NEAR(BinomPDF(1100, 2500, 0.3), 8.23246138629612721e-50, 1e-64);
    // For p = 0.5 the binomial is symmetric, so the median must come out exactly at n/2.
    EXPECT_EQ(BinomCDFInv(0.5, 1e6, 0.5), 5e5);
    EXPECT_EQ(BinomCDFInv(0.5, 2000, 0.5), 1000);
    // The probes go down to 1e-12 and up to 1 - 1e-12. The lower check allows 1e-15 relative slack
    // for the summed CDF.
    for (double y : {1e-12, 0.01, 0.5, 0.99, 1 - 1e-12}) {
        const double b = BinomCDFInv(y, 1e4, 0.02);
        EXPECT_GE(BinomCDF(b, 1e4, 0.02), y * (1 - 1e-15)) << y;
        EXPECT_LT(BinomCDF(b - 1, 1e4, 0.02), y) << y;
    }
}

// The upper tails keep their digits where 1 - CDF has none left.
TEST(DistributionFunctions, UpperTailsAreComplementsWithTheirOwnDigits) {
    // Doubles just below 1 are about 1.1e-16 apart, so 1 - NormalCDF(8) could keep only about one
    // digit of this 6.2e-16.
    EXPECT_NEAR(NormalCDFC(8, 0, 1), 6.22096057427178e-16, 1e-28);
    // The exact match with the mirrored lower tail checks that the upper tail is computed on its
    // own terms.
    EXPECT_EQ(NormalCDFC(1.3, 0, 1), NormalCDF(-1.3, 0, 1));
    // An absolute tolerance of 0 demands equal results.
    EXPECT_NEAR(StudentCDFC(40, 10), StudentCDF(-40, 10), 0);
    // The CDF below has already rounded to exactly 1, so only a separately computed complement can
    // be positive.
    EXPECT_GT(ChiSquareCDFC(400, 10), 0);
    EXPECT_EQ(ChiSquareCDF(400, 10), 1);
    EXPECT_GT(FCDFC(1e4, 3, 40), 0);
    EXPECT_GT(BinomCDFC(95, 100, 0.5), 0);
    // 1 - e^-λ ≈ λ - λ²/2 = 1e-9 - 5e-19 for λ = 1e-9. The 1e-24 bound needs the second term to be
    // right.
    EXPECT_NEAR(PoissonCDFC(0, 1e-9), 1e-9 - 5e-19, 1e-24);

    // Each pair evaluates one family's CDF and complement at the same point, at ordinary arguments
    // where both are well conditioned.
    const std::vector<std::pair<double, double>> pairs = {
        {BetaCDF(0.3, 2, 5), BetaCDFC(0.3, 2, 5)},
        {BinomCDF(4, 20, 0.3), BinomCDFC(4, 20, 0.3)},
        {CauchyCDF(2, 3, 1), CauchyCDFC(2, 3, 1)},
        {ChiSquareCDF(3, 4), ChiSquareCDFC(3, 4)},
        {ExpCDF(3, 4), ExpCDFC(3, 4)},
        {FCDF(1.5, 4, 9), FCDFC(1.5, 4, 9)},
        {GammaCDF(2, 1.5, 2), GammaCDFC(2, 1.5, 2)},
        {GeometricCDF(3, 0.2), GeometricCDFC(3, 0.2)},
        {NormalCDF(1, 0, 2), NormalCDFC(1, 0, 2)},
        {PoissonCDF(3, 2.5), PoissonCDFC(3, 2.5)},
        {StudentCDF(0.7, 6), StudentCDFC(0.7, 6)},
        {WeibullCDF(0.7, 2, 1.5), WeibullCDFC(0.7, 2, 1.5)},
    };
    // 2e-16 is about one ulp of 1, so each sum may miss 1 by a single rounding.
    for (std::size_t i = 0; i < pairs.size(); ++i)
        EXPECT_NEAR(pairs[i].first + pairs[i].second, 1, 2e-16) << "family " << i;
}

// The column forms must reproduce the scalar form element by element, with tolerance 0, so NaN and
// infinite elements must match too.
TEST(DistributionFunctions, ColumnFormsEvaluateEachElement) {
    const std::vector<double> x = {-1, 0, 0.5, 2, kNaN};
    std::vector<double> out = {42}; // replaced, not appended to
    // Leaves out with exactly one result per input. The earlier 42 must not survive.
    NormalCDF(x, 1, 2, out);
    ASSERT_EQ(out.size(), x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        expectValue(out[i], NormalCDF(x[i], 1, 2), 0, "NormalCDF column");

    // Includes 0, 1 and the out-of-range 1.5, so the column must give the same 0, infinity and NaN
    // as the scalar form.
    const std::vector<double> p = {0, 0.25, 0.9, 1, 1.5};
    GammaCDFInv(p, 2.5, 3, out);
    ASSERT_EQ(out.size(), p.size());
    for (std::size_t i = 0; i < p.size(); ++i)
        expectValue(out[i], GammaCDFInv(p[i], 2.5, 3), 0, "GammaCDFInv column");

    // out is reused after holding the Gamma results.
    BinomCDFInv(p, 12, 0.4, out);
    for (std::size_t i = 0; i < p.size(); ++i)
        expectValue(out[i], BinomCDFInv(p[i], 12, 0.4), 0, "BinomCDFInv column");

    // An empty input must empty out, which held five values before this call.
    StudentCDF(std::span<const double>(), 3, out);
    EXPECT_TRUE(out.empty());
}

// Unlike the scalar ExpPDF(1, 0), which returns NaN, these two column forms throw Error for a mean
// of 0 or below.
TEST(DistributionFunctions, ExponentialColumnFormsRejectANonPositiveMean) {
    const std::vector<double> x = {1, 2};
    std::vector<double> out;
    for (double mu : {0.0, -2.0}) {
        try {
            ExpPDF(x, mu, out);
            // Reached only if the call above did not throw.
            ADD_FAILURE() << "ExpPDF column, mu " << mu;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "mu <= 0");
        }
        try {
            ExpCDF(x, mu, out);
            ADD_FAILURE() << "ExpCDF column, mu " << mu;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "mu <= 0");
        }
    }
    // The other forms keep the single-value rules.
    ExpCDFC(x, -2, out);
    // The complement's column form returns NaN for mu = -2 instead of throwing.
    EXPECT_TRUE(std::isnan(out[0]));
    ExpCDFInv(x, 0, out);
    // The quantile's column form accepts mu = 0 and fills both elements.
    EXPECT_EQ(out.size(), 2u);
}

// LnGamma at a nonpositive integer is +infinity. IGamma and JGamma give 0 for a = 0 or x < 0, and
// JGamma(2, 0) is 1. JGamma(1, 40) must keep e^-40 rather than 1 - something. BetaIncomplete takes
// x last: 0 outside [0, 1], 1 at 1, 0 for a = 0, 0.5 at the middle of the symmetric (2, 2). C(50,
// 25) is below 2^53, so it is checked exactly. C(1000, 500) stays finite, C(2000, 1000) overflows
// to infinity, and a non-integer n gives NaN.
TEST(SpecialFunctions, ConventionsAndValues) {
    runCases({
        {"LnGamma(0.5)", [] { return LnGamma(0.5); }, 0.5 * std::log(M_PI), 1e-15},
        {"LnGamma(-2)", [] { return LnGamma(-2); }, kInf},
        {"IGamma(0, 1)", [] { return IGamma(0, 1); }, 0},
        {"IGamma(2, -1)", [] { return IGamma(2, -1); }, 0},
        {"IGamma(1, 2)", [] { return IGamma(1, 2); }, 1 - std::exp(-2.0), 1e-15},
        {"JGamma(2, 0)", [] { return JGamma(2, 0); }, 1},
        {"JGamma(0, 1)", [] { return JGamma(0, 1); }, 0},
        {"JGamma(2, -1)", [] { return JGamma(2, -1); }, 0},
        {"JGamma(1, 40)", [] { return JGamma(1, 40); }, std::exp(-40.0), 1e-15},
        {"BetaIncomplete(0, 2, 0.5)", [] { return BetaIncomplete(0, 2, 0.5); }, 0},
        {"BetaIncomplete(2, 2, 1.5)", [] { return BetaIncomplete(2, 2, 1.5); }, 0},
        {"BetaIncomplete(2, 2, 1)", [] { return BetaIncomplete(2, 2, 1); }, 1},
        {"BetaIncomplete(2, 2, 0.5)", [] { return BetaIncomplete(2, 2, 0.5); }, 0.5, 1e-15},
        {"Erf(0.5)", [] { return Erf(0.5); }, 0.5204998778130465, 1e-15},
        {"ErfInv(0.5204998778130465)", [] { return ErfInv(0.5204998778130465); }, 0.5, 1e-15},
        {"ErfInv(1)", [] { return ErfInv(1); }, kInf},
        {"ErfInv(-1)", [] { return ErfInv(-1); }, -kInf},
        {"ErfInv(1.5)", [] { return ErfInv(1.5); }, kNaN},
        {"C(10, 3)", [] { return BinomialCoefficient(10, 3); }, 120},
        {"C(52, 5)", [] { return BinomialCoefficient(52, 5); }, 2598960},
        {"C(50, 25)", [] { return BinomialCoefficient(50, 25); }, 126410606437752},
        {"C(1000, 500)", [] { return BinomialCoefficient(1000, 500); }, 2.702882409454366e299,
         1e-13},
        {"C(2000, 1000)", [] { return BinomialCoefficient(2000, 1000); }, kInf},
        {"C(5, 0)", [] { return BinomialCoefficient(5, 0); }, 1},
        {"C(5, -1)", [] { return BinomialCoefficient(5, -1); }, 0},
        {"C(5, 7)", [] { return BinomialCoefficient(5, 7); }, 0},
        {"C(5.5, 2)", [] { return BinomialCoefficient(5.5, 2); }, kNaN},
    });
}

} // namespace
} // namespace tallyra
