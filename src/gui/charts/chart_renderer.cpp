/*
 * Turns a chart description into plottables, items, axes and a legend on a QCustomPlot, and can
 * draw a chart offscreen into an image. renderChart first removes what an earlier render left
 * behind: plottables, items, the legend's layout place and the value marks. It then sets the title
 * and axes. Grid charts are handed to the grid renderer. For the others, it adds one plottable per
 * series, chosen by the series kind, and one line item per reference line. Afterwards it picks
 * tick steps, hides the axes of pie-only charts, decides whether the legend shows, and fits each
 * axis through applyAxisRanges.
 */
#include "gui/charts/chart_renderer.h"
#include "gui/charts/chart_extras_renderer.h"

#include "core/charts/bar_width.h"
#include "core/report/number_format.h"
#include "gui/charts/chart_axis_ticker.h"
#include "gui/charts/chart_legend.h"
#include "gui/charts/chart_type_plottables.h"
#include "gui/charts/control_chart_renderer.h"
#include "gui/charts/grid_chart_renderer.h"
#include "gui/charts/text_axis_ticker.h"

#include <QApplication>
#include <QImage>

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

namespace tallyra {

namespace {

// Beyond this many points in view, value marks would only be a smear.
constexpr int kMaxVisibleMarks = 1000;
// ValueMarks has no meta-object of its own; its name finds it again.
const char* const kMarksName = "tallyraValueMarks";

// The description's colour has no alpha, so the result is opaque.
QColor toQColor(const ChartColor& c) { return QColor(c.r, c.g, c.b); }

Qt::PenStyle toQtPenStyle(PenStyle style) {
    switch (style) {
    case PenStyle::Solid: return Qt::SolidLine;
    case PenStyle::Dash: return Qt::DashLine;
    case PenStyle::Dot: return Qt::DotLine;
    case PenStyle::DashDot: return Qt::DashDotLine;
    case PenStyle::None: return Qt::NoPen;
    }
    // Fallback for a value outside the listed ones.
    return Qt::SolidLine;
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
    return QCPScatterStyle::ssNone;
}

QPen seriesPen(const ChartSeries& s, const QColor& color) {
    // An explicit pen colour overrides the series colour. Width and style always come from the
    // pen.
    QPen pen(s.pen.color ? toQColor(*s.pen.color) : color);
    pen.setWidthF(s.pen.width);
    pen.setStyle(toQtPenStyle(s.pen.style));
    return pen;
}

QColor fillColor(const ChartSeries& s, const QColor& color) {
    return s.fill ? toQColor(*s.fill) : color;
}

bool drawableOn(const QCPAxis* axis, double v) {
    // NaN and infinities are never drawn, and a logarithmic axis also drops zero and negatives. A
    // value of 0 on a log axis is skipped; on a linear axis it is kept.
    return std::isfinite(v) && (axis->scaleType() == QCPAxis::stLinear || v > 0);
}

// Value marks: each point's value (or the number asked for) in a small
// framed label above it, drawn only for the points in view.
class ValueMarks : public QCPLayerable {
public:
    ValueMarks(QCustomPlot* plot, QCPAxis* keyAxis, QCPAxis* valueAxis, QVector<double> keys,
               QVector<double> values, int fontSize, QVector<double> numbers = {})
        : QCPLayerable(plot), keyAxis_(keyAxis), valueAxis_(valueAxis), keys_(std::move(keys)),
          values_(std::move(values)), numbers_(std::move(numbers)), fontSize_(fontSize) {
        setObjectName(kMarksName);
        // A numbers list of the wrong length, including the default empty one, is replaced by the
        // values, so the marks show the values.
        if (numbers_.size() != values_.size())
            numbers_ = values_;
    }

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override {
        // The antialiasing of the aeOther element class applies to the marks.
        applyAntialiasingHint(painter, mAntialiased, QCP::aeOther);
    }
    // The whole plot, so that the mark of a point at the top edge shows.
    QRect clipRect() const override { return mParentPlot->viewport(); }

