#include "core/numeric/sums.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tallyra {
namespace {

TEST(Sums, CompensatedSumKeepsSmallTerms) {
    std::vector<double> v = {1e16, 1.0, -1e16, 1.0};
    EXPECT_EQ(accurateSum(v), 2.0);
}

TEST(Sums, MeanAndStdDevWithLargeOffset) {
    // 1e9 + {1, 2, 3, 4}: the offset must not cost digits.
    std::vector<double> v = {1e9 + 1, 1e9 + 2, 1e9 + 3, 1e9 + 4};
    EXPECT_EQ(mean(v), 1e9 + 2.5);
    EXPECT_NEAR(sampleStdDev(v), std::sqrt(5.0 / 3.0), 1e-15);
    EXPECT_TRUE(std::isnan(sampleStdDev(std::vector<double>{3})));
    EXPECT_TRUE(std::isnan(mean(std::vector<double>{})));
}

} // namespace
} // namespace tallyra

namespace tallyra {
namespace {

TEST(Sums, CommonDecimalScale) {
    const struct {
        std::vector<double> values;
        int scale;
    } cases[] = {
        {{1, 2, 3}, 0},
        {{10000000.2, 10000000.1}, 1},
        {{0.125, 2.5}, 3},
        {{1e-15}, 15},
        {{0.1 + 0.2}, -1},    // 0.30000000000000004 needs 17 digits
        {{1e300}, -1},        // too large to scale
        {{1.0, std::nan("")}, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(commonDecimalScale(c.values), c.scale) << c.values[0];
}

TEST(Sums, DecimalDataAreComputedOnTheirDecimalValues) {
    // The deviations are exactly ±0.1 in decimal; as doubles they are not.
    std::vector<double> v;
    for (int i = 0; i < 500; ++i) {
        v.push_back(1e9 + 0.1);
        v.push_back(1e9 + 0.3);
    }
    MeanAndSumOfSquares m = meanAndSumOfSquares(v);
    EXPECT_EQ(m.mean, 1e9 + 0.2);
    EXPECT_DOUBLE_EQ(m.sumOfSquares, 1000 * 0.01);
}

} // namespace
} // namespace tallyra
