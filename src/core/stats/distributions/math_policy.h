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

} // namespace tallyra::detail
