#pragma once

#include "core/analysis/run_outcome.h"
#include "core/charts/chart_description.h"
#include "core/command/command_line.h"

#include <string>
#include <vector>

namespace tallyra {

class AnalysisContext;
class CommandRegistry;
class Workbook;

// "Goodness of Fit": what its dialog holds.
struct GoodnessOfFitOptions {
    std::string variable;                // "Variable :"
    std::string firstDataRow = "2";      // "&Begin Row :" as typed
    std::string distribution = "Normal"; // "Distribution :" list text
    std::string intervals = "25";        // "Number of intervals :"
    std::string alpha = "0.05";          // "Alpha :" as typed
    std::vector<std::string> graphs;     // ticked graph kinds, in drawing order
};

// The observed and predicted class counts at the class centres.
ChartSpec goodnessOfFitChart(const std::string& columnName, const std::string& family,
                             const std::vector<double>& centres, double classWidth,
                             const std::vector<double>& observed,
                             const std::vector<double>& predicted);

// Fits the chosen family to one column, bins the column into equal-width
// classes and tests observed against expected counts with Pearson's
// chi-squared (upper tail). Every check comes before the chart and the
// report: an empty or malformed variable ("Data null or error."), the
// counting messages, an alpha or interval count that is not a number, too
// few intervals for the degrees of freedom, data outside the family's
// support and an expected count of zero each show a message and bring the
// dialog back (ShowDialogAgain; "Data null or error." stops). Then the chart
// "Goodness of Fit plot for <column>" opens, the report is written and the
// ticked single-column charts follow. An unknown distribution or graph kind
// throws Error before anything is shown.
RunOutcome runGoodnessOfFit(Workbook& book, const GoodnessOfFitOptions& options,
                            AnalysisContext& context);

// Registers the command "goodness-of-fit".
void registerGoodnessOfFitCommand(CommandRegistry& registry);
// The "goodness-of-fit" command of these options (what the dialog's Ok runs).
CommandLine toCommandLine(const GoodnessOfFitOptions& options);

} // namespace tallyra
