#pragma once

#include "core/charts/chart_description.h"

#include <QColor>

#include <vector>

class QCustomPlot;
class QCPAbstractPlottable;
class QCPItemLine;
class QImage;

namespace tallyra {

// What renderChart made of a chart, by index of the chart's series and lines.
struct RenderedChart {
    std::vector<QCPAbstractPlottable*> plottables; // null for a hidden series
    std::vector<QCPItemLine*> lines;
};

// Draws `chart` into `plot`, replacing whatever it showed: axes (titles,
// scales, ranges, label steps and texts), series, value marks, drawn lines,
// legend (beside the plot area, a pie's slices each listed) and title. Points that a logarithmic axis cannot show (≤ 0) are
// left out. Lines keep their worksheet order; sorted data go through
// QCustomPlot's adaptive sampling, so a million points stay fluid. Does not
// replot.
RenderedChart renderChart(QCustomPlot& plot, const ChartSpec& chart);

// Sets both axes' ranges as the chart asks: fixed ranges as given, automatic
// ones from the data shown.
void applyAxisRanges(QCustomPlot& plot, const ChartSpec& chart);

// The default palette's colour for a series or point position.
QColor paletteColor(std::size_t index);

// The colour a series is drawn in: its own, or the palette's by position.
QColor seriesColor(const ChartSeries& series, std::size_t index);

// The chart drawn offscreen at the given size (creating an offscreen
// application first when the process has none).
QImage renderChartImage(const ChartSpec& chart, int width, int height);

// Makes sure a QApplication exists so that charts can be drawn: the batch
// runner has none and gets one on the offscreen platform.
void ensureChartApplication();

} // namespace tallyra
