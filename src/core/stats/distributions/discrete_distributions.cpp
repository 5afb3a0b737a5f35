#include "core/stats/distributions/distributions.h"

#include "core/stats/distributions/math_policy.h"

#include <boost/math/special_functions/expm1.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/math/special_functions/log1p.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tallyra {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMaxDouble = std::numeric_limits<double>::max();
const detail::MathPolicy kPolicy;

bool isWhole(double x) { return x == std::floor(x); }

// The smallest k in 0..kmax with P(X <= k) >= y, for 0 < y < 1.
//
// Starts from `guess` (a normal approximation with skewness correction) and
// walks one count at a time, each probability from the previous one through
// the ratios P(k+1)/P(k) and P(k-1)/P(k), so the cost is the distance from the
// guess, not the sum of all counts from 0. Above the median the walk tracks
// P(X > k) <= 1 - y instead, where the cumulative probability has no digits
// left. The result is then checked against the cumulative functions
// themselves; should the walk stall (probabilities below the double range) or
// end on the wrong count, a bisection on the counts decides. Ends for every y.
template <class Pmf, class UpRatio, class DownRatio, class Cdf, class Cdfc>
double discreteQuantile(double y, double kmax, double guess, Pmf pmf, UpRatio up, DownRatio down,
                        Cdf cdf, Cdfc cdfc) {
    const bool lowerSide = y <= 0.5;
    const double target = lowerSide ? y : 1 - y;
    const auto reachedValue = [&](double tail) {
        return lowerSide ? tail >= target : tail <= target;
    };
    const auto reached = [&](double k) { return reachedValue(lowerSide ? cdf(k) : cdfc(k)); };

    double k = std::clamp(std::isfinite(guess) ? guess : 0.0, 0.0, kmax);
    double tail = lowerSide ? cdf(k) : cdfc(k);
    double pk = pmf(k);
    constexpr int kWalk = 64;
    if (reachedValue(tail)) {
        for (int i = 0; i < kWalk && k > 0; ++i) {
            const double before = lowerSide ? tail - pk : tail + pk;
            if (!reachedValue(before))
                break;
            pk *= down(k);
            --k;
            tail = before;
        }
    } else {
        for (int i = 0; i < kWalk && k < kmax; ++i) {
            pk *= up(k);
            ++k;
            tail = lowerSide ? tail + pk : tail - pk;
            if (reachedValue(tail))
                break;
        }
    }

    // Invariant for the bisection: !reached(lo) (lo = -1 stands for "none"), reached(hi).
    double lo;
    double hi;
    if (!reached(k)) {
        lo = k;
        double step = 1;
        hi = std::min(k + step, kmax);
        while (!reached(hi)) {
            if (hi == kmax)
                return kmax; // rounding left the last count short of y
            lo = hi;
            step *= 2;
            hi = std::min(k + step, kmax);
        }
    } else if (k > 0 && reached(k - 1)) {
        hi = k - 1;
        double step = 2;
        lo = std::max(k - step, -1.0);
        while (lo >= 0 && reached(lo)) {
            hi = lo;
            step *= 2;
            lo = std::max(k - step, -1.0);
        }
    } else {
        return k;
    }
    while (hi - lo > 1) {
        const double mid = std::floor(lo + (hi - lo) / 2);
        if (reached(mid))
            hi = mid;
        else
            lo = mid;
    }
    return hi;
}

} // namespace

// ---- Binomial ----

