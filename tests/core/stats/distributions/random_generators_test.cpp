/*
 * Draws large samples from each random generator and checks them three ways. The sample mean and
 * variance must lie within five standard errors of the distribution's. The whole shape must fit
 * the distribution function: Kolmogorov–Smirnov for continuous cases, pooled chi-square for
 * discrete ones. Refused parameters must throw their exact texts. Each statistics test fills a
 * case table from one seeded RandomSource, so every sample depends on the cases drawn before it.
 * The last test checks that seeding a source, the program-wide one included, repeats its sequence.
 */
#include "core/error.h"
#include "core/stats/distributions/distributions.h"
#include "core/stats/distributions/random_generators.h"
#include "core/stats/distributions/math_functions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tallyra {
namespace {

// One hundred thousand draws keep the bands narrow: for Normal(10, 3) the mean must fall within 5
// × sqrt(9 / 100000) ≈ 0.047 of 10.
constexpr std::size_t kDraws = 100000;
// Each test seeds its own source with this value plus an offset, so its samples are fixed whatever
// test ran before it.
constexpr std::uint64_t kSeed = 20240517;

// Sample mean and variance against the distribution's, each within five
// standard errors (the variance's from the sample's fourth central moment).
void expectMoments(const std::vector<double>& x, double mean, double variance,
                   const std::string& what) {
    const double n = static_cast<double>(x.size());
    double m = 0;
    for (double v : x)
        m += v;
    m /= n;
    double m2 = 0, m4 = 0;
    for (double v : x) {
        // d is the squared deviation, so one pass collects second central powers in m2 and fourth
        // central powers in m4.
        const double d = (v - m) * (v - m);
        m2 += d;
        m4 += d * d;
    }
    // The variance uses the n − 1 divisor; m4 is averaged over n, and m4 − s2² estimates the
    // variance of the squared deviations, whose root over n is the variance's standard error.
    const double s2 = m2 / (n - 1);
    m4 /= n;
    EXPECT_NEAR(m, mean, 5 * std::sqrt(variance / n)) << what << ": mean";
    // For a distribution without a finite fourth moment this band has no finite basis, which is
    // why callers can skip the moment check.
    EXPECT_NEAR(s2, variance, 5 * std::sqrt((m4 - s2 * s2) / n)) << what << ": variance";
}

// Kolmogorov-Smirnov against the distribution function: sqrt(n) D below 1.95
// (the 0.1 % point).
void expectFitsContinuous(std::vector<double> x, const std::function<double(double)>& cdf,
                          const std::string& what) {
    // Sorted, x[i] is where the empirical function steps from i / n to (i + 1) / n, so the largest
    // gap is found at the sample points alone.
    std::sort(x.begin(), x.end());
    const double n = static_cast<double>(x.size());
    double d = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double f = cdf(x[i]);
        // Both sides of each step count: F above the step's lower edge, or the upper edge above F.
        d = std::max({d, f - static_cast<double>(i) / n, static_cast<double>(i + 1) / n - f});
    }
    // With n = 100000, sqrt(n) ≈ 316.2, so D itself must stay below about 0.0062.
    EXPECT_LT(std::sqrt(n) * d, 1.95) << what;
}

// Chi-square on the counts, cells with fewer than 20 expected pooled into
// their neighbours; the p-value above 0.1 %.
void expectFitsDiscrete(const std::vector<double>& x, const std::function<double(double)>& pmf,
                        const std::string& what) {
    // Ordered by value, so rbegin gives the largest draw.
    std::map<double, double> observed;
    for (double v : x) {
        // A fractional value fails here, and as an ASSERT in a void helper it ends only this
        // helper, not the calling test.
        ASSERT_EQ(v, std::floor(v)) << what;
        ++observed[v];
    }
    const double n = static_cast<double>(x.size());
    // Cells are built from 0 up to the largest observed value; values of probability zero, such as
    // 0 for UniformD, add nothing to a cell.
    const double last = observed.rbegin()->first;
    double chi2 = 0, expectedCell = 0, observedCell = 0, probability = 0;
    int cells = 0;
    // Adds a finished cell's Pearson term and starts an empty one; called from the loop,
    // expectedCell is at least 20.
    const auto closeCell = [&] {
        chi2 += (observedCell - expectedCell) * (observedCell - expectedCell) / expectedCell;
        ++cells;
        expectedCell = observedCell = 0;
    };
    for (double k = 0; k <= last; ++k) {
        const double p = pmf(k);
        probability += p;
        expectedCell += n * p;
        // count is checked first so that values never drawn read as zero without adding map
        // entries.
        observedCell += observed.count(k) ? observed[k] : 0;
        // A cell closes only if the probability still to come is also worth 20 draws, so the final
        // cell is not left too small; for Poisson(4.5), k = 0 alone expects 100000 × e^−4.5 ≈ 1111
        // and closes at once.
        if (expectedCell >= 20 && n * (1 - probability) >= 20)
            closeCell();
    }
    // The last cell takes the rest of the support.
    expectedCell += n * std::max(0.0, 1 - probability);
    closeCell();
    // Two cells are the least that leave chi-square one degree of freedom.
    ASSERT_GE(cells, 2) << what;
    // ChiSquareCDFC serves as the upper tail: the p-value of chi2 on cells − 1 degrees of freedom.
    EXPECT_GT(ChiSquareCDFC(chi2, cells - 1), 1e-3) << what << ": chi-square " << chi2;
}

