/*
 * Draws a control-chart series and its highlighted points on a QCustomPlot. addControlChart turns
 * the finite x/y pairs into a line graph. When the series has control limits, it also adds a
 * hidden graph so the automatic value range covers the limits. It then adds a ControlLines
 * layerable, parented to that graph, which paints the centre and limit lines and their optional
 * labels. addHighlightedPoints lays a separate graph over the chosen points, leaving out any point
 * a logarithmic axis cannot show.
 */
#include "gui/charts/control_chart_renderer.h"

#include "core/report/number_format.h"

#include <qcustomplot.h>

#include <cmath>

namespace tallyra {

namespace {

// The labels start this far right of the plot area's left edge.
constexpr int kLabelIndent = 50;

QColor toQColor(const ChartColor& c) { return QColor(c.r, c.g, c.b); }

// The series colour is used only when the spec gives the pen no colour of its own; the width is
// passed through unchanged.
QPen toQPen(const ChartPen& pen, const QColor& seriesColor) {
    QPen out(pen.color ? toQColor(*pen.color) : seriesColor);
    out.setWidthF(pen.width);
    switch (pen.style) {
    case PenStyle::Solid: out.setStyle(Qt::SolidLine); break;
    case PenStyle::Dash: out.setStyle(Qt::DashLine); break;
    case PenStyle::Dot: out.setStyle(Qt::DotLine); break;
    case PenStyle::DashDot: out.setStyle(Qt::DashDotLine); break;
    case PenStyle::None: out.setStyle(Qt::NoPen); break;
    }
    return out;
}

QCPScatterStyle::ScatterShape toShape(MarkerStyle marker) {
    switch (marker) {
    case MarkerStyle::None: return QCPScatterStyle::ssNone;
    case MarkerStyle::Circle: return QCPScatterStyle::ssCircle;
    case MarkerStyle::Square: return QCPScatterStyle::ssSquare;
    case MarkerStyle::Triangle: return QCPScatterStyle::ssTriangle;
    case MarkerStyle::Diamond: return QCPScatterStyle::ssDiamond;
    case MarkerStyle::Cross: return QCPScatterStyle::ssCross;
    case MarkerStyle::Plus: return QCPScatterStyle::ssPlus;
    case MarkerStyle::Dot: return QCPScatterStyle::ssDisc;
    }
    // Reached only for a marker value outside the listed enumerators, which then draws no marker.
    return QCPScatterStyle::ssNone;
}

// The three horizontal lines and their labels, drawn over the series and
// clipped to the plot area.
class ControlLines : public QCPLayerable {
public:
    ControlLines(QCustomPlot* plot, QCPAxis* valueAxis, const ControlLimits& limits,
                 const QColor& color)
        : QCPLayerable(plot), valueAxis_(valueAxis), limits_(limits),
          centerPen_(toQPen(limits.centerPen, color)), limitPen_(toQPen(limits.limitPen, color)) {}

protected:
    // The lines are drawn unantialiased unless the plot forces antialiasing for aeOther elements.
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override {
        applyAntialiasingHint(painter, false, QCP::aeOther);
    }
    // Clipping to the axis rectangle keeps a line or label whose value lies off the current range
    // from spilling outside the plot area.
    QRect clipRect() const override { return valueAxis_->axisRect()->rect(); }