    void draw(QCPPainter* painter) override {
        const QCPRange keys = keyAxis_->range(), values = valueAxis_->range();
        std::vector<int> shown;
        // Collects the points whose key and value both lie in the visible ranges.
        for (int i = 0; i < keys_.size(); ++i) {
            if (keys.contains(keys_[i]) && values.contains(values_[i])) {
                shown.push_back(i);
                // Once more than kMaxVisibleMarks points are in view, this redraw shows no marks
                // at all. Zooming in until fewer points are visible brings them back.
                if (static_cast<int>(shown.size()) > kMaxVisibleMarks)
                    return;
            }
        }
        QFont font = painter->font();
        font.setPointSize(fontSize_);
        painter->setFont(font);
        const QFontMetrics metrics(font);
        // With a vertical key axis (horizontal bars), the key's pixel is the y coordinate, so the
        // pair is swapped.
        const bool vertical = keyAxis_->orientation() == Qt::Vertical;
        for (int i : shown) {
            const double px = keyAxis_->coordToPixel(keys_[i]);
            const double py = valueAxis_->coordToPixel(values_[i]);
            const QPointF at = vertical ? QPointF(py, px) : QPointF(px, py);
            const QString text =
                QString::fromStdString(formatChartNumber(numbers_[i], "#,##0.###", '.'));
            // The text's bounds, padded by 2 pixels left and right and 1 pixel above and below.
            QRectF box = metrics.boundingRect(text).adjusted(-2, -1, 2, 1);
            // The box sits 6 pixels from the point: to its right for a vertical key axis, above it
            // otherwise.
            box.moveCenter(vertical ? at + QPointF(box.width() / 2 + 6, 0)
                                    : at - QPointF(0, box.height() / 2 + 6));
            painter->setPen(QPen(Qt::gray));
            painter->setBrush(QColor(255, 255, 225));
            painter->drawRect(box);
            painter->setPen(Qt::black);
            painter->drawText(box, Qt::AlignCenter, text);
        }
    }

private:
    QCPAxis* keyAxis_;
    QCPAxis* valueAxis_;
    QVector<double> keys_, values_, numbers_;
    int fontSize_;
};

void setUpAxis(QCPAxis* axis, const ChartAxis& wanted) {
    axis->setLabel(QString::fromStdString(wanted.title));
    QFont labelFont = axis->labelFont();
    if (wanted.titleFontSize > 0)
        labelFont.setPointSize(wanted.titleFontSize);
    axis->setLabelFont(labelFont);
    // Probability paper takes over the axis. Scale, labels and increment are not looked at.
    if (wanted.probability != ProbabilityScale::None)
        return setUpProbabilityAxis(axis, wanted);

    if (wanted.scale == AxisScale::Logarithmic) {
        axis->setScaleType(QCPAxis::stLogarithmic);
        auto ticker = QSharedPointer<QCPAxisTickerLog>::create();
        ticker->setLogBase(wanted.logBase);
        axis->setTicker(ticker);
        // Log ticks are formatted as plain general numbers.
        axis->setNumberFormat("g");
        return;
    }
    axis->setScaleType(QCPAxis::stLinear);
    // A general number format with beautified powers of ten.
    axis->setNumberFormat("gb");
    // Text labels come first, then a fixed increment, then the readable default ticker.
    if (!wanted.labels.empty()) {
        axis->setTicker(makeTextAxisTicker(axis, wanted.labels));
    } else if (wanted.increment > 0) {
        // The increment is the smallest step; wider ranges take multiples.
        auto ticker = QSharedPointer<QCPAxisTickerFixed>::create();
        ticker->setTickStep(wanted.increment);
        // ssMultiples lets the ticker use whole multiples of the increment when single steps would
        // crowd the axis.
        ticker->setScaleStrategy(QCPAxisTickerFixed::ssMultiples);
        axis->setTicker(ticker);
    } else {
        axis->setTicker(QSharedPointer<ReadableAxisTicker>::create(axis));
    }
}

void setTitle(QCustomPlot& plot, const ChartSpec& chart) {
    QCPLayoutGrid* layout = plot.plotLayout();
    // A title is recognised only as a text element at (0,0) when the layout has more than one row,
    // that is, when an earlier call inserted the title row above the axis rect.
    auto* title = layout->rowCount() > 1 ? qobject_cast<QCPTextElement*>(layout->element(0, 0))
                                         : nullptr;
    if (chart.title.empty()) {
        if (title) {
            layout->remove(title);
            // simplify() drops the row the removed title leaves empty.
            layout->simplify();
        }
        return;
    }
    if (!title) {
        // A new row 0 pushes the axis rect down by one row.
        layout->insertRow(0);
        title = new QCPTextElement(&plot);
        layout->addElement(0, 0, title);
    }
    QFont font = title->font();
    // Without a size in the description, the title is 12 points.
    font.setPointSize(chart.titleFontSize > 0 ? chart.titleFontSize : 12);
    title->setFont(font);
    title->setText(QString::fromStdString(chart.title));
}

// The drawable points of a series, as keys and values of its plottable.
struct SeriesData {
    QVector<double> keys, values;
};

// Pairs x and y only up to the shorter list, and skips a point when either coordinate cannot be
// drawn on its own axis. For example, x = {1,2,3} and y = {5,0} on a log y axis give n = 2, the
// second point is dropped, and the result is keys {1}, values {5}. When swapped, y becomes the
// key.
SeriesData drawablePoints(const ChartSeries& s, const QCPAxis* xAxis, const QCPAxis* yAxis,
                          bool swapped) {
    SeriesData d;
    const std::size_t n = std::min(s.x.size(), s.y.size());
    d.keys.reserve(static_cast<qsizetype>(n));
    d.values.reserve(static_cast<qsizetype>(n));
    for (std::size_t i = 0; i < n; ++i) {
        if (!drawableOn(xAxis, s.x[i]) || !drawableOn(yAxis, s.y[i]))
            continue;
        d.keys.push_back(swapped ? s.y[i] : s.x[i]);
        d.values.push_back(swapped ? s.x[i] : s.y[i]);
    }
    return d;
}

// What the marks of drawn points show: their values along the value axis,
// or their x.
QVector<double> markNumbers(const ChartSeries& s, const SeriesData& data, bool swapped) {
    if (s.markText == MarkText::XValue)
        return swapped ? data.values : data.keys;
    return data.values;
}


QCPAbstractPlottable* addLineLike(QCustomPlot& plot, const ChartSeries& s, const QColor& color,
                                  std::vector<ValueMarks*>& marks) {
    QCPAxis* x = plot.xAxis;
    QCPAxis* y = valueAxisFor(plot, s);
    const bool xSorted = std::is_sorted(s.x.begin(), s.x.end());
    const bool ySorted = std::is_sorted(s.y.begin(), s.y.end());
    // Points are never reordered: a graph takes data sorted along one axis
    // (with adaptive sampling), anything else is a curve in worksheet order.
    const bool points = s.kind == SeriesKind::Point;
    // A horizontal line runs along the left axis: y is its key.
    const bool horizontal = s.kind == SeriesKind::HorizontalLine;
    // Point series always become a graph keyed on x. Other kinds are keyed on x when x is sorted,
    // otherwise on y (swapped) when y is sorted, otherwise they become a curve. For example, x =
    // {3,1,2} and y = {1,2,3} give a graph keyed on y. Horizontal lines are keyed on y only when y
    // is sorted.
    const bool swapped = horizontal ? ySorted : !points && !xSorted && ySorted;
    const bool asGraph = horizontal ? ySorted : points || xSorted || ySorted;
    SeriesData data = drawablePoints(s, x, y, swapped);

    QCPScatterStyle scatter(toShape(s.marker), s.markerSize);
    // Points without a marker get squares, since nothing else would show them.
    if (points && s.marker == MarkerStyle::None)
        scatter.setShape(QCPScatterStyle::ssSquare);
    scatter.setPen(QPen(color));
    // Point markers are filled in the series colour; the markers of lines are hollow, with a white
    // fill.
    scatter.setBrush(points ? QBrush(color) : QBrush(Qt::white));

    QCPAbstractPlottable* result = nullptr;
    if (asGraph) {
        // A swapped graph uses the value axis as its key axis.
        QCPGraph* graph = swapped ? plot.addGraph(y, x) : plot.addGraph(x, y);
        // The last argument says whether the keys are already sorted. For points it is true only
        // when they are, so the graph sorts unsorted points itself; no line joins them, so the
        // order does not show.
        graph->setData(data.keys, data.values,
                       !points || std::is_sorted(data.keys.begin(), data.keys.end()));
        graph->setLineStyle(points                        ? QCPGraph::lsNone
                            : s.kind == SeriesKind::Stairs ? QCPGraph::lsStepLeft
                                                           : QCPGraph::lsLine);
        graph->setScatterStyle(scatter);
        graph->setAdaptiveSampling(true);
        if (s.kind == SeriesKind::Area) {
            QColor fill = fillColor(s, color);
            // 160 of 255: the area stays partly see-through, so data behind it shows.
            fill.setAlpha(160);
            graph->setBrush(fill);
        }
        result = graph;
    } else {
        // A curve keeps the points in the order of the series.
        auto* curve = new QCPCurve(x, y);
        if (s.kind == SeriesKind::Stairs) {
            // Steps between consecutive points: across at the old value, then up.
            SeriesData steps;
            for (qsizetype i = 0; i < data.keys.size(); ++i) {
                if (i > 0) {
                    steps.keys.push_back(data.keys[i]);
                    steps.values.push_back(data.values[i - 1]);
                }
                steps.keys.push_back(data.keys[i]);
                steps.values.push_back(data.values[i]);
            }
            data = steps;
        }
        curve->setData(data.keys, data.values);
        curve->setScatterStyle(scatter);
        if (s.kind == SeriesKind::Area) {
            QColor fill = fillColor(s, color);
            fill.setAlpha(160);
            curve->setBrush(fill);
        }
        result = curve;
    }
    // Points are drawn only by their markers, with no pen to join them.
    result->setPen(points ? QPen(Qt::NoPen) : seriesPen(s, color));
    if (s.marks) {
        // Recomputed from the series, so the corner points added for stairs get no marks.
        SeriesData markData = drawablePoints(s, x, y, swapped);
        // The marks use the plottable's own key and value axes, swapped like the data.
        marks.push_back(new ValueMarks(&plot, swapped ? y : x, swapped ? x : y, markData.keys,
                                       markData.values, s.marksFontSize,
                                       markNumbers(s, markData, swapped)));
    }
    return result;
}

QCPAbstractPlottable* addBars(QCustomPlot& plot, const ChartSeries& s, const QColor& color,
                              QCPBars*& lastStacked, std::vector<ValueMarks*>& marks) {
    const bool horizontal = s.kind == SeriesKind::HorizontalBar;
    QCPAxis* keyAxis = horizontal ? plot.yAxis : plot.xAxis;
    // Horizontal bars take their values on the bottom axis and never use the right axis.
    QCPAxis* valueAxis = horizontal ? plot.xAxis : valueAxisFor(plot, s);
    // Drawability is checked on the bottom and left axes, with y becoming the key for horizontal
    // bars.
    SeriesData data = drawablePoints(s, plot.xAxis, plot.yAxis, horizontal);
    auto* bars = new QCPBars(keyAxis, valueAxis);
    bars->setData(data.keys, data.values);
    const BarWidth width = defaultBarWidth({data.keys.begin(), data.keys.end()});
    bars->setWidth(s.barWidth > 0 ? s.barWidth : width.width);
    // Histograms, and series whose pen names a colour, use the series pen; other bars get an
    // outline 150% darker than their fill.
    bars->setPen(s.pen.color || s.kind == SeriesKind::Histogram ? seriesPen(s, color)
                                                                 : QPen(color.darker(150)));
    QColor fill = fillColor(s, color);
    // When the automatic width makes bars overlap, the fill's alpha is capped at 150 so covered
    // bars show through.
    if (s.barWidth <= 0 && width.overlap) fill.setAlpha(std::min(fill.alpha(), 150));
    bars->setBrush(fill);
    // Each stacked series sits on the previous stacked one in series order. lastStacked is shared
    // across the whole render loop.
    if (s.stacked) {
        bars->setStackingGap(0);
        if (lastStacked)
            bars->moveAbove(lastStacked);
        lastStacked = bars;
    }
    if (s.marks)
        marks.push_back(new ValueMarks(&plot, keyAxis, valueAxis, data.keys, data.values,
                                       s.marksFontSize, markNumbers(s, data, horizontal)));
    return bars;
}

QCPAbstractPlottable* addBox(QCustomPlot& plot, const ChartSeries& s, const QColor& color) {
    auto* box = new QCPStatisticalBox(plot.xAxis, plot.yAxis);
    if (s.box) {
        const BoxStatistics& b = *s.box;
        // The box is skipped when its position or lower whisker cannot be drawn. Outliers are
        // filtered one by one.
        const bool drawable = drawableOn(plot.xAxis, b.position) &&
                              drawableOn(plot.yAxis, b.lowerWhisker);
        if (drawable) {
            QVector<double> outliers;
            for (double v : b.outliers)
                if (drawableOn(plot.yAxis, v))
                    outliers.push_back(v);
            box->addData(b.position, b.lowerWhisker, b.q1, b.median, b.q3, b.upperWhisker,
                         outliers);
        }
    }
    const QPen pen = seriesPen(s, color);
    box->setPen(pen);
    // Whiskers are dashed and the median is twice the pen width. The box is 0.5 units wide,
    // matching makeRoomForBoxes' spacing of one unit.
    box->setWhiskerPen(QPen(pen.color(), pen.widthF(), Qt::DashLine));
    box->setWhiskerBarPen(pen);
    QPen median = pen;
    median.setWidthF(pen.widthF() * 2);
    box->setMedianPen(median);
    box->setBrush(fillColor(s, color));
    box->setWidth(0.5);
    box->setOutlierStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, pen.color(), 6));
    return box;
}

