/*
 * Computes the default bar width from the distinct finite keys; NaN and infinities are dropped
 * before sorting so they make no gap.
 */
#include "core/charts/bar_width.h"

#include <algorithm>
#include <cmath>

namespace tallyra {

BarWidth defaultBarWidth(std::vector<double> keys) {
    keys.erase(std::remove_if(keys.begin(), keys.end(), [](double k) { return !std::isfinite(k); }),
               keys.end());
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    BarWidth result;
    if (keys.size() < 2) return result;
    double gap = keys[1] - keys[0];
    for (std::size_t i = 2; i < keys.size(); ++i) gap = std::min(gap, keys[i] - keys[i - 1]);
    const double meanStep = (keys.back() - keys.front()) / static_cast<double>(keys.size() - 1);
    // Worked: keys 30, 30.05 and 70 give gap 0.05 and mean step 20, so width 7, which overlaps.
    result.width = std::max(0.7 * gap, 0.35 * meanStep);
    result.overlap = result.width > gap;
    return result;
}

} // namespace tallyra
