#pragma once

#include "core/analysis/run_outcome.h"

#include <string>
#include <vector>

namespace tallyra {

class AnalysisContext;
class Workbook;

// "Analyze Factorial Design - Replicates": what the dialog holds.
struct ReplicatedFactorialAnalysisOptions {
    std::string response;             // "Response :"
    std::vector<std::string> factors; // "Factors :"
    std::string firstDataRow = "2";   // "Row of Beginning :"
};

// One line of the table: a main effect or an interaction of the factors
// whose indexes it lists.
struct ReplicatedEffect {
    std::string name; // "A", "A X B"
    std::vector<int> factors;
    int df = 0;
    double SS = 0, F = 0, p = 0;
};

struct ReplicatedFactorialTable {
    std::vector<ReplicatedEffect> effects; // main effects, then two-way, ...
    int dfe = 0;                           // pure error: within the runs of one combination
    double SSe = 0;
    int dft = 0;
    double SST = 0;
};

// The analysis of a replicated full factorial (a design generated with
// replicates): every combination of the factors' levels is run the same
// number of times, at least twice. The full model's sums of squares (every
// main effect and interaction, from the balanced cell means by inclusion
// and exclusion) are tested against the pure error of the replicates.
// ShowDialogAgain after a refusal with its message; Stopped when a factor
// has a single level.
RunOutcome runReplicatedFactorialAnalysis(Workbook& book,
                                          const ReplicatedFactorialAnalysisOptions& options,
                                          AnalysisContext& context);

// The table of coded factors (codes[j][i] the level of factor j in run i,
// `levels[j]` levels) over the response; nullopt-free: the caller has
// checked the balance.
ReplicatedFactorialTable replicatedFactorialTable(const std::vector<double>& response,
                                                  const std::vector<std::vector<int>>& codes,
                                                  const std::vector<int>& levels,
                                                  const std::vector<std::string>& names);

} // namespace tallyra
