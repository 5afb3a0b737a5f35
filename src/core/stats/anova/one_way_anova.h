#pragma once

#include <string>
#include <vector>

namespace tallyra {

class AnalysisContext;
class Workbook;

// "One-Way Analysis of Variance": what its dialog holds.
struct OneWayAnovaOptions {
    std::vector<std::string> variables; // the lines of the Response box, one group each
    std::string alpha = "0.05";         // "Alpha:" as typed
    std::string firstDataRow = "2";     // "Row of Beginning:" as typed
    std::vector<std::string> graphs;    // ticked graph kinds, in drawing order
};

// Reads two or more columns of equal length as the groups of a one-way
// layout and writes the analysis-of-variance table (TMtxAnova) to the
// report. Input errors show their message and end the run before anything
// is written: "Alpha value needed.", "Please select two or more Variables",
// the column counting messages, and for columns of unequal length "lack of
// asymmetry or null values in the selected range.Null value is not
// supported in this version.". A malformed column reference, first data row
// or alpha throws Error with the conversion message, an unknown graph kind
// throws Error before anything is shown. After the report, the ticked
// single-column charts open for every group column.
void runOneWayAnova(Workbook& book, const OneWayAnovaOptions& options, AnalysisContext& context);

} // namespace tallyra
