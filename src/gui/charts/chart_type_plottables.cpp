/*
 * Plottables for chart types that stock QCustomPlot bars and graphs do not cover: shaded bars
 * (rectangle, pyramid, cylinder, optionally one self-stacked column), pies, framed shapes and
 * arrow chains. addChartTypeSeries picks the plottable by series kind and builds it on the plot's
 * xAxis and yAxis, swapped for horizontal bars. Each plottable keeps its own copy of the series
 * and draws from it in draw(). It reports ranges through getKeyRange/getValueRange so that
 * automatic axes fit it. The free helpers after it supply value-mark positions and adjust axis
 * ranges. widenForBars and makeRoomForMarks build on the range an axis already has, so they belong
 * after the ranges are set.
 */
#include "gui/charts/chart_type_plottables.h"

#include "core/charts/bar_width.h"
#include "core/report/number_format.h"
#include "gui/charts/chart_legend.h"
#include "gui/charts/chart_renderer.h"

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace tallyra {

namespace {

// Beyond this many slice labels a pie is only a smear of text.
constexpr int kMaxPieLabels = 100;
// Bars narrower than this (pixels) are drawn flat: no shading to see.
constexpr double kMinShadedWidth = 4;

// The colour of point i: the palette's by point when the series asks for
// it (and has no colour of its own), otherwise the series colour.
QColor pointColor(const ChartSeries& s, const QColor& color, std::size_t i) {
    // A series with a colour of its own ignores colorEachPoint. Index i is the point's position,
    // so the palette cycles along the points.
    return s.colorEachPoint && !s.color ? paletteColor(i) : color;
}

QString markNumber(double v) {
    return QString::fromStdString(formatChartNumber(v, "#,##0.###", '.'));
}

// Skips non-finite values and those outside the sign domain. Example: {-2, 0, 3} under sdPositive
// gives [3, 3]. When nothing remains, low stays +inf above high = -inf, so found is false and a
// default range comes back.
QCPRange rangeOf(const std::vector<double>& v, QCP::SignDomain domain, bool& found) {
    double low = INFINITY, high = -INFINITY;
    for (double x : v) {
        if (!std::isfinite(x) || (domain == QCP::sdPositive && x <= 0) ||
            (domain == QCP::sdNegative && x >= 0))
            continue;
        low = std::min(low, x);
        high = std::max(high, x);
    }
    found = low <= high;
    return found ? QCPRange(low, high) : QCPRange();
}

// ---- bars: rectangles, pyramids and cylinders, side by side or self-stacked

// One bar or stacked segment in pixels: `base` is the edge at the bar's
// foot, `end` the edge at its value (for a downward bar end is below base).
struct BarShape {
    // Pixel coordinates, where y grows downward: for a bar rising from zero, end is less than
    // base.
    double left, right, base, end;
};

void drawFlatBar(QCPPainter* p, const BarShape& b, const QColor& color) {
    p->setPen(Qt::NoPen);
    p->setBrush(color);
    // normalized() keeps the rectangle valid whether the bar points up or down.
    p->drawRect(QRectF(QPointF(b.left, b.base), QPointF(b.right, b.end)).normalized());
}

QLinearGradient sideLit(const BarShape& b, const QColor& color) {
    // A horizontal gradient across the bar's width: darker at the left edge, brightest at 35 %,
    // darkest at the right edge, which gives the round or slanted faces their depth.
    QLinearGradient g(b.left, 0, b.right, 0);
    g.setColorAt(0, color.darker(125));
    g.setColorAt(0.35, color.lighter(135));
    g.setColorAt(1, color.darker(160));
    return g;
}

// A plain bar: filled, outlined in the series' pen or a darker shade.
void drawRectangleBar(QCPPainter* p, const QRectF& r, const QColor& color,
                      const std::optional<ChartColor>& penColor, double penWidth) {
    // An explicit pen colour uses the series' pen width; without one the outline is a 1-pixel
    // darker shade of the fill.
    p->setPen(penColor ? QPen(QColor(penColor->r, penColor->g, penColor->b), penWidth)
                       : QPen(color.darker(150), 1));
    p->setBrush(color);
    p->drawRect(r);
}

// A slice of a pyramid whose foot spans the bar at `foot` and whose apex is
// at `apex`: the part between the pixel heights from and to.
void drawPyramidSlice(QCPPainter* p, const BarShape& b, double foot, double apex, double from,
                      double to, const QColor& color) {
    const double centre = (b.left + b.right) / 2, half = (b.right - b.left) / 2;
    // The half-width tapers linearly from the foot to the apex. Example: foot at 200 px and apex
    // at 100 px put y = 150 at t = 0.5, so the half-width is half the bar's. When apex equals
    // foot, t is 0 and the full width is used, avoiding a division by zero.
    auto halfAt = [&](double y) {
        const double t = apex == foot ? 0 : (y - foot) / (apex - foot);
        return half * std::clamp(1 - t, 0.0, 1.0);
    };
    const double h1 = halfAt(from), h2 = halfAt(to);
    QPolygonF slice;
    slice << QPointF(centre - h1, from) << QPointF(centre + h1, from) << QPointF(centre + h2, to)
          << QPointF(centre - h2, to);
    p->setPen(QPen(color.darker(170), 1));
    p->setBrush(sideLit(b, color));
    p->drawPolygon(slice);
}

// A cylinder's cap: an ellipse as wide as the bar.
QRectF capAt(const BarShape& b, double y) {
    // The cap's height is 30 % of the bar width, at most 24 px. A 40 px bar gets a 12 px ellipse,
    // a 100 px bar 24 px.
    const double height = std::min((b.right - b.left) * 0.3, 24.0);
    return QRectF(b.left, y - height / 2, b.right - b.left, height);
}

void drawCylinder(QCPPainter* p, const BarShape& b, const QColor& color, bool topCap) {
    const QRectF footCap = capAt(b, b.base), endCap = capAt(b, b.end);
    QPainterPath body;
    body.moveTo(b.left, b.end);
    body.lineTo(b.left, b.base);
    // The near half of the foot's ellipse.
    const bool up = b.end <= b.base;
    // Qt arc angles run counter-clockwise from three o'clock. Starting at 180° and sweeping +180
    // passes through the bottom of the ellipse for upward bars; -180 passes through the top for
    // downward ones, so the arc always bulges away from the bar's end.
    body.arcTo(footCap, 180, up ? 180 : -180);
    body.lineTo(b.right, b.end);
    body.closeSubpath();
    p->setPen(QPen(color.darker(170), 1));
    p->setBrush(sideLit(b, color));
    p->drawPath(body);
    // Inner segments of a stacked column get no cap, so their joins show no ellipse.
    if (topCap) {
        p->setBrush(color.lighter(125));
        p->drawEllipse(endCap);
    }
}

// Draws its bars itself. Ordinary data go through drawBars, while after setSegments the single
// data point stands for one column of stacked segments drawn by drawColumn.
class StyledBars : public QCPBars {
public:
    StyledBars(QCPAxis* keyAxis, QCPAxis* valueAxis, const ChartSeries& series,
               const QColor& color)
        : QCPBars(keyAxis, valueAxis), series_(series), color_(color) {}

    // Bars that overlap are drawn translucent: none hides another.
    void setTranslucent(bool on) { translucent_ = on; }

    // The column's segments, bottom to top: [lower, upper] per point.
    void setSegments(double position, const std::vector<double>& values) {
        // Non-finite values count as zero. Example: {2, NaN, 3} gives lower {0, 2, 2} and upper
        // {2, 2, 5}. The one data point at `position` carries the total 5, so QCPBars' key
        // handling sees the whole column.
        double sum = 0;
        lower_.clear();
        upper_.clear();
        for (double v : values) {
            if (!std::isfinite(v))
                v = 0;
            lower_.push_back(sum);
            sum += v;
            upper_.push_back(sum);
        }
        stacked_ = true;
        setData(QVector<double>{position}, QVector<double>{sum});
    }
    const std::vector<double>& segmentTops() const { return upper_; }

    QCPRange getValueRange(bool& found, QCP::SignDomain domain,
                           const QCPRange& inKeyRange) const override {
        if (!stacked_)
            return QCPBars::getValueRange(found, domain, inKeyRange);
        // Every segment top plus zero is included, so the axis covers the foot and any dip.
        // Example: {3, -5} has tops {3, -2}, giving the range [-2, 3].
        std::vector<double> ends = upper_;
        ends.push_back(0);
        return rangeOf(ends, domain, found);
    }

protected:
    void draw(QCPPainter* painter) override {
        if (!mKeyAxis || !mValueAxis || mDataContainer->isEmpty())
            return;
        applyDefaultAntialiasingHint(painter);
        if (stacked_)
            drawColumn(painter);
        else
            drawBars(painter);
    }

    void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override {
        // The icon is narrowed by 20 % on each side. Per-point colouring shows three flat stripes
        // in the first three palette colours; otherwise one capped bar shows the series' style.
        const QRectF r = rect.adjusted(rect.width() * 0.2, 0, -rect.width() * 0.2, 0);
        const BarShape b{r.left(), r.right(), r.bottom(), r.top()};
        if (series_.colorEachPoint && !series_.color) {
            const double third = r.height() / 3;
            for (int i = 0; i < 3; ++i)
                drawFlatBar(painter, {r.left(), r.right(), r.bottom() - i * third,
                                      r.bottom() - (i + 1) * third},
                            paletteColor(static_cast<std::size_t>(i)));
            return;
        }
        drawOne(painter, b, color_, true);
    }

private:
    void drawOne(QCPPainter* p, const BarShape& b, QColor color, bool topCap) const {
        // `color` is a copy, so capping its alpha at 150 touches only this bar.
        if (translucent_) color.setAlpha(std::min(color.alpha(), 150));
        if (b.right - b.left < kMinShadedWidth)
            return drawFlatBar(p, b, color);
        // A pyramid bar is a single slice from its foot to an apex at its value.
        switch (series_.barStyle) {
        case BarStyle::Rectangle:
            drawRectangleBar(p, QRectF(QPointF(b.left, b.base), QPointF(b.right, b.end)).normalized(),
                             color, series_.pen.color, series_.pen.width);
            break;
        case BarStyle::Pyramid: drawPyramidSlice(p, b, b.base, b.end, b.base, b.end, color); break;
        case BarStyle::Cylinder: drawCylinder(p, b, color, topCap); break;
        }
    }

    void drawBars(QCPPainter* painter) {
        QCPBarsDataContainer::const_iterator begin, end;
        getVisibleDataBounds(begin, end);
        // A vertical key axis means the bars lie along the left axis. Point colours use the
        // position in the data container, which is the worksheet order only when setData kept it.
        const bool horizontal = mKeyAxis->orientation() == Qt::Vertical;
        for (auto it = begin; it != end; ++it) {
            const QRectF r = getBarRect(it->key, it->value);
            const auto index = static_cast<std::size_t>(it - mDataContainer->constBegin());
            if (horizontal) {
                // Drawn along the left axis: plain bars only.
                const QColor color = pointColor(series_, color_, index);
                if (r.height() < kMinShadedWidth)
                    drawFlatBar(painter, {r.left(), r.right(), r.top(), r.bottom()}, color);
                else
                    drawRectangleBar(painter, r, color, series_.pen.color, series_.pen.width);
                continue;
            }
            // A bar rises when its value's pixel is at or above the zero pixel. base and end are
            // then taken from getBarRect's bottom and top, or the reverse for a downward bar.
            const double base = mValueAxis->coordToPixel(0);
            const bool up = mValueAxis->coordToPixel(it->value) <= base;
            const BarShape b{r.left(), r.right(), up ? r.bottom() : r.top(),
                             up ? r.top() : r.bottom()};
            drawOne(painter, b, pointColor(series_, color_, index), true);
        }
    }

    // One column: the segments stand on each other in worksheet order.
    void drawColumn(QCPPainter* painter) {
        const double key = mDataContainer->constBegin()->key;
        double lowerOffset = 0, upperOffset = 0;
        // getPixelWidth gives offsets either side of the key's pixel. min and max order them
        // whatever the axis direction.
        getPixelWidth(key, lowerOffset, upperOffset);
        const double centre = mKeyAxis->coordToPixel(key);
        const double left = centre + std::min(lowerOffset, upperOffset);
        const double right = centre + std::max(lowerOffset, upperOffset);
        // !(v < 0) lets NaN through, and NaN counts as zero in the segments. With no negative
        // value the tops only rise, so the bands can be cut from one pyramid. Example: {2, 3}
        // makes a pyramid from 0 to 5, with bands 0–2 and 2–5.
        const bool monotone = std::all_of(series_.y.begin(), series_.y.end(),
                                          [](double v) { return !(v < 0); });
        const double foot = mValueAxis->coordToPixel(0);
        const double apex = mValueAxis->coordToPixel(upper_.empty() ? 0 : upper_.back());
        for (std::size_t i = 0; i < upper_.size(); ++i) {
            const BarShape b{left, right, mValueAxis->coordToPixel(lower_[i]),
                             mValueAxis->coordToPixel(upper_[i])};
            const QColor color = pointColor(series_, color_, i);
            // Segments under 1 px tall, or a column under kMinShadedWidth wide, are drawn flat.
            if (std::fabs(b.end - b.base) < 1 || right - left < kMinShadedWidth) {
                drawFlatBar(painter, b, color);
            } else if (series_.barStyle == BarStyle::Pyramid && monotone) {
                // Bands of one pyramid rising over the whole column.
                drawPyramidSlice(painter, {left, right, foot, apex}, foot, apex, b.base, b.end,
                                 color);
            } else {
                drawOne(painter, b, color, i + 1 == upper_.size());
            }
        }
    }

    // A copy of the series, so the plottable does not depend on the caller's spec staying alive.
    const ChartSeries series_;
    QColor color_;
    bool translucent_ = false;
    bool stacked_ = false;
    std::vector<double> lower_, upper_;
};

// ---- pies

class PiePlottable : public QCPAbstractPlottable {
public:
    PiePlottable(QCPAxis* keyAxis, QCPAxis* valueAxis, const ChartSeries& series,
                 const QColor& color, double position)
        : QCPAbstractPlottable(keyAxis, valueAxis), series_(series), color_(color),
          position_(position) {
        // Only positive finite values make up the total. Zero, negative and NaN values also get no
        // slice, swatch or label, since draw, the legend and the labels all skip !(v > 0).
        for (double v : series.y)
            total_ += std::isfinite(v) && v > 0 ? v : 0;
    }

    double selectTest(const QPointF& pos, bool onlySelectable, QVariant*) const override {
        if (onlySelectable && !mSelectable)
            return -1;
        const QPointF centre = coordsToPixels(position_, 0);
        // A hit anywhere in the disc counts as distance 0; outside it, -1 means not hit.
        return QLineF(centre, pos).length() <= radius() ? 0 : -1;
    }

    QCPRange getKeyRange(bool& found, QCP::SignDomain domain) const override {
        // The pie spans one axis unit of radius; the extra room around it is for labels. Ranges
        // are found only for sdBoth, so a logarithmic axis gets none from a pie.
        const double room = labelled() ? 1.6 : 1.1;
        found = domain == QCP::sdBoth;
        return QCPRange(position_ - room, position_ + room);
    }
    QCPRange getValueRange(bool& found, QCP::SignDomain domain, const QCPRange&) const override {
        found = domain == QCP::sdBoth;
        return labelled() ? QCPRange(-1.25, 1.25) : QCPRange(-1.1, 1.1);
    }

protected:
    void draw(QCPPainter* painter) override {
        if (!mKeyAxis || !mValueAxis || total_ <= 0)
            return;
        applyDefaultAntialiasingHint(painter);
        const QPointF centre = coordsToPixels(position_, 0);
        const double r = radius();
        const QRectF box(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
        const std::size_t n = series_.y.size();
        // Separating lines only while slices are wide enough to show them.
        painter->setPen(n <= 200 ? QPen(Qt::white, 1) : QPen(Qt::NoPen));
        double start = 90; // clockwise from twelve o'clock
        for (std::size_t i = 0; i < n; ++i) {
            const double v = series_.y[i];
            if (!(v > 0))
                continue;
            const double span = v / total_ * 360;
            painter->setBrush(pointColor(series_, color_, i));
            // drawPie takes sixteenths of a degree, and a negative span runs clockwise. Example:
            // total 10 and v = 2.5 give span 90, drawn as -1440. max(1, …) keeps every positive
            // slice at least 1/16 degree wide.
            painter->drawPie(box, qRound(start * 16), -std::max(1, qRound(span * 16)));
            start -= span;
        }
        if (labelled())
            drawLabels(painter, centre, r);
    }

    void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override {
        const double r = std::min(rect.width(), rect.height()) / 2;
        const QRectF box(rect.center().x() - r, rect.center().y() - r, 2 * r, 2 * r);
        painter->setPen(QPen(Qt::white, 0.5));
        // 150 + 120 + 90 = 360, so the three sectors close the circle, coloured like points 0 to
        // 2.
        const int spans[] = {150, 120, 90};
        int start = 90;
        for (int i = 0; i < 3; ++i) {
            painter->setBrush(pointColor(series_, color_, static_cast<std::size_t>(i)));
            painter->drawPie(box, start * 16, -spans[i] * 16);
            start -= spans[i];
        }
    }

public:
    // The legend names each slice drawn, in its colour: by its text, or by
    // its value where the series has no texts.
    void listSlicesInLegend() {
        // Removing the plottable's own entry first leaves one swatch per drawn slice in its place.
        removeFromLegend();
        for (std::size_t i = 0; i < series_.y.size(); ++i) {
            if (!(series_.y[i] > 0))
                continue;
            const QString text =
                i < series_.texts.size() ? QString::fromStdString(series_.texts[i]) : QString();
            addSwatchToLegend(*mParentPlot, pointColor(series_, color_, i),
                              text.isEmpty() ? markNumber(series_.y[i]) : text);
        }
    }

private:
    // Every slice wide enough to point at is labelled with its value and
    // share (and its text, where the series has texts).
    bool labelled() const { return true; }

    double radius() const {
        // The pixel size of one unit on each axis. The smaller one is taken, so the pie stays
        // round. Example: 50 px per x unit and 40 px per y unit give a radius of 40.
        const double sx = std::fabs(mKeyAxis->coordToPixel(position_ + 1) -
                                    mKeyAxis->coordToPixel(position_));
        const double sy = std::fabs(mValueAxis->coordToPixel(1) - mValueAxis->coordToPixel(0));
        return std::min(sx, sy);
    }

    // The result has the form "text: value (share %)", or "value (share %)" without a text. The
    // share is the slice's percentage of the total, with one decimal.
    QString sliceText(std::size_t i) const {
        const QString label =
            i < series_.texts.size() ? QString::fromStdString(series_.texts[i]) : QString();
        const QString share = QString::fromStdString(
            formatChartNumber(series_.y[i] / total_ * 100, "0.0", '.'));
        const QString number = markNumber(series_.y[i]) + " (" + share + " %)";
        return label.isEmpty() ? number : label + ": " + number;
    }

    // Each slice's text outside the pie at its middle angle, with a short
    // leader; slivers too thin to point at stay unlabelled.
    void drawLabels(QCPPainter* painter, QPointF centre, double r) {
        QFont font = mParentPlot->font();
        font.setPointSize(series_.marksFontSize > 0 ? series_.marksFontSize : 8);
        painter->setFont(font);
        const QFontMetricsF metrics(font);
        double start = 90;
        int drawn = 0;
        // Labels stop after kMaxPieLabels drawn. start is advanced before the thin-slice test, so
        // skipped slices still move the angle on.
        for (std::size_t i = 0; i < series_.y.size() && drawn < kMaxPieLabels; ++i) {
            const double v = series_.y[i];
            if (!(v > 0))
                continue;
            const double span = v / total_ * 360;
            const double middle = (start - span / 2) * M_PI / 180;
            start -= span;
            if (span < 1.5)
                continue;
            const QString text = sliceText(i);
            if (text.isEmpty())
                continue;
            // The y component is negated because pixel y grows downward. The text box is pushed
            // outward by half its size plus a small gap, so it sits beyond the leader's end on
            // that side.
            const QPointF direction(std::cos(middle), -std::sin(middle));
            const QPointF from = centre + direction * r, to = centre + direction * (r + 8);
            painter->setPen(QPen(Qt::gray, 1));
            painter->drawLine(from, to);
            QRectF box = metrics.boundingRect(text);
            box.moveCenter(to + QPointF(direction.x() * (box.width() / 2 + 3),
                                        direction.y() * (box.height() / 2 + 1)));
            painter->setPen(Qt::black);
            painter->drawText(box, Qt::AlignCenter, text);
            ++drawn;
        }
    }

    const ChartSeries series_;
    QColor color_;
    double position_;
    double total_ = 0;
};

// ---- shapes

class ShapePlottable : public QCPAbstractPlottable {
public:
    // Only the first two points are used, as opposite corners of the shape's box. The range
    // methods still cover every x and y of the series.
    ShapePlottable(QCPAxis* keyAxis, QCPAxis* valueAxis, const ChartSeries& series,
                   const QColor& color)
        : QCPAbstractPlottable(keyAxis, valueAxis), series_(series), color_(color) {}

    double selectTest(const QPointF& pos, bool onlySelectable, QVariant*) const override {
        if (onlySelectable && !mSelectable)
            return -1;
        // A hit anywhere inside the box counts as distance 0.
        return pixelBox().contains(pos) ? 0 : -1;
    }
    QCPRange getKeyRange(bool& found, QCP::SignDomain domain) const override {
        return rangeOf(series_.x, domain, found);
    }
    QCPRange getValueRange(bool& found, QCP::SignDomain domain, const QCPRange&) const override {
        return rangeOf(series_.y, domain, found);
    }

protected:
    void draw(QCPPainter* painter) override {
        if (!mKeyAxis || !mValueAxis || series_.x.size() < 2 || series_.y.size() < 2)
            return;
        applyDefaultAntialiasingHint(painter);
        // The outline is 2 px on the chart and 1 px in the legend icon.
        drawShape(painter, pixelBox(), 2);
    }
    void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override {
        drawShape(painter, rect.adjusted(1, 1, -1, -1), 1);
    }

private:
    QRectF pixelBox() const {
        if (series_.x.size() < 2 || series_.y.size() < 2)
            return {};
        return QRectF(coordsToPixels(series_.x[0], series_.y[0]),
                      coordsToPixels(series_.x[1], series_.y[1]))
            .normalized();
    }

    void drawShape(QCPPainter* p, const QRectF& r, double width) const {
        QColor fill = color_;
        // A fill alpha of 70 keeps shapes translucent over the data beneath them.
        fill.setAlpha(70);
        const QPen outline(color_.darker(130), width);
        p->setPen(outline);
        p->setBrush(fill);
        const QPointF c = r.center();
        switch (series_.shapeStyle) {
        case ShapeStyle::Rectangle: p->drawRect(r); break;
        case ShapeStyle::Circle: p->drawEllipse(r); break;
        case ShapeStyle::VertLine: p->drawLine(QPointF(c.x(), r.top()), QPointF(c.x(), r.bottom())); break;
        case ShapeStyle::HorizLine: p->drawLine(QPointF(r.left(), c.y()), QPointF(r.right(), c.y())); break;
        case ShapeStyle::Triangle:
            p->drawPolygon(QPolygonF{{r.bottomLeft(), r.bottomRight(), QPointF(c.x(), r.top())}});
            break;
        case ShapeStyle::InvertTriangle:
            p->drawPolygon(QPolygonF{{r.topLeft(), r.topRight(), QPointF(c.x(), r.bottom())}});
            break;
        case ShapeStyle::Line: p->drawLine(r.bottomLeft(), r.topRight()); break;
        case ShapeStyle::Diamond:
            p->drawPolygon(QPolygonF{{QPointF(c.x(), r.top()), QPointF(r.right(), c.y()),
                                      QPointF(c.x(), r.bottom()), QPointF(r.left(), c.y())}});
            break;
        case ShapeStyle::Cube: drawCube(p, r, fill); break;
        case ShapeStyle::Cross:
            p->drawLine(QPointF(c.x(), r.top()), QPointF(c.x(), r.bottom()));
            p->drawLine(QPointF(r.left(), c.y()), QPointF(r.right(), c.y()));
            break;
        }
    }

    // A box seen from the front right: its front, top and side faces.
    static void drawCube(QCPPainter* p, const QRectF& r, const QColor& fill) {
        // The depth d is 20 % of the shorter side. The front face is shrunk by d and moved down;
        // the top and side faces are offset by (d, -d). Example: a 100×50 box gives d = 10 and a
        // 90×40 front. Fill alpha 70 becomes 100 on the top and 140 on the side.
        const double d = std::min(r.width(), r.height()) * 0.2;
        const QRectF front(r.left(), r.top() + d, r.width() - d, r.height() - d);
        const QPolygonF top{{front.topLeft(), front.topLeft() + QPointF(d, -d),
                             front.topRight() + QPointF(d, -d), front.topRight()}};
        const QPolygonF side{{front.topRight(), front.topRight() + QPointF(d, -d),
                              front.bottomRight() + QPointF(d, -d), front.bottomRight()}};
        QColor light = fill, dark = fill;
        light.setAlpha(std::min(255, fill.alpha() + 30));
        dark.setAlpha(std::min(255, fill.alpha() + 70));
        p->setBrush(fill);
        p->drawRect(front);
        p->setBrush(light);
        p->drawPolygon(top);
        p->setBrush(dark);
        p->drawPolygon(side);
    }

    const ChartSeries series_;
    QColor color_;
};

// ---- arrows

class ArrowPlottable : public QCPAbstractPlottable {
public:
    ArrowPlottable(QCPAxis* keyAxis, QCPAxis* valueAxis, const ChartSeries& series,
                   const QColor& color)
        : QCPAbstractPlottable(keyAxis, valueAxis), series_(series), color_(color) {
        // Pen and brush both come from this pen, so the line and the arrowheads share the series
        // colour and width.
        setPen(QPen(color, series.pen.width));
    }

    double selectTest(const QPointF& pos, bool onlySelectable, QVariant*) const override {
        if (onlySelectable && !mSelectable)
            return -1;
        double best = -1;
        // The result is the pixel distance to the nearest segment. With fewer than two points no
        // segment exists and -1 is returned.
        for (std::size_t i = 0; i + 1 < count(); ++i) {
            const QCPVector2D a(coordsToPixels(series_.x[i], series_.y[i]));
            const QCPVector2D b(coordsToPixels(series_.x[i + 1], series_.y[i + 1]));
            const double d = std::sqrt(QCPVector2D(pos).distanceSquaredToLine(a, b));
            if (best < 0 || d < best)
                best = d;
        }
        return best;
    }
    QCPRange getKeyRange(bool& found, QCP::SignDomain domain) const override {
        return rangeOf(series_.x, domain, found);
    }
    QCPRange getValueRange(bool& found, QCP::SignDomain domain, const QCPRange&) const override {
        return rangeOf(series_.y, domain, found);
    }

protected:
    void draw(QCPPainter* painter) override {
        if (!mKeyAxis || !mValueAxis || count() == 0)
            return;
        applyDefaultAntialiasingHint(painter);
        painter->setPen(mPen);
        painter->setBrush(mPen.color());
        if (count() == 1) {
            // A single point has nowhere to go: a dot marks it.
            painter->drawEllipse(coordsToPixels(series_.x[0], series_.y[0]), 3, 3);
            return;
        }
        // Each segment ends in a spike head 8 px wide and 10 px long at b, pointing along b − a.
        const QCPLineEnding head(QCPLineEnding::esSpikeArrow, 8, 10);
        const QRectF clip = clipRect();
        for (std::size_t i = 0; i + 1 < count(); ++i) {
            const QPointF a = coordsToPixels(series_.x[i], series_.y[i]);
            const QPointF b = coordsToPixels(series_.x[i + 1], series_.y[i + 1]);
            // Segments whose ends map to non-finite pixels are skipped, such as non-positive
            // values on a logarithmic axis. So are those whose box, padded 10 px for the head,
            // misses the clip rectangle.
            if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) ||
                !std::isfinite(b.y()) || !clip.intersects(QRectF(a, b).normalized().adjusted(-10, -10, 10, 10)))
                continue;
            painter->drawLine(a, b);
            // A zero-length segment has no direction, so it gets no head.
            if (a != b)
                head.draw(painter, QCPVector2D(b), QCPVector2D(b - a));
        }
    }
    void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override {
        painter->setPen(mPen);
        painter->setBrush(mPen.color());
        const QPointF a(rect.left(), rect.bottom()), b(rect.right(), rect.top());
        painter->drawLine(a, b);
        QCPLineEnding(QCPLineEnding::esSpikeArrow, 6, 7)
            .draw(painter, QCPVector2D(b), QCPVector2D(b - a));
    }

private:
    // Only points that have both an x and a y count.
    std::size_t count() const { return std::min(series_.x.size(), series_.y.size()); }

    const ChartSeries series_;
    QColor color_;
};

double piePosition(const ChartSpec& chart, std::size_t index) {
    std::size_t before = 0;
    // Counts the visible pies before this series. Example: with two visible pies before it, this
    // one stands at 6.8. The 3.4 spacing exceeds the 3.2 each pie's key range spans.
    for (std::size_t i = 0; i < index; ++i)
        before += chart.series[i].visible && chart.series[i].kind == SeriesKind::Pie ? 1 : 0;
    // Overlaid pies stand side by side, with room for their labels.
    return static_cast<double>(before) * 3.4;
}

} // namespace