    void draw(QCPPainter* painter) override {
        const QRect area = valueAxis_->axisRect()->rect();
        painter->setBrush(Qt::NoBrush);
        const QFontMetrics metrics(painter->font());
        // The LCL label alone sits above its line, while the other two hang below theirs. With a
        // text height of 14 and a limit pen width of 2, the LCL label's top is 16 pixels above the
        // line.
        const struct {
            double value;
            const char* prefix;
            const QPen& pen;
            bool above;
        } lines[] = {{limits_.upper, "UCL = ", limitPen_, false},
                     {limits_.lower, "LCL = ", limitPen_, true},
                     {limits_.center, "CL = ", centerPen_, false}};
        for (const auto& line : lines) {
            // A NaN or infinite limit gets neither a line nor a label, while the other limits are
            // still drawn.
            if (!std::isfinite(line.value))
                continue;
            const double y = valueAxis_->coordToPixel(line.value);
            painter->setPen(line.pen);
            painter->drawLine(QLineF(area.left(), y, area.right(), y));
            if (!limits_.showText)
                continue;
            const QString text =
                QString::fromStdString(line.prefix + formatChartNumber(line.value, limits_.textFormat));
            double top = y;
            if (line.above)
                top -= metrics.height() + limitPen_.widthF();
            // Text uses a plain pen in the line's colour, so a dashed or wide line style does not
            // affect the glyphs.
            painter->setPen(QPen(line.pen.color()));
            // The baseline is set at top plus ascent so that the text's top edge lands at `top`.
            painter->drawText(QPointF(area.left() + kLabelIndent, top + metrics.ascent()), text);
        }
    }

private:
    QCPAxis* valueAxis_;
    ControlLimits limits_;
    QPen centerPen_, limitPen_;
};

// A graph that only exists to widen the value axis's automatic range.
void addRangeSpan(QCustomPlot& plot, double key, const std::vector<double>& values) {
    // Every point shares one key, so the graph stretches the value range without widening the key
    // range. If no value is finite, nothing is added.
    QVector<double> keys, spans;
    for (double v : values)
        if (std::isfinite(v)) {
            keys.push_back(key);
            spans.push_back(v);
        }
    if (keys.isEmpty())
        return;
    QCPGraph* span = plot.addGraph(plot.xAxis, plot.yAxis);
    // The data is passed as already sorted because all keys are equal.
    span->setData(keys, spans, true);
    span->setLineStyle(QCPGraph::lsNone);
    span->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
    span->setPen(Qt::NoPen);
    span->setSelectable(QCP::stNone);
    span->removeFromLegend();
}

} // namespace

QCPAbstractPlottable* addControlChart(QCustomPlot& plot, const ChartSeries& s,
                                      const QColor& color) {
    QVector<double> keys, values;
    // Pairs beyond the shorter of x and y are ignored, and any pair with a non-finite coordinate
    // is dropped.
    const std::size_t n = std::min(s.x.size(), s.y.size());
    keys.reserve(static_cast<qsizetype>(n));
    values.reserve(static_cast<qsizetype>(n));
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isfinite(s.x[i]) || !std::isfinite(s.y[i]))
            continue;
        keys.push_back(s.x[i]);
        values.push_back(s.y[i]);
    }
    QCPGraph* graph = plot.addGraph(plot.xAxis, plot.yAxis);
    // The data is declared sorted only when the keys really are ascending, so QCustomPlot sorts it
    // otherwise.
    graph->setData(keys, values, std::is_sorted(keys.begin(), keys.end()));
    graph->setLineStyle(QCPGraph::lsLine);
    QCPScatterStyle scatter(toShape(s.marker), s.markerSize);
    scatter.setPen(QPen(color));
    scatter.setBrush(color);
    graph->setScatterStyle(scatter);
    graph->setPen(toQPen(s.pen, color));
    graph->setAdaptiveSampling(true);
    if (s.control) {
        // The span is keyed at the first data key, or 0 when there is no data, so it does not push
        // the key range past the data.
        addRangeSpan(plot, keys.isEmpty() ? 0 : keys.front(),
                     {s.control->upper, s.control->lower, s.control->center});
        // Owned by the series' graph, so it goes when the chart is redrawn.
        auto* lines = new ControlLines(&plot, plot.yAxis, *s.control, color);
        lines->setParent(graph);
    }
    return graph;
}

void addHighlightedPoints(QCustomPlot& plot, const ChartSeries& s) {
    if (s.highlighted.empty() || !s.visible)
        return;
    // A logarithmic axis cannot place values of zero or below, so such points are skipped.
    const bool logX = plot.xAxis->scaleType() == QCPAxis::stLogarithmic;
    const bool logY = plot.yAxis->scaleType() == QCPAxis::stLogarithmic;
    QVector<double> keys, values;
    // Indices past the end of either vector are skipped, and a duplicate index draws the same
    // point twice.
    for (std::size_t i : s.highlighted) {
        if (i >= s.x.size() || i >= s.y.size())
            continue;
        const double x = s.x[i], y = s.y[i];
        if (!std::isfinite(x) || !std::isfinite(y) || (logX && x <= 0) || (logY && y <= 0))
            continue;
        keys.push_back(x);
        values.push_back(y);
    }
    if (keys.isEmpty())
        return;
    const QColor red = toQColor(s.highlightColor);
    QCPGraph* points = plot.addGraph(plot.xAxis, plot.yAxis);
    points->setData(keys, values, true);
    points->setLineStyle(QCPGraph::lsNone);
    // A series drawn without markers still gets circles here, so the highlighted points stay
    // visible.
    const MarkerStyle marker = s.marker == MarkerStyle::None ? MarkerStyle::Circle : s.marker;
    QCPScatterStyle scatter(toShape(marker), s.markerSize);
    scatter.setPen(QPen(red));
    scatter.setBrush(red);
    points->setScatterStyle(scatter);
    points->setPen(QPen(red));
    // The overlay cannot be selected and stays out of the legend, so it never shows up as a series
    // of its own.
    points->setSelectable(QCP::stNone);
    points->removeFromLegend();
}

} // namespace tallyra
