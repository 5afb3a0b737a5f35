/*
 * Draws samples for each distribution from one RandomSource. Each public routine checks its
 * parameters, throwing Error with its message, and then fills a vector of count values through
 * sample with a lambda that makes one draw. Gamma draws are the core shared by several routines:
 * gammaDraw picks the exponential, Best's rejection or Johnk's method by shape, and the
 * chi-square, F, beta and Student routines build on it. Geometric draws feed the negative
 * binomial. The hypergeometric routine builds a cumulative table once per call and then searches
 * it for each draw. Every draw advances the source, so the order of the calls fixes the values a
 * seed produces.
 */
#include "core/stats/distributions/random_generators.h"

#include "core/error.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tallyra {

namespace {

// Calls draw once per element in index order, so values[i] is the i-th draw taken from the source;
// a count of 0 returns an empty vector without drawing.
template <class Draw>
std::vector<double> sample(std::size_t count, Draw draw) {
    std::vector<double> values(count);
    for (auto& v : values)
        v = draw();
    return values;
}

bool finite(double a) { return std::isfinite(a); }

// Best's rejection algorithm XG for shape A > 1, unit scale.
double gammaBest(double A, RandomSource& source) {
    // b is the mode of Gamma(A, 1) and c scales the proposal; for A = 3, b = 2 and c = 8.25.
    const double b = A - 1;
    const double c = 3 * A - 0.75;
    for (;;) {
        const double u1 = source.uniform();
        const double u2 = source.uniform();
        const double w = u1 * (1 - u1);
        // y is a proposal symmetric around the mode: u1 = 0.5 gives y = 0 and x = b, while u1 near
        // 0 or 1 makes w tiny and y large in magnitude.
        const double y = std::sqrt(c / w) * (u1 - 0.5);
        const double x = b + y;
        // Negative candidates lie outside the support of the gamma distribution, so they are
        // redrawn with fresh uniforms.
        if (x < 0)
            continue;
        const double z = 64 * w * w * w * u2 * u2;
        // The first inequality is a cheaper bound tried before the exact logarithmic acceptance
        // test; when both fail, the loop draws a new pair.
        if (z <= 1 - 2 * y * y / x || std::log(z) <= 2 * (b * std::log(x / b) - y))
            return x;
    }
}

// ln of a Gamma(A, 1) draw for 0 < A < 1 by Johnk's algorithm: x = U1^(1/A),
// y = U2^(1/(1-A)), accepted when x + y <= 1, value -ln(U3) x/(x + y). Kept in
// logarithms: for small A, x underflows to 0 for a fair share of the draws.
double logGammaJohnk(double A, RandomSource& source) {
    for (;;) {
        // These are ln x and ln y; dividing ln U by A keeps them finite where U^(1/A) would
        // underflow, e.g. A = 0.01 and U = 1e-4 give lx ≈ -921, far below the logarithm of the
        // smallest double.
        const double lx = std::log(source.uniform()) / A;
        const double ly = std::log(source.uniform()) / (1 - A);
        const double hi = std::max(lx, ly);
        // Factoring out the larger term keeps the exponential in (0, 1], so ln(x + y) comes out
        // right even when both x and y underflow as doubles.
        const double lsum = hi + std::log1p(std::exp(std::min(lx, ly) - hi)); // ln(x + y)
        // lsum <= 0 is the x + y <= 1 acceptance; the returned value is ln(-ln U3) + ln x - ln(x +
        // y), the logarithm of the accepted gamma draw.
        if (lsum <= 0)
            return std::log(-std::log(source.uniform())) + lx - lsum;
    }
}

// A Gamma(A, 1) draw and its logarithm.
double gammaDraw(double A, RandomSource& source) {
    // Shape 1 is the exponential distribution, drawn directly as -ln U.
    if (A == 1)
        return -std::log(source.uniform());
    if (A > 1)
        return gammaBest(A, source);
    // For A < 1 the logarithmic form is exponentiated, which can give 0 for small shapes.
    return std::exp(logGammaJohnk(A, source));
}

double logGammaDraw(double A, RandomSource& source) {
    // Below shape 1 the Johnk logarithm is returned directly, never passing through an underflowed
    // value; from shape 1 up, the draw is positive and its logarithm is taken.
    if (A < 1)
        return logGammaJohnk(A, source);
    return std::log(gammaDraw(A, source));
}

// X/(X+Y) = 1/(1 + Y/X) from the logarithms of the two gamma draws.
double betaDraw(double A, double B, RandomSource& source) {
    // With both shapes at least 1 the gamma draws are positive, so the plain ratio is used;
    // otherwise the logarithmic path avoids 0/0 when both draws underflow.
    if (A >= 1 && B >= 1) {
        const double x = gammaDraw(A, source);
        return x / (x + gammaDraw(B, source));
    }
    const double lx = logGammaDraw(A, source);
    const double ly = logGammaDraw(B, source);
    // For example, lx = -800 and ly = -805 give 1/(1 + e^-5) ≈ 0.9933, although both draws would
    // be 0 as doubles.
    return 1 / (1 + std::exp(ly - lx));
}

double geometricDraw(double logq, RandomSource& source) {
    // Both logarithms are negative, so the quotient is positive; for p = 0.5 and U = 0.2, ln 0.2 /
    // ln 0.5 ≈ 2.32, which floors to 2 failures.
    return std::floor(std::log(source.uniform()) / logq);
}

void checkGamma(double A, double B) {
    // The negated comparisons refuse NaN as well, since every comparison with NaN is false.
    if (!(A > 0) || !(B > 0) || !finite(A) || !finite(B))
        throw Error("RandomGamma: A<=0 or B<=0 ");
}

} // namespace