// Cross-series stacked bars get stock QCPBars; all other bars go through StyledBars.
bool drawsStyledBars(const ChartSeries& s) {
    // Bars stacked across series keep QCustomPlot's stacking.
    return (s.kind == SeriesKind::Bar || s.kind == SeriesKind::HorizontalBar) && !s.stacked;
}

QCPAbstractPlottable* addChartTypeSeries(QCustomPlot& plot, const ChartSpec& chart,
                                         std::size_t index, const QColor& color) {
    // QCustomPlot takes the plottable over once it is built on the plot's axes. Non-bar kinds
    // return from the switch; every other kind is drawn as bars.
    const ChartSeries& s = chart.series[index];
    QCPAxis* x = plot.xAxis;
    QCPAxis* y = plot.yAxis;
    switch (s.kind) {
    case SeriesKind::Pie: {
        auto* pie = new PiePlottable(x, y, s, color, piePosition(chart, index));
        if (s.inLegend)
            pie->listSlicesInLegend();
        return pie;
    }
    case SeriesKind::Shape: return new ShapePlottable(x, y, s, color);
    case SeriesKind::Arrow: return new ArrowPlottable(x, y, s, color);
    default: break;
    }
    const bool horizontal = s.kind == SeriesKind::HorizontalBar;
    const QColor fill = s.fill ? QColor(s.fill->r, s.fill->g, s.fill->b) : color;
    // Horizontal bars take the left axis as key axis, so keys come from y and values from x below.
    auto* bars = horizontal ? new StyledBars(y, x, s, fill) : new StyledBars(x, y, s, fill);
    bars->setPen(QPen(fill.darker(150)));
    bars->setBrush(fill);
    if (s.selfStacked) {
        // A self-stacked series is one column at its first x, or at 1 when it has none, 0.6 units
        // wide unless a width is given.
        bars->setSegments(s.x.empty() ? 1 : s.x.front(), s.y);
        bars->setWidth(s.barWidth > 0 ? s.barWidth : 0.6);
        return bars;
    }
    QVector<double> keys, values;
    const std::size_t n = std::min(s.x.size(), s.y.size());
    // Points with non-finite coordinates, or a non-positive coordinate on a logarithmic axis, are
    // left out.
    auto drawable = [](const QCPAxis* axis, double v) {
        return std::isfinite(v) && (axis->scaleType() == QCPAxis::stLinear || v > 0);
    };
    for (std::size_t i = 0; i < n; ++i) {
        if (!drawable(x, s.x[i]) || !drawable(y, s.y[i]))
            continue;
        keys.push_back(horizontal ? s.y[i] : s.x[i]);
        values.push_back(horizontal ? s.x[i] : s.y[i]);
    }
    // Point colours follow the worksheet order: keep it when the keys are.
    bars->setData(keys, values, std::is_sorted(keys.begin(), keys.end()));
    const BarWidth width = defaultBarWidth({keys.begin(), keys.end()});
    // An explicit width wins. Otherwise the default from the keys applies, and bars that the
    // default would overlap are drawn translucent.
    bars->setWidth(s.barWidth > 0 ? s.barWidth : width.width);
    bars->setTranslucent(s.barWidth <= 0 && width.overlap);
    return bars;
}

