#pragma once

#include "core/command/command_line.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tallyra {

class AnalysisContext;
class CommandRegistry;
class Workbook;

// The distribution calculator: density, cumulative probability or quantile of
// one of twelve distributions at every value of a worksheet column or at one
// typed constant, reported as a two-column table and optionally stored.

// The twelve distributions, numbered as their dialogs.
enum class CalculatorDistribution {
    Beta = 1,
    Binomial,
    Cauchy,
    ChiSquare,
    Exponential,
    F,
    Gamma,
    Geometric,
    Normal,
    Poisson,
    T,
    Weibull,
};

enum class CalculatorMode { Density, Cumulative, Inverse };

// Which of the dialog's two inputs is chosen.
enum class CalculatorInput { Column, Constant };

// What a parameter box accepts; Hidden boxes are neither shown nor read.
enum class ParameterKind { Hidden, Real, Integer, Probability };

struct ParameterBox {
    const char* label = "";
    ParameterKind kind = ParameterKind::Hidden;
};

// How one distribution's dialog looks and which boxes it checks.
struct CalculatorDistributionInfo {
    CalculatorDistribution id;
    const char* commandName; // the command's dist= value, "normal"
    const char* caption;     // "Normal Distribution"
    const char* reportName;  // "Normal", after the report title
    ParameterBox first;
    ParameterBox second;
    bool secondAboveFirst; // the dialog shows the second box above the first
};

// The twelve distributions in dialog order.
const std::vector<CalculatorDistributionInfo>& calculatorDistributions();
const CalculatorDistributionInfo& calculatorDistribution(CalculatorDistribution id);

// What the calculator dialog holds, texts as typed. Columns are named by
// their row-1 text, optionally in single quotes.
struct DistributionCalculatorOptions {
    CalculatorDistribution distribution = CalculatorDistribution::Normal;
    CalculatorMode mode = CalculatorMode::Density;
    std::string firstParameter;  // the first parameter box
    std::string secondParameter; // the second parameter box
    CalculatorInput input = CalculatorInput::Column;
    std::string inputColumn;     // "Input column:"
    std::string columnStorage;   // its "Optional storage:"
    std::string constant;        // "Input constant:"
    std::string constantStorage; // its "Optional storage:"
};

// The inputs of a run once checked.
struct CalculatorInputs {
    std::vector<double> values; // the column from row 2 down, or the constant
    int storageColumn = 0;      // where results go; 0 for nowhere
    double first = 0;           // the parameter boxes' values (0 when hidden)
    double second = 0;
};

// Column names as the calculator and the random-data dialogs write them.

// `text` without one pair of enclosing single quotes ('my data' gives
// my data); other texts unchanged.
std::string unquoteColumnName(std::string_view text);
// `name` in single quotes when it holds a blank, as Select writes it.
std::string quoteColumnName(std::string_view name);
// The first column 1..lastCol whose row-1 text equals `name` exactly; 0 when
// none does or the name is empty.
int findColumnByName(const Workbook& book, std::string_view name);

// The dialog's checks on Ok, in its order: the chosen input (column: its
// name, its run of numbers from row 2, the storage name, the [0, 1] bounds of
// the inverse mode; constant: a number, its bounds, the storage name), then
// the second parameter box, then the first. The first failure shows its
// message through the context and gives nullopt. Only the storage box beside
// the chosen input counts; the other one is ignored.
std::optional<CalculatorInputs>
checkDistributionCalculator(const Workbook& book, const DistributionCalculatorOptions& options,
                            AnalysisContext& context);

// The column form of the mode's function of the distribution at `x`, with
// the parameter boxes' values in the function's order (the geometric
// distribution reads only the second box). Out-of-domain values give NaN;
// throws Error("Failed to converge!") from the iterative quantiles and
// Error("mu <= 0") from the exponential density and distribution function.
std::vector<double> evaluateDistribution(CalculatorDistribution distribution, CalculatorMode mode,
                                         std::span<const double> x, double first, double second);

// Checks, evaluates, then writes the two-column table (numbers "0.0000") to
// the report and stores the results, rounded to five decimals, into the
// storage column from row 2 down (cells below the results are kept). NaN and
// infinite results are stored as they are, as numbers the worksheet shows as
// NAN, INF and -INF. An error of the functions ends the run before anything
// is written.
void runDistributionCalculator(Workbook& book, const DistributionCalculatorOptions& options,
                               AnalysisContext& context);

// Registers the command "distribution".
void registerDistributionCalculatorCommand(CommandRegistry& registry);
// The "distribution" command that runs these options (what the dialogs' Ok runs).
CommandLine toCommandLine(const DistributionCalculatorOptions& options);

} // namespace tallyra
