/*
 * Builds the Shapes chart. runShapeChart's per-row callback fills the row's point series, adds a
 * two-point Shape series holding the figure's corners, and fixes the bottom and left ranges. Each
 * range is widened so that no point falls outside it.
 */
#include "core/charts/shape_chart.h"

#include <algorithm>

namespace tallyra {

namespace {

struct Extent {
    double low, high;
};

// Requires a non-empty vector, because both iterators that minmax_element returns are
// dereferenced.
Extent extentOf(const std::vector<double>& v) {
    const auto [low, high] = std::minmax_element(v.begin(), v.end());
    return {*low, *high};
}

// The fixed ranges, widened so that no point falls outside them.
void setShapeAxes(ChartSpec& chart, ChartInputMode mode, const GraphRow& row) {
    const double n = static_cast<double>(row.values.size());
    const Extent values = extentOf(row.values);
    if (mode == ChartInputMode::XAxis) {
        // In X Axis mode the values run along the bottom: values 3..8 give 0..9, and values -2..8
        // give -3..9.
        chart.bottom.setRange(std::min(values.low - 1, 0.0), values.high + 1);
        chart.left.setRange(0, n + 1);
        return;
    }
    double xLow = 0, xHigh = n + 1;
    // The x column may go beyond 0..N + 1. For example, x from 5 to 20 with N = 4 widens the
    // bottom to 0..21.
    if (mode == ChartInputMode::XAndY) {
        const Extent x = extentOf(row.xValues);
        xLow = std::min(xLow, x.low - 1);
        xHigh = std::max(xHigh, x.high + 1);
    }
    chart.bottom.setRange(xLow, xHigh);
    chart.left.setRange(values.low - 1, values.high + 1);
}

} // namespace

ChartSeries shapeSeries(ChartInputMode mode, const GraphRow& row, ShapeStyle style) {
    ChartSeries shape;
    shape.kind = SeriesKind::Shape;
    shape.shapeStyle = style;
    const double n = static_cast<double>(row.values.size());
    const Extent values = extentOf(row.values);
    if (mode == ChartInputMode::XAxis) {
        shape.x = {0, values.high};
        shape.y = {0, n + 1};
    } else {
        shape.x = {0, n + 1};
        shape.y = {values.low, values.high};
    }
    return shape;
}

bool runShapeChart(Workbook& book, const ChartInput& input, ShapeStyle style,
                   AnalysisContext& context) {
    return runChartInput(
        book, input, context, SeriesKind::Point,
        [&input, style](const GraphRow& row, ChartSpec& chart, ChartSeries& points) {
            fillSeriesByMode(input.mode, row, points);
            chart.caption = "Shapes Plot - " + captionNames(input.mode, row);
            ChartSeries shape = shapeSeries(input.mode, row, style);
            shape.title = points.title;
            points.title = "Scatter Diagram";
            points.marks = true;
            points.markText =
                input.mode == ChartInputMode::YWithLabel ? MarkText::Value : MarkText::XValue;
            // The shape goes under its points; an animation stays with the points.
            if (chart.animatedSeries && *chart.animatedSeries == chart.series.size())
                ++*chart.animatedSeries;
            // Pushed here, the shape takes the index the points were to have, for example 2 when
            // two series already exist, which is why the animated index was moved on above.
            chart.series.push_back(std::move(shape));
            setShapeAxes(chart, input.mode, row);
        });
}

} // namespace tallyra
