#pragma once

#include "core/charts/chart_description.h"

#include <QColor>

class QCustomPlot;
class QCPAbstractPlottable;

namespace tallyra {

// Draws a control-chart series: the statistic as a line with markers, and
// across the plot area the centre line and both control limits with their
// pens and "CL = ", "UCL = ", "LCL = " labels. The value axis's automatic
// range takes in every finite limit; limits that are not finite are not
// drawn. Returns the statistic's plottable.
QCPAbstractPlottable* addControlChart(QCustomPlot& plot, const ChartSeries& series,
                                      const QColor& color);

// Draws the series' highlighted points over it in its highlight colour
// (nothing when it has none).
void addHighlightedPoints(QCustomPlot& plot, const ChartSeries& series);

} // namespace tallyra
