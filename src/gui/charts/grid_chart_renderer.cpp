/*
 * Draws grid charts into a QCustomPlot and adds oblique 3-D point series. renderGridChart clears
 * colour scales left by an earlier render on the same plot and resets both axes to plain linear
 * ones. It then either builds a BubblePlottable from the first three columns of each grid row, or
 * passes a refined grid to drawContour, which makes a resampled QCPColorMap (bands, surfaces) or
 * one QCPCurve per contour level. The plottables it creates are collected in the returned
 * RenderedChart. addPoint3DSeries is called per series index, and all series share extents taken
 * from every visible Point3D series.
 */
#include "gui/charts/grid_chart_renderer.h"

#include "core/charts/contour_lines.h"
#include "core/report/number_format.h"

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

namespace tallyra {

namespace {

// Levels asked of contourLevels; the gradient gets one more level than are returned, so n levels
// bound n + 1 colour bands.
constexpr int kContourLevels = 10;
// The largest bubble's radius as a share of the plot's smaller side.
constexpr double kLargestBubbleShare = 0.08;
// The colour map's cells per side: fine enough that band edges of a small
// grid are not steps, no finer than a screen shows.
constexpr std::size_t kMinMapSide = 300;
constexpr std::size_t kMaxMapSide = 1000;

// A gpJet gradient in discrete steps, at least two even for an empty level list; NaN cells are
// drawn transparent, which keeps missing grid cells out of the bands.
QCPColorGradient contourGradient(int levels) {
    QCPColorGradient gradient(QCPColorGradient::gpJet);
    gradient.setLevelCount(std::max(2, levels));
    gradient.setNanHandling(QCPColorGradient::nhTransparent);
    return gradient;
}

// Walks backwards so removing an element does not shift the indices still to visit. Without this,
// each re-render with a legend would add another scale, since addColorScale always adds one;
// simplify() then drops the emptied cells.
void removeColorScales(QCustomPlot& plot) {
    QCPLayoutGrid* layout = plot.plotLayout();
    bool removed = false;
    for (int i = layout->elementCount() - 1; i >= 0; --i)
        if (qobject_cast<QCPColorScale*>(layout->elementAt(i))) {
            layout->removeAt(i);
            removed = true;
        }
    if (removed)
        layout->simplify();
}

// The colour scale beside the axis rect.
QCPColorScale* addColorScale(QCustomPlot& plot) {
    QCPLayoutGrid* layout = plot.plotLayout();
    int row = 0;
    // Finds the row whose first column holds the axis rect, so the scale sits beside it even when
    // other rows are above; row 0 is kept when none matches.
    for (int r = 0; r < layout->rowCount(); ++r)
        if (layout->hasElement(r, 0) && layout->element(r, 0) == plot.axisRect())
            row = r;
    auto* scale = new QCPColorScale(&plot);
    layout->addElement(row, 1, scale);
    // The shared margin group gives the scale the axis rect's top and bottom margins, so its bar
    // spans the plotting area's height.
    auto* group = new QCPMarginGroup(&plot);
    plot.axisRect()->setMarginGroup(QCP::msBottom | QCP::msTop, group);
    scale->setMarginGroup(QCP::msBottom | QCP::msTop, group);
    return scale;
}

// Where v falls between the ascending positions: the cell index and the
// fraction across it.
std::pair<std::size_t, double> locate(const std::vector<double>& positions, double v) {
    // Callers pass at least two ascending positions, so size() - 2 cannot wrap. With {0, 1, 3}: v
    // = 2 gives cell 1 at 0.5; v = 5 is clamped to cell 1 at 1; v = -1 gives cell 0 at 0.
    const auto upper = std::upper_bound(positions.begin(), positions.end(), v);
    std::size_t i = upper == positions.begin() ? 0
                                               : static_cast<std::size_t>(upper - positions.begin()) - 1;
    i = std::min(i, positions.size() - 2);
    const double width = positions[i + 1] - positions[i];
    // A zero-width cell yields fraction 0 instead of a division by zero.
    return {i, width > 0 ? std::clamp((v - positions[i]) / width, 0.0, 1.0) : 0.0};
}

// The grid resampled on the colour map's even spacing, bilinearly; a cell
// with a missing corner stays missing.
void fillColorMap(QCPColorMap* map, const NumericGrid& g) {
    const std::size_t nx = g.xs.size(), ny = g.ys.size();
    // Each side gets 300 to 1000 cells: 4 positions become 300 cells, 2000 become 1000; a side of
    // 0 or 1 position keeps its own count.
    const int sx = static_cast<int>(nx < 2 ? nx : std::clamp(nx, kMinMapSide, kMaxMapSide));
    const int sy = static_cast<int>(ny < 2 ? ny : std::clamp(ny, kMinMapSide, kMaxMapSide));
    QCPColorMapData* data = map->data();
    data->setSize(sx, sy);
    data->setRange(QCPRange(g.xs.front(), g.xs.back()), QCPRange(g.ys.front(), g.ys.back()));
    for (int j = 0; j < sy; ++j) {
        double y = 0;
        for (int i = 0; i < sx; ++i) {
            double x = 0;
            data->cellToCoord(i, j, &x, &y);
            double value = NAN;
            // With a single position on either side locate cannot be used, so cells take grid
            // values by index, clamped to the last row or column, without interpolation.
            if (nx == 1 || ny == 1) {
                value = g.at(std::min<std::size_t>(static_cast<std::size_t>(j), ny - 1),
                             std::min<std::size_t>(static_cast<std::size_t>(i), nx - 1));
            } else {
                const auto [c, tx] = locate(g.xs, x);
                const auto [r, ty] = locate(g.ys, y);
                // a and b are the corners in row r, d and e in row r + 1. With tx = 0.25, ty = 0.5
                // and corners 0, 4, 8, 12: 0.5·1 + 0.5·9 = 5. A NaN corner makes the sum NaN even
                // at zero weight, so a cell touching a missing value stays missing.
                const double a = g.at(r, c), b = g.at(r, c + 1), d = g.at(r + 1, c),
                             e = g.at(r + 1, c + 1);
                value = (1 - ty) * ((1 - tx) * a + tx * b) + ty * ((1 - tx) * d + tx * e);
            }
            data->setCell(i, j, value);
        }
    }
}

// Resets scale type and ticker on every render so nothing set on these axes before carries over;
// "gb" is general notation with powers of ten typeset.
void setUpGridAxes(QCustomPlot& plot, const ChartSpec& chart) {
    plot.xAxis->setLabel(QString::fromStdString(chart.bottom.title));
    plot.yAxis->setLabel(QString::fromStdString(chart.left.title));
    for (QCPAxis* axis : {plot.xAxis, plot.yAxis}) {
        axis->setScaleType(QCPAxis::stLinear);
        axis->setTicker(QSharedPointer<QCPAxisTicker>::create());
        axis->setNumberFormat("gb");
        axis->setVisible(true);
        axis->grid()->setVisible(true);
    }
}

// Adds 2% of the span each side: 0..10 becomes -0.2..10.2. When high is not above low (one
// position, or a NaN) it widens by 1 each side so the range is never empty.
QCPRange padded(double low, double high) {
    if (!(high > low))
        return QCPRange(low - 1, high + 1);
    const double pad = (high - low) * 0.02;
    return QCPRange(low - pad, high + pad);
}

void drawContour(QCustomPlot& plot, const GridChart& grid, RenderedChart& rendered) {
    // An empty side after refinement draws nothing and adds no plottable.
    const NumericGrid g = refineGrid(numericGrid(grid), grid.smoothing);
    if (g.xs.empty() || g.ys.empty())
        return;
    const std::vector<double> levels = contourLevels(g, kContourLevels);
    // The colour range covers finite values only, so missing cells do not stretch it; a flat grid
    // uses low..low + 1.
    double low = INFINITY, high = -INFINITY;
    for (double v : g.z)
        if (std::isfinite(v)) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    QCPColorGradient gradient = contourGradient(static_cast<int>(levels.size()) + 1);
    if (grid.contourStyle == ContourStyle::Bands || grid.type == GridChartType::Surface) {
        auto* map = new QCPColorMap(plot.xAxis, plot.yAxis);
        fillColorMap(map, g);
        map->setGradient(gradient);
        map->setInterpolate(false); // bands keep sharp edges
        map->setDataRange(QCPRange(low, high > low ? high : low + 1));
        // With a legend the map is tied to a new colour scale, which serves as its key; the item
        // legend is hidden in this mode either way.
        if (grid.legend) {
            QCPColorScale* scale = addColorScale(plot);
            map->setColorScale(scale);
            map->setDataRange(QCPRange(low, high > low ? high : low + 1));
            map->setGradient(gradient);
        }
        map->removeFromLegend();
        rendered.plottables.push_back(map);
        plot.legend->setVisible(false);
        return;
    }
    // Iso-line mode: one curve per level, its pen taken from the same gradient at the level's
    // place in the data range, its legend name the level to three decimals.
    const QCPRange range(low, high > low ? high : low + 1);
    for (double level : levels) {
        auto* curve = new QCPCurve(plot.xAxis, plot.yAxis);
        curve->setPen(QPen(QColor::fromRgb(gradient.color(level, range)), 1.5));
        curve->setName(QString::fromStdString(formatChartNumber(level, "0.000", '.')));
        QVector<QCPCurveData> points;
        double t = 0;
        // Each segment adds its ends and then a NaN point, where QCPCurve breaks the line so
        // segments are not joined; t counts up, so the points are already sorted, as the true
        // passed to set() declares.
        for (const ContourSegment& s : isoLines(g, level)) {
            points.append(QCPCurveData(t++, s.x1, s.y1));
            points.append(QCPCurveData(t++, s.x2, s.y2));
            points.append(QCPCurveData(t++, qQNaN(), qQNaN())); // a gap between segments
        }
        curve->data()->set(points, true);
        rendered.plottables.push_back(curve);
    }
    plot.legend->setVisible(grid.legend && !levels.empty());
}

// Circles of a radius in pixels, proportional to the radius column.
class BubblePlottable : public QCPAbstractPlottable {
public:
    BubblePlottable(QCPAxis* key, QCPAxis* value) : QCPAbstractPlottable(key, value) {}