TEST(RandomGenerators, ContinuousSamplesMatchTheirDistributions) {
    // One source feeds all cases, and the list is initialised in order, so inserting or reordering
    // a case changes every later sample.
    RandomSource source(kSeed);
    struct Case {
        std::string what;
        std::vector<double> sample;
        double mean, variance; // NaN: no finite moments to compare
        std::function<double(double)> cdf;
    };
    const double nan = std::nan("");
    // g1 and g2 are Γ(1 + 1/b) and Γ(1 + 2/b) for shape b = 2.5, giving mean a^(−1/b) g1 and
    // variance a^(−2/b) (g2 − g1²).
    const double g1 = std::tgamma(1 + 1 / 2.5), g2 = std::tgamma(1 + 2 / 2.5);
    // Log-normal moments for μ = 0.5, σ = 0.4: mean exp(μ + σ²/2) = exp(0.58), variance (exp(σ²) −
    // 1) exp(2μ + σ²) = (exp(0.16) − 1) exp(1.16).
    const double lnMean = std::exp(0.5 + 0.08), lnVar = (std::exp(0.16) - 1) * std::exp(1.16);
    // Gamma cases read (shape, scale), with mean shape × scale and variance shape × scale².
    // RandomWeibull takes the shape first, while WeibullCDF takes the scale factor first. Student
    // with 1 or 2 degrees of freedom has no finite variance. Student(2.5) has variance 5, but the
    // fourth moment its band needs does not exist, so all three skip the moment check.
    const std::vector<Case> cases = {
        {"Beta(0.7, 2.5)", RandomBeta(kDraws, 0.7, 2.5, source), 0.7 / 3.2,
         0.7 * 2.5 / (3.2 * 3.2 * 4.2), [](double x) { return BetaCDF(x, 0.7, 2.5); }},
        {"Beta(3, 5)", RandomBeta(kDraws, 3, 5, source), 3.0 / 8, 15.0 / (64 * 9),
         [](double x) { return BetaCDF(x, 3, 5); }},
        {"ChiSquare(5)", RandomChiSquare(kDraws, 5, source), 5, 10,
         [](double x) { return ChiSquareCDF(x, 5); }},
        {"Exponent(2.5)", RandomExponent(kDraws, 2.5, source), 2.5, 6.25,
         [](double x) { return ExpCDF(x, 2.5); }},
        {"F(5, 12)", RandomF(kDraws, 5, 12, source), 1.2, 2 * 144.0 * 15 / (5 * 100 * 8),
         [](double x) { return FCDF(x, 5, 12); }},
        {"Gamma(0.4, 2)", RandomGamma(kDraws, 0.4, 2, source), 0.8, 1.6,
         [](double x) { return GammaCDF(x, 0.4, 2); }},
        {"Gamma(1, 3)", RandomGamma(kDraws, 1, 3, source), 3, 9,
         [](double x) { return GammaCDF(x, 1, 3); }},
        {"Gamma(4.5, 0.5)", RandomGamma(kDraws, 4.5, 0.5, source), 2.25, 1.125,
         [](double x) { return GammaCDF(x, 4.5, 0.5); }},
        {"LogNormal(0.5, 0.4)", RandomLogNormal(kDraws, 0.5, 0.4, source), lnMean, lnVar,
         [](double x) { return NormalCDF(std::log(x), 0.5, 0.4); }},
        {"Normal(10, 3)", RandomNormal(kDraws, 10, 3, source), 10, 9,
         [](double x) { return NormalCDF(x, 10, 3); }},
        {"Rayleigh(0.6)", RandomRayleigh(kDraws, 0.6, source), 0.6 * std::sqrt(M_PI / 2),
         (4 - M_PI) / 2 * 0.36, [](double x) { return 1 - std::exp(-x * x / 0.72); }},
        {"Student(1)", RandomStudent(kDraws, 1, source), nan, nan,
         [](double x) { return StudentCDF(x, 1); }},
        {"Student(2)", RandomStudent(kDraws, 2, source), nan, nan,
         [](double x) { return StudentCDF(x, 2); }},
        {"Student(2.5)", RandomStudent(kDraws, 2.5, source), nan, nan,
         [](double x) { return StudentCDF(x, 2.5); }},
        {"Student(7)", RandomStudent(kDraws, 7, source), 0, 1.4,
         [](double x) { return StudentCDF(x, 7); }},
        {"Uniform(-2, 5)", RandomUniform(kDraws, -2, 5, source), 1.5, 49.0 / 12,
         [](double x) { return (x + 2) / 7; }},
        // Shape 1 and scale factor 2: exponential with mean 1/2.
        {"Weibull(b 1, a 2)", RandomWeibull(kDraws, 1, 2, source), 0.5, 0.25,
         [](double x) { return WeibullCDF(x, 2, 1); }},
        {"Weibull(b 2.5, a 0.3)", RandomWeibull(kDraws, 2.5, 0.3, source),
         std::pow(0.3, -1 / 2.5) * g1, std::pow(0.3, -2 / 2.5) * (g2 - g1 * g1),
         [](double x) { return WeibullCDF(x, 0.3, 2.5); }},
        {"Weibull(b 0.8, a 1)", RandomWeibull(kDraws, 0.8, 1, source), std::tgamma(2.25),
         std::tgamma(3.5) - std::tgamma(2.25) * std::tgamma(2.25),
         [](double x) { return WeibullCDF(x, 1, 0.8); }},
    };
    for (const auto& c : cases) {
        // The bands are computed from the sample's own size, so a short sample would otherwise
        // pass unnoticed.
        ASSERT_EQ(c.sample.size(), kDraws) << c.what;
        if (!std::isnan(c.mean))
            expectMoments(c.sample, c.mean, c.variance, c.what);
        // The shape test runs for every case, including those with no finite moments.
        expectFitsContinuous(c.sample, c.cdf, c.what);
    }
}