namespace {
bool binomBad(double N, double p) {
    return std::isnan(N) || std::isnan(p) || p < 0 || p > 1 || N <= 0 || !isWhole(N);
}

using Long = long double;
constexpr Long kLnSqrt2Pi = 0.918938533204672741780329736406L;

// ln k! - ((k + 1/2) ln k - k + ln sqrt(2 pi)), the error of Stirling's formula.
Long stirlingError(Long k) {
    if (k <= 15)
        return std::lgamma(k + 1) - (k + 0.5L) * std::log(k) + k - kLnSqrt2Pi;
    const Long k2 = k * k;
    constexpr Long s0 = 1.0L / 12, s1 = 1.0L / 360, s2 = 1.0L / 1260, s3 = 1.0L / 1680,
                   s4 = 1.0L / 1188;
    return (s0 - (s1 - (s2 - (s3 - s4 / k2) / k2) / k2) / k2) / k;
}

// k ln(k/m) + m - k without the cancellation near k = m (series in (k-m)/(k+m)).
Long devianceTerm(Long k, Long m) {
    if (std::abs(k - m) < 0.1L * (k + m)) {
        Long v = (k - m) / (k + m);
        Long sum = (k - m) * v;
        Long term = 2 * k * v;
        v *= v;
        for (int j = 1; j < 1000; ++j) {
            term *= v;
            const Long next = sum + term / (2 * j + 1);
            if (next == sum)
                break;
            sum = next;
        }
        return sum;
    }
    return k * std::log(k / m) + m - k;
}

// C(N, k) p^k (1-p)^(N-k) for whole 0 <= k <= N by the saddle-point form of
// the binomial probability (C. Loader, "Fast and accurate computation of
// binomial probabilities", 2000): no overflowing coefficient, and its exponent
// is small near the mean, so large N keep full precision. Long double keeps
// the far tails above the double underflow for the sums of the cumulative form.
Long binomTerm(Long k, Long N, Long p) {
    if (p == 0)
        return k == 0 ? 1 : 0;
    if (p == 1)
        return k == N ? 1 : 0;
    const Long q = 1 - p;
    if (k == 0)
        return std::exp(N * std::log1p(-p));
    if (k == N)
        return std::exp(N * std::log(p));
    const Long exponent = stirlingError(N) - stirlingError(k) - stirlingError(N - k) -
                          devianceTerm(k, N * p) - devianceTerm(N - k, N * q);
    const Long logScale = 2 * kLnSqrt2Pi + std::log(k) + std::log1p(-k / N);
    return std::exp(exponent - logScale / 2);
}

// P(X <= k) and P(X > k) for whole 0 <= k < N. The smaller side is summed from
// its largest term outwards, each term from the previous one, until the terms
// no longer count; the other side is its complement.
struct BinomTails {
    double lower;
    double upper;
};
Long binomLowerSum(double k, double N, double p) {
    const Long odds = static_cast<Long>(p) / (1 - static_cast<Long>(p));
    Long term = binomTerm(k, N, p);
    Long sum = term;
    for (Long j = k; j > 0 && term > std::numeric_limits<Long>::epsilon() * sum; --j) {
        term *= j / (N - j + 1) / odds;
        sum += term;
    }
    return sum;
}

Long binomUpperSum(double k, double N, double p) {
    const Long odds = static_cast<Long>(p) / (1 - static_cast<Long>(p));
    Long term = binomTerm(k + 1, N, p);
    Long sum = term;
    for (Long j = k + 1; j < N && term > std::numeric_limits<Long>::epsilon() * sum; ++j) {
        term *= (N - j) / (j + 1) * odds;
        sum += term;
    }
    return sum;
}

BinomTails binomTails(double k, double N, double p) {
    // The sums take some 20 standard deviations of terms; beyond a million
    // terms the incomplete beta function is faster, if less exact (its
    // relative error grows like N times the long double epsilon).
    if (N * p * (1 - p) > 2.5e9) {
        const Long upper = detail::lowerBeta<Long>(k + 1, N - k, p);
        const Long lower = detail::upperBeta<Long>(k + 1, N - k, p);
        return {static_cast<double>(lower), static_cast<double>(upper)};
    }
    // Below the mean the lower tail is usually the smaller; a tail found above
    // 1/2 is replaced by its complement summed the other way.
    if (k < N * p) {
        const Long lower = binomLowerSum(k, N, p);
        if (lower <= 0.5L)
            return {static_cast<double>(lower), static_cast<double>(1 - lower)};
    }
    const Long upper = binomUpperSum(k, N, p);
    if (upper <= 0.5L || k < N * p)
        return {static_cast<double>(1 - upper), static_cast<double>(upper)};
    const Long lower = binomLowerSum(k, N, p);
    return {static_cast<double>(lower), static_cast<double>(1 - lower)};
}
} // namespace

double BinomPDF(double x, double N, double p) {
    if (binomBad(N, p) || std::isnan(x) || x > N)
        return kNaN;
    if (x < 0 || !isWhole(x))
        return 0;
    return static_cast<double>(binomTerm(x, N, p));
}

// 1 - I_p(k+1, N-k), summed as described at binomTails.
double BinomCDF(double x, double N, double p) {
    if (binomBad(N, p) || std::isnan(x) || x > N)
        return kNaN;
    if (x < 0)
        return 0;
    const double k = std::floor(x);
    if (k == N || p == 0)
        return 1;
    if (p == 1)
        return 0;
    return binomTails(k, N, p).lower;
}

double BinomCDFC(double x, double N, double p) {
    if (binomBad(N, p) || std::isnan(x) || x > N)
        return kNaN;
    if (x < 0)
        return 1;
    const double k = std::floor(x);
    if (k == N || p == 0)
        return 0;
    if (p == 1)
        return 1;
    return binomTails(k, N, p).upper;
}

