#pragma once

#include <span>
#include <vector>

namespace tallyra {

// The thirteen summary statistics of one column, in double precision.
// Statistics that are not defined for the data are marked absent (and
// hold 0): the standard deviation and standard error need N ≥ 2, skewness
// N ≥ 3 and kurtosis N ≥ 4 with a non-zero standard deviation, quartiles
// N ≥ 3.
struct ColumnStatistics {
    double n = 0;
    double mean = 0;
    double median = 0;
    double trimmedMean = 0;
    double stdDev = 0;
    double seMean = 0;
    double min = 0;
    double max = 0;
    double q1 = 0;
    double q3 = 0;
    double iqr = 0;
    double kurtosis = 0;
    double skewness = 0;
    bool hasStdDev = false;
    bool hasQuartiles = false;
    bool hasSkewness = false;
    bool hasKurtosis = false;
};

// Computes the statistics of the values (at least one). Mean and moments are
// taken in accurate two-pass form; the order statistics come from counting
// into buckets or from selection (nth_element) on a copy, no full sort.
// - TrMean: the mean of the values between the 2.5 % and 97.5 % points of the
//   percentile rule below, both ends inclusive (nothing is trimmed for N ≤ 20).
// - Quartiles: Q1 at position (N+1)/4 and Q3 at 3(N+1)/4 of the sorted
//   values, interpolating linearly between neighbours.
// - Skewness N·Σ(x−x̄)³/((N−1)(N−2)s³); excess kurtosis
//   N(N+1)/((N−1)(N−2)(N−3))·Σ((x−x̄)/s)⁴ − 3(N−1)²/((N−2)(N−3)).
ColumnStatistics describeColumn(std::span<const double> values);

// The percentile rule of the trimmed mean: sorted values sit at positions
// (k − 0.5)/N; P(p) interpolates linearly between them and is clamped to the
// smallest and largest value. `sorted` must be in ascending order.
double percentileOfSorted(const std::vector<double>& sorted, double p);

} // namespace tallyra