bool isHorizontalKind(SeriesKind kind) {
    return kind == SeriesKind::HorizontalBar || kind == SeriesKind::HorizontalLine;
}

// The axis's own labels, or the texts of the first visible series that has
// any, shown at its points' x (at their y on the left axis for the series
// drawn along it; a pie's texts name its slices).
ChartAxis axisWithTexts(const ChartSpec& chart, bool left) {
    ChartAxis axis = left ? chart.left : chart.bottom;
    // Log axes never take series texts as labels.
    if (!axis.labels.empty() || axis.scale == AxisScale::Logarithmic)
        return axis;
    for (const ChartSeries& s : chart.series) {
        // Skips hidden series, series without texts, pies, and series drawn along the other axis.
        // Only the first match is used.
        if (!s.visible || s.texts.empty() || s.kind == SeriesKind::Pie ||
            isHorizontalKind(s.kind) != left)
            continue;
        const std::vector<double>& at = left ? s.y : s.x;
        for (std::size_t i = 0; i < s.texts.size() && i < at.size(); ++i)
            axis.labels.push_back({at[i], s.texts[i]});
        break;
    }
    return axis;
}

// True when every coordinate the series show along an axis is a whole
// number: its ticks then never fall between them.
bool wholeNumbersAlong(const ChartSpec& chart, bool left) {
    // Boxes make it false. Non-finite values never make it false but still count as coordinates,
    // and an axis with no visible coordinates gives false.
    bool any = false;
    for (const ChartSeries& s : chart.series) {
        if (!s.visible)
            continue;
        if (s.box)
            return false;
        for (double v : left ? s.y : s.x) {
            if (std::isfinite(v) && v != std::floor(v))
                return false;
            any = true;
        }
    }
    return any;
}

