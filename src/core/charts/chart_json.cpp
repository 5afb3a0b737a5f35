/*
 * Turns a ChartSpec into one line of JSON text, written by hand into a string. JsonWriter owns the
 * growing text and two flags that decide where commas go: each value helper calls separate()
 * before writing, and key() marks the next value so that it follows the colon with no comma.
 * chartToJson writes the parts in a fixed order: header fields, the axes (bottom, left, then right
 * when present), series, line coordinates, line styles, then depth and grid. An automatic axis
 * range is not read from the axis; it is the Extent of the visible series values that sit on that
 * axis.
 */
#include "core/charts/chart_json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace tallyra {

namespace {

// JSON has no literal for NaN or infinity, so these values are written as quoted strings, and the
// sign of an infinity picks the text.
void appendNumber(std::string& out, double v) {
    if (std::isnan(v)) {
        out += "\"NAN\"";
        return;
    }
    if (std::isinf(v)) {
        out += v > 0 ? "\"INF\"" : "\"-INF\"";
        return;
    }
    char buffer[32];
    // to_chars for a double with no format argument gives the shortest text that reads back to the
    // same value, for example 0.1 becomes "0.1" and 2.0 becomes "2". Even the longest such text
    // fits in 32 bytes.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, result.ptr);
}

// Quotes the text and escapes what JSON forbids inside a string. Bytes of 0x80 and above are
// copied unchanged, so UTF-8 text passes through as it is.
void appendString(std::string& out, const std::string& text) {
    out += '"';
    for (char ch : text) {
        // Casting to unsigned char keeps bytes above 0x7f from turning negative, which would send
        // them into the control-character branch.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

// Puts a comma before every element except the first, so an empty vector gives "[]".
void appendNumbers(std::string& out, const std::vector<double>& values) {
    out += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i)
            out += ',';
        appendNumber(out, values[i]);
    }
    out += ']';
}

// Each channel is written as two lower-case hex digits, for example r=255, g=128, b=0 gives
// "#ff8000", with the quotes included.
void appendColor(std::string& out, const ChartColor& c) {
    char text[16];
    std::snprintf(text, sizeof text, "\"#%02x%02x%02x\"", c.r, c.g, c.b);
    out += text;
}

const char* kindName(SeriesKind kind) {
    switch (kind) {
    case SeriesKind::Line: return "line";
    case SeriesKind::Point: return "point";
    case SeriesKind::Stairs: return "stairs";
    case SeriesKind::Area: return "area";
    case SeriesKind::Bar: return "bar";
    case SeriesKind::HorizontalBar: return "horizontal-bar";
    case SeriesKind::Histogram: return "histogram";
    case SeriesKind::BoxPlot: return "box-plot";
    case SeriesKind::HorizontalLine: return "horizontal-line";
    case SeriesKind::Pie: return "pie";
    case SeriesKind::Shape: return "shape";
    case SeriesKind::Arrow: return "arrow";
    case SeriesKind::ControlChart: return "control-chart";
    case SeriesKind::Point3D: return "point-3d";
    }
    // This is reached only for a value that matches no enumerator. It falls back to "line", just
    // as the marker and pen names below fall back to their first entry.
    return "line";
}

const char* markerName(MarkerStyle marker) {
    switch (marker) {
    case MarkerStyle::None: return "none";
    case MarkerStyle::Circle: return "circle";
    case MarkerStyle::Square: return "square";
    case MarkerStyle::Triangle: return "triangle";
    case MarkerStyle::Diamond: return "diamond";
    case MarkerStyle::Cross: return "cross";
    case MarkerStyle::Plus: return "plus";
    case MarkerStyle::Dot: return "dot";
    }
    return "none";
}

const char* penStyleName(PenStyle style) {
    switch (style) {
    case PenStyle::Solid: return "solid";
    case PenStyle::Dash: return "dash";
    case PenStyle::Dot: return "dot";
    case PenStyle::DashDot: return "dash-dot";
    case PenStyle::None: return "none";
    }
    return "solid";
}

// The extent of the values an axis shows.
struct Extent {
    // Starting with low above high makes empty() true until a value is added. Adding 3 and then 1
    // gives low 1 and high 3.
    double low = INFINITY, high = -INFINITY;
    bool logarithmic = false;
    void add(double v) {
        // NaN and infinities are skipped. On a logarithmic axis, zero and negative values are
        // skipped too, because they have no place on that scale.
        if (!std::isfinite(v) || (logarithmic && v <= 0))
            return;
        low = std::min(low, v);
        high = std::max(high, v);
    }
    bool empty() const { return low > high; }
};

// Builds the automatic range of the bottom axis (x values) or the left axis (y values) from the
// series shown on it.
Extent axisExtent(const ChartSpec& chart, bool bottom) {
    const ChartAxis& axis = bottom ? chart.bottom : chart.left;
    Extent e;
    e.logarithmic = axis.scale == AxisScale::Logarithmic;
    for (const ChartSeries& s : chart.series) {
        // Hidden series never count. A right-axis series is left out of the left extent only, so
        // its x values still widen the bottom axis.
        if (!s.visible || (!bottom && s.rightAxis))
            continue;
        // A box plot places its box at position on the bottom axis. On the left axis only the
        // whiskers and outliers count, since the quartiles and median lie between the whiskers.
        if (s.box) {
            if (bottom) {
                e.add(s.box->position);
            } else {
                e.add(s.box->lowerWhisker);
                e.add(s.box->upperWhisker);
                for (double v : s.box->outliers)
                    e.add(v);
            }
            continue;
        }
        for (double v : bottom ? s.x : s.y)
            e.add(v);
        // Control limits widen the left range, so limits that lie outside the data still fall
        // inside it.
        if (!bottom && s.control) {
            e.add(s.control->upper);
            e.add(s.control->lower);
            e.add(s.control->center);
        }
    }
    return e;
}

// Each key() must be followed by exactly one value call or open(), and every open() must be
// matched by a close() with the same kind of bracket. For example, open('{'), key("a"), number(1),
// key("b"), boolean(true), close('}') writes {"a":1,"b":true}.
class JsonWriter {
public:
    std::string text;

