#include "core/stats/distributions/distributions.h"

#include "core/stats/distributions/math_policy.h"
#include "core/stats/distributions/quantile_solver.h"

#include <boost/math/constants/constants.hpp>
#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/erf.hpp>
#include <boost/math/special_functions/expm1.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/math/special_functions/log1p.hpp>

#include <cmath>
#include <limits>

namespace tallyra {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMaxDouble = std::numeric_limits<double>::max();
constexpr double kPi = boost::math::constants::pi<double>();
constexpr double kSqrt2 = boost::math::constants::root_two<double>();
const detail::MathPolicy kPolicy;

bool anyNaN(double a, double b) { return std::isnan(a) || std::isnan(b); }
bool anyNaN(double a, double b, double c) {
    return std::isnan(a) || std::isnan(b) || std::isnan(c);
}

// A beta quantile with its complement, both to full relative precision.
struct BetaPoint {
    double x;  // I_x(A, B) = P
    double cx; // 1 - x
};

// Newton's method of the beta quantile on t in [0, 1], from `t`, with the
// steps that leave [0, 1] pulled back a tenth of the way; stops at a step of
// 2^-26 (relative or absolute) or after 100 steps. The caller finishes it.
template <class Residual, class Density>
double betaNewton(Residual r, Density f, double t) {
    if (t == 0)
        t = detail::kNewtonTolerance;
    else if (t == 1)
        t = 1 - detail::kNewtonTolerance;
    for (int step = 0; step < detail::kNewtonSteps; ++step) {
        const double d = r(t) / f(t);
        if (!std::isfinite(d))
            break; // density 0 or residual unusable: the bracketing solve takes over
        double next = t - d;
        if (next < 0)
            next = t / 10;
        else if (next > 1)
            next = 1 - (1 - t) / 10;
        t = next;
        if (std::abs(d) <= detail::kNewtonTolerance * std::abs(t) ||
            std::abs(d) <= detail::kNewtonTolerance)
            break;
    }
    return t;
}

// The root t <= 1/2 of I_t(A, B) = P (equivalently 1 - I_t(A, B) = Q, Q = 1 - P),
// from the Newton start t0.
double betaLowerRoot(double A, double B, double P, double Q, double t0) {
    // The residual from the smaller of P and Q keeps its digits near 0 and 1.
    const auto r = [=](double t) {
        return P <= Q ? detail::lowerBeta(A, B, t) - P
                      : Q - detail::upperBeta(A, B, t);
    };
    const auto f = [=](double t) { return boost::math::ibeta_derivative(A, B, t, kPolicy); };
    const double t = betaNewton(r, f, t0);
    return detail::solveIncreasing(r, f, t, 0, 0.5);
}

// Solves I_x(A, B) = P for 0 < P < 1 with Q = 1 - P given exactly by the caller.
// The unknown near 0 is solved for: x itself when the quantile is at most 1/2,
// else 1 - x through I_x(A, B) = 1 - I_{1-x}(B, A). Newton's start is the mean
// A/(A+B), mirrored with the unknown.
BetaPoint betaQuantile(double A, double B, double P, double Q) {
    const double start = A / (A + B);
    if (P <= detail::lowerBeta(A, B, 0.5)) {
        const double x = betaLowerRoot(A, B, P, Q, start);
        return {x, 1 - x};
    }
    const double cx = betaLowerRoot(B, A, Q, P, 1 - start);
    return {1 - cx, cx};
}

// Quantile of the standard normal, accurate in both tails.
double standardNormalQuantile(double p) {
    if (p < 0.5)
        return -kSqrt2 * boost::math::erfc_inv(2 * p, detail::FastMathPolicy());
    return kSqrt2 * boost::math::erfc_inv(2 * (1 - p), detail::FastMathPolicy());
}

} // namespace

// ---- Beta ----

double BetaPDF(double x, double A, double B) {
    if (anyNaN(x, A, B) || A <= 0 || B <= 0 || x < 0 || x > 1)
        return kNaN;
    if (x == 0)
        return A < 1 ? kInf : 0;
    if (x == 1)
        return B < 1 ? kInf : 0;
    return boost::math::ibeta_derivative(A, B, x, kPolicy);
}

double BetaCDF(double x, double A, double B) {
    if (anyNaN(x, A, B) || A <= 0 || B <= 0)
        return kNaN;
    if (x >= 1)
        return 1;
    if (x <= 0)
        return 0;
    return std::min(1.0, detail::lowerBeta(A, B, x));
}

double BetaCDFC(double x, double A, double B) {
    if (anyNaN(x, A, B) || A <= 0 || B <= 0)
        return kNaN;
    if (x >= 1)
        return 0;
    if (x <= 0)
        return 1;
    return detail::upperBeta(A, B, x);
}

