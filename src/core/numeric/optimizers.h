#pragma once

#include "core/numeric/optimize_types.h"

#include <Eigen/Core>

#include <functional>
#include <vector>

namespace tallyra {

// The gradient-based minimisers of the non-linear regression (the simplex
// lives in simplex.h) and the pieces they share.

// The machine epsilon the stop tests use.
inline constexpr double kOptEpsilon = 2.220446049250313e-16;

// An objective that also gives its gradient: returns f(x) and fills `grad`
// (resized to x.size()).
using ObjectiveWithGradient =
    std::function<double(const std::vector<double>& x, std::vector<double>& grad)>;

// A least-squares objective S(x) = ‖r(x)‖²: fills the (weighted) residuals
// r and, when `jacobian` is not null, ∂f/∂x per residual row, where
// r = √w·(y − f) so that ∂r/∂x = −jacobian.
using ResidualFunction =
    std::function<void(const Eigen::VectorXd& x, Eigen::VectorXd& r, Eigen::MatrixXd* jacobian)>;

// The common settings of the iterative methods.
struct OptimizeSettings {
    double tolerance = 1e-8;                       // relative parameter change
    double gradTolerance = 2.2204460492503131e-16; // largest gradient component
    int maxIteration = 500;
    // Marquardt only: solve the damped normal equations by LU instead of
    // the QR form (kept to compare the two on ill-conditioned problems).
    bool normalEquations = false;
};

// Derivative of g at t by Richardson extrapolation of central differences:
// h = step·(|t| + 1), D(k) = (g(t + k) − g(t − k)) / 2k,
// g'(t) ≈ (64·D(h) − 20·D(2h) + D(4h)) / 45.
double richardsonDerivative(const std::function<double(double)>& g, double t, double step);

// What the shared line search returns: the step taken along the direction,
// the objective and gradient there, and the evaluations made.
struct LineSearchResult {
    double step = 0;
    double value = 0;
    std::vector<double> gradient;
    int evaluations = 0;
};

// The line search of the quasi-Newton and conjugate-gradient methods from x0
// (value f0, gradient g0) along d: expansion by doubling up to the step 32
// while the sufficient decrease (c₁ = 0.01) holds, then a safeguarded
// quadratic zoom; at most 20 evaluations after the first. Returns the last
// step that met the sufficient decrease (step 0, f0, g0 when none did or d
// is not a descent direction).
LineSearchResult lineSearch(const ObjectiveWithGradient& f, const std::vector<double>& x0,
                            double f0, const std::vector<double>& g0,
                            const std::vector<double>& d);

// Levenberg–Marquardt with a line search along each damped Gauss–Newton
// step. The damped system is solved as the equivalent least-squares problem
// [J; √λ·D] δ = [r; 0] (D² = diag(JᵀJ)) by a rank-revealing QR, which gives
// the same δ as (JᵀJ + λ·diag(JᵀJ)) δ = Jᵀr without squaring the condition
// number of J.
OptimizeResult optMarquardt(const ResidualFunction& residuals, std::vector<double> start,
                            const OptimizeSettings& settings);

// Quasi-Newton with the inverse-Hessian update of Broyden–Fletcher–
// Goldfarb–Shanno (`dfp` false) or Davidon–Fletcher–Powell (`dfp` true).
OptimizeResult optQuasiNewton(const ObjectiveWithGradient& f, std::vector<double> start,
                              const OptimizeSettings& settings, bool dfp);

// Non-linear conjugate gradients, β of Fletcher–Reeves (`polakRibiere`
// false) or Polak–Ribière (true).
OptimizeResult optConjGrad(const ObjectiveWithGradient& f, std::vector<double> start,
                           const OptimizeSettings& settings, bool polakRibiere);

} // namespace tallyra
