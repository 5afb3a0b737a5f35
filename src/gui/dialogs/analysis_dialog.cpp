/*
 * Gives the analysis dialogs their shared behaviour. The column list is filled on show and cleared
 * on hide, Ok runs the analysis and shows an Error in a message box, and Cancel closes and asks
 * for discard. Work deferred with runAfterClose waits in pendingWork_ until runPendingWork is
 * called after the modal loop. showAgain reopens the dialog and then runs whatever its next Ok
 * left.
 */
#include "gui/dialogs/analysis_dialog.h"

#include "core/error.h"
#include "core/worksheet/columns.h"
#include "gui/message_box.h"
#include "gui/workspace.h"

#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QShortcut>

#include <cassert>

namespace tallyra {

AnalysisDialog::AnalysisDialog(QWidget* parent) : QDialog(parent) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, &AnalysisDialog::helpRequested);
}

Workspace& AnalysisDialog::workspace() const {
    Workspace* w = Workspace::current();
    assert(w && "the main window installs the workspace before any dialog runs");
    return *w;
}

AnalysisContext& AnalysisDialog::context() const { return workspace().analysisContext(); }

Workbook* AnalysisDialog::activeWorkbook() const { return workspace().activeWorkbook(); }

void AnalysisDialog::fillColumnList(QListWidget* list) {
    list->clear();
    Workspace* w = Workspace::current();
    if (!w)
        return;
    for (const std::string& ref : listColumnRefs(w->activeWorkbook()))
        list->addItem(QString::fromStdString(ref));
}

void AnalysisDialog::setColumnList(QListWidget* list, QWidget* focusBox) {
    columnList_ = list;
    focusBox_ = focusBox;
}

void AnalysisDialog::showEvent(QShowEvent* event) {
    if (columnList_)
        fillColumnList(columnList_);
    if (focusBox_) {
        focusBox_->setFocus();
        // Invoked by name through the meta-object system, so any focus widget with a selectAll
        // slot works, such as a line edit or a plain text edit.
        QMetaObject::invokeMethod(focusBox_, "selectAll");
    }
    QDialog::showEvent(event);
}

void AnalysisDialog::hideEvent(QHideEvent* event) {
    if (columnList_)
        columnList_->clear();
    QDialog::hideEvent(event);
}

void AnalysisDialog::okClicked() {
    runReportingErrors(this, [this] { runAnalysis(); });
}

void AnalysisDialog::cancelClicked() {
    // Calls the base reject directly, since this class's reject override leads back here.
    QDialog::reject();
    emit discardRequested();
}

void AnalysisDialog::reject() { cancelClicked(); }

void AnalysisDialog::runAfterClose(std::function<void()> work) {
    pendingWork_ = std::move(work);
    accept();
}

RunOutcome AnalysisDialog::runCommand(const CommandLine& command) {
    return workspace().runCommand(command);
}

void AnalysisDialog::runCommandAfterClose(CommandLine command) {
    runAfterClose([this, command = std::move(command)] {
        if (runCommand(command) == RunOutcome::ShowDialogAgain)
            showAgain();
    });
}

void AnalysisDialog::runPendingWork() {
    if (!pendingWork_)
        return;
    // The work is taken out and the member cleared before it runs. Work that reopens the dialog
    // through showAgain then finds the member empty, and any new work its Ok stores is the only
    // one left.
    auto work = std::move(pendingWork_);
    pendingWork_ = nullptr;
    BusyCursor busy;
    runReportingErrors(parentWidget(), work);
}

void AnalysisDialog::showAgain() {
    // exec may end with Cancel, whose discardRequested can lead to this dialog being deleted; the
    // guarded pointer then reads null and no pending work is run.
    QPointer<AnalysisDialog> self(this);
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    exec();
    QApplication::restoreOverrideCursor();
    if (self)
        runPendingWork();
}

BusyCursor::BusyCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
BusyCursor::~BusyCursor() { QApplication::restoreOverrideCursor(); }

bool runReportingErrors(QWidget* parent, const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const Error& e) {
        showTallyraMessage(parent, QString::fromStdString(e.what()));
        return false;
    }
}

} // namespace tallyra
