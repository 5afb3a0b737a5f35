#pragma once

#include "core/charts/chart_input.h"

namespace tallyra {

class AnalysisContext;
class Workbook;

// Graph > "Bar,Pyramid,Cylinder": one vertical bar series per graph row,
// "Bar Plot - " + the row's names, drawn as rectangles, pyramids or
// cylinders. With `stack` ("   Stack") the row's values stand on each other
// in one column (a colour each, marks hidden); overlaid stacks stand side by
// side at x = 1, 2, ... Returns true when every row was drawn.
bool runBarChart(Workbook& book, const ChartInput& input, BarStyle style, bool stack,
                 AnalysisContext& context);

} // namespace tallyra
