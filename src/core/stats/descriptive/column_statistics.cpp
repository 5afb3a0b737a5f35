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
        std::nth_element(v_.begin() + static_cast<std::ptrdiff_t>(lo),
                         v_.begin() + static_cast<std::ptrdiff_t>(k - 1),
                         v_.begin() + static_cast<std::ptrdiff_t>(hi));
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
    s.min = *std::min_element(values.begin(), values.end());
    s.max = *std::max_element(values.begin(), values.end());

    // Moments about the mean.
    const double ss = moments.sumOfSquares;
    double cubes = 0.0;
    for (double x : values) {
        double d = x - s.mean;
        cubes += d * d * d;
    }
    if (n >= 2) {
        s.hasStdDev = true;
        s.stdDev = std::sqrt(ss / (N - 1));
        s.seMean = s.stdDev / std::sqrt(N);
    }
    if (s.hasStdDev && s.stdDev > 0.0) {
        if (n >= 3) {
            s.hasSkewness = true;
            s.skewness = N * cubes / ((N - 1) * (N - 2) * std::pow(s.stdDev, 3));
        }
        if (n >= 4) {
            double fourth = 0.0;
            for (double x : values) {
                double z = (x - s.mean) / s.stdDev;
                fourth += z * z * z * z;
            }
            s.hasKurtosis = true;
            s.kurtosis = N * (N + 1) / ((N - 1) * (N - 2) * (N - 3)) * fourth -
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
        std::vector<double> kept;
        kept.reserve(n);
        for (double x : values)
            if (x >= low && x <= high)
                kept.push_back(x);
        s.trimmedMean = kept.empty() ? s.mean : mean(kept);
    }
    return s;
}

} // namespace tallyra
