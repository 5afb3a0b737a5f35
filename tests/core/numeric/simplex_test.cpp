/*
 * Tests the derivative-free simplex minimiser optSimplex on the Rosenbrock valley and on an offset
 * three-dimensional bowl, where it must report convergence, land on the minimum and return a value
 * equal to the objective at the returned point. A third test caps the iterations at five and
 * expects the iteration-limit stop reason with its text. Each test passes a start point, a
 * tolerance and an iteration limit, then reads stop, x, value and iterations from the
 * OptimizeResult.
 */
#include "core/numeric/simplex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tallyra {
namespace {

// A narrow curved valley whose only minimum is 0 at (1, 1); at the start (-1.2, 1), a = 2.2 and b
// = 1 - 1.44 = -0.56, giving 4.84 + 31.36 = 36.2.
double rosenbrock(const std::vector<double>& x) {
    const double a = 1 - x[0];
    const double b = x[1] - x[0] * x[0];
    return a * a + 100 * b * b;
}

TEST(Simplex, RosenbrockFromClassicStartReachesMinimum) {
    const OptimizeResult r = optSimplex(rosenbrock, {-1.2, 1.0}, 1e-10, 10000);
    EXPECT_EQ(r.stop, OptStopReason::OptResConverged);
    ASSERT_EQ(r.x.size(), 2u);
    EXPECT_NEAR(r.x[0], 1.0, 1e-6);
    EXPECT_NEAR(r.x[1], 1.0, 1e-6);
    // A tolerance of zero requires the reported value to be exactly the objective at the returned
    // x.
    EXPECT_NEAR(r.value, rosenbrock(r.x), 0.0);
    EXPECT_LT(r.value, 1e-12);
    EXPECT_GT(r.iterations, 1);
    EXPECT_STREQ(stopReasonText(r.stop), "converged");
}

TEST(Simplex, ZeroStartCoordinatesAndOffsetMinimum) {
    // A start of zeros still spans a simplex (the 0.0025 step).
    auto bowl = [](const std::vector<double>& x) {
        // The minimum is 0 at (3, -1, 0.5), and the second axis is weighted twice as steeply as
        // the others.
        return (x[0] - 3) * (x[0] - 3) + 2 * (x[1] + 1) * (x[1] + 1) + (x[2] - 0.5) * (x[2] - 0.5);
    };
    const OptimizeResult r = optSimplex(bowl, {0, 0, 0}, 1e-9, 5000);
    EXPECT_EQ(r.stop, OptStopReason::OptResConverged);
    EXPECT_NEAR(r.x[0], 3, 1e-7);
    EXPECT_NEAR(r.x[1], -1, 1e-7);
    EXPECT_NEAR(r.x[2], 0.5, 1e-7);
}

TEST(Simplex, StopsAfterMaximumIterations) {
    int calls = 0;
    auto counted = [&](const std::vector<double>& x) {
        ++calls;
        return rosenbrock(x);
    };
    const OptimizeResult r = optSimplex(counted, {-1.2, 1.0}, 1e-12, 5);
    EXPECT_EQ(r.stop, OptStopReason::OptResMaxIter);
    EXPECT_EQ(r.iterations, 6); // stops once the count exceeds the limit
    // After six iterations the point is not yet at the minimum, but its value must be below the
    // start value of 36.2.
    EXPECT_LT(r.value, rosenbrock({-1.2, 1.0}));
    EXPECT_EQ(r.value, rosenbrock(r.x));
    EXPECT_STREQ(stopReasonText(r.stop), "maximum iterations reached");
}

} // namespace
} // namespace tallyra
