#pragma once

#include "core/charts/chart_input.h"

namespace tallyra {

class AnalysisContext;
class Workbook;

// Graph > "Line": one line series per graph row, titled and captioned
// "Line Plot - " + the row's names, placed by the chart options. Returns true
// when every row was drawn (the dialog then closes); false after a message.
bool runLineChart(Workbook& book, const ChartInput& input, AnalysisContext& context);

} // namespace tallyra
