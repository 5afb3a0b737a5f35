/*
 * Computes centre lines and control limits for X-bar, R, S, individuals and EWMA charts from a
 * SubgroupMatrix or a plain column. Each engine returns the plotted statistic with its limits;
 * meanRows, stdRows and rangeRows supply the per-subgroup statistics. twoSidedQuantile turns the
 * confidence into the z multiplier, except in the individuals chart, which always uses three
 * sigmas, and in EWMA, which takes a one-sided quantile.
 */
#include "core/stats/qc/control_chart_engines.h"

#include "core/stats/distributions/distributions.h"

#include <cmath>
#include <numeric>

namespace tallyra {

namespace {

double mean(const std::vector<double>& v) {
    return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

// The table's D4(n) for n = 2 … 25 and D3(n) for n = 7 … 25.
constexpr double kD4[] = {3.267, 2.574, 2.282, 2.114, 2.004, 1.924, 1.864, 1.816,
                          1.777, 1.744, 1.717, 1.693, 1.672, 1.653, 1.637, 1.622,
                          1.608, 1.597, 1.585, 1.575, 1.566, 1.557, 1.548, 1.541};
constexpr double kD3[] = {0.076, 0.136, 0.184, 0.223, 0.256, 0.283, 0.307, 0.328, 0.347, 0.363,
                          0.378, 0.391, 0.403, 0.415, 0.425, 0.434, 0.443, 0.451, 0.459};

} // namespace

double twoSidedQuantile(double confidence) { return NormalCDFInv(0.5 + confidence / 2, 0, 1); }

ControlChartValues QCXChart(const SubgroupMatrix& data, double confidence) {
    ControlChartValues out;
    const double sBar = mean(stdRows(data));
    out.statistic = meanRows(data);
    out.center = mean(out.statistic);
    const double n = static_cast<double>(data.cols());
    const double h = sBar * twoSidedQuantile(confidence) / (std::sqrt(n) * c4(n));
    out.upper = out.center + h;
    out.lower = out.center - h;
    return out;
}

ControlChartValues individualsChart(const std::vector<double>& values) {
    ControlChartValues out;
    out.statistic = values;
    out.center = mean(values);
    double sum = 0;
    for (std::size_t i = 1; i < values.size(); ++i)
        sum += std::fabs(values[i - 1] - values[i]);
    // Example values 1, 3, 2: moving ranges 2 and 1, MR̄ = 1.5, σ ≈ 1.33 (the factor is 1/1.128),
    // limits 2 ± 3.99.
    const double mrBar = sum / static_cast<double>(values.size() - 1);
    const double sigma = mrBar * 0.88652482269503554615;
    out.upper = out.center + 3 * sigma;
    out.lower = out.center - 3 * sigma;
    return out;
}

ControlChartValues QCRChart(const SubgroupMatrix& data, double confidence) {
    ControlChartValues out;
    out.statistic = rangeRows(data);
    const double rBar = mean(out.statistic);
    out.center = rBar;
    const auto n = static_cast<int>(data.cols());
    const double dn = n;
    const double h = twoSidedQuantile(confidence) / 2 * rBar *
                     std::sqrt(dn * std::log(2.0) / ((dn - 1) * std::log(dn)));
    out.upper = rBar + h;
    out.lower = rBar - h;
    // The table overrides the formula's limits. For n = 5 the upper limit becomes 2.114·R̄, while
    // the lower keeps the formula because D3 starts at n = 7.
    if (n >= 2 && n <= 25)
        out.upper = kD4[n - 2] * rBar;
    if (n >= 7 && n <= 25)
        out.lower = kD3[n - 7] * rBar;
    return out;
}

ControlChartValues QCSChart(const SubgroupMatrix& data, double confidence) {
    ControlChartValues out;
    out.statistic = stdRows(data);
    const double sBar = mean(out.statistic);
    out.center = sBar;
    const double c = c4(static_cast<double>(data.cols()));
    const double h = std::sqrt(1 - c * c) * twoSidedQuantile(confidence) * sBar / c;
    out.upper = sBar + h;
    out.lower = sBar - h;
    // Only the S chart has this floor; X-bar and R lower limits can be negative.
    if (out.lower < 0)
        out.lower = 0;
    return out;
}

EwmaValues EWMAChart(const SubgroupMatrix& data, double lambda, double confidence) {
    EwmaValues out;
    const std::vector<double> means = meanRows(data);
    const std::size_t k = means.size();
    out.center = mean(means);
    out.z.resize(k);
    // The recursion starts from the grand mean, so z₁ is pulled toward CL by the weight 1 − λ.
    double previous = out.center;
    for (std::size_t i = 0; i < k; ++i) {
        out.z[i] = lambda * means[i] + (1 - lambda) * previous;
        previous = out.z[i];
    }
    out.upper.assign(k, INFINITY);
    out.lower.assign(k, -INFINITY);
    const double n = static_cast<double>(data.cols());
    if (n < 2)
        return out;
    const double q = NormalCDFInv(confidence, 0, 1);
    const double g = mean(stdRows(data)) * q * std::sqrt(1 / n) / c4(n);
    const double steady = lambda / (2 - lambda);
    for (std::size_t i = 0; i < k; ++i) {
        // The limits widen from the first subgroup toward the steady value. With λ = 0.2 the
        // half-width is 0.2·g at i = 0 and approaches sqrt(0.2/1.8)·g ≈ 0.333·g.
        const double decay = std::pow(1 - lambda, 2.0 * static_cast<double>(i + 1));
        const double h = g * std::sqrt(steady * (1 - decay));
        out.upper[i] = out.center + h;
        out.lower[i] = out.center - h;
    }
    return out;
}

} // namespace tallyra