double BetaCDFInv(double p, double A, double B) {
    if (anyNaN(p, A, B) || p < 0 || p > 1 || A <= 0 || B <= 0)
        return kNaN;
    if (p == 0)
        return 0;
    if (p == 1)
        return 1;
    return betaQuantile(A, B, p, 1 - p).x;
}

// ---- Cauchy ----

double CauchyPDF(double x, double b, double m) {
    const double d = x - m;
    return b / (kPi * (d * d + b * b));
}

// 1/2 + atan(z)/pi written as atan2(1, -z)/pi: no cancellation in the far tail.
double CauchyCDF(double x, double b, double m) { return std::atan2(1.0, -(x - m) / b) / kPi; }

double CauchyCDFC(double x, double b, double m) { return std::atan2(1.0, (x - m) / b) / kPi; }

double CauchyCDFInv(double p, double b, double m) {
    // tan(pi (p - 1/2)) = -1/tan(pi p): near 0 and 1 the short form keeps the digits.
    if (p >= 0 && p < 0.25)
        return p == 0 ? m - b * kInf : m - b / std::tan(kPi * p);
    if (p > 0.75 && p <= 1)
        return p == 1 ? m + b * kInf : m + b / std::tan(kPi * (1 - p));
    return m + b * std::tan(kPi * (p - 0.5));
}

// ---- Chi-square ----

double ChiSquarePDF(double x, double nu) { return GammaPDF(x, nu / 2, 2); }

double ChiSquareCDF(double x, double nu) {
    if (std::isnan(nu) || nu <= 0)
        return kNaN;
    return GammaCDF(x, nu / 2, 2);
}

double ChiSquareCDFC(double x, double nu) {
    if (std::isnan(nu) || nu <= 0)
        return kNaN;
    return GammaCDFC(x, nu / 2, 2);
}

double ChiSquareCDFInv(double p, double nu) {
    if (std::isnan(nu) || nu < 0)
        return kNaN;
    return GammaCDFInv(p, nu / 2, 2);
}

// ---- Exponential ----

double ExpPDF(double x, double mu) {
    if (anyNaN(x, mu) || mu <= 0)
        return kNaN;
    if (x < 0)
        return 0;
    return std::exp(-x / mu) / mu;
}

double ExpCDF(double x, double mu) {
    if (anyNaN(x, mu) || mu <= 0)
        return kNaN;
    if (x <= 0)
        return 0;
    return -boost::math::expm1(-x / mu, kPolicy);
}

double ExpCDFC(double x, double mu) {
    if (anyNaN(x, mu) || mu <= 0)
        return kNaN;
    if (x <= 0)
        return 1;
    return std::exp(-x / mu);
}

double ExpCDFInv(double p, double mu) {
    return -mu * boost::math::log1p(-p, kPolicy);
}

// ---- F ----

double FPDF(double x, double nu1, double nu2) {
    if (anyNaN(x, nu1, nu2) || nu1 <= 0 || nu2 <= 0)
        return kNaN;
    if (x <= 0 || x == kInf)
        return 0;
    // The density of the beta variable y = v1 x / (v2 + v1 x) times dy/dx. For
    // large degrees of freedom the density is so peaked that the rounding of y
    // in double would show: y is formed in long double.
    const long double v1x = static_cast<long double>(nu1) * x;
    const long double s = nu2 + v1x;
    const long double a1 = nu1 / 2.0L;
    const long double a2 = nu2 / 2.0L;
    const long double jacobian = (nu2 / s) * (nu1 / s);
    if (v1x > nu2)
        return static_cast<double>(
            boost::math::ibeta_derivative(a2, a1, nu2 / s, kPolicy) * jacobian);
    return static_cast<double>(boost::math::ibeta_derivative(a1, a2, v1x / s, kPolicy) *
                               jacobian);
}

// 1 - I_w(v2/2, v1/2), w = v2/(v2 + v1 x), evaluated as I_y(v1/2, v2/2) with
// y = 1 - w while y is the smaller, so the argument never sits next to 1. As in
// FPDF the argument is formed in long double: for large degrees of freedom the
// tails are steep enough to show its rounding in double.
namespace {
template <bool Upper>
double fTail(double x, double nu1, double nu2) {
    const long double v1x = static_cast<long double>(nu1) * x;
    const long double s = nu2 + v1x;
    const long double a1 = nu1 / 2.0L;
    const long double a2 = nu2 / 2.0L;
    if (v1x > nu2)
        return static_cast<double>(Upper ? detail::lowerBeta(a2, a1, nu2 / s)
                                         : detail::upperBeta(a2, a1, nu2 / s));
    return static_cast<double>(Upper ? detail::upperBeta(a1, a2, v1x / s)
                                     : detail::lowerBeta(a1, a2, v1x / s));
}
} // namespace

