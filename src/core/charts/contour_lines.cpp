/*
 * Converts a text grid chart into numbers and derives contour lines from it. numericGrid parses
 * labels and cells into a NumericGrid with ascending axes, and refineGrid can densify that grid by
 * cubic convolution. contourLevels spaces levels across the finite value range, and isoLines
 * traces each level by marching squares into straight segments. The functions share no state and
 * pass the NumericGrid by value or const reference. NaN marks a missing value throughout, and each
 * stage either skips it or carries it forward.
 */
#include "core/charts/contour_lines.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tallyra {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Catmull-Rom weights of the four samples around t in [0, 1].
void cubicWeights(double t, double w[4]) {
    // The four weights sum to 1 for every t. At t = 0 they are {0, 1, 0, 0} and at t = 1 they are
    // {0, 0, 1, 0}, so refined points on an original row or column reproduce its samples exactly.
    const double t2 = t * t, t3 = t2 * t;
    w[0] = 0.5 * (-t3 + 2 * t2 - t);
    w[1] = 0.5 * (3 * t3 - 5 * t2 + 2);
    w[2] = 0.5 * (-3 * t3 + 4 * t2 + t);
    w[3] = 0.5 * (t3 - t2);
}

// Positions of a refined axis: `factor` steps between neighbours.
std::vector<double> refinedAxis(const std::vector<double>& v, std::size_t factor) {
    // For n positions this gives (n − 1)·factor + 1: {0, 1} with factor 4 becomes 0, 0.25, 0.5,
    // 0.75, 1. The last position is appended separately because the loop stops one step short of
    // it; refineGrid only calls this with at least two positions.
    std::vector<double> out;
    for (std::size_t i = 0; i + 1 < v.size(); ++i)
        for (std::size_t s = 0; s < factor; ++s)
            out.push_back(v[i] + (v[i + 1] - v[i]) * static_cast<double>(s) /
                                     static_cast<double>(factor));
    out.push_back(v.back());
    return out;
}

} // namespace

NumericGrid numericGrid(const GridChart& grid) {
    NumericGrid g;
    const auto rows = static_cast<std::size_t>(grid.rowCount);
    const auto columns = static_cast<std::size_t>(grid.columnCount);
    for (std::size_t c = 0; c < columns; ++c)
        g.xs.push_back(gridNumber(grid.columnLabels[0][c]));
    std::vector<std::size_t> rowOrder(rows);
    for (std::size_t r = 0; r < rows; ++r)
        rowOrder[r] = r;
    // Only the first and last row labels are compared; if the first is larger, the rows are read
    // bottom-up so that ys ascends.
    const bool descending = rows > 1 && gridNumber(grid.rowLabels[0][0]) >
                                            gridNumber(grid.rowLabels[0][rows - 1]);
    if (descending)
        std::reverse(rowOrder.begin(), rowOrder.end());
    for (std::size_t r : rowOrder) {
        g.ys.push_back(gridNumber(grid.rowLabels[0][r]));
        for (std::size_t c = 0; c < columns; ++c)
            g.z.push_back(gridNumber(grid.cells[r * columns + c]));
    }
    return g;
}

NumericGrid refineGrid(const NumericGrid& grid, int factor) {
    const std::size_t nx = grid.xs.size(), ny = grid.ys.size();
    if (factor <= 1 || nx < 2 || ny < 2)
        return grid;
    // The factor is capped so that (longest side − 1)·f + 1 stays within kMaxRefinedSide. For 101
    // columns and factor 32, 1200 / 100 = 12 gives 1201 columns. A side longer than 1201 makes the
    // quotient 0, which is raised to 1, and the grid comes back unrefined.
    const std::size_t longest = std::max(nx, ny) - 1;
    const std::size_t f =
        std::max<std::size_t>(1, std::min<std::size_t>(static_cast<std::size_t>(factor),
                                                        (kMaxRefinedSide - 1) / longest));
    if (f == 1)
        return grid;
    NumericGrid out;
    out.xs = refinedAxis(grid.xs, f);
    out.ys = refinedAxis(grid.ys, f);
    // Points skipped below keep NaN and stay missing.
    out.z.assign(out.xs.size() * out.ys.size(), kNaN);

    auto value = [&](long r, long c) {
        // Samples outside the grid count as missing, so the 4×4 stencil of a border cell always
        // falls back to linear interpolation.
        if (r < 0 || c < 0 || r >= static_cast<long>(ny) || c >= static_cast<long>(nx))
            return kNaN;
        return grid.at(static_cast<std::size_t>(r), static_cast<std::size_t>(c));
    };
    for (std::size_t rr = 0; rr < out.ys.size(); ++rr) {
        // The cell index is clamped to the last cell so that the final refined row uses it with ty
        // = 1. For 3 rows and f = 4, rr = 8 gives r0 = 1 and ty = 1 rather than a cell past the
        // grid.
        const long r0 = std::min<long>(static_cast<long>(rr / f), static_cast<long>(ny) - 2);
        const double ty = static_cast<double>(rr - static_cast<std::size_t>(r0) * f) /
                          static_cast<double>(f);
        double wy[4];
        cubicWeights(ty, wy);
        for (std::size_t cc = 0; cc < out.xs.size(); ++cc) {
            const long c0 = std::min<long>(static_cast<long>(cc / f), static_cast<long>(nx) - 2);
            const double tx = static_cast<double>(cc - static_cast<std::size_t>(c0) * f) /
                              static_cast<double>(f);
            const double a = value(r0, c0), b = value(r0, c0 + 1), c = value(r0 + 1, c0),
                         d = value(r0 + 1, c0 + 1);
            if (std::isnan(a) || std::isnan(b) || std::isnan(c) || std::isnan(d))
                continue;
            double wx[4];
            cubicWeights(tx, wx);
            double sum = 0;
            bool complete = true;
            // A missing sample ends the inner loop by break and the outer one through complete.
            for (int i = 0; i < 4 && complete; ++i)
                for (int j = 0; j < 4; ++j) {
                    const double v = value(r0 - 1 + i, c0 - 1 + j);
                    if (std::isnan(v)) {
                        complete = false;
                        break;
                    }
                    sum += wy[i] * wx[j] * v;
                }
            // With a complete 4×4 neighbourhood the cubic sum is used. Otherwise the point takes
            // the bilinear blend of the four cell corners, which only needs those corners to have
            // values.
            out.z[rr * out.xs.size() + cc] =
                complete ? sum
                         : (1 - ty) * ((1 - tx) * a + tx * b) + ty * ((1 - tx) * c + tx * d);
        }
    }
    return out;
}

