/*
 * Helpers the main chart renderer uses for probability axes, the optional right value axis, the
 * choice of value axis for a series, and the pen and mark of reference lines. A probability axis
 * keeps plain linear coordinates measured in quantiles. Its ticker asks for round probabilities
 * across the visible range and places each one at its quantile. Each label is the probability
 * turned back from the tick's quantile.
 */
#include "gui/charts/chart_extras_renderer.h"

#include "core/charts/probability_axis.h"

#include <qcustomplot.h>

#include <cmath>

namespace tallyra {

namespace {

// Probability paper: the axis runs in quantiles, the ticks sit at round
// probabilities and read as those probabilities.
class ProbabilityTicker : public QCPAxisTicker {
public:
    explicit ProbabilityTicker(ProbabilityScale scale) : scale_(scale) {}

protected:
    // The tick step argument is unused. The range ends are quantiles, and tickCount() is passed on
    // only as a hint for how many probabilities to choose.
    QVector<double> createTickVector(double, const QCPRange& range) override {
        QVector<double> ticks;
        for (double p : probabilityTicks(scale_, range.lower, range.upper, tickCount()))
            ticks.push_back(quantileOfProbability(scale_, p));
        return ticks;
    }
    // Probability paper gets no sub-ticks between its uneven ticks.
    int getSubTickCount(double) override { return 0; }
    QString getTickLabel(double tick, const QLocale&, QChar, int) override {
        return QString::fromStdString(probabilityLabel(probabilityOfQuantile(scale_, tick)));
    }

private:
    ProbabilityScale scale_;
};

QPen toQPen(const ChartPen& pen) {
    // A pen without a colour draws in black.
    const ChartColor c = pen.color.value_or(chart_colors::kBlack);
    QPen q(QColor(c.r, c.g, c.b));
    q.setWidthF(pen.width);
    switch (pen.style) {
    case PenStyle::Solid: q.setStyle(Qt::SolidLine); break;
    case PenStyle::Dash: q.setStyle(Qt::DashLine); break;
    case PenStyle::Dot: q.setStyle(Qt::DotLine); break;
    case PenStyle::DashDot: q.setStyle(Qt::DashDotLine); break;
    case PenStyle::None: q.setStyle(Qt::NoPen); break;
    }
    return q;
}

} // namespace

void setUpProbabilityAxis(QCPAxis* axis, const ChartAxis& wanted) {
    // Linear, because the coordinates are already quantiles; a logarithmic scale would distort
    // them a second time.
    axis->setScaleType(QCPAxis::stLinear);
    axis->setTicker(QSharedPointer<ProbabilityTicker>::create(wanted.probability));
}

void setUpRightAxis(QCustomPlot& plot, const ChartSpec& chart,
                    void (*setUp)(QCPAxis*, const ChartAxis&)) {
    QCPAxisRect* rect = plot.axisRect();
    plot.yAxis2->setVisible(chart.right.has_value());
    // Without a right axis, drag and zoom are reset to the bottom and left axes. This matters when
    // the same plot is reused after a chart that had one.
    if (!chart.right) {
        rect->setRangeDragAxes({plot.xAxis}, {plot.yAxis});
        rect->setRangeZoomAxes({plot.xAxis}, {plot.yAxis});
        return;
    }
    setUp(plot.yAxis2, *chart.right);
    // The second value axis shows tick labels, which QCustomPlot leaves off for yAxis2 by default.
    plot.yAxis2->setTickLabels(true);
    rect->setRangeDragAxes({plot.xAxis}, {plot.yAxis, plot.yAxis2});
    rect->setRangeZoomAxes({plot.xAxis}, {plot.yAxis, plot.yAxis2});
}

QCPAxis* valueAxisFor(QCustomPlot& plot, const ChartSeries& series) {
    return series.rightAxis ? plot.yAxis2 : plot.yAxis;
}

void styleChartLine(QCustomPlot& plot, QCPItemLine* item, const ChartLine& line) {
    // Without a pen in the description, the item keeps the pen the caller gave it.
    if (line.pen)
        item->setPen(toQPen(*line.pen));
    if (line.mark.empty())
        return;
    auto* text = new QCPItemText(&plot);
    text->setText(QString::fromStdString(line.mark));
    text->setPositionAlignment(Qt::AlignBottom | Qt::AlignHCenter);
    // The text sits at the higher end of the line. For (0,5)–(10,2), y1 > y2, so it goes at (0,5).
    // When both ends are level, it takes x2.
    text->position->setCoords(line.y1 > line.y2 ? line.x1 : line.x2, std::max(line.y1, line.y2));
    // Set after the pen, so the text takes the line's final colour.
    text->setColor(item->pen().color());
    // Unclipped, so a mark near the top edge of the plot area still shows.
    text->setClipToAxisRect(false);
}

} // namespace tallyra
