#pragma once

#include "core/charts/grid_chart.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tallyra {

// The complete description of a chart that an analysis asks for. Analyses
// build it, tests compare it, the GUI renders it in a chart window and the
// batch runner exports it. Plain data: no drawing code lives here.

struct ChartColor {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const ChartColor&, const ChartColor&) = default;
};

namespace chart_colors {
inline constexpr ChartColor kRed{255, 0, 0};
inline constexpr ChartColor kYellow{255, 255, 0};
inline constexpr ChartColor kBlack{0, 0, 0};
inline constexpr ChartColor kBlue{0, 0, 255};
} // namespace chart_colors

enum class PenStyle { Solid, Dash, Dot, DashDot, None };

// A line or outline; an absent colour follows the series colour.
struct ChartPen {
    std::optional<ChartColor> color;
    double width = 1.0;
    PenStyle style = PenStyle::Solid;
    friend bool operator==(const ChartPen&, const ChartPen&) = default;
};

enum class MarkerStyle { None, Circle, Square, Triangle, Diamond, Cross, Plus, Dot };

enum class AxisScale { Linear, Logarithmic };

// An axis that carries quantiles of a distribution may be labelled with the
// cumulative probabilities they stand for (probability paper): Normal labels
// a quantile a with Phi(a), Weibull with 1 - exp(-e^a).
enum class ProbabilityScale { None, Normal, Weibull };

// A text shown at an axis position instead of the numbers.
struct AxisLabel {
    double position = 0;
    std::string text;
    friend bool operator==(const AxisLabel&, const AxisLabel&) = default;
};

struct ChartAxis {
    std::string title;
    int titleFontSize = 0; // points; 0 leaves the renderer's default
    int labelSize = 0;     // space kept for the tick labels, pixels; 0 = as they need
    AxisScale scale = AxisScale::Linear;
    double logBase = 10;   // for a logarithmic scale
    bool automatic = true; // range from the data; otherwise minimum..maximum
    double minimum = 0;
    double maximum = 0;
    double increment = 0; // the smallest step between labels; 0 = automatic
    std::vector<AxisLabel> labels; // when not empty, these replace the numbers
    ProbabilityScale probability = ProbabilityScale::None; // ticks at round probabilities

    void setRange(double min, double max) {
        automatic = false;
        minimum = min;
        maximum = max;
    }
    friend bool operator==(const ChartAxis&, const ChartAxis&) = default;
};

enum class SeriesKind {
    Line,          // points joined in their order
    Point,         // markers only
    Stairs,        // a line drawn as steps
    Area,          // a line filled down to zero
    Bar,           // vertical bars at x of height y
    HorizontalBar, // horizontal bars at y of length x
    Histogram,     // adjoining bars of width barWidth at the class centres
    BoxPlot,       // one box and whiskers at x, from `box`
    HorizontalLine, // points joined in their order, drawn along the left axis
    Pie,            // one slice per y value (x unused); the axes are not shown
    Shape,          // one figure spanning (x[0], y[0]) .. (x[1], y[1]) in axis units
    Arrow,          // an arrow from each point to the next
    ControlChart,  // a line with markers and the lines of `control` across the plot
    Point3D,       // markers at (x, y) with depth z, drawn in the chart's 3-D view
};

// The five numbers and the outliers of a box plot.
struct BoxStatistics {
    double position = 0; // x of the box
    double lowerWhisker = 0;
    double q1 = 0;
    double median = 0;
    double q3 = 0;
    double upperWhisker = 0;
    std::vector<double> outliers;
    friend bool operator==(const BoxStatistics&, const BoxStatistics&) = default;
};

// How a vertical bar is drawn.
enum class BarStyle { Rectangle, Pyramid, Cylinder };

// The figures of a Shape series.
enum class ShapeStyle {
    Rectangle, Circle, VertLine, HorizLine, Triangle, InvertTriangle, Line, Diamond, Cube, Cross
};

