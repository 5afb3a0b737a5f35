#pragma once

#include "core/analysis/run_outcome.h"
#include "core/stats/doe/design_sheet.h"

#include <string>
#include <vector>

namespace tallyra {

class AnalysisContext;
class Workbook;

// "Full Factorial Design": what the main dialog and its factor dialogs hold.
struct FullFactorialOptions {
    bool general = false;        // "General full factorial design" (else 2-level)
    std::string factors = "2";   // "Number of factors :"
    std::string replicates = "1"; // "Number of replicates :"
    std::string blocks = "1";    // "Number of blocks :" (2-level only)
    // The factor dialog of the chosen type; no names: not set up.
    std::vector<std::string> names;
    std::vector<std::string> lows, highs;   // 2-level "Low", "High"
    std::vector<std::string> levels;        // general "Levels"
    std::vector<std::string> levelValues;   // general "Level Values"
    std::string seed; // sets the run-order generator first; empty keeps it
};

// The block list of the 2-level design: every divisor of 2^k × m from 1 up
// to (not including) 2^k × m.
std::vector<int> blockChoices(int factors, int replicates);

// The values of a "Level Values" text: maximal runs of characters other
// than blank and comma.
std::vector<std::string> splitLevelValues(const std::string& text);

// The general factor dialog's Ok check, row by row: "Levels" an integer
// ("Input number error.") from 2 to 5 ("The number of levels must be an
// integer between 2 and 5."); then for every row as many values as levels
// ("Number of values does not equal the number of levels specified.").
// False after the message.
bool validateGeneralFactors(const std::vector<std::string>& levels,
                            const std::vector<std::string>& levelValues,
                            AnalysisContext& context);

// The 2-level design in standard order: factor j at High when bit j of
// (r mod 2^k) is set, the pattern repeated for each replicate; blocks of
// N / B consecutive standard orders.
FactorialDesign twoLevelFullFactorial(const TwoLevelFactors& factors, int replicates, int blocks);

// The general design in standard order: within a replicate the level
// combinations with the last factor changing fastest.
FactorialDesign generalFullFactorial(const std::vector<std::string>& names,
                                     const std::vector<std::vector<std::string>>& values,
                                     int replicates);

// Generates the design and writes it with a random run order into the
// active worksheet while it is empty, else into a new worksheet. "Please
// reset factors." and ShowDialogAgain when the chosen type's factors are
// not set up for this number of factors; the factor checks' messages; a
// design beyond the worksheet's rows is refused before anything is written.
RunOutcome runFullFactorial(Workbook& book, const FullFactorialOptions& options,
                            AnalysisContext& context);

} // namespace tallyra
