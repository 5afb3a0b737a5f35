/*
 * Maps each Graph-menu chart type to its caption prefix, series kind and dialog item names, and
 * carries out the type's Ok. runChartType sends Line, Bar, Pie and Shapes to their own runners.
 * The remaining types go to runLineLike, which gives the shared runChartInput the type's hooks and
 * a per-row fill that also sets the caption. The horizontal types move the values to the bottom
 * axis in two places: fillHorizontalSeries swaps the series data and horizontalChart swaps the
 * axis titles, and both do so only in the label mode.
 */
#include "core/charts/chart_types.h"

#include "core/charts/bar_chart.h"
#include "core/charts/line_chart.h"
#include "core/charts/pie_chart.h"
#include "core/charts/shape_chart.h"

#include <utility>

namespace tallyra {

const char* chartCaptionPrefix(ChartKind kind) {
    switch (kind) {
    case ChartKind::Line: return "Line Plot - ";
    case ChartKind::HorizLine: return "HorizLine Plot - ";
    case ChartKind::Area: return "Area Plot - ";
    case ChartKind::Point: return "Point Plot - ";
    case ChartKind::Bar: return "Bar Plot - ";
    case ChartKind::HorizBar: return "Horizontal Bar Plot - ";
    case ChartKind::Pie: return "Pie Plot - ";
    case ChartKind::Shapes: return "Shapes Plot - ";
    case ChartKind::Stairs: return "Stairs Line Plot - ";
    case ChartKind::Arrows: return "Arrow Plot - ";
    }
    // This and the other fallbacks after a switch are reached only for a value that matches no
    // enumerator.
    return "";
}

SeriesKind chartSeriesKind(ChartKind kind) {
    switch (kind) {
    case ChartKind::Line: return SeriesKind::Line;
    case ChartKind::HorizLine: return SeriesKind::HorizontalLine;
    case ChartKind::Area: return SeriesKind::Area;
    case ChartKind::Point: return SeriesKind::Point;
    case ChartKind::Bar: return SeriesKind::Bar;
    case ChartKind::HorizBar: return SeriesKind::HorizontalBar;
    case ChartKind::Pie: return SeriesKind::Pie;
    // A Shapes chart draws point series; the shape style is passed separately to runShapeChart.
    case ChartKind::Shapes: return SeriesKind::Point; // the shape goes with it
    case ChartKind::Stairs: return SeriesKind::Stairs;
    case ChartKind::Arrows: return SeriesKind::Arrow;
    }
    return SeriesKind::Line;
}

bool isHorizontalChart(ChartKind kind) {
    return kind == ChartKind::HorizLine || kind == ChartKind::HorizBar;
}

const char* chartInputModeName(ChartKind kind, ChartInputMode mode) {
    // Pie is checked first, so the pie's names apply to both of its modes. Any mode other than
    // YWithLabel is named "Value with no label".
    if (kind == ChartKind::Pie)
        return mode == ChartInputMode::YWithLabel ? "Value with label" : "Value with no label";
    if (isHorizontalChart(kind) && mode == ChartInputMode::YWithLabel)
        return "X Axis with Label";
    // Every other case uses the one-argument name from chart_input.
    return chartInputModeName(mode);
}

const char* barStyleName(BarStyle style) {
    switch (style) {
    case BarStyle::Rectangle: return "Bar";
    case BarStyle::Pyramid: return "Pyramid";
    case BarStyle::Cylinder: return "Cylinder";
    }
    return "";
}

const char* shapeStyleName(ShapeStyle style) {
    switch (style) {
    case ShapeStyle::Rectangle: return "Rectangle";
    case ShapeStyle::Circle: return "Circle";
    case ShapeStyle::VertLine: return "VertLine";
    case ShapeStyle::HorizLine: return "HorizLine";
    case ShapeStyle::Triangle: return "Triangle";
    case ShapeStyle::InvertTriangle: return "InvertTriangle";
    case ShapeStyle::Line: return "Line";
    case ShapeStyle::Diamond: return "Diamond";
    case ShapeStyle::Cube: return "Cube";
    case ShapeStyle::Cross: return "Cross";
    }
    return "";
}

void fillHorizontalSeries(ChartInputMode mode, const GraphRow& row, ChartSeries& series) {
    // Swapping the whole x and y vectors turns each filled point (a, b) into (b, a). Other modes
    // keep the usual layout.
    fillSeriesByMode(mode, row, series);
    if (mode == ChartInputMode::YWithLabel)
        std::swap(series.x, series.y);
}

namespace {

// The horizontal types' new window: in the label mode the values run along
// the bottom axis and the labels along the left one.
ChartSpec horizontalChart(ChartInputMode mode, const GraphRow& row) {
    ChartSpec chart = standardChart(mode, row);
    // The titles are swapped under the same condition as the series data, so each title stays with
    // the values it describes.
    if (mode == ChartInputMode::YWithLabel)
        std::swap(chart.left.title, chart.bottom.title);
    return chart;
}

bool runLineLike(Workbook& book, const ChartInput& input, ChartKind kind,
                 AnalysisContext& context) {
    const bool horizontal = isHorizontalChart(kind);
    // The prefix is copied into a std::string so the per-row lambda can concatenate it with the
    // names.
    const std::string prefix = chartCaptionPrefix(kind);
    ChartTypeHooks hooks;
    // Only horizontal types replace the new-window step. The lambda captures input by reference
    // and reads its mode each time a chart is made.
    if (horizontal)
        hooks.newChart = [&input](const GraphRow& row) { return horizontalChart(input.mode, row); };
    if (kind == ChartKind::HorizBar) {
        // A horizontal bar hides its marks and legend and labels marks with the X value, which
        // holds the bar's value after the swap.
        hooks.prepare = [](ChartSpec& chart, ChartSeries& series) {
            series.marks = false;
            series.markText = MarkText::XValue;
            chart.legend = false;
        };
    }
    return runChartInput(
        book, input, context, chartSeriesKind(kind),
        [&](const GraphRow& row, ChartSpec& chart, ChartSeries& series) {
            if (horizontal)
                fillHorizontalSeries(input.mode, row, series);
            else
                fillSeriesByMode(input.mode, row, series);
            // The caption is set for each row: for example, "Area Plot - " followed by the names
            // captionNames gives for that row and mode.
            chart.caption = prefix + captionNames(input.mode, row);
        },
        hooks);
}

} // namespace

bool runChartType(Workbook& book, const ChartInput& input, const ChartTypeSettings& settings,
                  AnalysisContext& context) {
    switch (settings.kind) {
    case ChartKind::Line: return runLineChart(book, input, context);
    case ChartKind::Bar:
        return runBarChart(book, input, settings.barStyle, settings.stack, context);
    case ChartKind::Pie: return runPieChart(book, input, context);
    case ChartKind::Shapes: return runShapeChart(book, input, settings.shapeStyle, context);
    // The default covers HorizLine, Area, Point, HorizBar, Stairs and Arrows.
    default: return runLineLike(book, input, settings.kind, context);
    }
}

} // namespace tallyra