TEST(RandomGenerators, DiscreteSamplesMatchTheirDistributions) {
    RandomSource source(kSeed + 1);
    struct Case {
        std::string what;
        std::vector<double> sample;
        double mean, variance;
        std::function<double(double)> pmf;
    };
    // hyper(N, M, n) gives the chance of k marked items in n drawn from N, of which M are marked;
    // the inner lambda captures the three values by copy.
    const auto hyper = [](double N, double M, double n) {
        return [=](double k) {
            return BinomialCoefficient(M, k) * BinomialCoefficient(N - M, n - k) /
                   BinomialCoefficient(N, n);
        };
    };
    // Geometric and NegBinom count failures before the successes. Geometric(0.25) has mean
    // 0.75/0.25 = 3 and variance 0.75/0.0625 = 12. NegBinom(3, 0.4) has mean 3 × 0.6/0.4 = 4.5 and
    // variance 1.8/0.16 = 11.25. The hypergeometric variances are n (M/N)(1 − M/N)(N − n)/(N − 1).
    const std::vector<Case> cases = {
        {"Binom(20, 0.3)", RandomBinom(kDraws, 20, 0.3, source), 6, 4.2,
         [](double k) { return BinomPDF(k, 20, 0.3); }},
        {"Geometric(0.25)", RandomGeometric(kDraws, 0.25, source), 3, 12,
         [](double k) { return GeometricPDF(k, 0.25); }},
        {"HypGeometric(50, 20, 10)", RandomHypGeometric(kDraws, 50, 20, 10, source), 4,
         10 * 0.4 * 0.6 * 40 / 49, hyper(50, 20, 10)},
        {"HypGeometric(30, 25, 12)", RandomHypGeometric(kDraws, 30, 25, 12, source), 10,
         12 * (25.0 / 30) * (5.0 / 30) * 18 / 29, hyper(30, 25, 12)},
        {"NegBinom(3, 0.4)", RandomNegBinom(kDraws, 3, 0.4, source), 4.5, 11.25,
         [](double k) {
             // The last trial is the third success, so the k failures are placed among the other k
             // + 2 trials.
             return BinomialCoefficient(k + 2, k) * std::pow(0.4, 3) * std::pow(0.6, k);
         }},
        {"Poisson(4.5)", RandomPoisson(kDraws, 4.5, source), 4.5, 4.5,
         [](double k) { return PoissonPDF(k, 4.5); }},
        {"UniformD(6)", RandomUniformD(kDraws, 6, source), 3.5, 35.0 / 12,
         [](double k) { return k >= 1 && k <= 6 ? 1.0 / 6 : 0.0; }},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(c.sample.size(), kDraws) << c.what;
        // Every discrete case has finite moments, so the moment check always runs here.
        expectMoments(c.sample, c.mean, c.variance, c.what);
        expectFitsDiscrete(c.sample, c.pmf, c.what);
    }
    // A small sample also has to reach both ends, showing the die runs from 1, not 0, up to 6
    // inclusive.
    const auto dice = RandomUniformD(1000, 6, source);
    EXPECT_EQ(*std::min_element(dice.begin(), dice.end()), 1);
    EXPECT_EQ(*std::max_element(dice.begin(), dice.end()), 6);
}

