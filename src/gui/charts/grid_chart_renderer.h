#pragma once

#include "core/charts/chart_description.h"
#include "gui/charts/chart_renderer.h"

#include <QColor>

class QCustomPlot;
class QCPAbstractPlottable;

namespace tallyra {

// Draws a chart of a grid (ChartSpec::grid) in the plot: a contour plot as
// colour bands with a colour scale or as iso-lines, smoothed by refining the
// grid; a bubble plot as circles at (x, y) whose radius is shared out so
// that the largest takes a fixed part of the plot; a surface seen from
// above as bands (its 3-D view lives in its own window). Missing cells stay
// out of bands and lines.
RenderedChart renderGridChart(QCustomPlot& plot, const ChartSpec& chart);

// A Point3D series in the chart's oblique 3-D view: each point shifted up
// and right by its depth (the view's percentage of the plot), with the
// depth axis, its ticks and title, and the back edges drawn.
QCPAbstractPlottable* addPoint3DSeries(QCustomPlot& plot, const ChartSpec& chart,
                                       std::size_t index, const QColor& color);

} // namespace tallyra
