#pragma once

#include "core/analysis/context.h"
#include "core/report/report_writer.h"

#include <functional>

class QWidget;

namespace tallyra {

class DialogRegistry;

// The analysis context of the windowed program: messages in "Tallyra"
// message boxes, reports into the session window. A finished report
// (showReportEnd) also closes the analysis dialog that is running, as the
// report's last step.
class GuiAnalysisContext : public AnalysisContext {
public:
    // `session` gives the session window's report writer.
    GuiAnalysisContext(QWidget* window, DialogRegistry& dialogs,
                       std::function<ReportWriter&()> session);

    void showMessage(const std::string& text) override;
    void showWarning(const std::string& text) override;
    ReportWriter& report() override { return report_; }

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
        void showReportEnd() override;

    private:
        DialogRegistry& dialogs_;
        std::function<ReportWriter&()> session_;
    };

    QWidget* window_;
    DialogClosingReport report_;
};

} // namespace tallyra
