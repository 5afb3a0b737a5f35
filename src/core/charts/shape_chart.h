#pragma once

#include "core/charts/chart_input.h"

namespace tallyra {

class AnalysisContext;
class Workbook;

// The figure of the Shapes chart for a graph row of N values: it spans x =
// 0 .. N + 1 and the values' smallest .. largest ("X Axis": x = 0 ..
// largest, y = 0 .. N + 1). A two-point Shape series holding the corners.
ChartSeries shapeSeries(ChartInputMode mode, const GraphRow& row, ShapeStyle style);

// Graph > "Shapes": per graph row a shape of the chosen style and the row's
// points, titled "Scatter Diagram", with marks showing their x (the values
// in the label mode); "Shapes Plot - " + the row's names. The bottom axis is
// fixed to 0 .. N + 1 and the left one to smallest − 1 .. largest + 1 ("X
// Axis": the other way round); a range is widened where points would fall
// outside it. Returns true when every row was drawn.
bool runShapeChart(Workbook& book, const ChartInput& input, ShapeStyle style,
                   AnalysisContext& context);

} // namespace tallyra
