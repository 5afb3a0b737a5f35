#pragma once

#include "core/analysis/context.h"
#include "core/report/report_writer.h"

#include <QPointer>

#include <functional>
#include <vector>

class QWidget;

namespace tallyra {

class ChartHost;
class DialogRegistry;
class TMyChart;

// The analysis context of the windowed program: messages in "Tallyra"
// message boxes, reports into the session window, charts in chart windows.
// A finished report (showReportEnd) also closes the analysis dialog that is
// running, as the report's last step.
class GuiAnalysisContext : public AnalysisContext {
public:
    // `session` gives the session window's report writer; `charts` holds the
    // chart windows (without it charts are only recorded in the context).
    GuiAnalysisContext(QWidget* window, DialogRegistry& dialogs,
                       std::function<ReportWriter&()> session, ChartHost* charts = nullptr);

    void runStarting() override { report_.chartBeforeEnd = nullptr; }
    void showMessage(const std::string& text) override;
    void showWarning(const std::string& text) override;
    ReportWriter& report() override { return report_; }

    // Chart windows: each chart opens a TMyChart in the host's area.
    ChartId showChart(const ChartSpec& chart) override;
    void updateChart(ChartId id, const ChartSpec& chart) override;
    ChartSpec chart(ChartId id) const override;
    ChartId findChart(const std::string& caption) const override;
    std::vector<std::string> windowCaptions() const override;
    void playChartAnimation(ChartId id) override;
    // The window of a chart opened through this context; null once closed.
    TMyChart* chartWindow(ChartId id) const;

    // Generated documents go where `opener` says (the main window's
    // worksheets); without one they are kept in this context.
    Workbook& worksheetForOutput(Workbook& active) override;
    void setWorksheetOpener(std::function<Workbook&(Workbook& active)> opener) {
        worksheetOpener_ = std::move(opener);
    }
    // The main window's worksheets, for `open` and `use`.
    void setWorkbench(Workbench* workbench) { workbench_ = workbench; }
    Workbench* workbench() override { return workbench_; }

private:
    class DialogClosingReport : public ReportWriter {
    public:
        DialogClosingReport(DialogRegistry& dialogs, std::function<ReportWriter&()> session)
            : dialogs_(dialogs), session_(std::move(session)) {}
        void setReportTabs(int count, std::string_view format) override {
            session_().setReportTabs(count, format);
        }
        void addReportLine(std::string_view text) override { session_().addReportLine(text); }
        void addReportTitle(std::string_view text) override { session_().addReportTitle(text); }
        void addReportHeader(std::string_view text) override { session_().addReportHeader(text); }
        // Shows the session at the report's end; a chart the run opened
        // before it is brought back on top, so a run's last chart is in front.
        void showReportEnd() override;
        QPointer<QWidget> chartBeforeEnd;
        void addReportBoldLine(std::string_view text) override {
            session_().addReportBoldLine(text);
        }
        void setReportTabStops(const std::vector<double>& stops) override {
            session_().setReportTabStops(stops);
        }

    private:
        DialogRegistry& dialogs_;
        std::function<ReportWriter&()> session_;
    };

    QWidget* window_;
    DialogClosingReport report_;
    ChartHost* charts_;
    // By ChartId; finding a window opened some other way adds it.
    mutable std::vector<QPointer<TMyChart>> chartWindows_;
    std::function<Workbook&(Workbook& active)> worksheetOpener_;
    Workbench* workbench_ = nullptr;
};

} // namespace tallyra
