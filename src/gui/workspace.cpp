#include "gui/workspace.h"

#include "core/command/command.h"
#include "core/error.h"
#include "core/worksheet/workbook.h"

namespace tallyra {

namespace {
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
    const RunOutcome outcome = commandRegistry().execute(command, *book, analysisContext());
    history_.add({text, file});
    historyChanged();
    workbookChanged(*book);
    if (Workbook* primary = primaryWorkbook(); primary && primary != book)
        workbookChanged(*primary);
    return outcome;
}

RunOutcome Workspace::runCommand(const std::string& text) {
    return runCommand(parseCommandLine(text));
}

void Workspace::runScript(const std::string& text) {
    tallyra::runScript(text, [this](const std::string& command) { runCommand(command); });
}

void Workspace::clearHistory() {
    history_.clear();
    historyChanged();
}

} // namespace tallyra
