#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace tallyra {

// Sums and moments in forms that keep full double precision on data with
// many constant leading digits (the classic accuracy test sets).

// Neumaier's compensated sum: error independent of the number of terms.
double accurateSum(std::span<const double> values);

// The mean and the sum of squared deviations Σ(x − x̄)².
struct MeanAndSumOfSquares {
    double mean;
    double sumOfSquares;
};

// Computes both in the most accurate way the data allow. Data typed as
// decimals with up to 15 decimal places (the usual case: every value read
// from a worksheet) are computed exactly on their decimal values, as scaled
// integers, so that 10000000.2 counts as that decimal and not as its nearest
// double; other data use a compensated two-pass method. NaN for no values.
MeanAndSumOfSquares meanAndSumOfSquares(std::span<const double> values);

// The arithmetic mean (see meanAndSumOfSquares). NaN for no values.
double mean(std::span<const double> values);

// The sample standard deviation with divisor N − 1; NaN when N < 2.
double sampleStdDev(std::span<const double> values);

// The number of decimal places D (0 to 15) such that every value is the
// double nearest to an integer multiple of 10^−D below 2^50 · 10^−D, or −1
// when there is none (non-finite values, more digits, huge magnitudes).
int commonDecimalScale(std::span<const double> values);

// Values moved next to zero without losing a digit, so that sums of squares
// in deviation form stay accurate on data with a large common offset. On
// decimal data (commonDecimalScale D >= 0) each value becomes the exact
// integer x·10^D − C, C the integer nearest the scaled mean, and unit is
// 10^−D; other data become x − x̄ (compensated mean) with unit 1. So
// x = offset + unit · shifted, and a sum of squared differences of shifted
// values times unit² is that of the data.
struct ShiftedValues {
    std::vector<double> values;
    double offset = 0.0;
    double unit = 1.0;
};
ShiftedValues shiftNearZero(std::span<const double> values);

// The sums of squares of a one-way layout (the values split into groups).
struct GroupedSumsOfSquares {
    std::vector<double> means;       // of each group; NaN for an empty group
    std::vector<std::size_t> counts; // of each group
    double mean;                     // of all values
    double between;                  // Σ n_g (x̄_g − x̄)²
    double within;                   // Σ_g Σ (x − x̄_g)²
    double total;                    // Σ (x − x̄)²
};

// Computes the group means and the three sums of squares, each in deviation
// form on the shifted values of shiftNearZero (exact decimals when the data
// allow), accumulated in extended precision. None is ever negative; equal
// group means give a between sum of exactly 0, constant groups a within sum
// of exactly 0. NaN sums for no values.
GroupedSumsOfSquares groupedSumsOfSquares(std::span<const std::span<const double>> groups);

} // namespace tallyra
