#pragma once

#include "core/charts/chart_input.h"

#include <string>
#include <vector>

namespace tallyra {

class AnalysisContext;
class Workbook;

// Quartiles by the rule of the descriptive statistics: Q1 at position
// (N+1)/4 and Q3 at 3(N+1)/4 of the sorted values, interpolating between
// neighbours; positions outside 1..N take the end values. The whiskers reach
// the most extreme values within 1.5·IQR of the box; values beyond are
// outliers. `values` need not be sorted and must not be empty.
BoxStatistics boxStatistics(std::vector<double> values, double position);

// A box-plot series of the values at x = `position`: yellow box, red pen and
// red series colour.
ChartSeries boxPlotSeries(const std::vector<double>& values, double position,
                          const std::string& title);

// Graph > "Box Plot": one box per graph row (input mode "Y Axis") standing
// at x = the graph row number, so overlaid boxes stand side by side; legend
// hidden; captioned and titled "Boxplot - " + name.
bool runBoxPlotChart(Workbook& book, const ChartInput& input, AnalysisContext& context);

} // namespace tallyra
