#include "core/stats/descriptive/column_statistics.h"

#include "core/numeric/sums.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace tallyra {

namespace {

// Order statistics x(k), k counted from 1, found by successive selection:
// each nth_element works only on the part above the previous one.
class OrderStatistics {
public:
    explicit OrderStatistics(std::vector<double>& values) : v_(values) {}

    double at(std::size_t k) {
        auto found = known_.find(k);
        if (found != known_.end())
            return found->second;
        // Select within the bracket of already placed positions around k.
        auto above = known_.lower_bound(k);
        std::size_t lo = above == known_.begin() ? 0 : std::prev(above)->first;
        std::size_t hi = above == known_.end() ? v_.size() : above->first - 1;
        auto first = v_.begin() + static_cast<std::ptrdiff_t>(lo);
        auto last = v_.begin() + static_cast<std::ptrdiff_t>(hi);
        if (lo + 1 == k) {
            // The neighbour just above a placed position: the bracket's minimum.
            std::iter_swap(first, std::min_element(first, last));
        } else {
            std::nth_element(first, v_.begin() + static_cast<std::ptrdiff_t>(k - 1), last);
        }
        known_[k] = v_[k - 1];
        return v_[k - 1];
    }

private:
    std::vector<double>& v_;
    std::map<std::size_t, double> known_;
};

// P(p) of the percentile rule, reading order statistics on demand.
double percentile(OrderStatistics& order, std::size_t n, double p) {
    double N = static_cast<double>(n);
    if (p <= 0.5 / N)
        return order.at(1);
    if (p >= (N - 0.5) / N)
        return order.at(n);
    auto k = static_cast<std::size_t>(std::floor(p * N + 0.5));
    double xk = order.at(k);
    double fraction = (p - (static_cast<double>(k) - 0.5) / N) * N;
    return xk + (order.at(k + 1) - xk) * fraction;
}

// x(pos) interpolated: integer part l and fraction f of the position.
double interpolateAt(OrderStatistics& order, std::size_t n, double position) {
    auto l = static_cast<std::size_t>(position);
    double f = position - static_cast<double>(l);
    double xl = order.at(l);
    if (l >= n || f == 0.0)
        return xl;
    return xl + f * (order.at(l + 1) - xl);
}

} // namespace

double percentileOfSorted(const std::vector<double>& sorted, double p) {
    std::vector<double> copy = sorted;
    OrderStatistics order(copy);
    return percentile(order, sorted.size(), p);
}

ColumnStatistics describeColumn(std::vector<double>& values) {
    ColumnStatistics s;
    const std::size_t n = values.size();
    if (n == 0)
        return s;
    const double N = static_cast<double>(n);
    s.n = N;
    const MeanAndSumOfSquares moments = meanAndSumOfSquares(values);
    s.mean = moments.mean;

    // Extremes and the third and fourth moments in one pass.
    double cubes = 0.0, fourths = 0.0;
    s.min = s.max = values[0];
    for (double x : values) {
        s.min = std::min(s.min, x);
        s.max = std::max(s.max, x);
        double d = x - s.mean, d2 = d * d;
        cubes += d2 * d;
        fourths += d2 * d2;
    }
    const double ss = moments.sumOfSquares;
    if (n >= 2) {
        s.hasStdDev = true;
        s.stdDev = std::sqrt(ss / (N - 1));
        s.seMean = s.stdDev / std::sqrt(N);
    }
    if (s.hasStdDev && s.stdDev > 0.0) {
        const double s2 = s.stdDev * s.stdDev;
        if (n >= 3) {
            s.hasSkewness = true;
            s.skewness = N * cubes / ((N - 1) * (N - 2) * s2 * s.stdDev);
        }
        if (n >= 4) {
            s.hasKurtosis = true;
            s.kurtosis = N * (N + 1) / ((N - 1) * (N - 2) * (N - 3)) * (fourths / (s2 * s2)) -
                         3 * (N - 1) * (N - 1) / ((N - 2) * (N - 3));
        }
    }

    OrderStatistics order(values);
    s.median = n % 2 == 1 ? order.at((n + 1) / 2)
                          : (order.at(n / 2) + order.at(n / 2 + 1)) / 2;
    if (n >= 3) {
        s.hasQuartiles = true;
        s.q1 = interpolateAt(order, n, (N + 1) * 0.25);
        s.q3 = interpolateAt(order, n, (3 * N + 3) * 0.25);
        s.iqr = s.q3 - s.q1;
    }

    // Trimmed mean: the values within the 2.5 % and 97.5 % points.
    double low = percentile(order, n, 0.025), high = percentile(order, n, 0.975);
    if (low == s.min && high == s.max) {
        s.trimmedMean = s.mean;
    } else {
        // Compensated sum of the kept values, without copying them.
        double sum = 0.0, compensation = 0.0, kept = 0.0;
        for (double x : values) {
            if (x < low || x > high)
                continue;
            double t = sum + x;
            compensation += std::abs(sum) >= std::abs(x) ? (sum - t) + x : (x - t) + sum;
            sum = t;
            kept += 1.0;
        }
        s.trimmedMean = kept > 0 ? (sum + compensation) / kept : s.mean;
    }
    return s;
}

} // namespace tallyra