std::vector<double> RandomBeta(std::size_t count, double A, double B, RandomSource& source) {
    if (!(A > 0) || !(B > 0) || !finite(A) || !finite(B))
        throw Error("RandomBeta: (A<=0) or (B<=)");
    return sample(count, [&] { return betaDraw(A, B, source); });
}

std::vector<double> RandomBinom(std::size_t count, std::int64_t N, double p,
                                RandomSource& source) {
    // Written as a negated range so that a NaN p is refused; N is not checked, and N <= 0 gives 0
    // successes for every draw.
    if (!(p >= 0 && p <= 1))
        throw Error("RandomBinom: (p < 0) or ( p > 1)");
    return sample(count, [&] {
        std::int64_t successes = 0;
        // One uniform is drawn per trial, so the work per draw grows linearly with N.
        for (std::int64_t i = 0; i < N; ++i)
            successes += source.uniform() < p;
        return static_cast<double>(successes);
    });
}

std::vector<double> RandomChiSquare(std::size_t count, double nu, RandomSource& source) {
    // Validity of nu is decided by checkGamma with A = nu/2, so its message is the one the caller
    // sees.
    return RandomGamma(count, nu / 2, 2, source);
}

std::vector<double> RandomExponent(std::size_t count, double mu, RandomSource& source) {
    if (!(mu > 0) || !finite(mu))
        throw Error("RandomExponent: mu <= 0!");
    // mu is the mean: for U = e^-1 the draw equals mu exactly.
    return sample(count, [&] { return -mu * std::log(source.uniform()); });
}

std::vector<double> RandomF(std::size_t count, double nu1, double nu2, RandomSource& source) {
    if (!(nu1 > 0) || !(nu2 > 0) || !finite(nu1) || !finite(nu2))
        throw Error("RandomF:(ANu1<=0) or (ANu2<=0)");
    return sample(count, [&] {
        // A chi-square with nu degrees of freedom is twice a Gamma(nu/2, 1) draw; c1 is always
        // drawn before c2.
        const double c1 = 2 * gammaDraw(nu1 / 2, source);
        const double c2 = 2 * gammaDraw(nu2 / 2, source);
        return (c1 / nu1) / (c2 / nu2);
    });
}

std::vector<double> RandomGamma(std::size_t count, double A, double B, RandomSource& source) {
    checkGamma(A, B);
    return sample(count, [&] { return B * gammaDraw(A, source); });
}

