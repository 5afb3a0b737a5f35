// p-values and interval bounds of every method and alternative against
// computations made here independently: Boost.Math distributions in long
// double, exact binomial sums and a brute-force enumeration of the
// signed-rank distribution.

#include "core/stats/tests/hypothesis_routines.h"

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace tallyra {
namespace {

using boost::math::cdf;
using boost::math::complement;
using boost::math::quantile;
using Normal = boost::math::normal_distribution<long double>;
using Student = boost::math::students_t_distribution<long double>;
using ChiSquared = boost::math::chi_squared_distribution<long double>;
using FisherF = boost::math::fisher_f_distribution<long double>;
using M = THypothesisMethod;
using H = THypothesisType;
using Vec = std::vector<double>;

// Marks the open side of a one-sided interval; expectClose compares it by exact equality.
constexpr long double kInf = std::numeric_limits<long double>::infinity();

// The independent reference for one test run: its p-value and the lower and upper bounds the
// routine should report.
struct Expected {
    long double p, lower, upper;
};

long double meanOf(const Vec& x) {
    long double s = 0;
    for (double v : x)
        s += v;
    return s / x.size();
}

// Sum of squared deviations about the mean; callers divide it by n − 1 or by the pooled degrees of
// freedom.
long double sumOfSquares(const Vec& x) {
    long double m = meanOf(x), s = 0;
    for (double v : x)
        s += (v - m) * (v - m);
    return s;
}

// Differences of the data, which have at most a few decimals, as the
// decimals they stand for (so that 6.0 − 6.8 and 4.9 − 5.7 tie).
Vec minus(const Vec& a, const Vec& b) {
    // Scaling by 1e6 and rounding snaps each difference to six decimals, so binary noise cannot
    // split ties or turn a zero into a tiny non-zero value.
    Vec d;
    for (std::size_t i = 0; i < a.size(); ++i)
        d.push_back(static_cast<double>(std::round(((long double)a[i] - b[i]) * 1e6L) / 1e6L));
    return d;
}

// The tail a test's alternative looks at, with the two-tailed doubling.
long double pValue(H type, long double lowerTail, long double upperTail) {
    switch (type) {
    case H::htLeftTailed:
        return lowerTail;
    case H::htRightTailed:
        return upperTail;
    default:
        return std::min(1.0L, 2 * std::min(lowerTail, upperTail));
    }
}

// The reference uses a standard error of σ/√n. Every alternative uses the same 1 − α/2 half-width
// u, and the one-sided intervals keep one side open at infinity.
Expected zTest(const Vec& x, long double mu0, long double sigma, long double alpha, H type) {
    Normal N;
    long double se = sigma / std::sqrt((long double)x.size()), m = meanOf(x);
    long double z = (m - mu0) / se, u = quantile(N, 1 - alpha / 2) * se;
    long double p = pValue(type, cdf(N, z), cdf(complement(N, z)));
    if (type == H::htLeftTailed) return {p, m - u, kInf};
    if (type == H::htRightTailed) return {p, -kInf, m + u};
    return {p, m - u, m + u};
}

// Unlike zTest, the one-sided bounds here use the 1 − α quantile (h1) and only the two-sided
// interval uses 1 − α/2 (h2), with n − 1 degrees of freedom.
Expected tOneSample(const Vec& x, long double mu0, long double alpha, H type) {
    long double n = x.size(), m = meanOf(x), se = std::sqrt(sumOfSquares(x) / (n - 1) / n);
    Student T(n - 1);
    long double t = (m - mu0) / se;
    long double p = pValue(type, cdf(T, t), cdf(complement(T, t)));
    long double h1 = quantile(T, 1 - alpha) * se, h2 = quantile(T, 1 - alpha / 2) * se;
    if (type == H::htLeftTailed) return {p, m - h1, kInf};
    if (type == H::htRightTailed) return {p, -kInf, m + h1};
    return {p, m - h2, m + h2};
}

// The pooled variance is (SSa + SSb)/(n1 + n2 − 2), scaled by 1/n1 + 1/n2. All three alternatives
// use the two-sided half-width h, so only the open side differs.
Expected tPooled(const Vec& a, const Vec& b, long double alpha, H type) {
    long double n1 = a.size(), n2 = b.size(), nu = n1 + n2 - 2;
    long double d = meanOf(a) - meanOf(b);
    long double se = std::sqrt((sumOfSquares(a) + sumOfSquares(b)) / nu * (1 / n1 + 1 / n2));
    Student T(nu);
    long double t = d / se, h = quantile(T, 1 - alpha / 2) * se;
    long double p = pValue(type, cdf(T, t), cdf(complement(T, t)));
    if (type == H::htLeftTailed) return {p, d - h, kInf};
    if (type == H::htRightTailed) return {p, -kInf, d + h};
    return {p, d - h, d + h};
}

// The statistic is SS/σ². A bound for σ is √(SS/q), so the higher chi-squared quantile yields the
// lower bound, and the right-tailed interval starts at 0.
Expected chiSquare(const Vec& x, long double sigma, long double alpha, H type) {
    long double nu = x.size() - 1.0L, ss = sumOfSquares(x);
    ChiSquared C(nu);
    long double chi2 = ss / (sigma * sigma);
    long double p = pValue(type, cdf(C, chi2), cdf(complement(C, chi2)));
    auto b = [&](long double q) { return std::sqrt(ss / quantile(C, q)); };
    if (type == H::htLeftTailed) return {p, b(1 - alpha), kInf};
    if (type == H::htRightTailed) return {p, 0, b(alpha)};
    return {p, b(1 - alpha / 2), b(alpha / 2)};
}

// F is the second sample's variance over the first's, with degrees of freedom (n2 − 1, n1 − 1) in
// that order; the bounds divide F by quantiles of the same distribution.
Expected fTest(const Vec& a, const Vec& b, long double alpha, H type) {
    long double v1 = sumOfSquares(a) / (a.size() - 1), v2 = sumOfSquares(b) / (b.size() - 1);
    FisherF G(b.size() - 1.0L, a.size() - 1.0L);
    long double F = v2 / v1;
    long double p = pValue(type, cdf(G, F), cdf(complement(G, F)));
    auto bound = [&](long double q) { return F / quantile(G, q); };
    if (type == H::htLeftTailed) return {p, bound(1 - alpha), kInf};
    if (type == H::htRightTailed) return {p, 0, bound(alpha)};
    return {p, bound(1 - alpha / 2), bound(alpha / 2)};
}

// P(X <= k) for X ~ Binomial(n, 1/2), summed exactly.
long double binomialAtMost(int k, int n) {
    std::uint64_t sum = 0, c = 1; // c = C(n, i)
    for (int i = 0; i <= n; ++i) {
        if (i <= k) sum += c;
        c = c * (n - i) / (i + 1);
    }
    return std::ldexp((long double)sum, -n);
}

// Zero differences are dropped before n and plus are counted; kSign20 gives n = 20 and plus = 6.
Expected signTest(const Vec& d0, long double alpha, H type) {
    int n = 0, plus = 0;
    for (double v : d0)
        if (v != 0) {
            ++n;
            plus += v > 0;
        }
    long double p;
    // Below 20, binomial sums are used: the right tail is P(X ≥ plus), and two-tailed is twice the
    // tail of min(plus, n − plus).
    if (n < 20) {
        p = pValue(type, binomialAtMost(plus, n), 1 - binomialAtMost(plus - 1, n));
        if (type == H::htTwoTailed)
            p = std::min(1.0L, 2 * binomialAtMost(std::min(plus, n - plus), n));
    } else {
        Normal N;
        long double z = (2.0L * plus - n) / std::sqrt((long double)n);
        long double D = 2.0L * plus - n;
        // Only the two-tailed normal p gets the continuity step |D| − 1: kSign20 has D = −8, so p
        // = 2Φ(−7/√20). The one-tailed p uses the uncorrected z.
        long double corrected = std::fabs(D) - (D != 0 ? 1 : 0);
        p = type == H::htTwoTailed ? 2 * cdf(N, -corrected / std::sqrt((long double)n))
                                   : pValue(type, cdf(N, z), cdf(complement(N, z)));
    }
    (void)alpha;
    // The sign test has no interval, so both bounds are NaN and alpha plays no part.
    return {p, NAN, NAN};
}

// Zeros are dropped, |d| gets midranks, and W+ sums the ranks of the positive differences; at 15
// or more differences the normal branch is used instead of enumeration.
Expected wilcoxon(const Vec& d0, long double alpha, H type) {
    Vec d;
    for (double v : d0)
        if (v != 0) d.push_back(v);
    const int n = static_cast<int>(d.size());
    // Ranks of |d| by counting: smaller values, then half the equal ones.
    long double wPlus = 0, tie = 0;
    std::map<double, int> groups;
    for (double v : d)
        ++groups[std::fabs(v)];
    for (double v : d) {
        long double below = 0;
        for (const auto& [value, count] : groups)
            if (value < std::fabs(v)) below += count;
        // Rank = smaller values + (ties + 1)/2: two equal magnitudes with two smaller ones both
        // get 2 + 1.5 = 3.5, the mean of ranks 3 and 4.
        long double rank = below + (groups[std::fabs(v)] + 1) / 2.0L;
        if (v > 0) wPlus += rank;
    }
    for (const auto& [value, t] : groups)
        tie += ((long double)t * t * t - t) / 2;
    long double wMinus = n * (n + 1) / 2.0L - wPlus, T = std::min(wPlus, wMinus);
    long double mu = n * (n + 1) / 4.0L;
    long double p;
    if (n >= 15) {
        Normal N;
        long double D = std::sqrt((long double)n * (n + 1) * (2 * n + 1) - tie);
        long double z = std::sqrt(24.0L) * (wPlus - mu) / D;
        p = type == H::htTwoTailed ? 2 * cdf(N, std::sqrt(24.0L) * (T - mu) / D)
                                   : pValue(type, cdf(N, z), cdf(complement(N, z)));
    } else {
        // Every one of the 2^n sign patterns of the ranks 1..n.
        std::uint64_t atMostPlus = 0, atLeastPlus = 0, atMostT = 0;
        // Enumeration uses the untied ranks 1..n, while W+ may be a half-integer from ties; n
        // stays below 15, so the mask fits in 32 bits.
        for (std::uint32_t mask = 0; mask < (1u << n); ++mask) {
            int sum = 0;
            for (int r = 1; r <= n; ++r)
                if (mask & (1u << (r - 1))) sum += r;
            atMostPlus += sum <= wPlus;
            atLeastPlus += sum >= wPlus;
            atMostT += sum <= T;
        }
        long double total = std::ldexp(1.0L, n);
        p = type == H::htLeftTailed    ? atMostPlus / total
            : type == H::htRightTailed ? atLeastPlus / total
                                       : std::min(1.0L, 2 * atMostT / total);
    }
    Normal N;
    // The bounds use the untied σ of W about μ, shifted by ±0.5 and rounded to whole numbers, and
    // they are the same for every alternative.
    long double sigma = std::sqrt(n * (n + 1) * (2 * n + 1) / 24.0L);
    long double lower = quantile(N, alpha / 2) * sigma + mu - 0.5L;
    long double upper = quantile(N, 1 - alpha / 2) * sigma + mu + 0.5L;
    return {std::min(1.0L, p), std::nearbyint(lower), std::nearbyint(upper)};
}

// y stays empty for one-sample methods; sigma is read only by the Z test.
struct Case {
    std::string name;
    M method;
    Vec x, y;
    double parameter; // hypothesised mean or median; sigma for the chi-squared test
    double sigma;     // Z test
    double alpha;
};

// Paired methods and the one-sample sign and Wilcoxon tests go through minus(), so their
// differences are rounded before testing.
Expected reference(const Case& c, H type) {
    switch (c.method) {
    case M::hmZTest:
        return zTest(c.x, c.parameter, c.sigma, c.alpha, type);
    case M::hmTTest1:
        return tOneSample(c.x, c.parameter, c.alpha, type);
    case M::hmTTest2Paired:
        return tOneSample(minus(c.x, c.y), 0, c.alpha, type);
    case M::hmTTest2Pooled:
        return tPooled(c.x, c.y, c.alpha, type);
    case M::hmChiSquareTest:
        return chiSquare(c.x, c.parameter, c.alpha, type);
    case M::hmFTest:
        return fTest(c.x, c.y, c.alpha, type);
    case M::hmSignTest:
        return signTest(minus(c.x, Vec(c.x.size(), c.parameter)), c.alpha, type);
    case M::hmSignTestPaired:
        return signTest(minus(c.x, c.y), c.alpha, type);
    case M::hmWilcoxonSign:
        return wilcoxon(minus(c.x, Vec(c.x.size(), c.parameter)), c.alpha, type);
    case M::hmWilcoxonSignPaired:
        return wilcoxon(minus(c.x, c.y), c.alpha, type);
    }
    return {};
}

// Calls the routine under test with the same case fields that reference() receives, one overload
// per method.
HypothesisOutcome run(const Case& c, H type) {
    switch (c.method) {
    case M::hmZTest:
        return ZTest(c.x, c.parameter, c.sigma, c.alpha, type);
    case M::hmTTest1:
        return tTest(c.x, c.parameter, c.alpha, type);
    case M::hmTTest2Paired:
        return tTest(c.x, c.y, true, c.alpha, type);
    case M::hmTTest2Pooled:
        return tTest(c.x, c.y, false, c.alpha, type);
    case M::hmChiSquareTest:
        return ChiSquareTest(c.x, c.parameter, c.alpha, type);
    case M::hmFTest:
        return FTest(c.x, c.y, c.alpha, type);
    case M::hmSignTest:
        return SignTest(c.x, c.parameter, c.alpha, type);
    case M::hmSignTestPaired:
        return SignTest(c.x, c.y, c.alpha, type);
    case M::hmWilcoxonSign:
        return WilcoxonSign(c.x, c.parameter, c.alpha, type);
    case M::hmWilcoxonSignPaired:
        return WilcoxonSign(c.x, c.y, c.alpha, type);
    }
    return {};
}

// NaN must match NaN. Infinity and zero are compared exactly, since a relative tolerance would be
// infinite or zero there. Every other value must agree to 1e-10 relative.
void expectClose(double actual, long double expected, const std::string& what) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << what << ": " << actual;
    } else if (std::isinf(expected) || expected == 0) {
        EXPECT_EQ(actual, static_cast<double>(expected)) << what;
    } else {
        EXPECT_NEAR(actual, static_cast<double>(expected), 1e-10 * std::fabs((double)expected))
            << what;
    }
}

