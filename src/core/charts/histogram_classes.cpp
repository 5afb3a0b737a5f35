#include "core/charts/histogram_classes.h"

#include "core/error.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tallyra {

namespace {

constexpr const char* kNoBins = "Histogram : Bins.Length < 1";

// The rule's own stopping tests: a fraction this small is nothing, and
// trunc(1000·f) = 999 is a representation error (0.99999...).
bool fractionDone(double f) {
    return std::trunc(1000.0 * f) == 999.0 || f == 0.0 || f <= 0.00001;
}

} // namespace

int decimalsOf(double value) {
    if (!std::isfinite(value))
        return 0;
    double f = std::fabs(value);
    int count = 0;
    // Bounded: a double has no more than about 17 significant decimals, and
    // the run-of-nines test ends representation errors long before that.
    for (int guard = 0; guard < 30; ++guard) {
        f -= std::trunc(f);
        if (f < 0.00001 || std::trunc(1000.0 * f) == 999.0)
            break;
        f *= 10.0;
        ++count;
        if (fractionDone(f))
            break;
    }
    return count;
}

DataResolution dataResolution(const std::vector<double>& values) {
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    DataResolution r;
    for (double v : sorted) {
        int d = decimalsOf(v);
        if (d < r.decimals)
            r.fixedDecimals = false;
        r.decimals = std::max(r.decimals, d);
    }
    r.resolution = std::pow(10.0, -r.decimals);
    return r;
}

int automaticClassCount(std::size_t n) {
    if (n <= 1)
        return 0;
    float k = 1.87f * std::pow(static_cast<float>(n - 1), 0.4f) + 0.5f;
    return std::min(static_cast<int>(std::trunc(k)), kMaxAutomaticClasses);
}

HistogramClasses histogramClasses(const std::vector<double>& values, int chosenCount) {
    if (values.empty() || chosenCount < 0)
        throw Error(kNoBins);
    const DataResolution res = dataResolution(values);
    const auto [minIt, maxIt] = std::minmax_element(values.begin(), values.end());
    const double min = *minIt, max = *maxIt;
    const double d = res.resolution;

    HistogramClasses classes;
    classes.resolution = d;
    // Data with a wide ratio would need very many unit classes; they take the
    // general classes instead of failing.
    const bool narrow = min == 0.0 || max / min <= 10.0;
    if (res.fixedDecimals && values.size() <= 20 && narrow) {
        int count = chosenCount;
        if (count == 0)
            count = std::max(2, static_cast<int>(std::trunc((max - min) / d + 0.5)) + 1);
        classes.discrete = true;
        classes.width = d;
        for (int j = 0; j < count; ++j)
            classes.centres.push_back(min + j * d);
        return classes;
    }

    const int k = chosenCount > 0 ? chosenCount : automaticClassCount(values.size());
    if (k < 1)
        throw Error(kNoBins);
    double w = static_cast<double>(static_cast<float>((max - min) / k));
    if (w == 0.0)
        w = d;
    classes.width = w;
    const double first = min - d / 2 + w / 2;
    for (int j = 0; j < k; ++j)
        classes.centres.push_back(first + j * w);
    return classes;
}

std::vector<double> countInClasses(const std::vector<double>& values,
                                   const std::vector<double>& centres) {
    if (centres.empty())
        throw Error(kNoBins);
    std::vector<double> counts(centres.size(), 0.0);
    if (centres.size() == 1) {
        counts[0] = static_cast<double>(values.size());
        return counts;
    }
    // Boundaries lowered by a few units of rounding, so that a value meant to
    // lie on one (0.15 between 0.1 and 0.2) lands in the upper class.
    std::vector<double> bounds(centres.size() - 1);
    for (std::size_t j = 0; j + 1 < centres.size(); ++j) {
        double b = (centres[j] + centres[j + 1]) / 2;
        bounds[j] = b - std::fabs(b) * 4 * std::numeric_limits<double>::epsilon();
    }
    for (double v : values) {
        auto upper = std::upper_bound(bounds.begin(), bounds.end(), v);
        counts[static_cast<std::size_t>(upper - bounds.begin())] += 1.0;
    }
    return counts;
}

} // namespace tallyra
