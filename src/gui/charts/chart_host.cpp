/*
 * Places chart windows into the main window's MDI area and lists the ones there. showWindow uses
 * the add callback when one was given, otherwise adds to the area itself at kChartWindowSize, and
 * shows the bare widget when neither produces a sub-window. The listing methods walk the area's
 * sub-windows. They return empty lists once the area is gone, which the QPointer member detects.
 */
#include "gui/charts/chart_host.h"

#include "gui/charts/my_chart.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace tallyra {

ChartHost::ChartHost(QMdiArea* area, AddWindow add, QObject* parent)
    : QObject(parent), area_(area), add_(std::move(add)) {}

TMyChart* ChartHost::openChartWindow() {
    // Created without a parent; showWindow hands it to a sub-window or shows it on its own.
    auto* chart = new TMyChart;
    showWindow(chart);
    return chart;
}

QMdiSubWindow* ChartHost::showWindow(QWidget* content) {
    QMdiSubWindow* window = nullptr;
    if (add_) {
        window = add_(content, content->windowTitle()); // placed and sized by the main window
    } else if (area_) {
        window = area_->addSubWindow(content);
        // Only this path sets the size; the callback's window keeps whatever size the main window
        // chose.
        window->resize(kChartWindowSize);
    }
    if (window) {
        // Closing the sub-window deletes it together with its content.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
    } else {
        // With no sub-window, the content appears as a top-level window of its own.
        content->show();
    }
    return window;
}

QList<TMyChart*> ChartHost::chartWindows() const {
    QList<TMyChart*> charts;
    if (!area_)
        return charts;
    for (QMdiSubWindow* window : area_->subWindowList())
        if (auto* chart = qobject_cast<TMyChart*>(window->widget()))
            charts.push_back(chart);
    return charts;
}

QStringList ChartHost::windowCaptions() const {
    QStringList captions;
    if (!area_)
        return captions;
    for (QMdiSubWindow* window : area_->subWindowList())
        captions.push_back(window->windowTitle());
    return captions;
}

} // namespace tallyra
