#pragma once

#include "core/analysis/run_outcome.h"

#include <string>
#include <vector>

namespace tallyra {

class AnalysisContext;
class Workbook;

// "Analyze Factorial Design - Mixture": what the dialog holds.
struct MixedFactorialAnalysisOptions {
    std::string response;             // "Response :"
    std::vector<std::string> factors; // "Factors :"
    std::string firstDataRow = "2";   // "Row of Beginning :"
};

// The analysis of a mixed-level orthogonal layout: the checks of the
// equal-level analysis, except that each column only needs equally sized
// levels of its own; every column has its own degrees of freedom Lⱼ − 1.
// No interactions. ShowDialogAgain after a refusal; Stopped when a column
// has a single level (one report line says which).
RunOutcome runMixedFactorialAnalysis(Workbook& book, const MixedFactorialAnalysisOptions& options,
                                     AnalysisContext& context);

} // namespace tallyra