std::vector<double> contourLevels(const NumericGrid& grid, int count) {
    // Only finite values set the range, so NaN cells are ignored; if none is finite, low stays
    // infinite and the test below returns no levels.
    double low = INFINITY, high = -INFINITY;
    for (double v : grid.z)
        if (std::isfinite(v)) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    std::vector<double> levels;
    if (!(high > low))
        return levels;
    // Levels lie strictly inside the range: low 0, high 10 and count 4 give 2, 4, 6, 8. A count of
    // zero or below gives none.
    for (int i = 1; i <= count; ++i)
        levels.push_back(low + (high - low) * i / (count + 1));
    return levels;
}

std::vector<ContourSegment> isoLines(const NumericGrid& grid, double level) {
    std::vector<ContourSegment> segments;
    const std::size_t nx = grid.xs.size(), ny = grid.ys.size();
    if (nx < 2 || ny < 2)
        return segments;
    for (std::size_t r = 0; r + 1 < ny; ++r) {
        const double y0 = grid.ys[r], y1 = grid.ys[r + 1];
        for (std::size_t c = 0; c + 1 < nx; ++c) {
            const double x0 = grid.xs[c], x1 = grid.xs[c + 1];
            // Corners counter-clockwise from the lower left.
            const double v[4] = {grid.at(r, c), grid.at(r, c + 1), grid.at(r + 1, c + 1),
                                 grid.at(r + 1, c)};
            if (std::isnan(v[0]) || std::isnan(v[1]) || std::isnan(v[2]) || std::isnan(v[3]))
                continue;
            const double px[4] = {x0, x1, x1, x0}, py[4] = {y0, y0, y1, y1};
            int index = 0;
            // Bit k is set when corner k is at or above the level; 0 and 15 mean the whole cell is
            // on one side.
            for (int k = 0; k < 4; ++k)
                if (v[k] >= level)
                    index |= 1 << k;
            if (index == 0 || index == 15)
                continue;
            // The crossing on edge k (corner k to corner k + 1).
            auto cross = [&](int k, double& x, double& y) {
                const int m = (k + 1) % 4;
                // This is only called for edges whose corners lie on different sides, so v[m] −
                // v[k] is never zero. Corners of 1 and 3 at level 2 give t = 0.5, the edge's
                // midpoint.
                const double t = (level - v[k]) / (v[m] - v[k]);
                x = px[k] + t * (px[m] - px[k]);
                y = py[k] + t * (py[m] - py[k]);
            };
            auto add = [&](int e1, int e2) {
                ContourSegment s;
                cross(e1, s.x1, s.y1);
                cross(e2, s.x2, s.y2);
                segments.push_back(s);
            };
            // Edges crossed: those whose corners are on different sides.
            int edges[4], n = 0;
            for (int k = 0; k < 4; ++k)
                if (((index >> k) & 1) != ((index >> ((k + 1) % 4)) & 1))
                    edges[n++] = k;
            // Around a cycle of four corners the side changes an even number of times, so n is 2
            // or 4. Four means index 5 or 10, with corners alternating.
            if (n == 2) {
                add(edges[0], edges[1]);
            } else { // a saddle: four crossings
                const bool centreAbove = (v[0] + v[1] + v[2] + v[3]) / 4 >= level;
                const bool corner0Above = index & 1;
                // When the mean lies on corner 0's side, corners 0 and 2 are joined through the
                // centre, and the segments cut off corners 1 and 3 (edges 0–1 and 2–3). Otherwise
                // they cut off corners 0 and 2 (edges 3–0 and 1–2).
                if (centreAbove == corner0Above) {
                    add(0, 1);
                    add(2, 3);
                } else {
                    add(3, 0);
                    add(1, 2);
                }
            }
        }
    }
    return segments;
}

} // namespace tallyra
