#pragma once

#include "core/command/command_line.h"

#include <string>
#include <vector>

namespace tallyra {

class AnalysisContext;
class CommandRegistry;
class Workbook;

// "Display Descriptive Statistics": what its dialog holds.
struct DescribeOptions {
    std::vector<std::string> variables; // the lines of the Variables box
    std::string firstDataRow = "2";     // "Row of Beginning :" as typed
    std::vector<std::string> graphs;    // ticked graph kinds, in drawing order
};

// Writes the two descriptive statistics tables of the selected columns to
// the context's report. Input errors show their message and end the run
// (lines already written stay); a malformed column reference or first data
// row throws Error with the conversion message. After the report, the
// ticked single-column charts open for every selected column; an unknown
// graph kind throws Error before anything is written.
void runDescribe(Workbook& book, const DescribeOptions& options, AnalysisContext& context);

// Registers the command "describe".
void registerDescribeCommand(CommandRegistry& registry);
// The "describe" command of these options (what the dialog's Ok runs).
CommandLine toCommandLine(const DescribeOptions& options);

} // namespace tallyra