    // Parallel vectors, one entry per grid row; draw reads radii at the same index as xs.
    std::vector<double> xs, ys, radii;

    // Always -1, so clicks never select bubbles.
    double selectTest(const QPointF&, bool, QVariant*) const override { return -1; }
    // Ranges cover the centres only, whatever sign domain is asked, so a rescale does not allow
    // for pixel radii.
    QCPRange getKeyRange(bool& found, QCP::SignDomain) const override {
        return rangeOf(xs, found);
    }
    QCPRange getValueRange(bool& found, QCP::SignDomain, const QCPRange&) const override {
        return rangeOf(ys, found);
    }

protected:
    // Scales radii so the largest is 8% of the axis rect's smaller side in pixels: on 600 × 400
    // with largest 5 the scale is 0.08·400/5 = 6.4, so radius 2.5 is drawn 16 pixels. Sizes follow
    // the widget, not zoom; a largest radius of 0 or less draws every circle at radius 0.
    void draw(QCPPainter* painter) override {
        const QRect rect = mKeyAxis->axisRect()->rect();
        const double largest = *std::max_element(radii.begin(), radii.end());
        const double scale =
            largest > 0 ? kLargestBubbleShare * std::min(rect.width(), rect.height()) / largest
                        : 0;
        applyDefaultAntialiasingHint(painter);
        painter->setPen(mPen);
        painter->setBrush(mBrush);
        for (std::size_t i = 0; i < xs.size(); ++i) {
            const QPointF centre = coordsToPixels(xs[i], ys[i]);
            const double r = radii[i] * scale;
            if (std::isfinite(r))
                painter->drawEllipse(centre, r, r);
        }
    }
    void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override {
        painter->setPen(mPen);
        painter->setBrush(mBrush);
        painter->drawEllipse(rect.center(), rect.height() / 3, rect.height() / 3);
    }

private:
    // found is false for an empty vector so QCustomPlot leaves this plottable out of rescaling.
    static QCPRange rangeOf(const std::vector<double>& v, bool& found) {
        found = !v.empty();
        if (v.empty())
            return QCPRange();
        const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
        return QCPRange(*lo, *hi);
    }
};

// Columns 0, 1 and 2 of each grid row give a bubble's position and radius.
void drawBubbles(QCustomPlot& plot, const GridChart& grid, RenderedChart& rendered) {
    auto* bubbles = new BubblePlottable(plot.xAxis, plot.yAxis);
    for (int r = 0; r < grid.rowCount; ++r) {
        bubbles->xs.push_back(gridNumber(grid.cell(r, 0)));
        bubbles->ys.push_back(gridNumber(grid.cell(r, 1)));
        bubbles->radii.push_back(gridNumber(grid.cell(r, 2)));
    }
    // Outline 30% darker than the fill; an alpha of 110 of 255 lets overlapping bubbles show
    // through.
    QColor fill = paletteColor(0);
    bubbles->setPen(QPen(fill.darker(130), 1));
    fill.setAlpha(110);
    bubbles->setBrush(fill);
    bubbles->setName("Bubble");
    rendered.plottables.push_back(bubbles);
    plot.legend->setVisible(grid.legend);
    if (grid.rowCount == 0)
        return;
    // Room for the bubbles at the edges.
    bool found = false;
    const QCPRange xr = bubbles->getKeyRange(found, QCP::sdBoth);
    const QCPRange yr = bubbles->getValueRange(found, QCP::sdBoth, QCPRange());
    // Each range grows by 12% of its span on both sides so edge bubbles are not cut off: 0..10
    // becomes -1.2..11.2; a zero span counts as 1, giving ±0.12.
    const double share = kLargestBubbleShare * 1.5;
    auto grow = [share](QCPRange r) {
        const double size = r.size() > 0 ? r.size() : 1;
        return QCPRange(r.lower - size * share, r.upper + size * share);
    };
    plot.xAxis->setRange(grow(xr));
    plot.yAxis->setRange(grow(yr));
}

// Axis space of the 3-D view: logarithmic axes shift by factors.
double toSpace(const QCPAxis* axis, double v) {
    return axis->scaleType() == QCPAxis::stLogarithmic ? std::log(v) : v;
}
double fromSpace(const QCPAxis* axis, double v) {
    return axis->scaleType() == QCPAxis::stLogarithmic ? std::exp(v) : v;
}

// Keeps finite values only; span is 1 when empty or flat, so offsets derived from it are never 0
// or infinite.
struct Extent {
    double low = INFINITY, high = -INFINITY;
    void add(double v) {
        if (std::isfinite(v)) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    double span() const { return high > low ? high - low : 1; }
};

} // namespace

// chart.grid must be set; it is dereferenced without a check.
RenderedChart renderGridChart(QCustomPlot& plot, const ChartSpec& chart) {
    removeColorScales(plot);
    RenderedChart rendered;
    setUpGridAxes(plot, chart);
    const GridChart& grid = *chart.grid;
    if (grid.type == GridChartType::Bubble) {
        drawBubbles(plot, grid, rendered);
        return rendered;
    }
    drawContour(plot, grid, rendered);
    // Contour and surface ranges come from the unrefined grid's first and last positions, padded
    // by 2%.
    const NumericGrid g = numericGrid(grid);
    if (!g.xs.empty() && !g.ys.empty()) {
        plot.xAxis->setRange(padded(g.xs.front(), g.xs.back()));
        plot.yAxis->setRange(padded(g.ys.front(), g.ys.back()));
    }
    return rendered;
}

QCPAbstractPlottable* addPoint3DSeries(QCustomPlot& plot, const ChartSpec& chart,
                                       std::size_t index, const QColor& color) {
    const ChartSeries& s = chart.series[index];
    QCPAxis* xAxis = plot.xAxis;
    QCPAxis* yAxis = plot.yAxis;
    Extent ex, ey, ez;
    // One extent over all visible Point3D series gives every series the same depth shift. With
    // view3DPercent 30 the share is 0.15, so an x extent of 10 gives dx = 1.5.
    for (const ChartSeries& other : chart.series)
        if (other.kind == SeriesKind::Point3D && other.visible) {
            for (double v : other.x) ex.add(toSpace(xAxis, v));
            for (double v : other.y) ey.add(toSpace(yAxis, v));
            for (double v : other.z) ez.add(v);
        }
    // The depth runs up and to the right over this share of each axis.
    const double share = 0.5 * chart.view3DPercent / 100.0;
    const double dx = share * ex.span(), dy = share * ey.span();
    // Maps z onto 0..1 of the shared extent: with z from 2 to 6, z = 4 gives 0.5 and a key shift
    // of 0.75 in the example above; a flat or empty z extent puts every point at depth 0.
    auto depthOf = [&](double z) { return ez.high > ez.low ? (z - ez.low) / ez.span() : 0.0; };

    auto* graph = new QCPGraph(xAxis, yAxis);
    graph->setLineStyle(QCPGraph::lsNone);
    graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, color, color.lighter(140),
                                           s.markerSize));
    QVector<double> keys, values;
    for (std::size_t i = 0; i < s.x.size(); ++i) {
        // Points past the end of s.z get depth 0 and are not shifted.
        const double t = i < s.z.size() ? depthOf(s.z[i]) : 0;
        keys.append(fromSpace(xAxis, toSpace(xAxis, s.x[i]) + t * dx));
        values.append(fromSpace(yAxis, toSpace(yAxis, s.y[i]) + t * dy));
    }
    graph->setData(keys, values);

