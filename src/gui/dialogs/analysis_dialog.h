#pragma once

#include "core/analysis/run_outcome.h"
#include "core/command/command_line.h"

#include <QDialog>

#include <functional>

class QListWidget;

namespace tallyra {

class AnalysisContext;
class Workbook;
class Workspace;

// The base of every analysis dialog: one instance per dialog class, kept by
// the DialogRegistry between runs (selections and options survive), shown
// modally; Ok runs the analysis, Cancel discards the instance.
//
// Ok calls runAnalysis() while the dialog is still open: an input error shows
// its message and leaves the dialog open; a finished report (showReportEnd)
// closes it. Analyses that compute long hand their work to runAfterClose(),
// which runs after the modal dialog has returned, on the main thread, with
// the busy cursor. An Error thrown by a run is shown in a "Tallyra" message
// box; lines already written to the session stay.
class AnalysisDialog : public QDialog {
    Q_OBJECT
public:
    explicit AnalysisDialog(QWidget* parent = nullptr);

    // Runs the work handed to runAfterClose, if any (the registry calls it
    // when the modal loop has returned).
    void runPendingWork();

    // Fills `list` with the column references of the active worksheet, the
    // way every dialog lists columns when it is shown.
    static void fillColumnList(QListWidget* list);

    // Escape and Cancel: close and discard.
    void reject() override;

    // Shows the dialog again after a run that had closed it refused its data,
    // with the normal cursor, then runs the work its Ok leaves for afterwards.
    void showAgain();

signals:
    // Cancel: the registry forgets and deletes this dialog.
    void discardRequested();
    // F1: the user asks for this analysis's help page.
    void helpRequested();

protected:
    // The analysis behind Ok.
    virtual void runAnalysis() = 0;

    // The dialog's column list: refilled from the active worksheet whenever
    // the dialog is shown and emptied when it closes. On showing, `focusBox`
    // gets the focus with its text selected.
    void setColumnList(QListWidget* list, QWidget* focusBox);
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    // Closes the dialog and runs `work` once the modal dialog has returned.
    void runAfterClose(std::function<void()> work);

    // The one way a dialog runs its analysis: the command its options make
    // (the family's toCommandLine), executed through the command registry on
    // the active worksheet exactly as a script line would be, and recorded
    // in the history (Workspace::runCommand). Returns how the run ended;
    // Stopped when no worksheet is open. An Error propagates to the caller
    // (Ok and runAfterClose show it in a message box).
    RunOutcome runCommand(const CommandLine& command);
    // Closes the dialog, runs `command` once the modal dialog has returned,
    // and shows the dialog again when the run refused its data.
    void runCommandAfterClose(CommandLine command);
    // The main window's worksheets and context.
    Workspace& workspace() const;
    AnalysisContext& context() const;
    // ActiveWorkSheet's workbook; null when there is none.
    Workbook* activeWorkbook() const;

    // Slots of the Ok and Cancel buttons.
    void okClicked();
    void cancelClicked();

private:
    std::function<void()> pendingWork_;
    QListWidget* columnList_ = nullptr;
    QWidget* focusBox_ = nullptr;
};

// Shows the busy cursor for its lifetime.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Runs `work`, showing an Error's text in a "Tallyra" message box.
// Returns false when it threw.
bool runReportingErrors(QWidget* parent, const std::function<void()>& work);

} // namespace tallyra