void chooseTickSteps(QCPAxis* axis, bool wholeNumbers) {
    // Only the readable default ticker is told; text, fixed, log and probability tickers keep
    // their own steps.
    if (auto ticker = axis->ticker().dynamicCast<ReadableAxisTicker>())
        ticker->setIntegerSteps(wholeNumbers);
}

// The data's range with a little room, so that markers at the ends show.
void rescaleAxis(QCPAxis* axis) {
    // Fits the visible plottables only.
    axis->rescale(true);
    widenForBars(axis);
    QCPRange r = axis->range();
    const bool log = axis->scaleType() == QCPAxis::stLogarithmic;
    // A range of zero size is a single value. On a log axis it is halved and doubled, so 10 gives
    // 5..20. On a linear axis it is widened by 10% of the value, or by 1 around zero: 50 gives
    // 45..55, and 0 gives -1..1.
    if (r.size() <= 0) {
        if (log)
            axis->setRange(r.lower / 2, r.upper * 2);
        else {
            double pad = r.lower == 0 ? 1 : std::fabs(r.lower) * 0.1;
            axis->setRange(r.lower - pad, r.upper + pad);
        }
        return;
    }
    if (log) {
        // 3% room on each side, taken as a ratio on log axes. For 1..1000 the factor is 1000^0.03
        // ≈ 1.23, giving about 0.81..1230; a linear 0..100 becomes -3..103.
        const double factor = std::pow(r.upper / r.lower, 0.03);
        axis->setRange(r.lower / factor, r.upper * factor);
    } else {
        const double pad = r.size() * 0.03;
        axis->setRange(r.lower - pad, r.upper + pad);
    }
}

