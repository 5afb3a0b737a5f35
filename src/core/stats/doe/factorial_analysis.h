#pragma once

#include "core/analysis/run_outcome.h"

#include <optional>
#include <string>
#include <vector>

namespace tallyra {

class AnalysisContext;
class ReportWriter;
class Workbook;

// "Analyze Factorial Design - Equal Level Size": what the dialog and its
// interaction dialog hold.
struct FactorialAnalysisOptions {
    std::string response;             // "Response :"
    std::vector<std::string> factors; // "Factors :", one column reference each
    std::string firstDataRow = "2";   // "Row of Beginning :"
    bool interactions = false;        // "Calculate interaction?"
    // The interaction grid's "Column" cells in row order: c = L − 1 rows
    // for each pair of factors i < j; empty cells as empty texts (trailing
    // ones may be left out).
    std::vector<std::string> interactionColumns{};
};

// The interaction grid's row names: for every pair of factors i < j, c rows
// "name-i X name-j" (names are the texts after the ":" of the entries).
std::vector<std::string> interactionRowNames(const std::vector<std::string>& factors, int c);

// One interaction whose c grid cells are all filled.
struct DeclaredInteraction {
    std::string name; // "A X B"
    std::vector<std::string> columns;
};

// The interaction dialog's Ok check of the grid cells (`c` rows per pair),
// in order: something entered ("Specify some variables to interaction
// columns."), no column twice ("Duplicated columns."), none equal to the
// response or a factor ("Use different columns for each of the
// following:interaction columns and response." / "...and factors."), no
// pair partly filled ("Not enough columns of interaction."), every entry a
// column reference ("Invalid columns of interaction."). Returns the declared
// interactions, or nullopt after the message.
std::optional<std::vector<DeclaredInteraction>>
validateInteractionColumns(const std::vector<std::string>& factors, const std::string& response,
                           const std::vector<std::string>& cells, int c, AnalysisContext& context);

// The number of levels of the first factor's filled cells, as the
// interaction dialog reads it to size its grid; 0 when it cannot be read.
int firstFactorLevels(const Workbook& book, const std::string& factor,
                      const std::string& firstDataRow);

// One line of the table.
struct FactorialEffect {
    std::string name;
    int df = 0;
    double SS = 0;
    bool tested = false; // SS above the error SS: F and P shown
    double F = 0, p = 0;
    double MS() const { return SS / df; }
};

// The analysis-of-variance table of an orthogonal layout.
struct FactorialTable {
    std::vector<FactorialEffect> factors;
    std::vector<FactorialEffect> interactions;
    int dfe = 0;    // error: the vacancy columns
    double SSe = 0;
    int dfp = 0;    // pooled (adjusted) error
    double SSp = 0;
};

// Pools and tests the effects: the error is the sum of the vacancy
// columns' SS; every factor, then every interaction, whose mean square is
// not above the error mean square joins the pooled error; every effect
// whose SS is above the error SS gets F = MS / (SSp / dfp) and its upper
// F tail with (df, dfp) degrees of freedom.
void poolAndTest(FactorialTable& table);

// Appends the table: title, header, factors, interactions, "error" and
// "error(adjusted)"; numbers "0.0000", a line without F and P ends with a tab.
void writeFactorialReport(ReportWriter& report, const std::string& responseName,
                          const FactorialTable& table);

// The whole Ok: vacancy columns, entry checks, lengths, levels (equal
// sizes, one size and one number of levels for all columns), table and
// report. ShowDialogAgain after a refusal; Stopped when a column has a
// single level (one report line says which).
RunOutcome runFactorialAnalysis(Workbook& book, const FactorialAnalysisOptions& options,
                                AnalysisContext& context);

} // namespace tallyra