// Integer data: ties and zero differences are exact in any arithmetic.
const Vec kA = {4.2, 5.1, 3.8, 6.0, 5.5, 4.9, 5.3, 4.4, 6.2, 5.0, 4.7, 5.8};
const Vec kB = {5.9, 6.3, 5.1, 6.8, 6.0, 5.7, 6.6, 5.4, 6.1, 6.4};
// The first ten values of kA, so that the paired methods have equal lengths with kB.
const Vec kA10(kA.begin(), kA.begin() + 10);
// 21 values, 2 at the median 10: 19 non-zero differences, 6 above.
const Vec kSign19 = {10, 12, 7, 8, 10, 15, 3, 9, 11, 6, 5, 8, 13, 9, 2, 4, 14, 7, 6, 1, 16};
// 22 values, 2 at the median: 20 non-zero differences, 6 above.
const Vec kSign20 = {10, 12, 7, 8, 10, 15, 3, 9, 11, 6, 5, 8, 13, 9, 2, 4, 14, 7, 6, 1, 16, 5};
// Median 0: two zeros, 14 non-zero differences with tied magnitudes (2, 3, 4).
const Vec kRank14 = {0, 0, 3, -1, 4, -4, 7, 2, -2, 5, 9, 3, 6, -8, 11, 1};
// The same and one more: 15 non-zero differences.
const Vec kRank15 = {0, 0, 3, -1, 4, -4, 7, 2, -2, 5, 9, 3, 6, -8, 11, 1, -12};
// The 16 pairs give two zero differences and 14 non-zero ones with tied magnitudes, so the paired
// sign and Wilcoxon references both take their exact branches.
const Vec kPairX = {12, 15, 9, 20, 14, 11, 18, 16, 10, 13, 17, 21, 8, 19, 22, 14};
const Vec kPairY = {10, 15, 11, 14, 14, 12, 12, 18, 7, 9, 13, 16, 10, 12, 15, 10};