std::vector<double> RandomGeometric(std::size_t count, double p, RandomSource& source) {
    if (!(p > 0 && p < 1))
        throw Error("RandomGeometric: (p < 0 ) or (p >= 1)");
    // log1p keeps ln(1 - p) accurate for small p, where 1 - p would round toward 1.
    const double logq = std::log1p(-p);
    return sample(count, [&] { return geometricDraw(logq, source); });
}

std::vector<double> RandomHypGeometric(std::size_t count, std::int64_t N, std::int64_t M,
                                       std::int64_t n, RandomSource& source) {
    if (N + M < n || N < 0 || M < 0 || n < 0 || M > N || n > N)
        throw Error("RandomHypGeometric: N > M + K");
    // These bound the possible success counts: N = 10, M = 4 and n = 8 give kmin = 8 - 6 = 2 and
    // kmax = 4.
    const std::int64_t kmin = std::max<std::int64_t>(0, n - (N - M));
    const std::int64_t kmax = std::min(n, M);
    // P(k+1)/P(k) = (M-k)(n-k) / ((k+1)(N-M-n+k+1)); weights relative to the
    // mode, dropped once below 1e-20 of it (they could never be drawn).
    const double Nd = static_cast<double>(N), Md = static_cast<double>(M),
                 nd = static_cast<double>(n);
    // The floor of (n+1)(M+1)/(N+2) is the mode, clamped into [kmin, kmax]; for N = 10, M = 4, n =
    // 8 it is floor(45/12) = 3.
    const std::int64_t mode = std::clamp<std::int64_t>(
        static_cast<std::int64_t>(std::floor((nd + 1) * (Md + 1) / (Nd + 2))), kmin, kmax);
    constexpr double negligible = 1e-20;
    std::vector<double> below; // weights of mode-1, mode-2, ...
    double w = 1;
    for (std::int64_t k = mode; k > kmin; --k) {
        const double kd = static_cast<double>(k);
        // This is the inverse of the step ratio from k-1 to k, so w becomes P(k-1)/P(mode).
        w *= kd * (Nd - Md - nd + kd) / ((Md - kd + 1) * (nd - kd + 1));
        // The distribution is unimodal, so once a weight falls below the cut, every weight farther
        // from the mode is smaller still.
        if (w < negligible)
            break;
        below.push_back(w);
    }
    // below runs downward from mode-1, so reversing it puts the weights in increasing k; first is
    // the k of weights[0].
    std::vector<double> weights(below.rbegin(), below.rend());
    const std::int64_t first = mode - static_cast<std::int64_t>(below.size());
    weights.push_back(1);
    w = 1;
    for (std::int64_t k = mode; k < kmax; ++k) {
        const double kd = static_cast<double>(k);
        w *= (Md - kd) * (nd - kd) / ((kd + 1) * (Nd - Md - nd + kd + 1));
        if (w < negligible)
            break;
        weights.push_back(w);
    }
    double total = 0;
    // Running sums turn the weights into a cumulative table ending at total, and the division then
    // scales its last entry to 1.
    for (double& v : weights) {
        total += v;
        v = total;
    }
    for (double& v : weights)
        v /= total;
    return sample(count, [&] {
        const double target = source.uniform() - 0x1p-52;
        const auto it = std::lower_bound(weights.begin(), weights.end(), target);
        // lower_bound finds the first cumulative entry at least as large as target; its offset
        // from the table start, added to first, is the success count.
        const std::int64_t k = first + (it - weights.begin());
        // If no entry reaches target, the end position lies one past the table, and min clamps it
        // to kmax.
        return static_cast<double>(std::min(k, kmax));
    });
}

std::vector<double> RandomLogNormal(std::size_t count, double mu, double sigma,
                                    RandomSource& source) {
    if (!(sigma >= 0))
        throw Error("RandomLogNormal: sigma < 0");
    // sigma = 0 passes the check and gives exp(mu) for every draw.
    return sample(count, [&] { return std::exp(mu + sigma * source.normal()); });
}