// Pies and shapes get no value marks. Horizontal bars place marks along the left axis and show
// their x values.
std::optional<MarkPoints> chartTypeMarkPoints(const ChartSeries& s) {
    if (s.kind == SeriesKind::Pie || s.kind == SeriesKind::Shape)
        return std::nullopt;
    MarkPoints m;
    m.alongLeft = s.kind == SeriesKind::HorizontalBar;
    const std::size_t n = std::min(s.x.size(), s.y.size());
    double top = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // The running total feeds self-stacked marks. Example: y {2, 3} puts marks at 2 and 5,
        // while the numbers shown stay 2 and 3.
        top += std::isfinite(s.y[i]) ? s.y[i] : 0;
        // A stacked segment's mark stands at its top.
        const double value = s.selfStacked ? top : s.y[i];
        m.keys.push_back(m.alongLeft ? s.y[i] : s.x[i]);
        m.values.push_back(m.alongLeft ? s.x[i] : value);
        m.numbers.push_back(m.alongLeft || s.markText == MarkText::XValue ? s.x[i] : s.y[i]);
    }
    return m;
}

// Grows a linear key axis by half a bar width beyond the outermost bars of this axis. Example:
// keys 1 to 5 at width 0.6 give at least [0.7, 5.3]. The range only grows from the current one.
void widenForBars(QCPAxis* axis) {
    if (axis->scaleType() != QCPAxis::stLinear)
        return;
    QCPRange range = axis->range();
    for (QCPAbstractPlottable* p : axis->plottables()) {
        auto* bars = qobject_cast<QCPBars*>(p);
        if (!bars || !bars->visible() || bars->keyAxis() != axis ||
            bars->widthType() != QCPBars::wtPlotCoords)
            continue;
        bool found = false;
        const QCPRange keys = bars->data()->keyRange(found);
        if (!found)
            continue;
        range.expand(QCPRange(keys.lower - bars->width() / 2, keys.upper + bars->width() / 2));
    }
    axis->setRange(range);
}

