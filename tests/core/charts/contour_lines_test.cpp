/*
 * Tests contour helpers on a sampled paraboloid z = x² + y², whose level set at c is a circle of
 * radius √c. isoLines segments are checked against that circle's geometry. refineGrid is checked
 * for exactness on a quadratic and for how a single NaN spreads. numericGrid and contourLevels are
 * checked on a grid stored with descending rows.
 */
#include "core/charts/contour_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tallyra {
namespace {

// z = x² + y² on -2..2 in steps of `step`.
NumericGrid paraboloid(double step) {
    NumericGrid g;
    // lround rather than truncation keeps 4/0.05 from yielding 79. Step 0.05 gives 80 steps (81
    // points), and step 0.5 gives 8 steps (9 points).
    const int n = static_cast<int>(std::lround(4 / step));
    for (int i = 0; i <= n; ++i) {
        g.xs.push_back(-2 + i * step);
        g.ys.push_back(-2 + i * step);
    }
    // z is row-major, with y outer and x inner, so a point's index is row * xs.size() + column.
    for (double y : g.ys)
        for (double x : g.xs)
            g.z.push_back(x * x + y * y);
    return g;
}

TEST(ContourLines, IsoLinesOfAParaboloidAreClosedCircles) {
    const NumericGrid g = paraboloid(0.05);
    for (double radius : {0.5, 1.0, 1.7}) {
        SCOPED_TRACE(radius);
        // A level of radius² makes the expected contour the circle of that radius.
        const auto segments = isoLines(g, radius * radius);
        ASSERT_FALSE(segments.empty());
        bool octant[8] = {};
        double length = 0;
        for (const ContourSegment& s : segments) {
            for (auto [x, y] : {std::pair{s.x1, s.y1}, std::pair{s.x2, s.y2}}) {
                EXPECT_NEAR(std::hypot(x, y), radius, 0.005);
                // atan2 lies in -π..π, so adding π gives 0..2π. Dividing by π/4 yields octants
                // 0..8, and min(7, ...) folds the single 2π case into octant 7. Seeing all eight
                // octants shows the segments go all the way round.
                const double angle = std::atan2(y, x) + M_PI;
                octant[std::min(7, static_cast<int>(angle / (M_PI / 4)))] = true;
            }
            length += std::hypot(s.x2 - s.x1, s.y2 - s.y1);
        }
        for (bool seen : octant)
            EXPECT_TRUE(seen);
        EXPECT_NEAR(length, 2 * M_PI * radius, 0.01 * radius);
    }
}

TEST(ContourLines, RefinementIsExactForQuadraticsAndKeepsMissingCellsOut) {
    NumericGrid g = paraboloid(0.5);
    const NumericGrid fine = refineGrid(g, 4);
    // Nine points refined by 4 give 8 × 4 + 1 = 33.
    ASSERT_EQ(fine.xs.size(), 33u);
    // Starting at 4 and stopping 5 before the end skips the outermost coarse cell on every side.
    for (std::size_t r = 4; r + 5 < fine.ys.size(); ++r)
        for (std::size_t c = 4; c + 5 < fine.xs.size(); ++c)
            EXPECT_NEAR(fine.at(r, c), fine.xs[c] * fine.xs[c] + fine.ys[r] * fine.ys[r], 1e-12);

    // One missing value: the four cells around it give no contour and no
    // refined values, the rest still do.
    g.z[4 * g.xs.size() + 4] = std::numeric_limits<double>::quiet_NaN(); // (0, 0)
    const NumericGrid holed = refineGrid(g, 4);
    // Fine index 16 is coarse index 4, the NaN point itself. (14, 18) lies in a cell touching it,
    // while (8, 8) maps to coarse (2, 2), clear of it.
    EXPECT_TRUE(std::isnan(holed.at(16, 16)));
    EXPECT_TRUE(std::isnan(holed.at(14, 18)));
    EXPECT_FALSE(std::isnan(holed.at(8, 8)));
    // The level 0.2 circle (radius about 0.447) lies inside the four NaN cells, so any segment
    // found must start at or beyond 0.5 in x or y.
    for (const ContourSegment& s : isoLines(holed, 0.2))
        EXPECT_GE(std::max(std::abs(s.x1), std::abs(s.y1)), 0.5 - 1e-9);
    // On the coarse grid, every cell the level 0.1 circle (radius about 0.316) crosses touches the
    // NaN at the origin, so no segment is drawn.
    EXPECT_TRUE(isoLines(g, 0.1).empty());
}

TEST(ContourLines, NumericGridTurnsDescendingRowsAscending) {
    // The points are (1,5)=1, (2,5)=2, (1,6)=3, (2,6)=4, and the descending table lists y = 6
    // first.
    const GridChart chart = buildValueGrid({1, 2, 1, 2}, {5, 5, 6, 6}, {1, 2, 3, 4}, "X", "Y",
                                           GridRowOrder::Descending);
    const NumericGrid g = numericGrid(chart);
    // numericGrid reverses the rows to ascending y, and z follows: row y = 5 holds 1, 2 and row y
    // = 6 holds 3, 4.
    EXPECT_EQ(g.ys, (std::vector<double>{5, 6}));
    EXPECT_EQ(g.z, (std::vector<double>{1, 2, 3, 4}));
    // On z from 1 to 4, two levels come out as 2 and 3, which splits the range into three equal
    // steps.
    EXPECT_EQ(contourLevels(g, 2), (std::vector<double>{2, 3}));
}

} // namespace
} // namespace tallyra