void applyAxisRange(QCPAxis* axis, const ChartAxis& wanted) {
    const bool log = wanted.scale == AxisScale::Logarithmic;
    // A fixed range needs automatic off and maximum above minimum; on a log axis the minimum must
    // also be positive. Anything else falls back to fitting the data.
    const bool fixed =
        !wanted.automatic && wanted.maximum > wanted.minimum && !(log && wanted.minimum <= 0);
    if (fixed)
        axis->setRange(wanted.minimum, wanted.maximum);
    else
        rescaleAxis(axis);
}

// Boxes stand a unit apart: an automatic bottom axis leaves a unit of room
// on each side of them.
void makeRoomForBoxes(QCPAxis* axis, const ChartSpec& chart) {
    // Only an automatic, linear bottom axis is adjusted.
    if (!chart.bottom.automatic || chart.bottom.scale == AxisScale::Logarithmic)
        return;
    double low = INFINITY, high = -INFINITY;
    bool onlyBoxes = true;
    for (const ChartSeries& s : chart.series) {
        if (!s.visible)
            continue;
        if (!s.box) {
            onlyBoxes = false;
            continue;
        }
        low = std::min(low, s.box->position - 1);
        high = std::max(high, s.box->position + 1);
    }
    // No visible box leaves low above high, and the range stays as it is.
    if (low > high)
        return;
    const QCPRange r = axis->range();
    // Boxes at 1 and 3 give exactly 0..4 when only boxes are visible. With other series, the
    // current range is widened to include 0..4.
    axis->setRange(onlyBoxes ? QCPRange(low, high)
                             : QCPRange(std::min(r.lower, low), std::max(r.upper, high)));
}

} // namespace

