/*
 * Wraps Boost.Math's special functions in the shared error-ignoring policy. Most functions first
 * screen NaN and out-of-domain arguments themselves, so those cases give the fixed values the
 * header lists rather than whatever Boost would return. Erf alone passes its argument straight
 * through.
 */
#include "core/stats/distributions/math_functions.h"

#include "core/stats/distributions/math_policy.h"

#include <boost/math/special_functions/binomial.hpp>
#include <boost/math/special_functions/erf.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/math/special_functions/beta.hpp>

#include <cmath>
#include <limits>

namespace tallyra {

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
const detail::MathPolicy kPolicy;
} // namespace

double LnGamma(double x) {
    if (std::isnan(x))
        return kNaN;
    // The non-positive integers are the poles of Gamma. They are caught before Boost is called so
    // that each gives +inf.
    if (x <= 0 && x == std::floor(x))
        return kInf;
    return boost::math::lgamma(x, kPolicy);
}

double IGamma(double a, double x) {
    if (std::isnan(a) || std::isnan(x))
        return kNaN;
    // NaN was already handled above, so this returns 0 whenever a <= 0 or x <= 0. In particular x
    // = 0 gives 0.
    if (!(a > 0) || !(x > 0))
        return 0;
    return boost::math::gamma_p(a, x, kPolicy);
}

double JGamma(double a, double x) {
    if (std::isnan(a) || std::isnan(x))
        return kNaN;
    // This is tested before the domain check, so x = 0 gives 1 even when a <= 0.
    if (x == 0)
        return 1;
    if (a <= 0 || x < 0)
        return 0;
    return boost::math::gamma_q(a, x, kPolicy);
}

double BetaIncomplete(double a, double b, double x) {
    if (std::isnan(a) || std::isnan(b) || std::isnan(x))
        return kNaN;
    if (a <= 0 || b <= 0 || x < 0 || x > 1)
        return 0;
    // At either endpoint the result is x itself, 0 or 1, without calling Boost.
    if (x == 0 || x == 1)
        return x;
    return boost::math::ibeta(a, b, x, kPolicy);
}

double Erf(double x) { return boost::math::erf(x, kPolicy); }

double ErfInv(double y) {
    if (std::isnan(y) || y < -1 || y > 1)
        return kNaN;
    if (y == 1)
        return kInf;
    if (y == -1)
        return -kInf;
    return boost::math::erf_inv(y, kPolicy);
}

double BinomialCoefficient(double n, double k) {
    if (std::isnan(n) || std::isnan(k) || n < 0 || n != std::floor(n) || k != std::floor(k))
        return kNaN;
    if (k < 0 || k > n)
        return 0;
    if (k == 0 || k == n)
        return 1;
    // Uses the symmetry C(n, k) = C(n, n-k) so the loop is short. For example, C(100, 97) runs 3
    // steps.
    k = std::min(k, n - k);
    if (k <= 60) {
        // Running product: exact for every coefficient below 2^53 once rounded.
        double c = 1;
        // After step i, c holds C(n-k+i, i), a whole number. For n = 5, k = 2: c = 4/1 = 4, then
        // 4*5/2 = 10.
        for (double i = 1; i <= k; ++i)
            c = c * (n - k + i) / i;
        return std::isfinite(c) ? std::nearbyint(c) : c;
    }
    // Through the beta function: no overflow on the way, rounded as above.
    const double c = 1 / (k * boost::math::beta(k, n - k + 1, kPolicy));
    return std::isfinite(c) ? std::nearbyint(c) : c;
}

} // namespace tallyra
