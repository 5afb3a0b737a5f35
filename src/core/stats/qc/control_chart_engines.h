#pragma once

#include "core/stats/qc/subgroups.h"

#include <vector>

namespace tallyra {

// A plotted statistic with its centre line and control limits.
struct ControlChartValues {
    std::vector<double> statistic;
    double center = 0;
    double upper = 0;
    double lower = 0;
};

// The two-sided normal quantile of a confidence level p: the z with
// Φ(z) = 0.5 + p/2 (0.9973 gives z ≈ 3).
double twoSidedQuantile(double confidence);

// X-bar chart of subgroups of n ≥ 2: the subgroup means around their grand
// mean, the limits z·s̄/(sqrt(n)·c4(n)) away (s̄ the mean subgroup standard
// deviation), without a floor.
ControlChartValues QCXChart(const SubgroupMatrix& data, double confidence);

// Individuals chart (subgroups of one): the values around their mean, the
// limits three moving-range sigmas away, σ̂ = MR̄/1.128 over consecutive
// values in the given order. Needs two or more values (one value has no
// moving range: the limits come out NaN).
ControlChartValues individualsChart(const std::vector<double>& values);

// R chart of subgroups of n ≥ 2: the subgroup ranges around R̄, the limits
// (z/2)·R̄·sqrt(n·ln 2/((n−1)·ln n)) away, then, whatever the confidence,
// the upper limit D4(n)·R̄ for 2 ≤ n ≤ 25 and the lower D3(n)·R̄ for
// 7 ≤ n ≤ 25 from the table of control-chart constants. No floor here.
ControlChartValues QCRChart(const SubgroupMatrix& data, double confidence);

// S chart of subgroups of n ≥ 2: the subgroup standard deviations around
// s̄, the limits sqrt(1 − c4²)·z·s̄/c4 away, a negative lower limit raised
// to 0.
ControlChartValues QCSChart(const SubgroupMatrix& data, double confidence);

// The EWMA of subgroup means with limits per subgroup.
struct EwmaValues {
    std::vector<double> z;
    double center = 0;
    std::vector<double> upper;
    std::vector<double> lower;
};

// EWMA chart: z₁ = λ·x̄₁ + (1 − λ)·CL, zᵢ = λ·x̄ᵢ + (1 − λ)·zᵢ₋₁ with CL the
// grand mean; limits CL ± g·sqrt(λ/(2 − λ)·(1 − (1 − λ)^(2i))) with
// g = s̄·q/(sqrt(n)·c4(n)) and q the one-sided quantile Φ⁻¹(confidence).
// Subgroups of one have no within-subgroup spread: the limits are ±∞.
EwmaValues EWMAChart(const SubgroupMatrix& data, double lambda, double confidence);

} // namespace tallyra