std::vector<double> RandomNegBinom(std::size_t count, std::int64_t N, double p,
                                   RandomSource& source) {
    if (N < 1 || !(p > 0 && p < 1))
        throw Error("RandomNegBinom: (p < 0 ) or (p >= 1)");
    const double logq = std::log1p(-p);
    return sample(count, [&] {
        double failures = 0;
        // Each term counts failures before one success, so the sum counts failures before the N-th
        // success.
        for (std::int64_t i = 0; i < N; ++i)
            failures += geometricDraw(logq, source);
        return failures;
    });
}

std::vector<double> RandomNormal(std::size_t count, double mu, double sigma,
                                 RandomSource& source) {
    if (!(sigma >= 0))
        throw Error("RandomNormal: sigma < 0");
    return sample(count, [&] { return mu + sigma * source.normal(); });
}

std::vector<double> RandomPoisson(std::size_t count, double lambda, RandomSource& source) {
    if (!(lambda > 0) || !finite(lambda))
        throw Error("RandomPoisson: lambda <= 0");
    return sample(count, [&] {
        // Counts unit-rate exponential gaps until their sum reaches lambda; for lambda = 2 and
        // partial sums 0.7, 1.5 and 2.4, the result is k = 2.
        double k = 0;
        double sum = -std::log(source.uniform());
        while (sum < lambda) {
            ++k;
            sum -= std::log(source.uniform());
        }
        return k;
    });
}

std::vector<double> RandomRayleigh(std::size_t count, double sigma, RandomSource& source) {
    return sample(count, [&] {
        const double x = sigma * source.normal();
        // hypot forms sqrt(x^2 + y^2) without overflow in the squares of large products.
        return std::hypot(x, sigma * source.normal());
    });
}

std::vector<double> RandomStudent(std::size_t count, double nu, RandomSource& source) {
    // nu below 1 or NaN is refused; a fractional nu of 1 or more reaches the beta form.
    if (!(nu >= 1) || !finite(nu))
        throw Error("RandomStudent: v <= 0");
    if (nu == 1)
        return sample(count, [&] {
            const double z1 = source.normal();
            return z1 / source.normal();
        });
    if (nu == 2)
        return sample(count, [&] {
            // One uniform suffices for nu = 2: u = 0.5 gives 0, and u = 0.9 gives 0.8/sqrt(0.18) ≈
            // 1.886.
            const double u = source.uniform();
            return (2 * u - 1) / std::sqrt(2 * u * (1 - u));
        });
    // sqrt(nu) is computed once per call rather than once per draw.
    const double root = std::sqrt(nu);
    return sample(count, [&] {
        const double w = betaDraw(nu / 2, nu / 2, source);
        return root * (w - 0.5) / std::sqrt(w * (1 - w));
    });
}

std::vector<double> RandomUniform(std::size_t count, double a, double b, RandomSource& source) {
    if (!(a <= b))
        throw Error("RandomUniform: a > b");
    // a = b is allowed and gives a for every draw.
    return sample(count, [&] { return a + (b - a) * source.uniform(); });
}

std::vector<double> RandomUniformD(std::size_t count, std::int64_t N, RandomSource& source) {
    if (N < 0)
        throw Error("RandomUniformD: N < 0");
    const double n = static_cast<double>(N);
    // N = 0 gives 0 for every draw; for N = 6, U = 0.5 gives 3.
    return sample(count, [&] { return std::ceil(n * source.uniform()); });
}

std::vector<double> RandomWeibull(std::size_t count, double b, double a, RandomSource& source) {
    if (!(a > 0) || !(b > 0) || !finite(a) || !finite(b))
        throw Error("RandomWeibull: (a<=0) or (b<=0)");
    // b is the shape, so its reciprocal is the exponent, and a is the scale factor dividing the
    // logarithm.
    const double inverseShape = 1 / b;
    if (a == 1)
        return sample(count, [&] { return std::pow(-std::log(source.uniform()), inverseShape); });
    return sample(count,
                  [&] { return std::pow(-std::log1p(-source.uniform()) / a, inverseShape); });
}

} // namespace tallyra
