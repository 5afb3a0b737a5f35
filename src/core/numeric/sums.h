#pragma once

#include <span>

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

} // namespace tallyra
