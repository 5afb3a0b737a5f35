#pragma once

#include "core/analysis/run_outcome.h"
#include "core/command/script.h"

#include <string>

namespace tallyra {

class AnalysisContext;
class Workbook;
struct CommandLine;

// What dialogs need from the main window: the worksheets analyses read and
// write, the context through which they report, and the one way to run an
// analysis. The main window installs the one instance; tests install a fake.
class Workspace {
public:
    virtual ~Workspace() = default;

    // The workbook of ActiveWorkSheet, or null when no worksheet window is
    // active.
    virtual Workbook* activeWorkbook() = 0;
    // The workbook of the primary worksheet (WorkSheet).
    virtual Workbook* primaryWorkbook() = 0;
    // Messages, the session report and charts.
    virtual AnalysisContext& analysisContext() = 0;
    // Called after an analysis wrote cells, so that the worksheet windows
    // show them.
    virtual void workbookChanged(Workbook& book) = 0;
    // The file of the active worksheet, named in the history; empty when it
    // has never been saved.
    virtual std::string activeWorksheetFile() { return {}; }

    // Runs a command on the active worksheet through the command registry:
    // the one path of the analysis dialogs, the History window and scripts.
    // A command that ran (whatever its outcome) is added to the history;
    // the worksheet windows are refreshed afterwards, since a run may store
    // columns. Stopped when no worksheet is active. A command that throws
    // Error is not recorded and the Error propagates.
    RunOutcome runCommand(const CommandLine& command);
    // The same for a command as text (a line of the History window).
    RunOutcome runCommand(const std::string& text);
    // Every command of a script, in order, on the active worksheet; each is
    // recorded as it runs. Throws Error("Line <n>: ...") at the first failure.
    void runScript(const std::string& text);

    // The commands run in this program session.
    const CommandHistory& history() const { return history_; }
    void clearHistory();

    static Workspace* current();
    static void setCurrent(Workspace* workspace);

protected:
    // Called after the history changed (the History window follows it).
    virtual void historyChanged() {}

private:
    CommandHistory history_;
};

} // namespace tallyra
