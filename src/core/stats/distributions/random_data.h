#pragma once

#include "core/stats/distributions/distribution_calculator.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallyra {

class AnalysisContext;
class CommandRegistry;
class RandomSource;
class Workbook;

// Random data: independent samples of one of seventeen distributions written
// into named columns of the active worksheet.

// The seventeen distributions, numbered as their dialogs.
enum class RandomDistribution {
    Beta = 1,
    Binomial,
    ChiSquared,
    Exponential,
    F,
    Gamma,
    Geometric,
    Hypergeometric,
    LogNormal,
    NegativeBinomial,
    Normal,
    Poisson,
    Rayleigh,
    T,
    Uniform,
    UniformDiscrete,
    Weibull,
};

// How one distribution's dialog looks: its caption and one to three
// parameter boxes, in the order the generator takes them.
struct RandomDistributionInfo {
    RandomDistribution id;
    const char* commandName; // the command's dist= value, "normal"
    const char* caption;     // "Normal Distribution"
    std::vector<ParameterBox> boxes;
};

// The seventeen distributions in menu order.
const std::vector<RandomDistributionInfo>& randomDistributions();
const RandomDistributionInfo& randomDistribution(RandomDistribution id);

// What a random-data dialog holds, texts as typed.
struct RandomDataOptions {
    RandomDistribution distribution = RandomDistribution::Normal;
    std::string storage;                   // "Store in column(s) :"
    std::string rows;                      // "Generate ... rows of data"
    std::array<std::string, 3> parameters; // the parameter boxes, top to bottom
    std::string firstDataRow = "2";        // "Row of Beginning :"
};

// A checked request: where to write and what to draw.
struct RandomDataPlan {
    RandomDistribution distribution = RandomDistribution::Normal;
    std::vector<int> columns; // the storage columns, in list order
    std::size_t rows = 0;
    int firstRow = 2;
    std::array<double, 3> parameters{}; // integer boxes already truncated
};

// The names of a storage list: separated by blanks (or line breaks), a name
// holding blanks written in single quotes, which are dropped. A final name
// counts whether or not a blank follows it.
std::vector<std::string> splitStorageList(std::string_view text);

// The dialog's checks on Ok, in its order: a storage name given, the rows an
// integer, the parameter boxes by kind, the rows above 0 (hypergeometric:
// rows above 0 before its three integer boxes, then population >= successes
// and population >= sample). Then, so that nothing is written by a run that
// cannot finish: the first data row, the sample fitting in the worksheet,
// every storage name naming a column of `book`, and the generator accepting
// the parameters (its own message). The first failure shows its message and
// gives nullopt; a malformed first data row throws Error.
std::optional<RandomDataPlan>
checkRandomData(const Workbook& book, const RandomDataOptions& options, AnalysisContext& context);

// Draws `count` values of the plan's distribution. Throws the generator's
// Error for parameters it refuses.
std::vector<double> drawRandomSample(const RandomDataPlan& plan, std::size_t count,
                                     RandomSource& source);

// Writes a fresh sample into each column of the plan, value i into row
// firstRow + i, rounded to five decimals (NaN and infinities as they are).
void generateRandomData(Workbook& book, const RandomDataPlan& plan, RandomSource& source);

// checkRandomData, then generateRandomData with the program's generator.
// Nothing is written to the report.
void runRandomData(Workbook& book, const RandomDataOptions& options, AnalysisContext& context);

// Registers the command "random" (with an optional seed= that reseeds the
// program's generator before the run, so scripted samples can be repeated).
void registerRandomDataCommand(CommandRegistry& registry);
// The "random" command that runs these options (what the dialogs' Ok runs),
// with `seed` as its seed option (empty: none).
CommandLine toCommandLine(const RandomDataOptions& options, const std::string& seed = {});

} // namespace tallyra
