#pragma once

#include <array>
#include <span>

namespace tallyra {

// The closed-form curve fits shared by the trend analysis, the smoothing
// commands, the decomposition and the non-linear regression.

// Two coefficients of a fitted curve: (b0, b1) of a line, (a, b) of an
// exponential or power curve.
using FitCoefficients = std::array<double, 2>;

// Weighted least-squares line y = b0 + b1·x (weights all 1 when `weights`
// is empty). Solved from centred sums, the stable form of the normal
// equations; a constant x gives NaN or infinite coefficients. Throws
// Error("LinRegress : X.Length <> Y.Length") or, for weights of another
// length, Error("LinRegress : (Weights.Length <> X.Length) or
// Weights.Complex)").
void LineFit(FitCoefficients& coefficients, std::span<const double> x, std::span<const double> y,
             std::span<const double> weights = {});

// y = a·e^(b·x) from the points with y > 0: a line through (x, ln y)
// weighted by y² (times `weights` when given), a = e^intercept, b = slope.
// Returns false, leaving `coefficients` untouched, when no point has y > 0.
// Throws Error("X.Lenght <> Y.Length") when x and y differ in length.
bool ExpFit(FitCoefficients& coefficients, std::span<const double> x, std::span<const double> y,
            std::span<const double> weights = {});

// y = a·x^b from the points with x > 0 and y > 0: a line through
// (ln x, ln y) weighted by y² (times `weights`), a = e^intercept, b = slope.
// Returns false, leaving `coefficients` untouched, when no point qualifies.
// Throws Error("X.Lenght <> Y.Length") when x and y differ in length.
bool PowerFit(FitCoefficients& coefficients, std::span<const double> x, std::span<const double> y,
              std::span<const double> weights = {});

// y = a·t² + b·t + c through (t, y) for t = 1 … n, from centred sums with
// every mean, sum and coefficient held in single precision (the trend
// analysis's quadratic; it agrees with a double fit to about seven digits).
// Returns {a, b, c}.
std::array<float, 3> QuadraticTrendFit(std::span<const double> y);
// The same fit through (x, y) for any x.
std::array<float, 3> QuadraticFit(std::span<const double> x, std::span<const double> y);

} // namespace tallyra
