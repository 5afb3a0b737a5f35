#include "core/numeric/sums.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace tallyra {

namespace {

constexpr double kPowersOfTen[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// Scaled integers stay below this, so scaling by a larger power of ten still
// rounds to the exact multiple.
constexpr double kScaledLimit = 1125899906842624.0; // 2^50

using Int128 = __int128;

bool isDecimalAt(double x, int d) {
    double scaled = x * kPowersOfTen[d];
    if (!(std::abs(scaled) < kScaledLimit))
        return false;
    return std::nearbyint(scaled) / kPowersOfTen[d] == x;
}

// Exact path: the values as integers X = x·10^D, centred on C = ⌊ΣX/N⌋, with
// 128-bit sums. Returns false when the sums could overflow.
bool exactMeanAndSumOfSquares(std::span<const double> values, int d, MeanAndSumOfSquares& out) {
    const double scale = kPowersOfTen[d];
    const auto n = static_cast<Int128>(values.size());
    Int128 sum = 0;
    for (double x : values)
        sum += static_cast<std::int64_t>(std::nearbyint(x * scale));
    const Int128 centre = sum / n;
    Int128 sumY = 0, sumYY = 0;
    std::int64_t largest = 0;
    for (double x : values) {
        std::int64_t y = static_cast<std::int64_t>(std::nearbyint(x * scale)) -
                         static_cast<std::int64_t>(centre);
        largest = std::max(largest, y < 0 ? -y : y);
        sumY += y;
    }
    // Σy² ≤ N·largest² must fit in 127 bits.
    long double bound = static_cast<long double>(largest) * static_cast<long double>(largest) *
                        static_cast<long double>(values.size());
    if (bound >= 1.0e38L)
        return false;
    for (double x : values) {
        Int128 y = static_cast<std::int64_t>(std::nearbyint(x * scale)) -
                   static_cast<std::int64_t>(centre);
        sumYY += y * y;
    }
    const long double N = static_cast<long double>(values.size());
    const long double sy = static_cast<long double>(sumY);
    const long double s = static_cast<long double>(scale);
    out.mean = static_cast<double>((static_cast<long double>(centre) + sy / N) / s);
    out.sumOfSquares = static_cast<double>((static_cast<long double>(sumYY) - sy * sy / N) / (s * s));
    return true;
}

} // namespace

double accurateSum(std::span<const double> values) {
    double sum = 0.0, compensation = 0.0;
    for (double x : values) {
        double t = sum + x;
        if (std::abs(sum) >= std::abs(x))
            compensation += (sum - t) + x;
        else
            compensation += (x - t) + sum;
        sum = t;
    }
    return sum + compensation;
}

int commonDecimalScale(std::span<const double> values) {
    int d = 0;
    for (double x : values) {
        while (!isDecimalAt(x, d))
            if (++d > 15)
                return -1;
    }
    // A value checked at a smaller scale must still be in range at the final one.
    for (double x : values)
        if (!(std::abs(x * kPowersOfTen[d]) < kScaledLimit))
            return -1;
    return d;
}

MeanAndSumOfSquares meanAndSumOfSquares(std::span<const double> values) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    if (values.empty())
        return {nan, nan};
    MeanAndSumOfSquares result;
    int d = commonDecimalScale(values);
    if (d >= 0 && exactMeanAndSumOfSquares(values, d, result))
        return result;

    // Compensated two-pass: the mean refined by the mean residual, and the
    // corrected sum of squares Σd² − (Σd)²/N.
    const double n = static_cast<double>(values.size());
    double m = accurateSum(values) / n;
    if (!std::isfinite(m))
        return {m, nan};
    double residual = 0.0, squares = 0.0;
    for (double x : values) {
        double dev = x - m;
        residual += dev;
        squares += dev * dev;
    }
    result.mean = m + residual / n;
    result.sumOfSquares = squares - residual * residual / n;
    return result;
}

double mean(std::span<const double> values) { return meanAndSumOfSquares(values).mean; }

double sampleStdDev(std::span<const double> values) {
    if (values.size() < 2)
        return std::numeric_limits<double>::quiet_NaN();
    double ss = meanAndSumOfSquares(values).sumOfSquares;
    return std::sqrt(ss / static_cast<double>(values.size() - 1));
}

} // namespace tallyra