    // The depth axis along the front floor's left end, and the back edges.
    if (index == 0 && std::isfinite(ex.low) && std::isfinite(ey.low)) {
        const QPen edge(QColor(150, 150, 150), 1);
        auto line = [&](double x1, double y1, double x2, double y2) {
            auto* item = new QCPItemLine(&plot);
            item->setPen(edge);
            item->setSelectable(false);
            item->start->setCoords(fromSpace(xAxis, x1), fromSpace(yAxis, y1));
            item->end->setCoords(fromSpace(xAxis, x2), fromSpace(yAxis, y2));
        };
        // The first line, from the right front floor corner, is the depth axis the ticks follow;
        // then the back floor edge, the back left vertical, and the left front corner to its back.
        line(ex.high, ey.low, ex.high + dx, ey.low + dy);
        line(ex.low + dx, ey.low + dy, ex.high + dx, ey.low + dy);
        line(ex.low + dx, ey.low + dy, ex.low + dx, ey.high + dy);
        line(ex.low, ey.low, ex.low + dx, ey.low + dy);
        if (std::isfinite(ez.low))
            for (int k = 0; k <= 4; ++k) {
                const double t = k / 4.0;
                auto* tick = new QCPItemText(&plot);
                tick->setSelectable(false);
                tick->position->setCoords(fromSpace(xAxis, ex.high + t * dx + 0.02 * ex.span()),
                                          fromSpace(yAxis, ey.low + t * dy));
                tick->setPositionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                tick->setText(QString::number(ez.low + t * (ez.high - ez.low), 'g', 4));
            }
        if (chart.depth) {
            auto* title = new QCPItemText(&plot);
            title->setSelectable(false);
            // At the far end of the depth axis, inside the plot.
            title->position->setCoords(fromSpace(xAxis, ex.high + dx),
                                       fromSpace(yAxis, ey.low + dy + 0.04 * ey.span()));
            title->setPositionAlignment(Qt::AlignRight | Qt::AlignBottom);
            QFont font = title->font();
            // A size of 0 or less keeps the item's default font size.
            if (chart.depth->titleFontSize > 0)
                font.setPointSize(chart.depth->titleFontSize);
            title->setFont(font);
            title->setText(QString::fromStdString(chart.depth->title));
        }
    }
    return graph;
}

} // namespace tallyra
