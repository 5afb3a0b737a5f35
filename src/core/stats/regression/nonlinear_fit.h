#pragma once

#include "core/analysis/progress.h"
#include "core/numeric/optimizers.h"
#include "core/stats/regression/nonlinear_models.h"

#include <vector>

namespace tallyra {

// The settings of an iterative fit (the engine's defaults; the dialog sets
// them all at every run).
struct NLinRegressSettings {
    OptMethod method = OptMethod::optMarquardt;
    int maxIteration = 500;
    double tolerance = 1e-8;
    double gradTolerance = 2.2204460492503131e-16;
    double numericStepSize = 1e-5; // relative step of the numerical derivatives
    bool normalEquations = false;  // Marquardt by LU of the normal equations (comparison only)
    // Asked at every evaluation of the fit: where the user may stop it.
    Progress* progress = nullptr;
};

struct NLinRegressResult {
    std::vector<double> b;      // the fitted coefficients
    std::vector<double> fitted; // f(b, xᵢ)
    double sumOfSquares = 0;    // Σ wᵢ (yᵢ − f(b, xᵢ))²
    OptStopReason stop = OptStopReason::OptResNotFound;
    int iterations = 0;
    // The convergence test at b, whatever the method (checkLeastSquares
    // with the tolerance, or 100·ε/numericStepSize where that is larger,
    // the finest offset differenced derivatives can show): only a
    // converged fit is reported as one.
    ConvergenceCheck check;
    // Standard errors from s²·(JᵀJ)⁻¹ at b, s² = S/(n − p) with n the
    // points of positive weight; empty when n ≤ p or J is singular.
    std::vector<double> standardErrors;
    int degreesOfFreedom = 0;
};

// Minimises S(B) = Σ wᵢ (yᵢ − f(B, xᵢ))² (wᵢ = 1 when `weights` is empty)
// from `start` with the chosen method; ∂f/∂B by Richardson extrapolation of
// central differences with the step numericStepSize·max(|Bⱼ|, sⱼ), where
// sⱼ is a thousandth of Bⱼ's start value, or 1 when that is 0.
// Throws Error("NLinRegress: X.Length <> Y.Length") or
// Error("NLinRegress: Weights.Length <> Y.Length"); an error inside the
// fit comes out as "NLinRegress : " followed by its text.
NLinRegressResult NLinRegress(const std::vector<double>& x, const std::vector<double>& y,
                              const RegressFunction& f, std::vector<double> start,
                              const NLinRegressSettings& settings,
                              const std::vector<double>& weights = {});

} // namespace tallyra
