#include "core/numeric/optimizers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tallyra {
namespace {

// The extrapolated central difference is exact to rounding for smooth
// functions, far beyond a plain central difference of the same step.
TEST(Optimizers, RichardsonDerivative) {
    EXPECT_NEAR(richardsonDerivative([](double t) { return std::exp(t); }, 1.0, 1e-3),
                std::exp(1.0), 1e-11);
    EXPECT_NEAR(richardsonDerivative([](double t) { return std::sin(t); }, 0.0, 1e-5), 1.0, 1e-12);
}

// f(x) = (x − m)² from 0 along +1: the unit step is taken when it meets
// the strong Wolfe conditions (with c₂ = 0.9, not with 0.1); an overshoot is
// cut back by the cubic zoom (exact on a quadratic); a minimum far out is
// bracketed by growing steps; an ascent direction gives no move.
TEST(Optimizers, LineSearch) {
    struct Case {
        double minimum, direction, c2, step;
    };
    const Case cases[] = {{3, 1, 0.9, 1},    {3, 1, 0.1, 3},      {0.1, 1, 0.9, 0.1},
                          {100, 1, 0.9, 16}, {100, 1, 0.1, 100}, {3, -1, 0.9, 0}};
    for (const Case& c : cases) {
        const ObjectiveWithGradient f = [&](const std::vector<double>& x, std::vector<double>& g) {
            g = {2 * (x[0] - c.minimum)};
            return (x[0] - c.minimum) * (x[0] - c.minimum);
        };
        std::vector<double> g0;
        const double f0 = f({0.0}, g0);
        const LineSearchResult r = lineSearch(f, {0.0}, f0, g0, {c.direction}, c.c2);
        EXPECT_NEAR(r.step, c.step, 1e-12) << c.minimum << " " << c.direction;
    }
}

// The gradient methods find the minimum of a stretched bowl and say they
// converged (quasi-Newton in about ten iterations; conjugate gradients,
// whose line search accepts almost any decrease and whose first trial step
// shrinks with the last one, in over a thousand); a start at the minimum
// stops on the gradient test at once.
TEST(Optimizers, GradientMethodsFindTheMinimum) {
    const ObjectiveWithGradient bowl = [](const std::vector<double>& x, std::vector<double>& g) {
        g = {2 * (x[0] - 1), 20 * (x[1] + 2)};
        return (x[0] - 1) * (x[0] - 1) + 10 * (x[1] + 2) * (x[1] + 2);
    };
    const OptimizeSettings settings{1e-10, 1e-12, 20000};
    for (int method = 0; method < 4; ++method) {
        const OptimizeResult r = method < 2 ? optQuasiNewton(bowl, {0, 0}, settings, method == 1)
                                            : optConjGrad(bowl, {0, 0}, settings, method == 3);
        EXPECT_NEAR(r.x[0], 1, 1e-6) << method;
        EXPECT_NEAR(r.x[1], -2, 1e-6) << method;
        EXPECT_NE(r.stop, OptStopReason::OptResMaxIter) << method;
        EXPECT_EQ(optQuasiNewton(bowl, {1, -2}, settings, false).stop,
                  OptStopReason::OptResSmallGrad);
        EXPECT_EQ(optConjGrad(bowl, {1, -2}, settings, true).iterations, 0);
    }
}

// Marquardt on an exponential decay through exact points, from a start of
// (1, 0); the iteration limit ends with OptResMaxIter.
TEST(Optimizers, Marquardt) {
    const ResidualFunction decay = [](const Eigen::VectorXd& b, Eigen::VectorXd& r,
                                      Eigen::MatrixXd* J) {
        r.resize(8);
        if (J) J->resize(8, 2);
        for (int i = 0; i < 8; ++i) {
            const double e = std::exp(-b(1) * i);
            r(i) = 5 * std::exp(-0.4 * i) - b(0) * e;
            if (J) (*J)(i, 0) = e, (*J)(i, 1) = -b(0) * i * e;
        }
    };
    OptimizeResult r = optMarquardt(decay, {1, 0}, {1e-12, 1e-14, 500, false, 1e-15});
    EXPECT_EQ(r.stop, OptStopReason::OptResConverged);
    EXPECT_NEAR(r.x[0], 5, 1e-9);
    EXPECT_NEAR(r.x[1], 0.4, 1e-9);
    r = optMarquardt(decay, {1, 1}, {1e-12, 1e-14, 1});
    EXPECT_EQ(r.stop, OptStopReason::OptResMaxIter);
    EXPECT_EQ(r.iterations, 2);
}

} // namespace
} // namespace tallyra
