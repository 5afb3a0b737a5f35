/*
 * Registers the script commands `open` and `use`, which change which worksheet or sheet later
 * commands work on. Both go through the context's workbench and fail with an Error when the
 * context has none. `open` resolves a relative path against the script's folder when one is known,
 * opens the file through the workbench and passes on the file's read warnings. `use` looks first
 * among open worksheets by name, then among the sheets of the active workbook, and throws when
 * neither has the name.
 */
#include "core/commands/worksheet_commands.h"

#include "core/analysis/context.h"
#include "core/command/command.h"
#include "core/error.h"
#include "core/workspace/workbench.h"

#include <filesystem>

namespace tallyra {

namespace {

struct OpenOptions {
    std::string file;
};

struct UseOptions {
    std::string sheet;
};

// Both commands need the workbench, so a context without one ends the command with a user-facing
// Error before anything changes.
Workbench& workbenchOf(AnalysisContext& context) {
    Workbench* workbench = context.workbench();
    if (!workbench) throw Error("Worksheets cannot be opened or switched here.");
    return *workbench;
}

RunOutcome openWorksheet(Workbook&, const OpenOptions& options, AnalysisContext& context) {
    if (options.file.empty()) throw Error("The command 'open' needs file=PATH.");
    std::filesystem::path path = options.file;
    // Only when the script has a folder; otherwise the relative path is passed on unchanged.
    if (path.is_relative() && !context.scriptFolder().empty())
        path = std::filesystem::path(context.scriptFolder()) / path;
    WorksheetDoc& doc = workbenchOf(context).openWorksheetFile(path);
    // The file's read warnings are shown to the user, yet the command still succeeds.
    for (const std::string& warning : doc.readWarnings)
        context.showWarning(warning);
    return RunOutcome::Reported;
}

RunOutcome useWorksheet(Workbook& active, const UseOptions& options, AnalysisContext& context) {
    Workbench& workbench = workbenchOf(context);
    // Open worksheets are searched first, so a worksheet sharing its name with a sheet of the
    // active one wins.
    if (WorksheetDoc* doc = workbench.findWorksheet(options.sheet)) {
        workbench.activate(*doc);
        return RunOutcome::Reported;
    }
    // A sheet of the active worksheet (a selection copy is one).
    for (int number = 1; number <= active.numSheets(); ++number) {
        // Sheets are numbered from 1 and compared by exact name; the first match becomes current.
        if (active.sheetAt(number).name() == options.sheet) {
            active.setSheet(number);
            return RunOutcome::Reported;
        }
    }
    throw Error("No open worksheet, and no sheet of the active one, is named \"" + options.sheet +
                "\".");
}

} // namespace

void registerWorksheetCommands(CommandRegistry& registry) {
    registry.add(CommandBinder<OpenOptions>("open", "Open a worksheet file as the active worksheet")
                     .text("file", &OpenOptions::file,
                           "the file; a relative path is read from the script's folder")
                     .build(openWorksheet));
    registry.add(CommandBinder<UseOptions>("use", "Make an open worksheet the active one")
                     .text("sheet", &UseOptions::sheet,
                           "its caption (WorkSheet2) or its file's name (data.csv)")
                     .build(useWorksheet));
}

} // namespace tallyra
