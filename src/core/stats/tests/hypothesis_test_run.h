#pragma once

#include "core/analysis/run_outcome.h"
#include "core/command/command_line.h"

#include <string>
#include <vector>

namespace tallyra {

class AnalysisContext;
class CommandRegistry;
class Workbook;

// The ten tests of the "Hypothesis test" menu, numbered as their dialogs hand
// them to the shared run (0 to 4 one-sample, 5 to 9 two-sample).
enum class TestKind {
    ZTest = 0,
    TTestOneSample = 1,
    SignTestOneSample = 2,
    WilcoxonOneSample = 3,
    ChiSquare = 4,
    SignTestPaired = 5,
    WilcoxonPaired = 6,
    TTestPooled = 7,
    TTestPaired = 8,
    FTest = 9,
};

// True for the five tests that compare two columns.
bool isTwoSampleTest(TestKind kind);

// What a test dialog holds, as typed.
struct HypothesisTestOptions {
    // The lines of Memo1: the columns to test one by one, or for the
    // two-sample tests exactly two, the first sample first.
    std::vector<std::string> variables;
    std::string firstDataRow = "2";        // "Row of Beginning :"
    std::string sigma;                     // "&Sigma :" (Z and chi-squared tests)
    std::string testMean;                  // "&Test Mean :" (Z, t, sign, Wilcoxon)
    std::string alternative = "less than"; // "less than", "not equal" or "greater than"
    std::string confidenceLevel = "0.95";  // "&Confident Level :"
    std::vector<std::string> graphs;       // ticked graph kinds (see parseColumnChartKinds)
};


// The checks of Ok, in the dialog's order, each with its message:
// one-sample tests: no variable "Input null or error."; a line that is not a
// column reference "Input null or error."; Sigma typed but not a number
// "Sigma error."; Test Mean typed but not a number "Mean error.";
// two-sample tests: not exactly two lines "Input null or error.The number of
// variables must be two."; a line that is not a column reference "Input null
// or error."; then for both: the confidence level not a number "Confident
// level null or error.", not in (0, 1] "Confident level error."; last the
// first data row, with its conversion message. Returns false after a
// message. Throws Error for an alternative or graph kind the dialog does not
// offer.
bool validateEntries(TestKind kind, const HypothesisTestOptions& options, AnalysisContext& context);

// The shared run of the ten tests: validateEntries, then for a one-sample
// test every column in turn is read (a column without data or with a
// non-numeric cell shows its message and ends the run), its required boxes
// are checked ("Sigma and Test Mean values needed.", "Test Mean value
// needed.", "Sigma value needed."), the test runs and its report block is
// appended; a two-sample test reads both columns (the paired tests refuse
// columns of different lengths with "The following must be the same length:
// first sample and second sample.") and appends one block. After the last
// block the report ends and the ticked charts open for every column. An
// Error of the statistics routine ends the run there, propagating with its
// text; blocks already written stay.
RunOutcome runHypothesisTest(Workbook& book, TestKind kind,
                                 const HypothesisTestOptions& options, AnalysisContext& context);

// Registers the ten commands: ztest, ttest, signtest, wilcoxon, chisquare,
// signtest-paired, wilcoxon-paired, ttest-pooled, ttest-paired, ftest.
void registerHypothesisTestCommands(CommandRegistry& registry);
// The command that runs test `kind` with these options (what the dialogs' Ok runs).
CommandLine toCommandLine(TestKind kind, const HypothesisTestOptions& options);

} // namespace tallyra
