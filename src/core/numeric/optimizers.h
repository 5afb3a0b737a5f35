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
    // The rounding level of one residual (ε times the root mean square of
    // the weighted data): below it a residual cannot be made smaller, which
    // decides convergence of fits that pass through the data.
    double residualNoise = 0;
    // The relative offset a converged least-squares fit must reach (0: the
    // tolerance); never below what the derivatives' accuracy can show.
    double offsetTolerance = 0;
};

// The convergence test of a least-squares fit that holds whatever method
// found the point: with J = QR, the residuals' part in the span of J
// (‖Q₁ᵀr‖/√p) must be at most `tolerance` times their part outside it
// (‖Q₂ᵀr‖/√(n−p)), the relative offset of Bates and Watts, or below the
// rounding level of a residual; and J, its columns scaled to unit length,
// must have full rank.
struct ConvergenceCheck {
    bool singular = false;      // J has lost rank (a parameter no longer acts on the fit)
    double relativeOffset = 0;  // ‖Q₁ᵀr‖/√p ÷ ‖Q₂ᵀr‖/√(n−p)
    bool converged = false;
};
ConvergenceCheck checkLeastSquares(const Eigen::MatrixXd& jacobian, const Eigen::VectorXd& residuals,
                                   double tolerance, double residualNoise);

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
// (value f0, gradient g0) along d, first trying the step 1: a step that
// meets the strong Wolfe conditions, f ≤ f0 + c₁·t·s₀ (c₁ = 10⁻⁴) and
// |s(t)| ≤ c₂·|s₀|, found by bracketing (the step grows fourfold) and a
// safeguarded cubic zoom, at most 30 evaluations. Returns the best step
// that met the sufficient decrease (step 0, f0, g0 when none did or d is
// not a descent direction).
LineSearchResult lineSearch(const ObjectiveWithGradient& f, const std::vector<double>& x0,
                            double f0, const std::vector<double>& g0,
                            const std::vector<double>& d, double c2);

// Levenberg–Marquardt as a trust-region method. The damped step solves
// [J; √λ·D] δ = [r; 0] by a rank-revealing QR (the same δ as
// (JᵀJ + λD²) δ = Jᵀr without squaring the condition of J), with D the
// largest column norms of J met so far (Moré's scaling). A step is taken
// only when the actual reduction of S is at least 10⁻⁴ of the reduction
// the linear model predicts; λ then shrinks by Nielsen's rule
// max(1/3, 1 − (2ρ − 1)³), otherwise it grows by a doubling factor. The
// run converges when the parameters move by less than the tolerance (or
// the scaled gradient, the cosine between r and a column of J, is below the
// gradient tolerance) and checkLeastSquares holds. When it does not, the
// fit is tried again from the start with a heavily damped first step, then
// in logarithmic coordinates of the parameters (their signs fixed) and
// refined in the plain ones; the first run that converges is the result.
OptimizeResult optMarquardt(const ResidualFunction& residuals, std::vector<double> start,
                            const OptimizeSettings& settings);

// Quasi-Newton (strong Wolfe search with c₂ = 0.9, first step 1) with the
// inverse-Hessian update of Broyden–Fletcher–
// Goldfarb–Shanno (`dfp` false) or Davidon–Fletcher–Powell (`dfp` true).
OptimizeResult optQuasiNewton(const ObjectiveWithGradient& f, std::vector<double> start,
                              const OptimizeSettings& settings, bool dfp);

// Non-linear conjugate gradients (strong Wolfe search with c₂ = 0.1), β of Fletcher–Reeves (`polakRibiere`
// false) or Polak–Ribière (true).
OptimizeResult optConjGrad(const ObjectiveWithGradient& f, std::vector<double> start,
                           const OptimizeSettings& settings, bool polakRibiere);

} // namespace tallyra
