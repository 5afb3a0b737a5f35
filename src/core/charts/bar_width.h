#pragma once

#include <vector>

namespace tallyra {

// The width, in axis units, of bars at `keys` drawn without a width of their
// own: 0.7 of the smallest step between the keys, but never below 0.35 of
// their mean step, so that a bar next to a close neighbour (30 and 30.05 on a
// 40-unit axis) stays visible. `overlap` says whether bars then overlap, and
// are to be drawn translucent so that none hides another. One key (or none)
// gives 0.7.
struct BarWidth {
    double width = 0.7;
    bool overlap = false;
};
BarWidth defaultBarWidth(std::vector<double> keys);

} // namespace tallyra