// A population whose probabilities underflow when summed from 0 in plain
// products: the draws still centre on n M / N instead of sticking at
// min(n, M).
TEST(RandomGenerators, HypergeometricHandlesLargePopulations) {
    RandomSource source(kSeed + 2);
    // Mean n M / N = 200000 and variance 500000 × 0.4 × 0.6 × 500000 / 999999 ≈ 60000, so the mean
    // band is 5 × sqrt(60000 / 20000) ≈ 8.7 around 200000, far from min(n, M) = 400000.
    const double N = 1e6, M = 4e5, n = 5e5;
    const auto x = RandomHypGeometric(20000, 1000000, 400000, 500000, source);
    expectMoments(x, n * M / N, n * (M / N) * (1 - M / N) * (N - n) / (N - 1), "large population");
}

TEST(RandomGenerators, ShapesBelowOneGiveNoNaN) {
    RandomSource source(kSeed + 3);
    // Shapes of 0.01 push most Beta draws toward the ends, so the range is closed at 0 and 1; only
    // NaN or values outside fail.
    const auto b = RandomBeta(kDraws, 0.01, 0.01, source);
    EXPECT_TRUE(std::all_of(b.begin(), b.end(), [](double v) { return v >= 0 && v <= 1; }));
    // Shape 0.01 puts many draws very close to zero; zero passes, NaN and infinity do not.
    const auto g = RandomGamma(kDraws, 0.01, 1, source);
    EXPECT_TRUE(
        std::all_of(g.begin(), g.end(), [](double v) { return v >= 0 && std::isfinite(v); }));
}