// Automatic linear axes get headroom for marks: 8 % above on the left axis, and 12 % to the right
// for horizontal bars. Example: a left axis at 0–100 becomes 0–108.
void makeRoomForMarks(QCustomPlot& plot, const ChartSpec& chart) {
    bool above = false, beside = false;
    for (const ChartSeries& s : chart.series) {
        if (!s.visible || !s.marks || s.kind == SeriesKind::Pie)
            continue;
        if (s.kind == SeriesKind::HorizontalBar)
            beside = true;
        else
            above = true;
    }
    auto widen = [](QCPAxis* axis, const ChartAxis& wanted, double share) {
        if (!wanted.automatic || axis->scaleType() != QCPAxis::stLinear)
            return;
        const QCPRange r = axis->range();
        axis->setRange(r.lower, r.upper + r.size() * share);
    };
    if (above)
        widen(plot.yAxis, chart.left, 0.08);
    if (beside)
        widen(plot.xAxis, chart.bottom, 0.12);
}

// Hidden series are ignored. With no visible series the result is false.
bool onlyPies(const ChartSpec& chart) {
    bool any = false;
    for (const ChartSeries& s : chart.series) {
        if (!s.visible)
            continue;
        if (s.kind != SeriesKind::Pie)
            return false;
        any = true;
    }
    return any;
}

} // namespace tallyra
