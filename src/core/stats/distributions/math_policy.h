#pragma once

// Internal to this folder's .cpp files: keeps Boost out of the public headers.

#include <boost/math/policies/policy.hpp>

namespace tallyra::detail {

// Boost.Math reports nothing: domain errors give NaN, overflow gives an
// infinity and an iteration limit gives the best value found, so NaN and
// infinities flow on as everywhere else in the program. Doubles are
// evaluated in long double internally (Boost's default), which keeps the
// incomplete beta and gamma functions within a few ulps for large shapes.
using MathPolicy = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::ignore_error>,
    boost::math::policies::pole_error<boost::math::policies::ignore_error>,
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::underflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::denorm_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>,
    boost::math::policies::rounding_error<boost::math::policies::ignore_error>,
    boost::math::policies::indeterminate_result_error<boost::math::policies::ignore_error>>;

// The same in double throughout: about five times faster, for the hot paths
// whose accuracy has been measured to stay within the target this way.
using FastMathPolicy = boost::math::policies::normalise<
    MathPolicy, boost::math::policies::promote_double<false>>::type;

} // namespace tallyra::detail

#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/gamma.hpp>

namespace tallyra::detail {

// I_x(a, b) and its complement, each taken from the smaller tail when that
// tail is at most 1/2. Boost returns exactly 1 for some large tails whose
// complement is tiny (ibetac(0.5, 0.5, 2.5e-24) gives 1 instead of
// 1 - 1e-12); 1 - (small tail) is exact to an ulp.
template <class T, class Policy = MathPolicy>
T lowerBeta(T a, T b, T x, Policy policy = Policy()) {
    if (x > a / (a + b)) {
        const T upper = boost::math::ibetac(a, b, x, policy);
        if (upper <= 0.5)
            return 1 - upper;
    }
    return boost::math::ibeta(a, b, x, policy);
}

template <class T, class Policy = MathPolicy>
T upperBeta(T a, T b, T x, Policy policy = Policy()) {
    if (x < a / (a + b)) {
        const T lower = boost::math::ibeta(a, b, x, policy);
        if (lower <= 0.5)
            return 1 - lower;
    }
    return boost::math::ibetac(a, b, x, policy);
}

// The same for P(a, x) and Q(a, x).
template <class T>
T lowerGamma(T a, T x) {
    if (x > a) {
        const T upper = boost::math::gamma_q(a, x, MathPolicy());
        if (upper <= 0.5)
            return 1 - upper;
    }
    return boost::math::gamma_p(a, x, MathPolicy());
}

template <class T>
T upperGamma(T a, T x) {
    if (x < a) {
        const T lower = boost::math::gamma_p(a, x, MathPolicy());
        if (lower <= 0.5)
            return 1 - lower;
    }
    return boost::math::gamma_q(a, x, MathPolicy());
}

} // namespace tallyra::detail
