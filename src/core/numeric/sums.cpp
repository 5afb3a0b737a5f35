#include "core/numeric/sums.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace tallyra {

namespace {

constexpr double kPowersOfTen[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// Scaled integers stay below this, so scaling by a larger power of ten still
// rounds to the exact multiple.
constexpr double kScaledLimit = 1125899906842624.0; // 2^50

using Int128 = __int128;
using UInt128 = unsigned __int128;

// Rounds to the nearest integer (ties to even) for |x| < 2^51 by adding and
// removing 1.5·2^52 (exact in IEEE arithmetic, which the build keeps: no
// fast-math); unlike nearbyint it stays inline in the hot loops.
inline double roundSmall(double x) {
    constexpr double kMagic = 6755399441055744.0;
    return (x + kMagic) - kMagic;
}

bool isDecimalAt(double x, int d) {
    double scaled = x * kPowersOfTen[d];
    if (!(std::abs(scaled) < kScaledLimit))
        return false;
    return roundSmall(scaled) / kPowersOfTen[d] == x;
}

// Exact path: the values as integers X = x·10^D, centred on C = ⌊ΣX/N⌋, with
// 128-bit sums. Returns false when the sums could overflow.
bool exactMeanAndSumOfSquares(std::span<const double> values, int d, MeanAndSumOfSquares& out) {
    const double scale = kPowersOfTen[d];
    const auto n = static_cast<Int128>(values.size());
    Int128 sum = 0;
    for (double x : values)
        sum += static_cast<std::int64_t>(roundSmall(x * scale));
    const auto centre = static_cast<std::int64_t>(sum / n);
    // Σy² is gathered unsigned (wrapping is defined) and trusted only when
    // N·largest² fits in 127 bits.
    Int128 sumY = 0;
    UInt128 sumYY = 0;
    std::int64_t largest = 0;
    for (double x : values) {
        std::int64_t y = static_cast<std::int64_t>(roundSmall(x * scale)) - centre;
        std::int64_t magnitude = y < 0 ? -y : y;
        largest = magnitude > largest ? magnitude : largest;
        sumY += y;
        sumYY += static_cast<UInt128>(static_cast<Int128>(y) * y);
    }
    long double bound = static_cast<long double>(largest) * static_cast<long double>(largest) *
                        static_cast<long double>(values.size());
    if (bound >= 1.0e38L)
        return false;
    const long double N = static_cast<long double>(values.size());
    const long double sy = static_cast<long double>(sumY);
    const long double s = static_cast<long double>(scale);
    out.mean = static_cast<double>((static_cast<long double>(centre) + sy / N) / s);
    out.sumOfSquares =
        static_cast<double>((static_cast<long double>(sumYY) - sy * sy / N) / (s * s));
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

namespace {

// How a set of values is moved next to zero (see shiftNearZero): by their
// common decimal scale and an integer centre, or by their mean when they are
// not all short decimals.
struct Shift {
    int decimals = -1;
    double scale = 1.0;      // 10^D
    std::int64_t centre = 0; // C, in units of 10^−D
    double mean = 0.0;       // x̄ of data that are not decimals

    long double operator()(double x) const {
        if (decimals >= 0)
            return static_cast<long double>(static_cast<std::int64_t>(roundSmall(x * scale)) -
                                            centre);
        return static_cast<long double>(x) - mean;
    }
    long double offset() const {
        return decimals >= 0 ? static_cast<long double>(centre) / scale : mean;
    }
};

Shift makeShift(std::span<const std::span<const double>> groups) {
    Shift shift;
    std::size_t n = 0;
    for (std::span<const double> g : groups)
        n += g.size();
    if (n == 0)
        return shift;

    // The scale every value fits, as commonDecimalScale finds it.
    int d = 0;
    for (std::span<const double> g : groups)
        for (double x : g)
            while (d >= 0 && !isDecimalAt(x, d))
                d = d < 15 ? d + 1 : -1;
    if (d >= 0)
        for (std::span<const double> g : groups)
            for (double x : g)
                if (!(std::abs(x * kPowersOfTen[d]) < kScaledLimit))
                    d = -1;

    if (d >= 0) {
        shift.decimals = d;
        shift.scale = kPowersOfTen[d];
        Int128 sum = 0;
        for (std::span<const double> g : groups)
            for (double x : g)
                sum += static_cast<std::int64_t>(roundSmall(x * shift.scale));
        shift.centre = static_cast<std::int64_t>(sum / static_cast<Int128>(n));
        return shift;
    }
    std::vector<double> partials;
    for (std::span<const double> g : groups)
        partials.push_back(accurateSum(g));
    shift.mean = accurateSum(partials) / static_cast<double>(n);
    return shift;
}

} // namespace

ShiftedValues shiftNearZero(std::span<const double> values) {
    const std::span<const double> one[] = {values};
    const Shift shift = makeShift(one);
    ShiftedValues out;
    out.values.reserve(values.size());
    for (double x : values)
        out.values.push_back(static_cast<double>(shift(x)));
    out.offset = static_cast<double>(shift.offset());
    out.unit = 1.0 / shift.scale;
    return out;
}

GroupedSumsOfSquares groupedSumsOfSquares(std::span<const std::span<const double>> groups) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const Shift shift = makeShift(groups);
    const std::size_t k = groups.size();
    GroupedSumsOfSquares out{std::vector<double>(k, nan), std::vector<std::size_t>(k, 0), nan, nan,
                             nan, nan};

    // Group means of the shifted values (exact integer sums on decimals).
    std::vector<long double> means(k, 0.0L);
    long double grandSum = 0.0L;
    std::size_t n = 0;
    for (std::size_t g = 0; g < k; ++g) {
        long double sum = 0.0L;
        for (double x : groups[g])
            sum += shift(x);
        out.counts[g] = groups[g].size();
        n += groups[g].size();
        grandSum += sum;
        if (!groups[g].empty())
            means[g] = sum / static_cast<long double>(groups[g].size());
    }
    if (n == 0)
        return out;
    const long double grand = grandSum / static_cast<long double>(n);

    long double between = 0.0L, within = 0.0L, total = 0.0L, residual = 0.0L;
    for (std::size_t g = 0; g < k; ++g) {
        if (groups[g].empty())
            continue;
        long double dev = means[g] - grand;
        between += static_cast<long double>(groups[g].size()) * dev * dev;
        for (double x : groups[g]) {
            long double y = shift(x);
            long double w = y - means[g];
            long double t = y - grand;
            within += w * w;
            total += t * t;
            residual += t;
        }
        out.means[g] = static_cast<double>(shift.offset() + means[g] / shift.scale);
    }
    // The rounding left in the grand mean, removed as in a two-pass variance.
    total -= residual * residual / static_cast<long double>(n);
    const long double s2 = static_cast<long double>(shift.scale) * shift.scale;
    out.mean = static_cast<double>(shift.offset() + grand / shift.scale);
    out.between = static_cast<double>(between / s2);
    out.within = static_cast<double>(within / s2);
    out.total = static_cast<double>(std::max(total, 0.0L) / s2);
    return out;
}

} // namespace tallyra
