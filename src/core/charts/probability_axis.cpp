/*
 * Maps quantile coordinates of probability-paper axes to cumulative probabilities and chooses and
 * formats their ticks. probabilityTicks turns the quantile range into a probability range and
 * keeps the standard paper values inside it, coarser ones when too many fit. It steps evenly when
 * fewer than three remain, and probabilityLabel writes each tick.
 */
#include "core/charts/probability_axis.h"

#include "core/stats/distributions/distributions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tallyra {

namespace {

// 1e-k, 2e-k, 5e-k (fine) or 1e-k (coarse) and their complements, with the
// middle probabilities of each kind.
std::vector<double> paperProbabilities(bool fine, ProbabilityScale scale) {
    std::vector<double> p = fine ? std::vector<double>{0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8}
                                 : std::vector<double>{0.05, 0.25, 0.5, 0.75, 0.95};
    // k stops at 9, so the extreme values are 1e-9 and 1 - 1e-9. A multiple of 0.5 or more is
    // skipped, because its complement would repeat a middle value.
    for (int k = 1; k <= 9; ++k) {
        const double unit = std::pow(10.0, -k);
        for (double m : fine ? std::vector<double>{1, 2, 5} : std::vector<double>{1}) {
            if (m * unit >= 0.5)
                continue;
            p.push_back(m * unit);
            p.push_back(1 - m * unit);
        }
    }
    if (scale == ProbabilityScale::Weibull)
        p.push_back(-std::expm1(-1.0));
    std::sort(p.begin(), p.end());
    // Sorting first lets unique drop exact repeats, such as 0.2 and 0.8, which the fine list holds
    // and k = 1 adds again.
    p.erase(std::unique(p.begin(), p.end()), p.end());
    return p;
}

// 1, 2 or 5 times a power of ten, at least `rough`.
double niceStep(double rough) {
    // For example, rough 0.037 gives unit 0.01, and 5 × 0.01 = 0.05 is the first multiple at least
    // 0.037; rough 0.07 falls through to 0.1.
    const double unit = std::pow(10.0, std::floor(std::log10(rough)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * unit >= rough)
            return m * unit;
    return 10 * unit;
}

} // namespace

double probabilityOfQuantile(ProbabilityScale scale, double a) {
    switch (scale) {
    case ProbabilityScale::None: return a;
    case ProbabilityScale::Normal: return NormalCDF(a, 0, 1);
    case ProbabilityScale::Weibull: return -std::expm1(-std::exp(a));
    }
    return a;
}

double quantileOfProbability(ProbabilityScale scale, double p) {
    switch (scale) {
    case ProbabilityScale::None: return p;
    case ProbabilityScale::Normal: return NormalCDFInv(p, 0, 1);
    case ProbabilityScale::Weibull: return std::log(-std::log1p(-p));
    }
    return p;
}

std::vector<double> probabilityTicks(ProbabilityScale scale, double lo, double hi, int wanted) {
    if (!(lo <= hi))
        std::swap(lo, hi);
    const double pLo = probabilityOfQuantile(scale, lo);
    const double pHi = probabilityOfQuantile(scale, hi);
    if (!std::isfinite(pLo) || !std::isfinite(pHi) || wanted < 1)
        return {};
    auto inView = [&](const std::vector<double>& candidates) {
        std::vector<double> ticks;
        for (double p : candidates)
            if (p >= pLo && p <= pHi)
                ticks.push_back(p);
        return ticks;
    };
    std::vector<double> ticks = inView(paperProbabilities(true, scale));
    // With wanted 6, up to 9 fine values are kept before the coarse set replaces them.
    if (static_cast<double>(ticks.size()) > 1.5 * wanted)
        ticks = inView(paperProbabilities(false, scale));
    if (ticks.size() >= 3)
        return ticks;
    // Zoomed in between the paper values: even steps of probability.
    ticks.clear();
    if (!(pHi > pLo))
        return ticks;
    const double step = niceStep((pHi - pLo) / wanted);
    // The loop starts at the first multiple of step at or above pLo. 0 and 1 are left out because
    // their quantiles are infinite.
    for (double k = std::ceil(pLo / step); k * step <= pHi; ++k) {
        const double p = k * step;
        if (p > 0 && p < 1)
            ticks.push_back(p);
    }
    return ticks;
}

std::string probabilityLabel(double p) {
    if (!std::isfinite(p))
        return "";
    int decimals = 3;
    // A round probability keeps all its digits.
    for (int d = 3; d <= 12; ++d) {
        const double scaled = p * std::pow(10.0, d);
        if (std::fabs(scaled - std::round(scaled)) < 1e-6) {
            decimals = d;
            break;
        }
        if (d == 12) {
            // Not round: three decimals, more in the tails.
            const double tail = std::min(p, 1 - p);
            // Each time the tail lies below 10^(1 - decimals), one more decimal is added; a tail
            // near 0.004 is below 0.01 and so gets four.
            while (decimals < 12 && tail > 0 && tail < std::pow(10.0, 1 - decimals))
                ++decimals;
        }
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, p);
    std::string s = text;
    if (s.find('.') != std::string::npos) {
        // Trailing zeros, and then a bare point, are removed: "0.500" becomes "0.5" and "1.000"
        // becomes "1".
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.')
            s.pop_back();
    }
    return s;
}

} // namespace tallyra