double FCDF(double x, double nu1, double nu2) {
    if (anyNaN(x, nu1, nu2) || nu1 <= 0 || nu2 <= 0)
        return kNaN;
    if (x <= 0)
        return 0;
    if (x == kInf)
        return 1;
    return fTail<false>(x, nu1, nu2);
}

double FCDFC(double x, double nu1, double nu2) {
    if (anyNaN(x, nu1, nu2) || nu1 <= 0 || nu2 <= 0)
        return kNaN;
    if (x <= 0)
        return 1;
    if (x == kInf)
        return 0;
    return fTail<true>(x, nu1, nu2);
}

double FCDFInv(double p, double nu1, double nu2) {
    if (anyNaN(p, nu1, nu2) || nu1 <= 0 || nu2 <= 0 || p < 0 || p > 1)
        return kNaN;
    if (p == 1)
        return kInf;
    if (p == 0)
        return 0;
    // y = BetaCDFInv(1 - p, v2/2, v1/2) and (v2/y - v2)/v1 = v2 (1 - y)/(v1 y).
    const BetaPoint y = betaQuantile(nu2 / 2, nu1 / 2, 1 - p, p);
    return nu2 * y.cx / (nu1 * y.x);
}

// ---- Gamma ----

double GammaPDF(double x, double A, double B) {
    if (anyNaN(x, A, B) || A <= 0 || B <= 0)
        return kNaN;
    if (x == 0) {
        if (A < 1)
            return kInf;
        return A == 1 ? 1 / B : 0;
    }
    if (x < 0 || x == kInf)
        return 0;
    // x/B in long double: in the steep tails of large shapes its rounding in
    // double would show.
    const long double u = static_cast<long double>(x) / B;
    const long double density =
        boost::math::gamma_p_derivative(static_cast<long double>(A), u, kPolicy);
    return static_cast<double>(density / B);
}

double GammaCDF(double x, double A, double B) {
    if (anyNaN(x, A, B) || A <= 0 || B <= 0)
        return kNaN;
    if (x <= 0)
        return 0;
    const long double u = static_cast<long double>(x) / B;
    return std::min(1.0, static_cast<double>(detail::lowerGamma(static_cast<long double>(A), u)));
}

double GammaCDFC(double x, double A, double B) {
    if (anyNaN(x, A, B) || A <= 0 || B <= 0)
        return kNaN;
    if (x <= 0)
        return 1;
    const long double u = static_cast<long double>(x) / B;
    return static_cast<double>(detail::upperGamma(static_cast<long double>(A), u));
}

double GammaCDFInv(double p, double A, double B) {
    if (anyNaN(p, A, B) || p < 0 || p > 1 || A <= 0 || B <= 0)
        return kNaN;
    if (p == 1)
        return kInf;
    if (p == 0)
        return 0;
    const double P = p;
    const double Q = 1 - p;
    // Solved for u = x/B, the standard gamma variable.
    const auto r = [=](double u) {
        return P <= 0.5 ? detail::lowerGamma(A, u) - P
                        : Q - detail::upperGamma(A, u);
    };
    const auto f = [=](double u) { return boost::math::gamma_p_derivative(A, u, kPolicy); };

    // Newton's method from the log-normal start with the gamma's mean and variance.
    const double m = A * B;
    const double h = std::log(m * m + B * m);
    double x = std::exp(NormalCDFInv(p, 2 * std::log(m) - h / 2, h - 2 * std::log(m)));
    double u = x / B;
    for (int step = 0; step < detail::kNewtonSteps; ++step) {
        double d = r(u) / f(u);
        if (std::isnan(d))
            break;
        if (u - d < 0) {
            d = 0.9 * u;
            u /= 10;
        } else {
            u -= d;
        }
        if (std::abs(d) <= detail::kNewtonTolerance * std::abs(u) ||
            std::abs(d) * B <= detail::kNewtonTolerance)
            break;
    }
    if (!std::isfinite(u))
        u = A;
    return B * detail::solveIncreasing(r, f, u, 0, kInf);
}

// ---- Normal ----

double NormalPDF(double x, double mu, double sigma) {
    if (anyNaN(x, mu, sigma) || sigma <= 0)
        return kNaN;
    const double z = (x - mu) / sigma;
    return std::exp(-z * z / 2) / (sigma * boost::math::constants::root_two_pi<double>());
}

// 1/2 (1 + erf(z/sqrt 2)) as erfc(-z/sqrt 2)/2: no cancellation in the lower tail.
double NormalCDF(double x, double mu, double sigma) {
    if (anyNaN(x, mu, sigma) || sigma <= 0)
        return kNaN;
    const double z = (x - mu) / sigma;
    return std::min(1.0, boost::math::erfc(-z / kSqrt2, kPolicy) / 2);
}

