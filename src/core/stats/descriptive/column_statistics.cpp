#include "core/stats/descriptive/column_statistics.h"

#include "core/numeric/sums.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>

namespace tallyra {

namespace {

// Order statistics x(k), k counted from 1, found by successive selection:
// each nth_element works only on the part above the previous one. For long
// columns the statistics a calculation needs can be noted first (a dry run
// in which every x(k) reads 0) and then found together in two passes.
class OrderStatistics {
public:
    explicit OrderStatistics(std::span<const double> values) : source_(values) {}

    double at(std::size_t k) {
        if (recording_) {
            wanted_.push_back(k);
            return 0.0;
        }
        auto found = known_.find(k);
        if (found != known_.end())
            return found->second;
        if (v_.empty())
            v_.assign(source_.begin(), source_.end()); // selection reorders a copy
        // Select within the bracket of already placed positions around k.
        auto above = placed_.lower_bound(k);
        std::size_t lo = above == placed_.begin() ? 0 : *std::prev(above);
        std::size_t hi = above == placed_.end() ? v_.size() : *above - 1;
        auto first = v_.begin() + static_cast<std::ptrdiff_t>(lo);
        auto last = v_.begin() + static_cast<std::ptrdiff_t>(hi);
        if (lo + 1 == k) {
            // The neighbour just above a placed position: the bracket's minimum.
            std::iter_swap(first, std::min_element(first, last));
        } else {
            std::nth_element(first, v_.begin() + static_cast<std::ptrdiff_t>(k - 1), last);
        }
        placed_.insert(k);
        known_[k] = v_[k - 1];
        return v_[k - 1];
    }

    void startRecording() { recording_ = true; }

    // Finds every x(k) noted since startRecording, the column's extremes
    // given: values are counted into equal-width buckets between them, and
    // only the buckets holding a wanted rank are collected and sorted.
    void findRecorded(double min, double max) {
        recording_ = false;
        std::sort(wanted_.begin(), wanted_.end());
        wanted_.erase(std::unique(wanted_.begin(), wanted_.end()), wanted_.end());
        constexpr std::size_t kBuckets = 1u << 16;
        const std::size_t n = source_.size();
        const double scale = static_cast<double>(kBuckets) / (max - min);
        if (n < 4 * kBuckets || !std::isfinite(scale) || wanted_.empty())
            return; // left to selection, on demand
        // Monotone in x, so buckets hold consecutive ranks.
        auto bucket = [&](double x) {
            double t = (x - min) * scale;
            return t >= static_cast<double>(kBuckets - 1) ? kBuckets - 1 : static_cast<std::size_t>(t);
        };
        std::vector<std::uint32_t> counts(kBuckets, 0);
        for (double x : source_)
            ++counts[bucket(x)];
        // Buckets holding a wanted rank, with the rank their first value has.
        std::vector<std::uint8_t> needed(kBuckets, 0);
        std::vector<std::size_t> firstRank(kBuckets, 0);
        std::size_t rank = 1, picked = 0;
        auto next = wanted_.begin();
        for (std::size_t b = 0; b < kBuckets && next != wanted_.end(); ++b) {
            firstRank[b] = rank;
            rank += counts[b];
            if (*next < rank) {
                needed[b] = 1;
                picked += counts[b];
                while (next != wanted_.end() && *next < rank)
                    ++next;
            }
        }
        if (picked > n / 8)
            return; // bunched values: selection does better
        std::vector<double> chosen;
        chosen.reserve(picked);
        for (double x : source_)
            if (needed[bucket(x)])
                chosen.push_back(x);
        std::sort(chosen.begin(), chosen.end());
        // In sorted order the chosen buckets follow one another.
        std::size_t offset = 0;
        next = wanted_.begin();
        for (std::size_t b = 0; b < kBuckets && next != wanted_.end(); ++b) {
            if (!needed[b])
                continue;
            for (; next != wanted_.end() && *next < firstRank[b] + counts[b]; ++next)
                known_[*next] = chosen[offset + (*next - firstRank[b])];
            offset += counts[b];
        }
    }

private:
    std::span<const double> source_;
    std::vector<double> v_;
    std::map<std::size_t, double> known_;
    std::set<std::size_t> placed_; // positions nth_element has put in place
    bool recording_ = false;
    std::vector<std::size_t> wanted_;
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
    OrderStatistics order(sorted);
    return percentile(order, sorted.size(), p);
}

ColumnStatistics describeColumn(std::span<const double> values) {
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
    // The order statistics below, written once and run twice: first to note
    // the ranks they read, then on the values found.
    double low = 0.0, high = 0.0;
    auto quantiles = [&] {
        s.median = n % 2 == 1 ? order.at((n + 1) / 2)
                              : (order.at(n / 2) + order.at(n / 2 + 1)) / 2;
        if (n >= 3) {
            s.hasQuartiles = true;
            s.q1 = interpolateAt(order, n, (N + 1) * 0.25);
            s.q3 = interpolateAt(order, n, (3 * N + 3) * 0.25);
            s.iqr = s.q3 - s.q1;
        }
        // Trimmed mean: the values within the 2.5 % and 97.5 % points.
        low = percentile(order, n, 0.025);
        high = percentile(order, n, 0.975);
    };
    order.startRecording();
    quantiles();
    order.findRecorded(s.min, s.max);
    quantiles();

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
