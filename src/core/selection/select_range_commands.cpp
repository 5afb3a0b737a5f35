/*
 * Binds the select-range command's options and runs the command: it parses the range text and
 * copies those ranges of the current sheet onto a new last sheet. Registration and toCommandLine
 * both call binder(), so parsing and writing use the same option names.
 */
#include "core/selection/select_range_commands.h"

#include "core/analysis/context.h"
#include "core/command/command.h"
#include "core/error.h"
#include "core/selection/copy_selection.h"
#include "core/selection/range_text.h"

namespace tallyra {

namespace {

using Options = SelectRangeOptions;

CommandBinder<Options> binder() {
    return CommandBinder<Options>("select-range",
                                  "Copy cell ranges onto a new last sheet, packed from the top left")
        .text("ranges", &Options::ranges, "the ranges in selection order, e.g. B2:B6 D2:D6")
        .flag("labels", &Options::labelsIncluded, "the ranges include the names row")
        .flag("rearrange", &Options::rearrange, "rows of the ranges become columns");
}

} // namespace

void runSelectRange(Workbook& book, const SelectRangeOptions& options, AnalysisContext& context) {
    // A text of only separators, or no text at all, holds no range to parse.
    if (options.ranges.find_first_not_of(" ,\t") == std::string::npos) {
        context.showMessage("Please select some data.");
        return;
    }
    // This call is outside the try, so a malformed range text reaches the caller as Error, while
    // copy errors below become a message.
    const std::vector<CellRange> ranges = parseRangesNotation(options.ranges);
    try {
        // copySelectionToNewSheet checks the layout before inserting the sheet, so a caught Error
        // leaves the workbook unchanged.
        copySelectionToNewSheet(book, ranges, options.labelsIncluded, options.rearrange);
    } catch (const Error&) {
        context.showMessage("Transfer data failure.");
    }
}

void registerSelectRangeCommand(CommandRegistry& registry) {
    registry.add(binder().build(runSelectRange));
}

CommandLine toCommandLine(const SelectRangeOptions& options) {
    return binder().toCommandLine(options);
}

} // namespace tallyra
