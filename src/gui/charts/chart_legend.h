#pragma once

#include <QColor>
#include <QString>

#include <qcustomplot.h>

namespace tallyra {

// A legend entry that is no plottable of its own, such as a pie's slice:
// a swatch of its colour and its text.
class SwatchLegendItem : public QCPAbstractLegendItem {
public:
    SwatchLegendItem(QCPLegend* legend, const QColor& color, const QString& text);

    QColor color() const { return color_; }
    QString text() const { return text_; }
    QSize minimumOuterSizeHint() const override;

protected:
    void draw(QCPPainter* painter) override;

private:
    QColor color_;
    QString text_;
};

// The entries of the legend: its item count also counts the empty cells
// of a legend wrapped into columns.
int legendEntryCount(const QCPLegend& legend);

// Lists a swatch of `color` named `text` in the plot's legend, unless an
// entry of that colour and text is there already (overlaid pies share their
// slices' names and colours).
void addSwatchToLegend(QCustomPlot& plot, const QColor& color, const QString& text);

// Takes the legend out of the plot's layout and empties it, ready for a
// chart to fill: the layout is then the axis rect and what goes with it.
void detachLegend(QCustomPlot& plot);

// Puts a visible legend beside the plot area, right of it and level with its
// top, so that it never covers data; entries that would run below the plot
// wrap into further columns. A hidden legend stays out of the layout and
// takes no room.
void attachLegend(QCustomPlot& plot);

} // namespace tallyra