double NormalCDFC(double x, double mu, double sigma) {
    if (anyNaN(x, mu, sigma) || sigma <= 0)
        return kNaN;
    const double z = (x - mu) / sigma;
    return boost::math::erfc(z / kSqrt2, kPolicy) / 2;
}

double NormalCDFInv(double p, double mu, double sigma) {
    if (anyNaN(p, mu, sigma) || p < 0 || p > 1 || sigma <= 0)
        return kNaN;
    if (p == 0)
        return -kInf;
    if (p == 1)
        return kInf;
    return mu + sigma * standardNormalQuantile(p);
}

// ---- Student's t ----

double StudentPDF(double x, double nu) {
    if (anyNaN(x, nu) || nu < 1)
        return kNaN;
    if (std::isinf(x))
        return 0;
    // (1 + x^2/nu)^(-(nu+1)/2) / (sqrt(nu) B(nu/2, 1/2)); log1p keeps the
    // digits when x^2/nu is small, the beta function those of large nu.
    const double base = x * x / nu;
    const double kernel = base < 0.125 ? std::exp(-boost::math::log1p(base, kPolicy) * (nu + 1) / 2)
                                       : std::pow(1 / (1 + base), (nu + 1) / 2);
    return kernel / (std::sqrt(nu) * boost::math::beta(nu / 2, 0.5, kPolicy));
}

namespace {
// P(T <= -|x|) = 1/2 I_w(nu/2, 1/2), w = nu/(nu + x^2), through the complement
// argument x^2/(nu + x^2) while it is the smaller one.
double studentLowerTail(double x, double nu) {
    const double x2 = x * x;
    if (nu > 2 * x2)
        return detail::upperBeta(0.5, nu / 2, x2 / (nu + x2), detail::FastMathPolicy()) / 2;
    return detail::lowerBeta(nu / 2, 0.5, nu / (nu + x2), detail::FastMathPolicy()) / 2;
}
} // namespace

double StudentCDF(double x, double nu) {
    if (anyNaN(x, nu) || nu < 1)
        return kNaN;
    if (nu == 1)
        return CauchyCDF(x, 1, 0);
    if (x == 0)
        return 0.5;
    if (std::isinf(x))
        return x > 0 ? 1 : 0;
    const double tail = studentLowerTail(x, nu);
    return x < 0 ? tail : 1 - tail;
}

double StudentCDFC(double x, double nu) { return StudentCDF(-x, nu); }

double StudentCDFInv(double p, double nu) {
    if (anyNaN(p, nu) || nu < 1 || p < 0 || p > 1)
        return kNaN;
    if (nu == 1)
        return CauchyCDFInv(p, 1, 0);
    if (p == 1)
        return kMaxDouble;
    if (p == 0)
        return -kMaxDouble;
    if (p == 0.5)
        return 0;
    // y = BetaCDFInv(2 (1-p), nu/2, 1/2) above the median, 2p below it, and
    // sqrt(nu/y - nu) = sqrt(nu (1 - y)/y).
    const bool upper = p > 0.5;
    const double P = upper ? 2 * (1 - p) : 2 * p;
    const double Q = upper ? 2 * p - 1 : 1 - 2 * p;
    const BetaPoint y = betaQuantile(nu / 2, 0.5, P, Q);
    const double t = std::sqrt(nu * y.cx / y.x);
    return upper ? t : -t;
}

// ---- Weibull ----

double WeibullPDF(double x, double a, double b) {
    if (anyNaN(x, a, b) || a <= 0 || b <= 0)
        return kNaN;
    if (x < 0)
        return 0;
    if (x == 0) {
        if (b < 1)
            return kInf;
        return b == 1 ? a : 0;
    }
    const double xb = std::pow(x, b);
    const double xb1 = std::pow(x, b - 1);
    if (std::isfinite(xb1) && xb1 > 0)
        return a * b * xb1 * std::exp(-a * xb);
    // x^(b-1) out of range: the product in logarithms.
    return std::exp(std::log(a * b) + (b - 1) * std::log(x) - a * xb);
}

double WeibullCDF(double x, double a, double b) {
    if (anyNaN(x, a, b) || a <= 0 || b <= 0)
        return kNaN;
    if (x < 0)
        return 0;
    return -boost::math::expm1(-a * std::pow(x, b), kPolicy);
}

double WeibullCDFC(double x, double a, double b) {
    if (anyNaN(x, a, b) || a <= 0 || b <= 0)
        return kNaN;
    if (x < 0)
        return 1;
    return std::exp(-a * std::pow(x, b));
}

double WeibullCDFInv(double p, double a, double b) {
    if (anyNaN(p, a, b) || a <= 0 || b <= 0 || p < 0 || p > 1)
        return kNaN;
    if (p == 0)
        return 0;
    if (p == 1)
        return kInf;
    return std::pow(-boost::math::log1p(-p, kPolicy) / a, 1 / b);
}

} // namespace tallyra
