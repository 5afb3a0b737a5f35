#pragma once

#include "core/charts/chart_input.h"

namespace tallyra {

class AnalysisContext;
class Workbook;

// Graph > "Pie": one pie per graph row, "Pie Plot - " + the value column's
// name (with " versus " + the label column's name in the label mode). The
// table has "Value" ("Value with no label", ChartInputMode::YAxis) or
// "Value", "Label" ("Value with label", ChartInputMode::YWithLabel); the
// labels name the slices. Negative values, or values all zero, stop the run
// with kPieValuesMessage. Throws Error for another input mode. Returns true
// when every row was drawn.
bool runPieChart(Workbook& book, const ChartInput& input, AnalysisContext& context);

} // namespace tallyra
