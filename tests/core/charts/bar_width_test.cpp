#include "core/charts/bar_width.h"

#include <gtest/gtest.h>

namespace tallyra {
namespace {

// Evenly spaced keys keep 0.7 of their step; a close pair on a long axis
// gets bars of a visible width, drawn translucent since they overlap.
TEST(BarWidth, VisibleWhateverTheSpacing) {
    const struct {
        std::vector<double> keys;
        double width;
        bool overlap;
    } cases[] = {
        {{1, 2, 3, 4}, 0.7, false},
        {{4, 1, 3, 2, 2}, 0.7, false}, // order and repeats do not matter
        {{10, 20, 30, 30.05}, 0.35 * 20.05 / 3, true},
        {{5}, 0.7, false},
        {{}, 0.7, false},
    };
    for (const auto& c : cases) {
        const BarWidth w = defaultBarWidth(c.keys);
        EXPECT_NEAR(w.width, c.width, 1e-12) << c.keys.size();
        EXPECT_EQ(w.overlap, c.overlap) << c.keys.size();
    }
}

} // namespace
} // namespace tallyra