QColor paletteColor(std::size_t index) {
    // A qualitative palette: distinct hues of similar weight, none glaring.
    static const QColor palette[] = {
        QColor(78, 121, 167),  QColor(242, 142, 43), QColor(225, 87, 89),
        QColor(118, 183, 178), QColor(89, 161, 79),  QColor(237, 201, 72),
        QColor(176, 122, 161), QColor(255, 157, 167), QColor(156, 117, 95),
        QColor(186, 176, 172),
    };
    // The palette repeats every ten colours: index 12 gets the third one.
    return palette[index % std::size(palette)];
}

QColor seriesColor(const ChartSeries& series, std::size_t index) {
    if (series.color)
        return toQColor(*series.color);
    return paletteColor(index);
}

RenderedChart renderChart(QCustomPlot& plot, const ChartSpec& chart) {
    plot.clearPlottables();
    plot.clearItems();
    detachLegend(plot);
    // Value marks are layerables, neither plottables nor items, so the clears above miss them;
    // they are found by object name instead.
    for (QCPLayerable* old : plot.findChildren<QCPLayerable*>(kMarksName))
        delete old;
    plot.setBackground(Qt::white);
    setTitle(plot, chart);
    setUpAxis(plot.xAxis, axisWithTexts(chart, false));
    setUpAxis(plot.yAxis, axisWithTexts(chart, true));
    // The right axis is dressed with the same setUpAxis as the left.
    setUpRightAxis(plot, chart, setUpAxis);
    // Room for the tick labels where the chart asks for it.
    QMargins minimum(0, 0, 0, 0);
    if (chart.left.labelSize > 0)
        minimum.setLeft(chart.left.labelSize + (chart.left.title.empty() ? 10 : 30));
    if (chart.bottom.labelSize > 0)
        minimum.setBottom(chart.bottom.labelSize + (chart.bottom.title.empty() ? 10 : 30));
    plot.axisRect()->setMinimumMargins(minimum);
    // Grid charts skip the series loop below. Here the legend is only attached, without the
    // visibility decision or axis ranges of that path.
    if (chart.grid) {
        RenderedChart rendered = renderGridChart(plot, chart);
        attachLegend(plot);
        return rendered;
    }

    RenderedChart rendered;
    std::vector<ValueMarks*> marks;
    QCPBars* lastStacked = nullptr;
    for (std::size_t i = 0; i < chart.series.size(); ++i) {
        const ChartSeries& s = chart.series[i];
        if (!s.visible) {
            // A null entry keeps the plottables list aligned index for index with chart.series.
            rendered.plottables.push_back(nullptr);
            continue;
        }
        // The colour comes from the series index, hidden series included, so hiding one series
        // leaves the others' palette colours unchanged.
        const QColor color = seriesColor(s, i);
        QCPAbstractPlottable* p = nullptr;
        switch (s.kind) {
        case SeriesKind::Line:
        case SeriesKind::Point:
        case SeriesKind::Stairs:
        case SeriesKind::Area: p = addLineLike(plot, s, color, marks); break;
        case SeriesKind::Bar:
        case SeriesKind::HorizontalBar:
        case SeriesKind::Histogram:
            p = drawsStyledBars(s) ? addChartTypeSeries(plot, chart, i, color)
                                   : addBars(plot, s, color, lastStacked, marks);
            break;
        case SeriesKind::BoxPlot: p = addBox(plot, s, color); break;
        case SeriesKind::HorizontalLine: p = addLineLike(plot, s, color, marks); break;
        case SeriesKind::Pie:
        case SeriesKind::Shape:
        case SeriesKind::Arrow: p = addChartTypeSeries(plot, chart, i, color); break;
        case SeriesKind::ControlChart: p = addControlChart(plot, s, color); break;
        case SeriesKind::Point3D: p = addPoint3DSeries(plot, chart, i, color); break;
        }
        // Styled bars and arrows get their mark points from the chart-type module; the other kinds
        // added their own marks already. alongLeft makes the left axis the key axis.
        if (s.marks && (drawsStyledBars(s) || s.kind == SeriesKind::Arrow)) {
            if (std::optional<MarkPoints> m = chartTypeMarkPoints(s))
                marks.push_back(new ValueMarks(&plot, m->alongLeft ? plot.yAxis : plot.xAxis,
                                               m->alongLeft ? plot.xAxis : plot.yAxis, m->keys,
                                               m->values, s.marksFontSize, m->numbers));
        }
        addHighlightedPoints(plot, s);
        p->setName(QString::fromStdString(s.title));
        if (!s.inLegend) p->removeFromLegend();
        rendered.plottables.push_back(p);
    }
    for (const ChartLine& line : chart.lines) {
        auto* item = new QCPItemLine(&plot);
        item->start->setCoords(line.x1, line.y1);
        item->end->setCoords(line.x2, line.y2);
        // Black, 1 pixel, and blue, 2 pixels, when selected. styleChartLine may then replace the
        // normal pen.
        item->setPen(QPen(Qt::black, 1));
        item->setSelectedPen(QPen(Qt::blue, 2));
        styleChartLine(plot, item, line);
        rendered.lines.push_back(item);
    }
    chooseTickSteps(plot.xAxis, wholeNumbersAlong(chart, false));
    chooseTickSteps(plot.yAxis, wholeNumbersAlong(chart, true));
    // Pies have no use for axes.
    const bool axes = !onlyPies(chart);
    for (QCPAxis* axis : {plot.xAxis, plot.yAxis}) {
        axis->setVisible(axes);
        axis->grid()->setVisible(axes);
    }
    // A legend of one entry without a name says nothing.
    const int entries = legendEntryCount(*plot.legend);
    bool named = false;
    for (const ChartSeries& s : chart.series)
        named = named || (s.visible && s.inLegend && !s.title.empty());
    // The legend shows only when the chart asks for it and it has entries, and then only with more
    // than one entry or a visible, named series listed in it. A single unnamed series gets no
    // legend.
    plot.legend->setVisible(chart.legend && entries > 0 && (entries > 1 || named));
    // Attached after the visibility is decided, because attachLegend leaves a hidden legend out of
    // the layout.
    attachLegend(plot);
    // Ranges come last, once every plottable exists, since fitting reads their data.
    applyAxisRanges(plot, chart);
    return rendered;
}

