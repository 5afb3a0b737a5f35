#pragma once

#include "core/analysis/run_outcome.h"
#include "core/command/script.h"

#include <set>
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

    // The name `use sheet=` finds the active worksheet by (its file's name,
    // or its caption without marks); empty where worksheets have no names.
    virtual std::string activeWorksheetName() { return {}; }
    // Makes the open worksheet called `name` active; false when none is.
    virtual bool activateWorksheet(const std::string& name) { (void)name; return false; }

    // Runs a command on the active worksheet through the command registry:
    // the one path of the analysis dialogs, the History window and scripts.
    // A command that ran (whatever its outcome) is added to the history;
    // the worksheet windows are refreshed afterwards, since a run may store
    // columns. Stopped when no worksheet is active. When the active
    // worksheet is not the one the history last ran on, the switch is
    // recorded first, as `open file=` for a worksheet read from a file and
    // not yet met in the history, otherwise as `use sheet=`; in a worksheet
    // of several sheets, `use sheet=` then names its current sheet; so a
    // saved history replays on the same data. A command that throws Error is
    // recorded as a comment with the message, and the Error propagates. A run
    // the user stopped ends its report with "The run was cancelled.", is
    // recorded as a comment and returns Stopped.
    RunOutcome runCommand(const CommandLine& command);
    // The same for a command as text (a line of the History window).
    RunOutcome runCommand(const std::string& text);
    // Every command of a script, in order, on the active worksheet; each is
    // recorded as it runs. Throws Error("Line <n>: ...") at the first failure.
    void runScript(const std::string& text);

    // A command of the history run again on the worksheet it was recorded
    // on. Throws Error, running nothing, when that worksheet is no longer
    // open; a comment line does nothing.
    void runAgain(const HistoryEntry& entry);

    // The commands run in this program session.
    const CommandHistory& history() const { return history_; }
    void clearHistory();

    static Workspace* current();
    static void setCurrent(Workspace* workspace);

protected:
    // Called after the history changed (the History window follows it).
    virtual void historyChanged() {}
    // Runs one command on `book` through the command registry; the main
    // window runs it off the GUI thread. RunCancelled comes out of a run the
    // user stopped.
    virtual RunOutcome executeCommand(const CommandLine& command, Workbook& book);

private:
    CommandHistory history_;
    // The worksheet the history's last command left active, and those the
    // history has met (a later switch to them is a `use`).
    const Workbook* historySheet_ = nullptr;
    int historySheetNumber_ = 0; // its current sheet then
    std::set<const Workbook*> knownSheets_;
};

} // namespace tallyra