TEST(RandomGenerators, InvalidParametersThrowTheirMessages) {
    // The texts are compared byte for byte, spacing and punctuation included, and the calls pass
    // no source. RandomChiSquare must raise the gamma generator's message, and a NaN shape is
    // refused like a non-positive one.
    const struct {
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {[] { RandomBeta(1, 0, 2); }, "RandomBeta: (A<=0) or (B<=)"},
        {[] { RandomBeta(1, 2, -1); }, "RandomBeta: (A<=0) or (B<=)"},
        {[] { RandomBinom(1, 5, 1.5); }, "RandomBinom: (p < 0) or ( p > 1)"},
        {[] { RandomBinom(1, 5, -0.1); }, "RandomBinom: (p < 0) or ( p > 1)"},
        {[] { RandomChiSquare(1, 0); }, "RandomGamma: A<=0 or B<=0 "},
        {[] { RandomExponent(1, 0); }, "RandomExponent: mu <= 0!"},
        {[] { RandomF(1, 3, 0); }, "RandomF:(ANu1<=0) or (ANu2<=0)"},
        {[] { RandomGamma(1, 2, 0); }, "RandomGamma: A<=0 or B<=0 "},
        {[] { RandomGamma(1, std::nan(""), 1); }, "RandomGamma: A<=0 or B<=0 "},
        {[] { RandomGeometric(1, 1); }, "RandomGeometric: (p < 0 ) or (p >= 1)"},
        {[] { RandomGeometric(1, 0); }, "RandomGeometric: (p < 0 ) or (p >= 1)"},
        {[] { RandomGeometric(1, -0.5); }, "RandomGeometric: (p < 0 ) or (p >= 1)"},
        {[] { RandomHypGeometric(1, 3, 2, 6); }, "RandomHypGeometric: N > M + K"},
        {[] { RandomHypGeometric(1, 10, 12, 5); }, "RandomHypGeometric: N > M + K"},
        {[] { RandomLogNormal(1, 0, -1); }, "RandomLogNormal: sigma < 0"},
        {[] { RandomNegBinom(1, 0, 0.5); }, "RandomNegBinom: (p < 0 ) or (p >= 1)"},
        {[] { RandomNegBinom(1, 3, 0); }, "RandomNegBinom: (p < 0 ) or (p >= 1)"},
        {[] { RandomNegBinom(1, 3, 1); }, "RandomNegBinom: (p < 0 ) or (p >= 1)"},
        {[] { RandomNormal(1, 0, -1); }, "RandomNormal: sigma < 0"},
        {[] { RandomPoisson(1, 0); }, "RandomPoisson: lambda <= 0"},
        {[] { RandomStudent(1, 0.5); }, "RandomStudent: v <= 0"},
        {[] { RandomUniform(1, 2, 1); }, "RandomUniform: a > b"},
        {[] { RandomUniformD(1, -1); }, "RandomUniformD: N < 0"},
        {[] { RandomWeibull(1, 0, 2); }, "RandomWeibull: (a<=0) or (b<=0)"},
        {[] { RandomWeibull(1, 2, -1); }, "RandomWeibull: (a<=0) or (b<=0)"},
    };
    // A call that returns normally adds a failure naming the expected message; an exception of
    // another type leaves the loop and fails the test.
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.message;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // Degenerate but valid parameters.
    EXPECT_EQ(RandomNormal(3, 4, 0), (std::vector<double>{4, 4, 4}));
    // Zero faces gives zeros rather than an error; only negative N is refused.
    EXPECT_EQ(RandomUniformD(2, 0), (std::vector<double>{0, 0}));
    // p = 1 makes every trial a success, so each draw equals n = 7.
    EXPECT_EQ(RandomBinom(2, 7, 1), (std::vector<double>{7, 7}));
    // A request for zero draws returns an empty vector.
    EXPECT_TRUE(RandomPoisson(0, 3).empty());
}

TEST(RandomSource, SeedRepeatsTheSequenceAndDrawsStayInsideTheOpenInterval) {
    RandomSource a(99), b(7);
    // b starts from another seed, so the equality below shows seed() fully replaces the
    // constructor's state.
    b.seed(99);
    EXPECT_EQ(RandomNormal(50, 0, 1, a), RandomNormal(50, 0, 1, b));
    // This runs on the same sources after 50 normals, so it also shows both stayed in step.
    EXPECT_EQ(RandomGamma(50, 0.3, 1, a), RandomGamma(50, 0.3, 1, b));
    // Reseeding drops a normal kept back from the previous pair.
    a.seed(5);
    b.seed(5);
    // This call leaves the second value of its pair kept back; if the reseed kept it, a's next
    // normal would not equal b's first.
    a.normal();
    a.seed(5);
    EXPECT_EQ(a.normal(), b.normal());

    double lo = 1, hi = 0;
    // A million draws let both extremes come within 1e-5 of the ends while staying strictly
    // inside.
    for (int i = 0; i < 1000000; ++i) {
        const double u = a.uniform();
        lo = std::min(lo, u);
        hi = std::max(hi, u);
    }
    // The bounds are about 2.2e-16 and 1 − 2.2e-16, so neither 0 nor 1 is ever returned in this
    // run.
    EXPECT_GT(lo, 2.220446049250313e-16);
    EXPECT_LT(hi, 0.9999999999999998);
    // These two checks show the draws reach close to both ends rather than being squeezed inward.
    EXPECT_LT(lo, 1e-5);
    EXPECT_GT(hi, 1 - 1e-5);

    // The program-wide source is one object, reseedable for scripted runs.
    randomSource().seed(1234);
    // RandomUniform without a source draws from randomSource(), so reseeding it repeats the five
    // values.
    const auto first = RandomUniform(5, 0, 1);
    randomSource().seed(1234);
    EXPECT_EQ(RandomUniform(5, 0, 1), first);
}

} // namespace
} // namespace tallyra
