#pragma once

#include "core/charts/chart_input.h"

#include <optional>
#include <string>
#include <vector>

namespace tallyra {

class AnalysisContext;
class Workbook;

// The chart types of the Graph menu drawn through the chart input dialog:
// each draws one series of its own kind per graph row, with the shared
// table, modes, reading and placement of chart_input.h.
enum class ChartKind { Line, HorizLine, Area, Point, Bar, HorizBar, Pie, Shapes, Stairs, Arrows };

// What a type's dialog holds beyond the graph table and the chart options.
struct ChartTypeSettings {
    ChartKind kind = ChartKind::Line;
    BarStyle barStyle = BarStyle::Rectangle;       // Bar: "Bar", "Pyramid", "Cylinder"
    bool stack = false;                            // Bar: "   Stack"
    ShapeStyle shapeStyle = ShapeStyle::Rectangle; // Shapes: "Shape Style :"
};

// The start of a type's window captions: "Line Plot - ", "Bar Plot - ", ...
const char* chartCaptionPrefix(ChartKind kind);
// The series kind a type draws for each graph row.
SeriesKind chartSeriesKind(ChartKind kind);
// True for the types drawn along the left axis (horizontal line and bar).
bool isHorizontalChart(ChartKind kind);
// The item of "Input variables at :" for a mode: the horizontal types call
// the label mode "X Axis with Label"; the pie's two modes are "Value with no
// label" (YAxis) and "Value with label" (YWithLabel).
const char* chartInputModeName(ChartKind kind, ChartInputMode mode);

// The bar styles and shape styles as their dialogs list them.
const char* barStyleName(BarStyle style);
const char* shapeStyleName(ShapeStyle style);
inline constexpr ShapeStyle kShapeStyles[] = {
    ShapeStyle::Rectangle, ShapeStyle::Circle,         ShapeStyle::VertLine, ShapeStyle::HorizLine,
    ShapeStyle::Triangle,  ShapeStyle::InvertTriangle, ShapeStyle::Line,     ShapeStyle::Diamond,
    ShapeStyle::Cube,      ShapeStyle::Cross};

// The pie's message for values it cannot divide into slices.
inline constexpr const char* kPieValuesMessage =
    "Invalid variables.\r\nA pie needs values that are not negative and not all zero.";

// The horizontal types' filling: as fillSeriesByMode, except that the label
// mode puts the values on the bottom axis, (valueⱼ, j), with the labels on
// the left axis.
void fillHorizontalSeries(ChartInputMode mode, const GraphRow& row, ChartSeries& series);

// Ok of a chart type: the shared chart input procedure with the type's
// series, caption prefix and differences (bar styles and self-stacking,
// the horizontal bar's hidden marks and legend, the pie's value check, the
// shape with its "Scatter Diagram" points and fixed axes). Returns true
// when every graph row was drawn; false after a message.
bool runChartType(Workbook& book, const ChartInput& input, const ChartTypeSettings& settings,
                  AnalysisContext& context);

} // namespace tallyra
