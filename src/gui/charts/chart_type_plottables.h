#pragma once

#include "core/charts/chart_description.h"

#include <QColor>
#include <QVector>

#include <cstddef>
#include <optional>

class QCustomPlot;
class QCPAbstractPlottable;
class QCPAxis;

namespace tallyra {

// The drawing of the series kinds QCustomPlot has no plottable for: bars
// drawn as pyramids or cylinders or stacked in one column with a colour per
// point, pies, shapes and arrows. Each is a QCPAbstractPlottable in axis
// coordinates, so zooming, panning, the legend, printing and every export
// format treat it like QCustomPlot's own.

// True when a bar series needs the styled drawing.
bool drawsStyledBars(const ChartSeries& series);

// Adds the plottable of `chart.series[index]` (a styled bar, pie, shape or
// arrow series) drawn in `color`.
QCPAbstractPlottable* addChartTypeSeries(QCustomPlot& plot, const ChartSpec& chart,
                                         std::size_t index, const QColor& color);

// Where the value marks of such a series stand and the numbers they show;
// nothing when the series draws its own (pies) or has none (shapes).
struct MarkPoints {
    QVector<double> keys, values, numbers;
    bool alongLeft = false; // keys on the left axis (horizontal bars)
};
std::optional<MarkPoints> chartTypeMarkPoints(const ChartSeries& series);

// True when every series shown is a pie: the chart then has no axes.
bool onlyPies(const ChartSpec& chart);

// Widens an automatic range so that the bars keyed on `axis` show whole:
// QCustomPlot measures their width in pixels, which a chart not laid out
// yet does not have.
void widenForBars(QCPAxis* axis);
// Room above (beside, for horizontal series) the automatic ranges for the
// value marks of the points at the edge.
void makeRoomForMarks(QCustomPlot& plot, const ChartSpec& chart);

} // namespace tallyra
