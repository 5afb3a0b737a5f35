#pragma once

#include "core/analysis/run_outcome.h"
#include "core/charts/chart_description.h"

#include <string>
#include <vector>

namespace tallyra {

class AnalysisContext;
class Workbook;

// "Pareto Chart": what its dialog holds.
struct ParetoOptions {
    bool table = false;             // "Chart defects table" chosen rather than "Chart defects data in :"
    std::string data;               // "Chart defects data in :" (raw defect labels)
    std::string labels;             // "Label in :"
    std::string frequencies;        // "Frequencies in :"
    std::string firstDataRow = "2"; // "Row of Beginning:" as typed
};

// Defect categories, tallest first.
struct ParetoCategories {
    std::vector<std::string> labels;
    std::vector<double> counts;
};

// One category per distinct text, counted; categories of equal count stay in
// ascending byte order of their texts ("10" before "9", "B" before "a").
ParetoCategories paretoFromLabels(const std::vector<std::string>& texts);

// The rows of a label/frequency table, frequencies truncated toward zero,
// ordered by frequency, equal frequencies in row order. Labels are not
// merged: a label on two rows gives two categories.
ParetoCategories paretoFromTable(const std::vector<std::string>& labels,
                                 const std::vector<double>& frequencies);

// The running percentages of the counts' total; empty when the total is not
// a positive finite number.
std::vector<double> cumulativePercent(const std::vector<double>& counts);

// The chart of the categories (their total must be positive): bars "Pareto"
// on the left axis "Count" (0 to the total), the line "Cumulative Pareto"
// with triangles and value marks on the right axis "Cumulative[%]" (0 to
// 100), the category texts on the axis "Defect".
ChartSpec paretoChart(const ParetoCategories& categories, const std::string& columnName);

// Reads the raw labels (countFilledRows of the data column, each cell's
// text) or the table (countFilledRows labels, countDataRows frequencies of
// the same length) and opens the Pareto chart. Refusals, in order: "Data
// null or error." (data box), "Label null or Error!", "Frenquencies null or
// Error!", "Label and frenquencies can not be the same column!", the
// counting messages, "The following must be the same length: Label and
// Frequencies.", and frequencies that do not sum to a positive number.
// Returns Reported when the chart was opened, Stopped after a message.
RunOutcome runPareto(Workbook& book, const ParetoOptions& options, AnalysisContext& context);

} // namespace tallyra