    void key(const char* name) {
        separate();
        appendString(text, name);
        text += ':';
        first_ = true; // the value follows without a comma
        pendingValue_ = true;
    }
    void open(char bracket) {
        separate();
        text += bracket;
        first_ = true;
    }
    // A close writes no separator of its own. Clearing first_ makes the next sibling after the
    // closed item start with a comma.
    void close(char bracket) {
        text += bracket;
        first_ = false;
    }
    void string(const std::string& s) { separate(), appendString(text, s); }
    void number(double v) { separate(), appendNumber(text, v); }
    void boolean(bool b) { separate(), text += b ? "true" : "false"; }
    void numbers(const std::vector<double>& v) { separate(), appendNumbers(text, v); }
    void color(const ChartColor& c) { separate(), appendColor(text, c); }

private:
    // Right after a key the value must not get a comma, so the pending flag is used up instead.
    // Otherwise every item except the first in its container is preceded by a comma.
    void separate() {
        if (pendingValue_) {
            pendingValue_ = false;
            first_ = false;
            return;
        }
        if (!first_)
            text += ',';
        first_ = false;
    }
    // first_ is true right after an open or a key. pendingValue_ is true between a key and its
    // value.
    bool first_ = true;
    bool pendingValue_ = false;
};

// Writes the pen as an object. The color appears only when the pen has one; width and style are
// always present.
void writePen(JsonWriter& w, const char* name, const ChartPen& pen) {
    w.key(name);
    w.open('{');
    if (pen.color) {
        w.key("color");
        w.color(*pen.color);
    }
    w.key("width");
    w.number(pen.width);
    w.key("style");
    w.string(penStyleName(pen.style));
    w.close('}');
}

void writeAxis(JsonWriter& w, const ChartSpec& chart, bool bottom) {
    const ChartAxis& axis = bottom ? chart.bottom : chart.left;
    w.key(bottom ? "bottom" : "left");
    w.open('{');
    w.key("title");
    w.string(axis.title);
    w.key("scale");
    w.string(axis.scale == AxisScale::Logarithmic ? "logarithmic" : "linear");
    if (axis.scale == AxisScale::Logarithmic) {
        w.key("logBase");
        w.number(axis.logBase);
    }
    if (axis.probability != ProbabilityScale::None) {
        w.key("probability");
        w.string(axis.probability == ProbabilityScale::Normal ? "normal" : "weibull");
    }
    w.key("automatic");
    w.boolean(axis.automatic);
    w.key("range");
    // A fixed axis writes its minimum and maximum as set. An automatic axis writes its computed
    // extent, or [] when no value qualifies, for example when every series is hidden or, on a log
    // axis, every value is zero or below.
    if (!axis.automatic) {
        w.numbers({axis.minimum, axis.maximum});
    } else {
        const Extent e = axisExtent(chart, bottom);
        if (e.empty())
            w.numbers({});
        else
            w.numbers({e.low, e.high});
    }
    // Zero or a negative increment leaves the key out.
    if (axis.increment > 0) {
        w.key("increment");
        w.number(axis.increment);
    }
    if (!axis.labels.empty()) {
        w.key("labels");
        w.open('[');
        for (const AxisLabel& label : axis.labels) {
            w.open('{');
            w.key("position");
            w.number(label.position);
            w.key("text");
            w.string(label.text);
            w.close('}');
        }
        w.close(']');
    }
    w.close('}');
}

// The right value axis and where series and drawn lines sit.
void writeSeriesPlacement(JsonWriter& w, const ChartSeries& s) {
    // Only values that differ from the default are written. A missing "axis" key means the left
    // axis, and a missing "inLegend" key means the series is in the legend.
    if (s.rightAxis) {
        w.key("axis");
        w.string("right");
    }
    if (!s.inLegend) {
        w.key("inLegend");
        w.boolean(false);
    }
}

// The caller checks chart.right first. This extent is always linear and takes only the y values of
// visible right-axis series; box and control data are not counted, unlike the left axis.
void writeRightAxis(JsonWriter& w, const ChartSpec& chart) {
    const ChartAxis& axis = *chart.right;
    w.key("right");
    w.open('{');
    w.key("title");
    w.string(axis.title);
    w.key("automatic");
    w.boolean(axis.automatic);
    w.key("range");
    Extent e;
    for (const ChartSeries& s : chart.series)
        if (s.visible && s.rightAxis)
            for (double v : s.y)
                e.add(v);
    if (!axis.automatic)
        w.numbers({axis.minimum, axis.maximum});
    else
        w.numbers(e.empty() ? std::vector<double>{} : std::vector<double>{e.low, e.high});
    w.close('}');
}

void writeLineStyles(JsonWriter& w, const ChartSpec& chart) {
    w.key("lineStyles");
    w.open('[');
    // One object per chart line, in the same order as the "lines" array, so index i of both arrays
    // describes the same line. A line with neither pen nor mark gives {}.
    for (const ChartLine& line : chart.lines) {
        w.open('{');
        if (line.pen)
            writePen(w, "pen", *line.pen);
        if (!line.mark.empty()) {
            w.key("mark");
            w.string(line.mark);
        }
        w.close('}');
    }
    w.close(']');
}

void writeSeries(JsonWriter& w, const ChartSeries& s) {
    w.open('{');
    w.key("kind");
    w.string(kindName(s.kind));
    w.key("title");
    w.string(s.title);
    if (s.color) {
        w.key("color");
        w.color(*s.color);
    }
    writePen(w, "pen", s.pen);
    w.key("marker");
    w.string(markerName(s.marker));
    w.key("visible");
    w.boolean(s.visible);
    writeSeriesPlacement(w, s);
    w.key("x");
    w.numbers(s.x);
    w.key("y");
    w.numbers(s.y);
    // Optional arrays are left out when empty, so readers must treat a missing key as an empty
    // array.
    if (!s.z.empty()) {
        w.key("z");
        w.numbers(s.z);
    }
    if (!s.texts.empty()) {
        w.key("texts");
        w.open('[');
        for (const std::string& t : s.texts)
            w.string(t);
        w.close(']');
    }
    if (!s.highlighted.empty()) {
        w.key("highlighted");
        w.open('[');
        // The highlighted indexes are written as JSON numbers. highlightColor is written only
        // together with them.
        for (std::size_t i : s.highlighted)
            w.number(static_cast<double>(i));
        w.close(']');
        w.key("highlightColor");
        w.color(s.highlightColor);
    }
    if (s.box) {
        const BoxStatistics& b = *s.box;
        w.key("box");
        w.open('{');
        // The six box fields are written in this fixed order, then the outliers.
        const std::pair<const char*, double> fields[] = {
            {"position", b.position}, {"lowerWhisker", b.lowerWhisker}, {"q1", b.q1},
            {"median", b.median},     {"q3", b.q3},                     {"upperWhisker", b.upperWhisker}};
        for (const auto& [name, value] : fields) {
            w.key(name);
            w.number(value);
        }
        w.key("outliers");
        w.numbers(b.outliers);
        w.close('}');
    }
    if (s.control) {
        const ControlLimits& c = *s.control;
        w.key("control");
        w.open('{');
        w.key("center");
        w.number(c.center);
        w.key("upper");
        w.number(c.upper);
        w.key("lower");
        w.number(c.lower);
        writePen(w, "centerPen", c.centerPen);
        writePen(w, "limitPen", c.limitPen);
        w.key("showText");
        w.boolean(c.showText);
        w.key("textFormat");
        w.string(c.textFormat);
        w.close('}');
    }
    w.close('}');
}

void writeStrings(JsonWriter& w, const std::vector<std::string>& texts) {
    w.open('[');
    for (const std::string& t : texts)
        w.string(t);
    w.close(']');
}

const char* gridTypeName(GridChartType type) {
    switch (type) {
    case GridChartType::Contour: return "contour";
    case GridChartType::Surface: return "surface";
    case GridChartType::Bubble: return "bubble";
    }
    return "contour";
}

// The grid as its cells hold it: texts, empty for a cell without value.
void writeGrid(JsonWriter& w, const ChartSpec& chart) {
    // The depth block is written even when there is no grid. It sits at the top level next to
    // "grid", not inside it.
    if (chart.depth) {
        w.key("depth");
        w.open('{');
        w.key("title");
        w.string(chart.depth->title);
        w.key("view3DPercent");
        w.number(chart.view3DPercent);
        w.close('}');
    }
    // Without a grid no "grid" key is written at all.
    if (!chart.grid)
        return;
    const GridChart& g = *chart.grid;
    w.key("grid");
    w.open('{');
    w.key("type");
    w.string(gridTypeName(g.type));
    w.key("rowCount");
    w.number(g.rowCount);
    w.key("columnCount");
    w.number(g.columnCount);
    w.key("rowLabelCount");
    w.number(g.rowLabelCount);
    w.key("columnLabelCount");
    w.number(g.columnLabelCount);
    w.key("rowLabels");
    w.open('[');
    for (const auto& level : g.rowLabels)
        writeStrings(w, level);
    w.close(']');
    w.key("columnLabels");
    w.open('[');
    for (const auto& level : g.columnLabels)
        writeStrings(w, level);
    w.close(']');
    w.key("cells");
    w.open('[');
    // Writes rowCount arrays of columnCount cell texts each. A count of zero or less gives an
    // empty array at that level.
    for (int r = 0; r < g.rowCount; ++r) {
        w.open('[');
        for (int c = 0; c < g.columnCount; ++c)
            w.string(g.cell(r, c));
        w.close(']');
    }
    w.close(']');
    w.key("legend");
    w.boolean(g.legend);
    // contourStyle and smoothing are written only for contour grids.
    if (g.type == GridChartType::Contour) {
        w.key("contourStyle");
        w.string(g.contourStyle == ContourStyle::Lines ? "lines" : "bands");
        w.key("smoothing");
        w.number(g.smoothing);
    }
    w.close('}');
}

} // namespace

// The document is one object with its keys in a fixed order. The right axis appears inside "axes"
// only when the chart has one.
std::string chartToJson(const ChartSpec& chart) {
    JsonWriter w;
    w.open('{');
    w.key("caption");
    w.string(chart.caption);
    w.key("title");
    w.string(chart.title);
    w.key("legend");
    w.boolean(chart.legend);
    w.key("axes");
    w.open('{');
    writeAxis(w, chart, true);
    writeAxis(w, chart, false);
    if (chart.right)
        writeRightAxis(w, chart);
    w.close('}');
    w.key("series");
    w.open('[');
    for (const ChartSeries& s : chart.series)
        writeSeries(w, s);
    w.close(']');
    w.key("lines");
    w.open('[');
    // Each drawn line becomes just its four coordinates; its pen and mark go into the "lineStyles"
    // array written next.
    for (const ChartLine& line : chart.lines)
        w.numbers({line.x1, line.y1, line.x2, line.y2});
    w.close(']');
    writeLineStyles(w, chart);
    writeGrid(w, chart);
    w.close('}');
    // The text ends with a newline and is moved out of the writer, which is not used again.
    w.text += '\n';
    return std::move(w.text);
}

} // namespace tallyra
