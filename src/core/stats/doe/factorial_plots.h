#pragma once

#include "core/analysis/run_outcome.h"
#include "core/stats/anova/two_way_layout.h"

#include <string>
#include <vector>

namespace tallyra {

class AnalysisContext;
class Workbook;

// "Main Effects Plot": what the dialog holds.
struct MainEffectsPlotOptions {
    std::string response;             // "Response :"
    std::vector<std::string> factors; // "Factors :"
    std::string firstDataRow = "2";   // "Row of Beginning :"
};

// "Interaction Plot": the response, the first factor (row factor box), the
// second factor (column factor box) and the first data row.
struct InteractionPlotOptions : TwoWayColumns {};

// Draws, for each factor, the mean response at each of its levels (text
// order), side by side on one axis, with the overall mean as a dashed red
// "Mean" line. The entry and length checks' messages leave nothing drawn
// (ShowDialogAgain); a factor with unequally sized levels stops the drawing
// after the factors before it, with "The size of each level is not equal."
// (ShowDialogAgain).
RunOutcome runMainEffectsPlot(Workbook& book, const MainEffectsPlotOptions& options,
                              AnalysisContext& context);

// Draws the cell means of a two-factor layout: one line per level of the
// first factor across the levels of the second. The checks and the layout
// rules are those of the two-way analysis of variance.
RunOutcome runInteractionPlot(Workbook& book, const InteractionPlotOptions& options,
                              AnalysisContext& context);

} // namespace tallyra
