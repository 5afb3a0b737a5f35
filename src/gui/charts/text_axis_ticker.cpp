/*
 * Builds axis tickers that put text labels at given positions on a plot axis. Up to kFewLabels
 * labels go to the library's text ticker as they are. Longer lists go to TextAxisTicker, which
 * keeps the positions sorted beside their texts. On each redraw it binary-searches the visible
 * range and picks a label step that fits the axis, judged from the tick font and the axis rect.
 */
#include "gui/charts/text_axis_ticker.h"

#include <qcustomplot.h>

#include <algorithm>

namespace tallyra {

namespace {

// Up to this many labels (categories, a short series) are all shown.
constexpr std::size_t kFewLabels = 100;

class TextAxisTicker : public QCPAxisTicker {
public:
    TextAxisTicker(QCPAxis* axis, const std::vector<AxisLabel>& labels) : axis_(axis) {
        auto before = [](const AxisLabel& a, const AxisLabel& b) { return a.position < b.position; };
        std::vector<AxisLabel> sorted;
        // Points at the caller's labels when they are already in order, so no copy is made;
        // stable_sort keeps labels with equal positions in their given order.
        const std::vector<AxisLabel>* source = &labels;
        // A series' labels come in order; others are put in order here.
        if (!std::is_sorted(labels.begin(), labels.end(), before)) {
            sorted = labels;
            std::stable_sort(sorted.begin(), sorted.end(), before);
            source = &sorted;
        }
        positions_.reserve(source->size());
        texts_.reserve(source->size());
        for (const AxisLabel& label : *source) {
            positions_.push_back(label.position);
            texts_.push_back(label.text);
        }
    }

protected:
    // The step goes unused because createTickVector below picks the ticks itself, and no sub-ticks
    // are drawn between them.
    double getTickStep(const QCPRange&) override { return 1.0; }
    int getSubTickCount(double) override { return 0; }

    QString getTickLabel(double tick, const QLocale&, QChar, int) override {
        // Ticks only ever come from positions_, so an exact match is expected. With duplicate
        // positions the first text wins, and any other value gets an empty label.
        auto it = std::lower_bound(positions_.begin(), positions_.end(), tick);
        if (it == positions_.end() || *it != tick)
            return {};
        return QString::fromStdString(texts_[static_cast<std::size_t>(it - positions_.begin())]);
    }

    QVector<double> createTickVector(double, const QCPRange& range) override {
        const auto first = static_cast<std::size_t>(
            std::lower_bound(positions_.begin(), positions_.end(), range.lower) -
            positions_.begin());
        const auto last = static_cast<std::size_t>(
            std::upper_bound(positions_.begin(), positions_.end(), range.upper) -
            positions_.begin());
        QVector<double> ticks;
        if (first >= last)
            return ticks;
        const std::size_t step = labelStep(first, last);
        // Starts at the first index in view rounded up to a multiple of step, so shown labels keep
        // their indices while panning: first 7 with step 5 gives 10, 15, 20 … below last.
        for (std::size_t i = (first + step - 1) / step * step; i < last; i += step)
            ticks.push_back(positions_[i]);
        return ticks;
    }

private:
    // The smallest of 1, 2, 5, 10, 20, 50 … that lets the labels in view
    // fit along the axis.
    std::size_t labelStep(std::size_t first, std::size_t last) const {
        const QFontMetrics metrics(axis_->tickLabelFont());
        const bool horizontal = axis_->orientation() == Qt::Horizontal;
        int room = 0, size = 0;
        // Before the first layout the axis rect has no size yet: the plot's
        // own size is near enough.
        const QRect rect = axis_->axisRect()->rect().isEmpty() ? axis_->parentPlot()->rect()
                                                               : axis_->axisRect()->rect();
        if (horizontal) {
            room = rect.width();
            for (std::size_t i : {first, (first + last) / 2, last - 1})
                size = std::max(size, metrics.horizontalAdvance(QString::fromStdString(texts_[i])));
            size += 12;
        } else {
            room = rect.height();
            size = metrics.height() + 4;
        }
        // Example: an 800 px axis with labels 68 px wide plus the 12 px gap gives 10 fitting. With
        // 37 in view, steps 1 and 2 fail and step 5 is taken. first < last here, so inView is at
        // least 1 and the loop ends.
        const std::size_t fitting = static_cast<std::size_t>(std::max(1, room / std::max(1, size)));
        const std::size_t inView = last - first;
        for (std::size_t magnitude = 1;; magnitude *= 10)
            for (std::size_t factor : {1, 2, 5})
                if (inView <= fitting * factor * magnitude)
                    return factor * magnitude;
    }

    QCPAxis* axis_;
    std::vector<double> positions_;
    std::vector<std::string> texts_;
};

} // namespace

QSharedPointer<QCPAxisTicker> makeTextAxisTicker(QCPAxis* axis,
                                                 const std::vector<AxisLabel>& labels) {
    if (labels.size() > kFewLabels)
        return QSharedPointer<TextAxisTicker>::create(axis, labels);
    auto ticker = QSharedPointer<QCPAxisTickerText>::create();
    for (const AxisLabel& label : labels)
        ticker->addTick(label.position, QString::fromStdString(label.text));
    return ticker;
}

} // namespace tallyra
