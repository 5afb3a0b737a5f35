#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tallyra {

class AnalysisContext;
class Workbook;

// A generated design in standard order: run r (from 0) sets factor j to
// its level settings[r × factors + j].
struct FactorialDesign {
    std::vector<std::string> names;               // the factor names, row-1 texts
    std::vector<std::vector<std::string>> levels; // per factor, its level texts by index
    std::int64_t runs = 0;
    std::vector<std::uint8_t> settings;
    bool blockColumn = false;   // a "Blocks" column after "StdOrder"
    std::int64_t runsPerBlock = 0; // 0: every run in block 1

    int factorCount() const { return static_cast<int>(names.size()); }
};

// The two-level factor grid ("Factor", "Name", "Low", "High"), one entry per
// factor; empty when the grid has not been set up.
struct TwoLevelFactors {
    std::vector<std::string> names;
    std::vector<std::string> lows;
    std::vector<std::string> highs;
};

// The grid's defaults for factor `index` (from 0): its letter as name, "-1"
// and "1" as Low and High.
std::string factorLetter(int index);

// The grid for `count` factors with every empty cell at its default: the
// factor's letter as Name, "-1" as Low, "1" as High (a script may give only
// the names).
TwoLevelFactors completeTwoLevelFactors(TwoLevelFactors factors, int count);

// The size check made before anything is written: a message naming the run
// count and the worksheet's row limit when the design (with its header row)
// does not fit in `rowLimit` rows, else nullopt.
std::optional<std::string> designSizeProblem(std::int64_t runs, std::int64_t rowLimit);

// Writes the run sheet: row 1 "RunOrder", "StdOrder", ["Blocks",] the factor
// names; row i + 1 the run order i, its standard-order number runOrder[i − 1]
// and that run's levels. A level text that reads as a number is stored as
// that number, any other as text. Existing cells of those columns are
// replaced.
void writeDesign(Workbook& target, const FactorialDesign& design, const std::vector<int>& runOrder);

// A combo-box number of a design dialog (number of factors, replicates):
// an integer from `low` to `high`, else Error naming the box.
int parseDesignCount(const std::string& text, int low, int high, const std::string& what);

// Sets the run-order generator from a seed text; an empty text keeps it.
// Throws Error when the text is not an integer from 0 to 4294967295.
void applyRunOrderSeed(const std::string& seed);

} // namespace tallyra
