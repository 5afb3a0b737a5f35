/*
 * Runs parsed command lines against the active workbook and keeps a history of them, with the file
 * and worksheet each line ran on. Before a command, runCommand records an open or use line
 * whenever the workbook or sheet has changed since the last recorded command. It then executes the
 * command through the command registry and turns failures and cancellations into one-line
 * comments. runAgain switches back to the recorded worksheet before running an entry again, and
 * clearHistory resets the tracked sheet together with the entries.
 */
#include "gui/workspace.h"

#include "core/analysis/context.h"
#include "core/analysis/progress.h"
#include "core/command/command.h"
#include "core/report/report_writer.h"
#include "core/error.h"
#include "core/worksheet/workbook.h"

namespace tallyra {

namespace {
// One pointer for the whole process; current() returns null until setCurrent is called.
Workspace* currentWorkspace = nullptr;
}

Workspace* Workspace::current() { return currentWorkspace; }
void Workspace::setCurrent(Workspace* workspace) { currentWorkspace = workspace; }

RunOutcome Workspace::runCommand(const CommandLine& command) {
    Workbook* book = activeWorkbook();
    if (!book)
        return RunOutcome::Stopped;
    const std::string text = formatCommandLine(command);
    const std::string file = activeWorksheetFile();
    const std::string name = activeWorksheetName();
    const bool switches = command.name == "open" || command.name == "use";
    const bool otherBook = book != historySheet_;
    // Switching lines are added only when the command does not switch sheets itself, the active
    // sheet has a name, and the workbook or its sheet number differs from the last one recorded.
    if (!switches && !name.empty() && (otherBook || book->sheetNumber() != historySheetNumber_)) {
        auto record = [&](const char* command, const char* key, const std::string& value) {
            history_.add({formatCommandLine({command, {{key, quoteValue(value)}}}), file, name});
        };
        // A workbook seen for the first time that has a file is recorded as an open of that file;
        // otherwise a change of workbook is recorded as a use by name.
        if (otherBook && !knownSheets_.count(book) && !file.empty())
            record("open", "file", file);
        else if (otherBook)
            record("use", "sheet", name);
        // With several sheets, the current sheet's name is recorded too, which also covers a
        // change of sheet number alone.
        if (book->numSheets() > 1)
            record("use", "sheet", book->sheet().name());
    }
    // The tracking is updated before the run, so the sheet still counts as recorded when the
    // command throws.
    historySheet_ = book;
    historySheetNumber_ = book->sheetNumber();
    knownSheets_.insert(book);
    // One line, so that a saved history keeps it a comment.
    auto recordComment = [&](std::string comment) {
        for (char& ch : comment)
            if (ch == '\n' || ch == '\r')
                ch = ' ';
        history_.add({comment, file, name});
        historyChanged();
    };
    RunOutcome outcome;
    try {
        outcome = executeCommand(command, *book);
    } catch (const Error& e) {
        recordComment("# not run: " + text + "  (" + e.what() + ")");
        // The error reaches the caller; the entry stays a comment and no change notification is
        // sent.
        throw;
    } catch (const RunCancelled& e) {
        // A cancellation is not passed on: it is reported, the workbook is refreshed, and Stopped
        // is returned.
        recordComment("# cancelled: " + text);
        ReportWriter& report = analysisContext().report();
        report.addReportLine(e.what());
        report.showReportEnd();
        workbookChanged(*book);
        return RunOutcome::Stopped;
    }
    history_.add({text, file, name});
    // A run may leave another worksheet active (a design, open, use).
    if (const Workbook* after = activeWorkbook()) {
        historySheet_ = after;
        historySheetNumber_ = after->sheetNumber();
        knownSheets_.insert(after);
    }
    historyChanged();
    workbookChanged(*book);
    // The primary workbook is notified as well when it is not the one the command ran on.
    if (Workbook* primary = primaryWorkbook(); primary && primary != book)
        workbookChanged(*primary);
    return outcome;
}

RunOutcome Workspace::executeCommand(const CommandLine& command, Workbook& book) {
    return commandRegistry().execute(command, book, analysisContext());
}

RunOutcome Workspace::runCommand(const std::string& text) {
    return runCommand(parseCommandLine(text));
}

void Workspace::runScript(const std::string& text) {
    tallyra::runScript(text, [this](const std::string& command) { runCommand(command); });
}

void Workspace::runAgain(const HistoryEntry& entry) {
    if (entry.isComment())
        return;
    // Activation is tried only for a named worksheet other than the active one, and a failure
    // throws before anything runs.
    if (!entry.worksheetName.empty() && entry.worksheetName != activeWorksheetName() &&
        !activateWorksheet(entry.worksheetName))
        throw Error("The worksheet " + entry.worksheetName +
                    " this command ran on is not open; the command was not run again.");
    runCommand(entry.command);
}

void Workspace::clearHistory() {
    history_.clear();
    historySheet_ = nullptr;
    historySheetNumber_ = 0;
    knownSheets_.clear();
    historyChanged();
}

} // namespace tallyra
