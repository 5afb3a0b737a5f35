#include "core/numeric/sums.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <span>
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

namespace tallyra {
namespace {

TEST(Sums, ShiftNearZeroKeepsEveryDecimalDigit) {
    std::vector<double> v = {1000000000000.4, 1000000000000.3, 1000000000000.5};
    ShiftedValues s = shiftNearZero(v);
    EXPECT_EQ(s.values, (std::vector<double>{0, -1, 1}));
    EXPECT_EQ(s.unit, 0.1);
    EXPECT_EQ(s.offset, 1000000000000.4);
    // Data that are not short decimals are centred on their mean.
    std::vector<double> w = {std::numbers::pi, 2 * std::numbers::pi};
    s = shiftNearZero(w);
    EXPECT_EQ(s.unit, 1.0);
    EXPECT_DOUBLE_EQ(s.values[1] - s.values[0], std::numbers::pi);
    EXPECT_NEAR(s.offset, 1.5 * std::numbers::pi, 1e-15);
}

TEST(Sums, GroupedSumsOfSquares) {
    // Three groups around 1e12 with one decimal: the same sums as without
    // the offset, to the last digit.
    const std::vector<std::vector<double>> small = {{0.4, 0.3, 0.5, 0.3},
                                                    {0.2, 0.1, 0.2, 0.3},
                                                    {0.6, 0.5, 0.6, 0.7}};
    std::vector<std::vector<double>> shifted = small;
    for (auto& g : shifted)
        for (double& x : g)
            x += 1e12;
    const std::vector<std::vector<double>>& large = shifted;
    for (const std::vector<std::vector<double>>* data : {&small, &large}) {
        std::vector<std::span<const double>> groups(data->begin(), data->end());
        GroupedSumsOfSquares r = groupedSumsOfSquares(groups);
        EXPECT_NEAR(r.within, 0.0675, 1e-15);
        EXPECT_NEAR(r.between, 193.0 / 600, 1e-15);
        EXPECT_NEAR(r.total, r.within + r.between, 1e-15);
        EXPECT_EQ(r.counts, (std::vector<std::size_t>{4, 4, 4}));
        EXPECT_NEAR(r.means[2] - r.mean, 0.6 - 0.391666666666667, 1e-4); // to the offset's ulp
    }

    // Equal means and constant groups give exact zeros; no values give NaN.
    const std::vector<double> a = {1.1, 2.2, 3.3}, b = {3.3, 2.2, 1.1}, c = {7, 7, 7};
    std::vector<std::span<const double>> same = {a, b};
    EXPECT_EQ(groupedSumsOfSquares(same).between, 0.0);
    std::vector<std::span<const double>> constant = {c, std::span<const double>(a.data(), 1)};
    EXPECT_EQ(groupedSumsOfSquares(constant).within, 0.0);
    EXPECT_TRUE(std::isnan(groupedSumsOfSquares({}).total));
}

} // namespace
} // namespace tallyra
