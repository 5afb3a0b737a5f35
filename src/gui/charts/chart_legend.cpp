#include "gui/charts/chart_legend.h"

#include <algorithm>

namespace tallyra {

namespace {

// Names that find our layout parts again when a chart is drawn anew.
const char* const kHolderName = "tallyraLegendHolder";
const char* const kWrapperName = "tallyraLegendWrapper";
// Pixels between the plot area's right edge and the legend, and beyond it.
constexpr int kGap = 6;

// The legend's column of the layout: the legend at its top, empty space
// below, so that the legend keeps its own height.
QCPLayoutGrid* legendHolder(QCustomPlot& plot) {
    return plot.findChild<QCPLayoutGrid*>(kHolderName);
}

// The row of the plot layout that holds the axis rect.
int axisRectRow(QCustomPlot& plot) {
    QCPLayoutGrid* layout = plot.plotLayout();
    for (int r = 0; r < layout->rowCount(); ++r)
        if (layout->hasElement(r, 0) && layout->element(r, 0) == plot.axisRect())
            return r;
    return 0;
}

// As many rows per column as the height below the plot area's top holds;
// the rest of the entries go into further columns. Done before each replot,
// as the height follows the window.
void wrapLegend(QCustomPlot& plot) {
    QCPLegend* legend = plot.legend;
    if (!legend->visible() || legendEntryCount(*legend) == 0)
        return;
    int entryHeight = 0;
    for (int i = 0; i < legend->itemCount(); ++i)
        if (QCPAbstractLegendItem* entry = legend->item(i))
            entryHeight = std::max(entryHeight, entry->minimumOuterSizeHint().height());
    int top = plot.axisRect()->minimumMargins().top();
    QCPLayoutGrid* layout = plot.plotLayout();
    QCPLayoutElement* first = layout->hasElement(0, 0) ? layout->element(0, 0) : nullptr;
    if (qobject_cast<QCPTextElement*>(first))
        top += first->minimumOuterSizeHint().height();
    const int room = plot.viewport().height() - top - legend->margins().top() -
                     legend->margins().bottom() - kGap;
    const int rows = std::max(1, (room + legend->rowSpacing()) /
                                     (entryHeight + legend->rowSpacing()));
    if (legend->wrap() == rows)
        return;
    legend->setWrap(rows);
    legend->setFillOrder(QCPLayoutGrid::foRowsFirst, true);
}

} // namespace

SwatchLegendItem::SwatchLegendItem(QCPLegend* legend, const QColor& color, const QString& text)
    : QCPAbstractLegendItem(legend), color_(color), text_(text) {
    setSelectable(false);
}

void SwatchLegendItem::draw(QCPPainter* painter) {
    painter->setFont(mFont);
    const QSize icon = mParentLegend->iconSize();
    const QRect textRect =
        painter->fontMetrics().boundingRect(0, 0, 0, icon.height(), Qt::TextDontClip, text_);
    const int height = std::max(textRect.height(), icon.height());
    // A square swatch in the middle of the icon's place, as wide as it is high.
    const int side = icon.height() - 4;
    const QRect swatch(mRect.x() + (icon.width() - side) / 2, mRect.y() + (height - side) / 2,
                       side, side);
    painter->setPen(QPen(color_.darker(140), 1));
    painter->setBrush(color_);
    painter->drawRect(swatch);
    painter->setPen(mTextColor);
    painter->drawText(mRect.x() + icon.width() + mParentLegend->iconTextPadding(), mRect.y(),
                      textRect.width(), height, Qt::TextDontClip, text_);
}

QSize SwatchLegendItem::minimumOuterSizeHint() const {
    const QSize icon = mParentLegend->iconSize();
    const QRect textRect =
        QFontMetrics(mFont).boundingRect(0, 0, 0, icon.height(), Qt::TextDontClip, text_);
    return QSize(icon.width() + mParentLegend->iconTextPadding() + textRect.width() +
                     mMargins.left() + mMargins.right(),
                 std::max(textRect.height(), icon.height()) + mMargins.top() + mMargins.bottom());
}

int legendEntryCount(const QCPLegend& legend) {
    int count = 0;
    for (int i = 0; i < legend.itemCount(); ++i)
        count += legend.item(i) ? 1 : 0;
    return count;
}

void addSwatchToLegend(QCustomPlot& plot, const QColor& color, const QString& text) {
    QCPLegend* legend = plot.legend;
    for (int i = 0; i < legend->itemCount(); ++i) {
        auto* entry = dynamic_cast<SwatchLegendItem*>(legend->item(i));
        if (entry && entry->color() == color && entry->text() == text)
            return;
    }
    legend->addItem(new SwatchLegendItem(legend, color, text));
}

void detachLegend(QCustomPlot& plot) {
    QCPLegend* legend = plot.legend;
    legend->clearItems();
    legend->setWrap(0); // one column until the legend's height is known
    if (QCPLayout* holder = legend->layout())
        holder->take(legend);
    if (QCPLayoutGrid* holder = legendHolder(plot)) {
        plot.plotLayout()->remove(holder);
        plot.plotLayout()->simplify();
    }
}

void attachLegend(QCustomPlot& plot) {
    QCPLegend* legend = plot.legend;
    if (!legend->visible() || legend->layout())
        return;
    QCPLayoutGrid* layout = plot.plotLayout();
    const int row = axisRectRow(plot);
    const int column = layout->columnCount();
    auto* holder = new QCPLayoutGrid;
    layout->addElement(row, column, holder);
    holder->setObjectName(kHolderName);
    holder->addElement(0, 0, legend);
    holder->addElement(1, 0, new QCPLayoutElement(&plot));
    holder->setRowStretchFactor(0, 0.001);
    holder->setMargins(QMargins(kGap, 0, kGap, 0));
    layout->setColumnStretchFactor(column, 0.001);
    // The legend's top level with the plot area's.
    QCPMarginGroup* top = plot.axisRect()->marginGroup(QCP::msTop);
    if (!top) {
        top = new QCPMarginGroup(&plot);
        plot.axisRect()->setMarginGroup(QCP::msTop, top);
    }
    holder->setAutoMargins(QCP::msTop);
    holder->setMarginGroup(QCP::msTop, top);
    if (!plot.findChild<QObject*>(kWrapperName, Qt::FindDirectChildrenOnly)) {
        auto* wrapper = new QObject(&plot);
        wrapper->setObjectName(kWrapperName);
        QObject::connect(&plot, &QCustomPlot::beforeReplot, wrapper, [&plot] { wrapLegend(plot); });
    }
}

} // namespace tallyra