// Half a label of room above the left axis and right of the bottom one:
// a tick label that would cross the widget's edge is not drawn at all, so
// without it the top value of the left axis goes missing.
static void makeRoomForEndLabels(QCustomPlot& plot) {
    QCPAxisRect* rect = plot.axisRect();
    QMargins minimum = rect->minimumMargins();
    const QFontMetrics leftLabels(plot.yAxis->tickLabelFont());
    // The top margin is at least half a tick label's height plus 2 pixels; 14-pixel labels give 9
    // pixels.
    minimum.setTop(std::max(minimum.top(), leftLabels.height() / 2 + 2));
    const QFontMetrics bottomLabels(plot.xAxis->tickLabelFont());
    // The right margin uses the width of the bottom axis's upper bound written with six
    // significant digits, halved, plus 4 pixels.
    const QString last = QString::number(plot.xAxis->range().upper, 'g', 6);
    minimum.setRight(std::max(minimum.right(), bottomLabels.horizontalAdvance(last) / 2 + 4));
    rect->setMinimumMargins(minimum);
}

void applyAxisRanges(QCustomPlot& plot, const ChartSpec& chart) {
    applyAxisRange(plot.xAxis, chart.bottom);
    // Boxes widen the bottom range only after it has been fitted or fixed.
    makeRoomForBoxes(plot.xAxis, chart);
    applyAxisRange(plot.yAxis, chart.left);
    makeRoomForMarks(plot, chart);
    if (chart.right) applyAxisRange(plot.yAxis2, *chart.right);
    // Last, because the right margin depends on the final bottom range.
    makeRoomForEndLabels(plot);
}

void ensureChartApplication() {
    // An existing application, with or without a display, is used as it is.
    if (QApplication::instance())
        return;
    // Nothing is shown: the offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static, because a QApplication keeps using argc and argv for its whole lifetime.
    static int argc = 1;
    static char name[] = "tallyra";
    static char* argv[] = {name, nullptr};
    // Lives until the process ends; destroying it after main would be too late.
    new QApplication(argc, argv);
}

QImage renderChartImage(const ChartSpec& chart, int width, int height) {
    ensureChartApplication();
    QCustomPlot plot;
    plot.resize(width, height);
    renderChart(plot, chart);
    plot.replot();
    // Draws at exactly width × height and returns the result as a QImage.
    return plot.toPixmap(width, height).toImage();
}

} // namespace tallyra
