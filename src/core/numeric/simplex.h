#pragma once

#include "core/numeric/optimize_types.h"

#include <vector>

namespace tallyra {

// Nelder–Mead downhill simplex exactly as the non-linear regression's optSimplex
// (start vertices ×1.05 or 0.0025, reflection, expansion 3r−2c, contraction, shrink,
// stop when max |x_w − x_b| < tolerance → OptResConverged, or iterations > maxIteration →
// OptResMaxIter; the result is the best vertex of the last iteration).
OptimizeResult optSimplex(const Objective& f, std::vector<double> start,
                          double tolerance, int maxIteration);

} // namespace tallyra
