#pragma once

// Internal to this folder: the root finders behind the continuous quantiles.

#include "core/error.h"

#include <cmath>
#include <limits>

namespace tallyra::detail {

constexpr double kNewtonTolerance = 1.4901161193847656e-8; // 2^-26
constexpr int kNewtonSteps = 100;

// Finishes a quantile to full double precision: the root of r, increasing on
// [lo, hi] with r(lo) <= 0 <= r(hi) (hi may be +inf), f its derivative (the
// density). Newton steps from `x`, kept inside a shrinking bracket and replaced
// by bisection (geometric while the bracket spans orders of magnitude) when a
// step leaves the bracket or stalls. The quantiles' own Newton iterations stop
// at a relative step of 2^-26 (or an absolute one, which is no accuracy at all
// for tiny quantiles) and may not stop within their 100 steps; this solve
// ends them all at the nearest doubles. Throws "Failed to converge!" only when
// r gives no usable value.
template <class Residual, class Density>
double solveIncreasing(Residual r, Density f, double x, double lo, double hi) {
    constexpr double eps = std::numeric_limits<double>::epsilon();
    constexpr double tiny = std::numeric_limits<double>::denorm_min();
    const auto failed = [] { return Error("Failed to converge!"); };

    const auto bisect = [&](double a, double b) {
        if (!std::isfinite(b))
            return a > 0 ? 4 * a : 1.0;
        const double a1 = std::max(a, tiny);
        if (b > 4 * a1)
            return std::sqrt(a1) * std::sqrt(b);
        return a + (b - a) / 2;
    };

    double a = lo;
    double b = hi;
    if (!(x > a && x < b))
        x = bisect(a, b);
    double rx = r(x);
    if (std::isnan(rx))
        throw failed();
    double stepBefore = std::numeric_limits<double>::infinity();
    double step = stepBefore;
    for (int it = 0; it < 2000; ++it) {
        if (rx == 0)
            return x;
        if (rx < 0)
            a = x;
        else
            b = x;

        const double fx = f(x);
        double next = std::numeric_limits<double>::quiet_NaN();
        if (fx > 0 && std::isfinite(fx))
            next = x - rx / fx;
        const bool newtonOk = std::isfinite(next) && next > a && next < b &&
                              std::abs(next - x) < 0.5 * std::abs(stepBefore);
        if (newtonOk) {
            if (std::abs(next - x) <= 2 * eps * std::abs(next))
                return next;
        } else {
            next = bisect(a, b);
            if (!(next > a && next < b)) // a and b are neighbouring doubles
                return std::abs(r(a)) <= std::abs(r(b)) ? a : b;
        }
        stepBefore = step;
        step = next - x;
        x = next;
        rx = r(x);
        if (std::isnan(rx))
            throw failed();
    }
    throw failed();
}

} // namespace tallyra::detail
