#include "core/stats/distributions/distributions.h"

#include "core/stats/distributions/math_policy.h"

#include <boost/math/special_functions/beta.hpp>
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

// C(N, k) p^k (1-p)^(N-k) for whole 0 <= k <= N, as the beta density
// x^k (1-x)^(N-k) / B(k+1, N-k+1) at x = p: no overflowing coefficient or
// underflowing powers on the way, whatever N.
double binomTerm(double k, double N, double p) {
    if (p == 0)
        return k == 0 ? 1 : 0;
    if (p == 1)
        return k == N ? 1 : 0;
    return boost::math::ibeta_derivative(k + 1, N - k + 1, p, kPolicy) / (N + 1);
}
} // namespace

double BinomPDF(double x, double N, double p) {
    if (binomBad(N, p) || std::isnan(x) || x > N)
        return kNaN;
    if (x < 0 || !isWhole(x))
        return 0;
    return binomTerm(x, N, p);
}

// 1 - I_p(k+1, N-k) computed as the complement I itself.
double BinomCDF(double x, double N, double p) {
    if (binomBad(N, p) || std::isnan(x) || x > N)
        return kNaN;
    if (x < 0)
        return 0;
    const double k = std::floor(x);
    if (k == N)
        return 1;
    return boost::math::ibetac(k + 1, N - k, p, kPolicy);
}

double BinomCDFC(double x, double N, double p) {
    if (binomBad(N, p) || std::isnan(x) || x > N)
        return kNaN;
    if (x < 0)
        return 1;
    const double k = std::floor(x);
    if (k == N)
        return 0;
    return boost::math::ibeta(k + 1, N - k, p, kPolicy);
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
        y, N, guess, [=](double k) { return binomTerm(k, N, p); },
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
    return std::min(1.0, boost::math::gamma_q(std::floor(x) + 1, lambda, kPolicy));
}

double PoissonCDFC(double x, double lambda) {
    if (std::isnan(x) || std::isnan(lambda) || lambda <= 0)
        return kNaN;
    if (x < 0)
        return 1;
    if (x == kInf)
        return 0;
    return boost::math::gamma_p(std::floor(x) + 1, lambda, kPolicy);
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
