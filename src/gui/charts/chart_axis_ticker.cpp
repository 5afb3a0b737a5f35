#include "gui/charts/chart_axis_ticker.h"

#include <algorithm>
#include <cmath>

namespace tallyra {

namespace {

// Room per tick: a label across, or a line of text and some air up the side.
constexpr double kHorizontalSpacing = 100;
constexpr double kVerticalSpacing = 45;
// What the margins around the axis rect usually take (labels, titles).
constexpr int kHorizontalMargins = 100;
constexpr int kVerticalMargins = 90;

} // namespace

void ReadableAxisTicker::generate(const QCPRange& range, const QLocale& locale, QChar formatChar,
                                  int precision, QVector<double>& ticks,
                                  QVector<double>* subTicks, QVector<QString>* tickLabels) {
    // The viewport, not the axis rect: the rect is laid out only after the
    // ticks, so it still has the previous size when the window has changed.
    const QRect view = axis_->parentPlot()->viewport();
    const bool across = axis_->orientation() == Qt::Horizontal;
    const double length = across ? view.width() - kHorizontalMargins
                                 : view.height() - kVerticalMargins;
    const double spacing = across ? kHorizontalSpacing : kVerticalSpacing;
    setTickCount(std::clamp(static_cast<int>(length / spacing), 2, 12));
    QCPAxisTicker::generate(range, locale, formatChar, precision, ticks, subTicks, tickLabels);
}

double ReadableAxisTicker::getTickStep(const QCPRange& range) {
    const double step = QCPAxisTicker::getTickStep(range);
    // Zoomed in beyond two whole numbers, the fractions are all there is.
    if (!integerSteps_ || std::floor(range.upper) - std::ceil(range.lower) < 1)
        return step;
    return step < 1 ? 1 : std::floor(step);
}

} // namespace tallyra
