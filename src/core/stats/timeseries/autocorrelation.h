#pragma once

#include <vector>

namespace tallyra {

// The correlation functions of one series x₁ … xₙ about its mean x̄.

// The default number of computed lags, ⌈10·log₁₀ n⌉ (0 for n ≤ 1).
int defaultLagCount(int n);

// The autocovariances c₀ … c_{lags−1}, c_j = (1/n)·Σ_{t=1..n−j} (x_t − x̄)(x_{t+j} − x̄)
// (divisor n at every lag). A negative `lags` means defaultLagCount(n); an
// empty series gives an empty result. Throws Error when lags > n.
// The data are centred in two steps (the rounded mean, then the mean of the
// remainders), so a large common offset costs no digits; the sums take
// O(n·lags) with several lags per pass over the data.
std::vector<double> AutoCov(const std::vector<double>& x, int lags);

// The autocorrelations ρ_j = c_j / c₀ for j = 0 … lags − 1 (AutoCov's
// lags and errors). A constant series gives NaN.
std::vector<double> ACF(const std::vector<double>& x, int lags);

// The partial autocorrelations φ₁₁ … φ_{L−1,L−1} of the autocorrelations
// ρ₀ … ρ_{L−1} by the Durbin–Levinson recursion; empty for fewer than two
// values.
std::vector<double> PACF(const std::vector<double>& rho);

} // namespace tallyra