double BinomCDFInv(double y, double N, double p) {
    if (std::isnan(y) || std::isnan(N) || std::isnan(p) || N < 0 || !isWhole(N) || p < 0 ||
        p > 1 || y < 0 || y > 1)
        return kNaN;
    if (y == 0 || N == 0 || p == 0)
        return 0;
    if (y == 1 || p == 1)
        return N;
    const double mean = N * p;
    const double sd = std::sqrt(mean * (1 - p));
    const double z = NormalCDFInv(y, 0, 1);
    const double guess = std::ceil(mean + sd * z + (1 - 2 * p) * (z * z - 1) / 6 - 0.5);
    const double odds = p / (1 - p);
    return discreteQuantile(
        y, N, guess, [=](double k) { return static_cast<double>(binomTerm(k, N, p)); },
        [=](double k) { return (N - k) / (k + 1) * odds; },
        [=](double k) { return k / (N - k + 1) / odds; },
        [=](double k) { return BinomCDF(k, N, p); }, [=](double k) { return BinomCDFC(k, N, p); });
}

// ---- Geometric ----

double GeometricPDF(double x, double p) {
    if (std::isnan(x) || std::isnan(p) || p <= 0 || p > 1)
        return kNaN;
    if (x < 0 || !isWhole(x))
        return 0;
    if (p == 1)
        return x == 0 ? 1 : 0;
    return p * std::exp(x * boost::math::log1p(-p, kPolicy));
}

double GeometricCDF(double x, double p) {
    if (std::isnan(x) || std::isnan(p) || x < 0 || p <= 0 || p > 1)
        return kNaN;
    if (p == 1)
        return 1;
    const double k = std::floor(x);
    return -boost::math::expm1((k + 1) * boost::math::log1p(-p, kPolicy), kPolicy);
}

double GeometricCDFC(double x, double p) {
    if (std::isnan(x) || std::isnan(p) || x < 0 || p <= 0 || p > 1)
        return kNaN;
    if (p == 1)
        return 0;
    const double k = std::floor(x);
    return std::exp((k + 1) * boost::math::log1p(-p, kPolicy));
}

double GeometricCDFInv(double y, double p) {
    // p = 0 has no distribution (ln 1 = 0 below the line): NaN as in the density.
    if (std::isnan(y) || std::isnan(p) || y < 0 || y > 1 || p <= 0 || p > 1)
        return kNaN;
    if (y == 1)
        return kInf;
    if (p == 1 || y == 0)
        return 0;
    return std::floor(boost::math::log1p(-y, kPolicy) / boost::math::log1p(-p, kPolicy));
}

// ---- Poisson ----

double PoissonPDF(double x, double lambda) {
    if (std::isnan(x) || std::isnan(lambda) || lambda <= 0 || !isWhole(x))
        return kNaN;
    if (x < 0 || x == kInf)
        return 0;
    if (x == 0)
        return std::exp(-lambda);
    // lambda^x e^-lambda / x! as the derivative of P(x+1, lambda): no running
    // product to overflow and no e^-lambda to underflow for a large mean.
    return boost::math::gamma_p_derivative(x + 1, lambda, kPolicy);
}

double PoissonCDF(double x, double lambda) {
    if (std::isnan(x) || std::isnan(lambda) || lambda <= 0)
        return kNaN;
    if (x < 0)
        return 0;
    if (x == kInf)
        return 1;
    return std::min(1.0, detail::upperGamma(std::floor(x) + 1, lambda));
}

double PoissonCDFC(double x, double lambda) {
    if (std::isnan(x) || std::isnan(lambda) || lambda <= 0)
        return kNaN;
    if (x < 0)
        return 1;
    if (x == kInf)
        return 0;
    return detail::lowerGamma(std::floor(x) + 1, lambda);
}

double PoissonCDFInv(double y, double lambda) {
    if (std::isnan(y) || std::isnan(lambda) || lambda <= 0 || y < 0 || y > 1)
        return kNaN;
    if (y == 1)
        return kMaxDouble;
    if (y == 0)
        return 0;
    const double z = NormalCDFInv(y, 0, 1);
    const double guess = std::ceil(lambda + std::sqrt(lambda) * z + (z * z - 1) / 6 - 0.5);
    return discreteQuantile(
        y, kInf, guess, [=](double k) { return PoissonPDF(k, lambda); },
        [=](double k) { return lambda / (k + 1); }, [=](double k) { return k / lambda; },
        [=](double k) { return PoissonCDF(k, lambda); },
        [=](double k) { return PoissonCDFC(k, lambda); });
}

} // namespace tallyra
