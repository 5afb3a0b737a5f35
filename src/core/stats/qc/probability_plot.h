#pragma once

#include "core/analysis/run_outcome.h"
#include "core/charts/chart_description.h"

#include <string>
#include <vector>

namespace tallyra {

class AnalysisContext;
class Workbook;

// "Probability Plot -  Normal" and "Probability Plot -  Weibull": what their
// dialogs hold.
struct ProbabilityPlotOptions {
    std::string variable;           // "Variable :"
    std::string firstDataRow = "2"; // "Row of Beginning:" as typed
};

// The points of a probability plot and its reference line through the
// quartiles, from (minX, yAtMinX) to (maxX, yAtMaxX).
struct ProbabilityPlot {
    std::vector<double> x; // the data, ascending
    std::vector<double> y; // the quantiles at the plotting positions (i - 1/2)/n
    double minX = 0, maxX = 0, yAtMinX = 0, yAtMaxX = 0;
};

// Normal plot: y_i = Phi^-1((i - 1/2)/n). The reference line passes through
// the middle of the quartiles of x and of y with the slope of their
// quartile ranges (percentile rule of the descriptive statistics). Its ends
// are not finite when the data's quartiles coincide. `sorted` says the data
// are ascending already. Throws Error("StatNormalPlot: Data.Length < 1") for
// no data.
ProbabilityPlot StatNormalPlot(const std::vector<double>& data, bool sorted = false);

// Weibull plot: y_i = ln(-ln(1 - p_i)), the line straight in (ln x, y)
// through the quartiles' logarithms, its ends joined straight on the data
// axis. Throws Error("StatWeibullPlot: Data.Length < 1") for no data; the
// data should be positive (the logarithms of others are not finite).
ProbabilityPlot StatWeibullPlot(const std::vector<double>& data, bool sorted = false);

// The chart of a plot: the points on probability paper of `scale` (left
// axis "Probability", bottom axis "Data") and the dotted reference line when
// its ends are finite.
ChartSpec probabilityPlotChart(const ProbabilityPlot& plot, ProbabilityScale scale,
                               const std::string& columnName);

// Reads the column's numbers (readNumericColumn) and opens the normal or
// Weibull probability plot; values that are not finite are left out.
// Refusals: "Data null or error.", the counting messages and, for the
// Weibull plot, values not above 0. Returns Reported when the chart opened.
RunOutcome runNormalPlot(Workbook& book, const ProbabilityPlotOptions& options,
                         AnalysisContext& context);
RunOutcome runWeibullPlot(Workbook& book, const ProbabilityPlotOptions& options,
                          AnalysisContext& context);

} // namespace tallyra
