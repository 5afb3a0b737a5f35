#pragma once

#include "core/charts/grid_chart.h"

#include <vector>

namespace tallyra {

// The numbers of a contour or surface grid, ready to draw: x per column and
// y per row, both ascending, z row-major with NaN for a cell without value.
struct NumericGrid {
    std::vector<double> xs, ys;
    std::vector<double> z;
    double at(std::size_t row, std::size_t column) const { return z[row * xs.size() + column]; }
};

// The grid's labels (level 0) and cells as numbers, rows turned ascending.
NumericGrid numericGrid(const GridChart& grid);

// The largest refined side refineGrid produces; larger factors are reduced
// so that a fine grid does not grow past it.
inline constexpr std::size_t kMaxRefinedSide = 1201;

// The grid refined `factor` times between neighbouring rows and columns by
// cubic convolution (Catmull-Rom; exact for quadratics), coordinates
// linearly between the labels. A refined point inside a cell with a missing
// corner is missing; a neighbour missing beyond the cell falls back to
// linear interpolation. Factor 0 or 1 returns the grid as it is.
NumericGrid refineGrid(const NumericGrid& grid, int factor);

// `count` levels evenly inside the range of the grid's values (none when
// the grid holds fewer than two distinct values).
std::vector<double> contourLevels(const NumericGrid& grid, int count);

struct ContourSegment {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The iso-line of `level` by marching squares: per cell with four values,
// segments between the linearly interpolated crossings of its edges
// (saddles resolved by the cell's mean). Cells with a missing corner give
// none.
std::vector<ContourSegment> isoLines(const NumericGrid& grid, double level);

} // namespace tallyra
