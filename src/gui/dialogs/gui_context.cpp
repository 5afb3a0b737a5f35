/*
 * Connects analysis runs to the windowed program. Messages appear over the active modal widget,
 * and report lines pass through DialogClosingReport to the session window's writer. Charts open as
 * chart-host windows kept by ChartId in chartWindows_. Without a chart host, every chart call
 * falls back to the base context. At a report's end, the running dialog is accepted and the last
 * non-surface chart of the run is brought forward.
 */
#include "gui/dialogs/gui_context.h"

#include "gui/charts/chart_host.h"
#include "gui/charts/my_3d_chart.h"
#include "gui/charts/my_chart.h"
#include "gui/dialogs/analysis_dialog.h"
#include "gui/dialogs/dialog_registry.h"
#include "gui/message_box.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace tallyra {

namespace {

// Messages belong to the window the user is looking at: the running dialog
// if there is one.
QWidget* messageParent(QWidget* fallback) {
    // activeModalWidget is null when no modal widget is open, so the main window is used.
    QWidget* active = QApplication::activeModalWidget();
    return active ? active : fallback;
}

} // namespace

GuiAnalysisContext::GuiAnalysisContext(QWidget* window, DialogRegistry& dialogs,
                                       std::function<ReportWriter&()> session,
                                       ChartHost* charts)
    : window_(window), report_(dialogs, std::move(session)), charts_(charts) {}

void GuiAnalysisContext::showMessage(const std::string& text) {
    showTallyraMessage(messageParent(window_), QString::fromStdString(text));
}

void GuiAnalysisContext::showWarning(const std::string& text) {
    showTallyraWarning(messageParent(window_), QString::fromStdString(text));
}

ChartId GuiAnalysisContext::showChart(const ChartSpec& chart) {
    if (!charts_)
        return AnalysisContext::showChart(chart);
    if (chart.grid && chart.grid->type == GridChartType::Surface) {
        // Its own window; never found again as an overlay target.
        openSurfaceWindow(*charts_, chart, messageParent(window_));
        // A null entry keeps the ids counting. chartWindow returns null for it, so updates, reads
        // and animation of a surface chart do nothing.
        chartWindows_.emplace_back(nullptr);
        return static_cast<ChartId>(chartWindows_.size()) - 1;
    }
    TMyChart* window = charts_->openChartWindow();
    window->setChart(chart);
    chartWindows_.emplace_back(window);
    // Each non-surface chart replaces chartBeforeEnd, so the last one opened in the run is raised
    // at the report's end.
    report_.chartBeforeEnd = window;
    return static_cast<ChartId>(chartWindows_.size()) - 1;
}

TMyChart* GuiAnalysisContext::chartWindow(ChartId id) const {
    // Out-of-range ids give null; with three entries, id 3 does. A closed window's QPointer also
    // reads null.
    if (id < 0 || id >= static_cast<ChartId>(chartWindows_.size()))
        return nullptr;
    return chartWindows_[static_cast<std::size_t>(id)];
}

void GuiAnalysisContext::updateChart(ChartId id, const ChartSpec& chart) {
    if (!charts_)
        return AnalysisContext::updateChart(id, chart);
    if (TMyChart* window = chartWindow(id))
        window->setChart(chart);
}

ChartSpec GuiAnalysisContext::chart(ChartId id) const {
    if (!charts_)
        return AnalysisContext::chart(id);
    TMyChart* window = chartWindow(id);
    // An empty ChartSpec is returned once the window is closed or the id is unknown.
    return window ? window->chart() : ChartSpec{};
}

ChartId GuiAnalysisContext::findChart(const std::string& caption) const {
    if (!charts_)
        return AnalysisContext::findChart(caption);
    const QString wanted = QString::fromStdString(caption);
    // The first host window whose title equals the caption exactly is used.
    for (TMyChart* window : charts_->chartWindows()) {
        if (window->windowTitle() != wanted)
            continue;
        for (std::size_t id = 0; id < chartWindows_.size(); ++id)
            if (chartWindows_[id] == window)
                return static_cast<ChartId>(id);
        // A matching window not yet known gets a new id appended, so later lookups find it at that
        // id; this is why chartWindows_ is mutable.
        chartWindows_.emplace_back(window);
        return static_cast<ChartId>(chartWindows_.size()) - 1;
    }
    // -1 means no chart window has that caption.
    return -1;
}

std::vector<std::string> GuiAnalysisContext::windowCaptions() const {
    if (!charts_)
        return AnalysisContext::windowCaptions();
    std::vector<std::string> captions;
    for (const QString& caption : charts_->windowCaptions())
        captions.push_back(caption.toStdString());
    return captions;
}

void GuiAnalysisContext::playChartAnimation(ChartId id) {
    if (!charts_)
        return AnalysisContext::playChartAnimation(id);
    if (TMyChart* window = chartWindow(id))
        window->playAnimation();
}

Workbook& GuiAnalysisContext::worksheetForOutput(Workbook& active) {
    if (!worksheetOpener_)
        return AnalysisContext::worksheetForOutput(active);
    // The opener decides which workbook gets the output, instead of the base context.
    return worksheetOpener_(active);
}

void GuiAnalysisContext::DialogClosingReport::showReportEnd() {
    // The dialog is accepted first, so it is closed before the session window is shown.
    if (AnalysisDialog* dialog = dialogs_.runningDialog())
        dialog->accept();
    session_().showReportEnd();
    if (chartBeforeEnd) {
        // Chart windows sit in an MDI subwindow, so that subwindow is activated and raised rather
        // than the chart itself.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(chartBeforeEnd->parentWidget())) {
            if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
            sub->raise();
        }
    }
    // Cleared so a later report end does not raise the same chart again.
    chartBeforeEnd = nullptr;
}

} // namespace tallyra