// Each case runs under all three alternatives, and the p-value, both bounds and the decision are
// checked for each.
TEST(HypothesisAccuracy, EveryMethodAndAlternativeAgreesWithIndependentComputations) {
    const Case cases[] = {
        {"Z", M::hmZTest, kA, {}, 5.0, 0.8, 0.05},
        {"Z off centre", M::hmZTest, kB, {}, 5.5, 0.4, 0.1},
        {"t one sample", M::hmTTest1, kA, {}, 4.6, 0, 0.05},
        {"t one sample, small alpha", M::hmTTest1, kB, {}, 6.2, 0, 0.01},
        {"t paired", M::hmTTest2Paired, kA10, kB, 0, 0, 0.05},
        {"t pooled, lengths 12 and 10", M::hmTTest2Pooled, kA, kB, 0, 0, 0.05},
        {"t pooled, lengths 10 and 12", M::hmTTest2Pooled, kB, kA, 0, 0, 0.1},
        {"chi-squared", M::hmChiSquareTest, kA, {}, 0.5, 0, 0.05},
        {"chi-squared large sigma", M::hmChiSquareTest, kB, {}, 1.5, 0, 0.1},
        {"F 12 and 10", M::hmFTest, kA, kB, 0, 0, 0.05},
        {"F 10 and 12", M::hmFTest, kB, kA, 0, 0, 0.1},
        {"sign 19 exact", M::hmSignTest, kSign19, {}, 10, 0, 0.05},
        {"sign 20 normal", M::hmSignTest, kSign20, {}, 10, 0, 0.05},
        {"sign decimals", M::hmSignTest, kA, {}, 5.0, 0, 0.05},
        {"sign paired", M::hmSignTestPaired, kPairX, kPairY, 0, 0, 0.05},
        {"Wilcoxon 14 exact, ties", M::hmWilcoxonSign, kRank14, {}, 0, 0, 0.05},
        {"Wilcoxon 15 normal, ties", M::hmWilcoxonSign, kRank15, {}, 0, 0, 0.05},
        {"Wilcoxon shifted median", M::hmWilcoxonSign, kSign19, {}, 9, 0, 0.1},
        {"Wilcoxon paired", M::hmWilcoxonSignPaired, kPairX, kPairY, 0, 0, 0.05},
        {"Wilcoxon paired exact", M::hmWilcoxonSignPaired, kA10, kB, 0, 0, 0.05},
    };
    for (const Case& c : cases)
        for (H type : {H::htLeftTailed, H::htTwoTailed, H::htRightTailed}) {
            // The label carries the alternative as its integer enum value, so a failing line
            // identifies both the case and the tail.
            const std::string what = c.name + " / " + std::to_string(static_cast<int>(type));
            const HypothesisOutcome got = run(c, type);
            const Expected want = reference(c, type);
            expectClose(got.significance, want.p, what + " p");
            expectClose(got.lower, want.lower, what + " lower");
            expectClose(got.upper, want.upper, what + " upper");
            // The expected decision comes from the reference p, and a p exactly equal to alpha
            // counts as a rejection.
            const THypothesisResult decision =
                want.p <= c.alpha ? THypothesisResult::hrReject : THypothesisResult::hrNotReject;
            EXPECT_EQ(got.result, decision) << what;
        }
}

} // namespace
} // namespace tallyra
