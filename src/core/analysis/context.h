#pragma once

#include "core/analysis/progress.h"
#include "core/charts/chart_description.h"

#include <memory>
#include <string>
#include <vector>

namespace tallyra {

class ReportDocument;
class ReportWriter;
class Workbench;
class Workbook;

// A chart window opened through a context, numbered from 0 in order of
// opening.
using ChartId = int;

// Everything an analysis may do besides computing: it talks to the user only
// through this interface. The GUI implements it with message boxes, the
// session window and chart windows; the batch runner with the console; tests
// with a recorder.
class AnalysisContext {
public:
    AnalysisContext();
    virtual ~AnalysisContext();
    AnalysisContext(const AnalysisContext&) = delete;
    AnalysisContext& operator=(const AnalysisContext&) = delete;

    // A modal message box captioned "Tallyra" with an OK button.
    virtual void showMessage(const std::string& text) = 0;
    // A warning dialog with an OK button (a non-numeric cell in a column).
    virtual void showWarning(const std::string& text) = 0;

    // Where the analysis writes its report. By default an in-memory
    // ReportDocument this context owns (created on first use); the GUI
    // returns the session window.
    virtual ReportWriter& report();

    // The in-memory report written so far, or nullptr when report() was
    // overridden or never used.
    const ReportDocument* reportDocument() const { return document_.get(); }

    // Charts. By default they are recorded in this context (charts()), each
    // recorded chart standing for an open window; the GUI shows chart
    // windows instead.

    // Opens a new chart window showing `chart`.
    virtual ChartId showChart(const ChartSpec& chart);
    // Replaces what an open chart window shows (overlaid series are added
    // this way). Ignored when the window has been closed.
    virtual void updateChart(ChartId id, const ChartSpec& chart);
    // What an open chart window shows; an empty chart when it has been closed.
    virtual ChartSpec chart(ChartId id) const;
    // The open chart window captioned exactly `caption`, or -1.
    virtual ChartId findChart(const std::string& caption) const;
    // The captions of the program's open child windows (worksheets, session
    // and charts), the candidates of overlaying.
    virtual std::vector<std::string> windowCaptions() const;
    // Plays the series animation of a chart window.
    virtual void playChartAnimation(ChartId id);

    // The worksheet a generated document (a design) is written into: `active`
    // while it holds no cell, otherwise a new empty worksheet, as for a file
    // opened into a new worksheet; the new one becomes the active worksheet.
    // By default the new workbooks are kept in this context (newWorkbooks());
    // the GUI opens a worksheet window instead.
    virtual Workbook& worksheetForOutput(Workbook& active);

    // The open worksheets that `open file=` and `use sheet=` switch between:
    // the main window's, or the batch runner's; null where there are none,
    // and then those commands are refused.
    virtual Workbench* workbench() { return nullptr; }
    // The folder a script's relative paths are read from (empty: the
    // current folder); set while a script file runs.
    const std::string& scriptFolder() const { return scriptFolder_; }
    void setScriptFolder(std::string folder) { scriptFolder_ = std::move(folder); }

    // Called by the command runner before each run.
    virtual void runStarting() {}

    // Long work reports its progress here and stops here when the user asks
    // (see Progress); by default nobody watches.
    virtual Progress& progress() { return noProgress(); }

    // Data warnings: notes about the data a run read that do not stop it
    // (numbers left below the empty cell that ends a column). A run collects
    // them, each text once; the command runner writes them to the report
    // when the run ends.
    void addDataWarning(const std::string& text);
    // Writes the collected warnings to the report, one line each, tells
    // dataWarningWritten about each, and forgets them.
    void writeDataWarnings();
    // Forgets the collected warnings (a run starts or failed).
    void clearDataWarnings() { dataWarnings_.clear(); }

    // A result the run cannot stand behind (a fit that did not converge):
    // the analysis writes its warning line into the report and passes the
    // same text here. It is recorded (resultWarnings()); the batch runner
    // also prints it on standard error and exits 1.
    virtual void resultWarning(const std::string& text) { resultWarnings_.push_back(text); }
    const std::vector<std::string>& resultWarnings() const { return resultWarnings_; }

    // The charts recorded by the default implementation, by ChartId.
    const std::vector<ChartSpec>& charts() const { return charts_; }
    // The windows whose animation was played, in order.
    const std::vector<ChartId>& playedAnimations() const { return played_; }
    // The workbooks worksheetForOutput created, oldest first.
    const std::vector<std::unique_ptr<Workbook>>& newWorkbooks() const { return workbooks_; }

protected:
    // Called for each data warning written to the report (the batch runner
    // also prints it on standard error).
    virtual void dataWarningWritten(const std::string& text) { (void)text; }

private:
    std::vector<std::string> dataWarnings_;
    std::vector<std::string> resultWarnings_;
    std::string scriptFolder_;
    std::unique_ptr<ReportDocument> document_;
    std::vector<ChartSpec> charts_;
    std::vector<ChartId> played_;
    std::vector<std::unique_ptr<Workbook>> workbooks_;
};

} // namespace tallyra
