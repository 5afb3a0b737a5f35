#pragma once

#include "core/analysis/run_outcome.h"
#include "core/stats/doe/design_sheet.h"

#include <string>
#include <vector>

namespace tallyra {

class AnalysisContext;
class Workbook;

// "2-level fraction factorial design": what the dialog and its factor
// dialog hold.
struct FractionalFactorialOptions {
    std::string factors = "3";    // "Number of factors :"
    std::string replicates = "1"; // "Number of replicates :"
    std::string fraction = "1/2"; // the chosen list item's fraction, "1/" + 2^p
    // The factor dialog; no names: not set up.
    std::vector<std::string> names;
    std::vector<std::string> lows, highs;
    std::string seed; // sets the run-order generator first; empty keeps it
};

// The fractions offered for k factors: p = 1, 2, … while 2^(k−p) > k.
std::vector<int> fractionChoices(int factors);

// A list item: "1/4 fraction", two tabs, the runs, two tabs, "2**(k-p)".
std::string fractionItemText(int factors, int p);

// The default generators of a 2^(k−p) design: for each generated factor
// (factors E + 1 … k, E = k − p), the base factors (from 0) whose product it
// is. p = 1: all base factors. E ≥ p: E − 1 base factors taken cyclically
// from base factor m. E < p: groups of cyclic products of decreasing size,
// then the product of all base factors.
std::vector<std::vector<int>> defaultGenerators(int factors, int p);

// The design in standard order: the base factors as a full 2-level design
// (first fastest), each generated factor Low when an odd number of its
// generator's base factors are Low.
FactorialDesign fractionalFactorial(const TwoLevelFactors& factors, int p, int replicates);

// Generates and writes the design (no block column) with a random run
// order, into the active worksheet while it is empty, else a new one.
// "Please reset factors." when the factors are not set up for this number
// of factors.
RunOutcome runFractionalFactorial(Workbook& book, const FractionalFactorialOptions& options,
                                  AnalysisContext& context);

} // namespace tallyra
