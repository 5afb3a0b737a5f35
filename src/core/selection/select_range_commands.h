#pragma once

#include <string>

namespace tallyra {

class AnalysisContext;
class CommandRegistry;
class Workbook;
struct CommandLine;

// What the selection windows hold when Ok is pressed.
struct SelectRangeOptions {
    // The selected ranges in the windows' notation ("B2:B6 D2:D6 "); commas
    // may separate them too.
    std::string ranges;
    // "Labels included": the blocks start in row 1 instead of row 2.
    bool labelsIncluded = false;
    // "Rearrange data layout from row to column" (always on in the window
    // by rows): rows of the ranges become columns.
    bool rearrange = false;
};

// Copies the ranges of the current sheet onto a new last sheet and makes it
// current (see copySelectionToNewSheet). An empty range text shows "Please
// select some data."; a copy that fails shows "Transfer data failure.".
// Throws Error when the text names no ranges of the worksheet.
void runSelectRange(Workbook& book, const SelectRangeOptions& options, AnalysisContext& context);

void registerSelectRangeCommand(CommandRegistry& registry);
CommandLine toCommandLine(const SelectRangeOptions& options);

} // namespace tallyra