// What a value mark shows: the point's value, or its x.
enum class MarkText { Value, XValue };

// The centre line and the two control limits a control-chart series draws
// across the plot area, each labelled ("UCL = 12.34") when `showText` is on.
// A limit that is not finite is neither drawn nor part of the axis range;
// otherwise the value axis spans both limits.
struct ControlLimits {
    double center = 0;
    double upper = 0;
    double lower = 0;
    ChartPen centerPen{std::nullopt, 1.0, PenStyle::Solid};
    ChartPen limitPen{std::nullopt, 1.0, PenStyle::Dot}; // both limits
    bool showText = true;
    std::string textFormat = "0.00"; // number picture of the labels
    friend bool operator==(const ControlLimits&, const ControlLimits&) = default;
};

struct ChartSeries {
    SeriesKind kind = SeriesKind::Line;
    std::string title;
    std::optional<ChartColor> color; // absent: the renderer's palette by series order
    ChartPen pen;                     // line or outline
    std::optional<ChartColor> fill;   // bar, area and box fill; absent: the series colour
    MarkerStyle marker = MarkerStyle::None;
    double markerSize = 6;
    std::vector<double> x;
    std::vector<double> y;
    std::vector<std::string> texts; // per point: shown on the axis instead of the number
    bool marks = false;             // value marks beside the points
    int marksFontSize = 8;
    bool stacked = false; // bars: stacked onto the previous stacked bar series
    double barWidth = 0;  // bars and histograms, in axis units; 0 = from the spacing
    bool visible = true;
    std::optional<BoxStatistics> box; // BoxPlot only
    BarStyle barStyle = BarStyle::Rectangle;
    bool selfStacked = false;    // Bar: the values stacked into one column at x[0]
    bool colorEachPoint = false; // bars and pies: a colour per point unless `color` is set
    ShapeStyle shapeStyle = ShapeStyle::Rectangle; // Shape only
    MarkText markText = MarkText::Value;
    // Points drawn in highlightColor instead of the series colour (by index,
    // ascending): the points beyond a control limit.
    std::vector<std::size_t> highlighted;
    ChartColor highlightColor = chart_colors::kRed;
    std::optional<ControlLimits> control; // ControlChart only
    bool rightAxis = false; // drawn against ChartSpec::right instead of the left axis
    bool inLegend = true;
    std::vector<double> z; // Point3D: the depth of each point

    std::size_t size() const { return x.size(); }
    void addPoint(double px, double py) {
        x.push_back(px);
        y.push_back(py);
    }
};

// A straight line drawn on the chart in axis coordinates.
struct ChartLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::optional<ChartPen> pen = std::nullopt; // absent: a thin black line
    std::string mark = {};                      // a text shown at the line's upper end
    friend bool operator==(const ChartLine&, const ChartLine&) = default;
};

struct ChartSpec {
    std::string caption = "Chart"; // window caption
    std::string title;             // chart title; empty shows none
    int titleFontSize = 0;
    ChartAxis bottom;
    ChartAxis left;
    bool legend = true;
    std::vector<ChartSeries> series;
    std::vector<ChartLine> lines;
    // The series the animation tool is bound to (it grows in kAnimationSteps
    // steps when played); absent when the chart has no animation.
    std::optional<std::size_t> animatedSeries;

    static constexpr int kAnimationSteps = 30;

    // The second value axis on the right, shown when present.
    std::optional<ChartAxis> right;

    // The depth axis of a three-dimensional view, shown when present, and
    // the view's depth as a percentage of the plot's width (0: flat).
    std::optional<ChartAxis> depth;
    int view3DPercent = 0;
    // A chart of a grid of cells (contour, surface, bubble) instead of series.
    std::optional<GridChart> grid;
};

// The axis titles of the chart input dialogs and the analyses' charts.
inline constexpr int kAxisTitleFontSize = 12;

} // namespace tallyra
