/*
 * Turns the Random Data options, given as dialog text or as a "random" command, into samples
 * written to named worksheet columns. checkRandomData parses and checks everything into a
 * RandomDataPlan, refusing through the context's message before anything is written. It also calls
 * drawRandomSample with a count of zero so the generators' own checks run early.
 * generateRandomData then draws one sample per planned column and stores it rounded. The command
 * path parses its own options, may reseed the shared random source, and feeds runRandomData;
 * toCommandLine turns dialog options back into such a command.
 */
#include "core/stats/distributions/random_data.h"

#include "core/analysis/context.h"
#include "core/command/command.h"
#include "core/error.h"
#include "core/report/number_format.h"
#include "core/stats/distributions/random_generators.h"
#include "core/stats/distributions/random_source.h"
#include "core/worksheet/cell.h"
#include "core/worksheet/columns.h"
#include "core/worksheet/number_text.h"
#include "core/worksheet/workbook.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace tallyra {

namespace {

// The pattern passed to roundToReportFormat for every stored value.
constexpr const char* kStorageFormat = "0.00000";

using K = ParameterKind;
using D = RandomDistribution;

// clang-format off
const std::vector<RandomDistributionInfo> kDistributions = {
    {D::Beta, "beta", "Beta Distribution",
     {{"First shape parameter:", K::Real}, {"Second shape parameter:", K::Real}}},
    {D::Binomial, "binomial", "Binomial Distribution",
     {{"Number of trials:", K::Integer}, {"Probability of success:", K::Probability}}},
    {D::ChiSquared, "chisquare", "Chi-Squared Distribution",
     {{"Degrees of freedom:", K::Integer}}},
    {D::Exponential, "exponential", "Exponential Distribution", {{"Mean :", K::Real}}},
    {D::F, "f", "F Distribution",
     {{"Numerator degrees of freedom:", K::Integer},
      {"Denominator degrees of freedom:", K::Integer}}},
    {D::Gamma, "gamma", "Gamma Distribution",
     {{"First shape parameter:", K::Real}, {"Second shape parameter:", K::Real}}},
    {D::Geometric, "geometric", "Geometric Distribution", {{"Probability:", K::Probability}}},
    {D::Hypergeometric, "hypergeometric", "HyperGeometric Distribution",
     {{"Population size:", K::Integer},
      {"Successes in population:", K::Integer},
      {"Sample size:", K::Integer}}},
    {D::LogNormal, "lognormal", "LogNormal Distribution",
     {{"Location:", K::Real}, {"Scale:", K::Real}}},
    {D::NegativeBinomial, "negbinomial", "Negtive Binomial Distribution",
     {{"Number of trials:", K::Integer}, {"Probability of success:", K::Probability}}},
    {D::Normal, "normal", "Normal Distribution",
     {{"Mean :", K::Real}, {"Standard Deviation :", K::Real}}},
    {D::Poisson, "poisson", "Poission Distribution", {{"Mean :", K::Real}}},
    {D::Rayleigh, "rayleigh", "Rayleigh Distribution", {{"Probability:", K::Probability}}},
    {D::T, "t", "T Distribution", {{"Degrees of freedom:", K::Integer}}},
    {D::Uniform, "uniform", "Uniform(continuous) Distribution",
     {{"Lower endpoint:", K::Real}, {"Upper endpoint:", K::Real}}},
    {D::UniformDiscrete, "uniformd", "Uniform(discrete) Distribution",
     {{"Number:", K::Integer}}},
    {D::Weibull, "weibull", "Weibull Distribution",
     {{"Shape parameter:", K::Real}, {"Scale parameter:", K::Real}}},
};
// clang-format on

std::string_view trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    // Empty or all-blank text gives an empty view.
    if (first == std::string_view::npos) return {};
    // The length runs from the first to the last non-blank character inclusive. For "  7 ", first
    // = 2 and last = 2, which gives "7".
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<int> integerValue(std::string_view text) {
    try {
        // Parse failures become nullopt so the caller can show its own message.
        return parseIntegerText(trimBlanks(text));
    } catch (const Error&) {
        return std::nullopt;
    }
}

// A box's value by its kind. Integer boxes take any number and truncate it;
// it has to stay within the generators' 64-bit counts.
std::optional<double> boxValue(ParameterKind kind, std::string_view text) {
    std::optional<double> value = parseNumberText(trimBlanks(text));
    if (!value) return std::nullopt;
    switch (kind) {
    case ParameterKind::Integer:
        // The negated test also rejects NaN and infinities. Keeping |value| below 2^63 means the
        // truncated value fits in int64_t, so whole() converts it without overflow.
        if (!(std::fabs(*value) < 0x1p63)) return std::nullopt;
        return std::trunc(*value);
    case ParameterKind::Probability:
        // Written as a negation so NaN is refused as well.
        if (!(*value >= 0 && *value <= 1)) return std::nullopt;
        return value;
    case ParameterKind::Real:
    case ParameterKind::Hidden:
        break;
    }
    return value;
}

std::int64_t whole(double value) {
    // Truncates toward zero. The values passed here come from Integer boxes, which boxValue has
    // already truncated and bounded.
    return static_cast<std::int64_t>(value);
}

} // namespace

const std::vector<RandomDistributionInfo>& randomDistributions() {
    return kDistributions;
}

const RandomDistributionInfo& randomDistribution(RandomDistribution id) {
    // Requires the enum's values to start at 1 and follow the table's order, because the id minus
    // one is the index.
    return kDistributions[static_cast<std::size_t>(id) - 1];
}

std::vector<std::string> splitStorageList(std::string_view text) {
    std::vector<std::string> names;
    std::string name;
    bool inName = false;
    bool quoted = false;
    for (char c : text) {
        if (c == '\'') {
            // A quote toggles quoting and opens a name even if nothing follows, so '' yields an
            // empty name. The quote characters themselves are never kept, and an unclosed quote
            // runs to the end of the text.
            quoted = !quoted;
            inName = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
            if (inName) names.push_back(std::move(name));
            name.clear();
            inName = false;
        } else {
            name += c;
            inName = true;
        }
    }
    if (inName) names.push_back(std::move(name));
    return names;
}

std::optional<RandomDataPlan>
checkRandomData(const Workbook& book, const RandomDataOptions& options, AnalysisContext& context) {
    // Shows the message and yields nullopt, which each return converts to an empty optional plan.
    auto refuse = [&context](const std::string& message) {
        context.showMessage(message);
        return std::nullopt;
    };
    const RandomDistributionInfo& info = randomDistribution(options.distribution);
    RandomDataPlan plan;
    plan.distribution = options.distribution;

    const std::vector<std::string> names = splitStorageList(options.storage);
    if (names.empty())
        return refuse("Invalid storage column(s) for samples.\r\nToo few items.\r\n"
                      "Use 1 or more nontext columns.");
    const std::optional<int> rows = integerValue(options.rows);
    if (!rows) return refuse("Number of rows null or error!");
    const char* const noRows = "Invalid number of rows.\r\nUse a single numeric constant > 0.";
    const bool hypergeometric = options.distribution == RandomDistribution::Hypergeometric;
    // For hypergeometric the row check comes before the parameter boxes. For the other
    // distributions it comes after them, so which message appears first depends on the
    // distribution.
    if (hypergeometric && *rows <= 0) return refuse(noRows);
    for (std::size_t i = 0; i < info.boxes.size(); ++i) {
        // Reads only the boxes this distribution has, each parsed by its kind. Entries of
        // plan.parameters past that count are not set here.
        const std::optional<double> value = boxValue(info.boxes[i].kind, options.parameters[i]);
        if (!value)
            return refuse(info.boxes.size() == 1 ? "Parameter null or error!"
                                                 : "Parameters null or error!");
        plan.parameters[i] = *value;
    }
    if (hypergeometric) {
        // The compared values are already truncated by boxValue, since these three boxes are
        // Integer kind.
        const double population = plan.parameters[0];
        if (population < plan.parameters[1])
            return refuse("Population size must be >= number of successes in the population.");
        if (population < plan.parameters[2])
            return refuse("Population size must be >= sample size.");
    } else if (*rows <= 0) {
        return refuse(noRows);
    }
    plan.rows = static_cast<std::size_t>(*rows);

    // Beyond the dialog's own checks: everything that could stop the run
    // half-way is refused here, before any column is written.
    plan.firstRow = parseFirstDataRow(options.firstDataRow);
    // Computed in 64 bits so that a large row count cannot overflow. For example, first row 2 with
    // 10 rows ends at row 11.
    const std::int64_t lastRow = plan.firstRow + static_cast<std::int64_t>(plan.rows) - 1;
    if (lastRow > kMaxRows)
        return refuse("Too many rows: the sample would end at row " + std::to_string(lastRow) +
                      ", beyond the worksheet's last row " + std::to_string(kMaxRows) + ".");
    for (const std::string& name : names) {
        const int col = findColumnByName(book, name);
        // 0 means no column of the active worksheet has this name in its first row.
        if (col == 0)
            return refuse("Storage column '" + name +
                          "' does not exist.\r\nName columns of the active worksheet by the "
                          "text in their first row.");
        plan.columns.push_back(col);
    }
    try {
        // Draws zero values so that any Error the generator raises for its parameters surfaces
        // now, as a refusal, rather than after some columns have been written.
        drawRandomSample(plan, 0, randomSource());
    } catch (const Error& e) {
        return refuse(e.what());
    }
    return plan;
}

std::vector<double> drawRandomSample(const RandomDataPlan& plan, std::size_t count,
                                     RandomSource& source) {
    const std::array<double, 3>& p = plan.parameters;
    switch (plan.distribution) {
    case D::Beta:
        return RandomBeta(count, p[0], p[1], source);
    case D::Binomial:
        // Integer parameters used as counts go through whole(). The other parameters, including
        // degrees of freedom, stay doubles.
        return RandomBinom(count, whole(p[0]), p[1], source);
    case D::ChiSquared:
        return RandomChiSquare(count, p[0], source);
    case D::Exponential:
        return RandomExponent(count, p[0], source);
    case D::F:
        return RandomF(count, p[0], p[1], source);
    case D::Gamma:
        return RandomGamma(count, p[0], p[1], source);
    case D::Geometric:
        return RandomGeometric(count, p[0], source);
    case D::Hypergeometric:
        return RandomHypGeometric(count, whole(p[0]), whole(p[1]), whole(p[2]), source);
    case D::LogNormal:
        return RandomLogNormal(count, p[0], p[1], source);
    case D::NegativeBinomial:
        return RandomNegBinom(count, whole(p[0]), p[1], source);
    case D::Normal:
        return RandomNormal(count, p[0], p[1], source);
    case D::Poisson:
        return RandomPoisson(count, p[0], source);
    case D::Rayleigh:
        return RandomRayleigh(count, p[0], source);
    case D::T:
        return RandomStudent(count, p[0], source);
    case D::Uniform:
        return RandomUniform(count, p[0], p[1], source);
    case D::UniformDiscrete:
        return RandomUniformD(count, whole(p[0]), source);
    case D::Weibull:
        return RandomWeibull(count, p[0], p[1], source); // shape, then scale factor
    }
    // Reached only for an enumerator not listed above; the empty sample then makes
    // generateRandomData write nothing for that column.
    return {};
}

void generateRandomData(Workbook& book, const RandomDataPlan& plan, RandomSource& source) {
    for (int col : plan.columns) {
        // Each column gets its own fresh sample, drawn in column order from the same source. As a
        // result, the columns differ from one another, and a run from the same seed repeats
        // exactly.
        const std::vector<double> sample = drawRandomSample(plan, plan.rows, source);
        Sheet& sheet = book.sheet();
        for (std::size_t i = 0; i < sample.size(); ++i)
            sheet.setNumberRC(plan.firstRow + static_cast<int>(i), col,
                              roundToReportFormat(sample[i], kStorageFormat));
    }
}

void runRandomData(Workbook& book, const RandomDataOptions& options, AnalysisContext& context) {
    // Data is written only when every check passes, and always from the program-wide random
    // source.
    if (const std::optional<RandomDataPlan> plan = checkRandomData(book, options, context))
        generateRandomData(book, *plan, randomSource());
}

namespace {

// The command's options: the dialog's, the distribution by name, and a seed.
struct RandomCommandOptions {
    std::string distribution = "normal";
    std::string rows;
    std::string p1;
    std::string p2;
    std::string p3;
    std::string store;
    // Row 1 holds the column names that "store" refers to, so writing starts just below it by
    // default.
    std::string firstDataRow = "2";
    std::string seed;
};

const RandomDistributionInfo& distributionNamed(const std::string& name) {
    std::string names;
    for (const RandomDistributionInfo& info : kDistributions) {
        // A linear search by command name. On failure, the error lists every name in table order.
        if (name == info.commandName) return info;
        names += names.empty() ? "" : ", ";
        names += info.commandName;
    }
    throw Error("Unknown distribution '" + name + "'. Use one of: " + names + ".");
}

void runRandomCommand(Workbook& book, const RandomCommandOptions& command,
                      AnalysisContext& context) {
    const RandomDistributionInfo& info = distributionNamed(command.distribution);
    const std::array<const std::string*, 3> given = {&command.p1, &command.p2, &command.p3};
    // A value given for a box the distribution lacks is an error rather than being ignored. For
    // example, dist=normal with p3=5 reports that p3 is not used.
    for (std::size_t i = info.boxes.size(); i < given.size(); ++i)
        if (!given[i]->empty())
            throw Error("The " + std::string(info.commandName) + " distribution takes " +
                        std::to_string(info.boxes.size()) + " parameter(s): p" +
                        std::to_string(i + 1) + " is not used.");
    if (!command.seed.empty()) {
        std::uint64_t seed = 0;
        const char* end = command.seed.data() + command.seed.size();
        // from_chars accepts only an unsigned whole number. A sign or trailing text leaves ptr
        // short of end, and overflow sets ec, so both are refused. An empty seed skips reseeding
        // altogether.
        const auto result = std::from_chars(command.seed.data(), end, seed);
        if (result.ec != std::errc() || result.ptr != end)
            throw Error("The option 'seed' takes a whole number from 0 to "
                        "18446744073709551615, not '" +
                        command.seed + "'.");
        // Reseeds the same source runRandomData draws from, so equal seeds and options give equal
        // data.
        randomSource().seed(seed);
    }
    RandomDataOptions options;
    options.distribution = info.id;
    options.storage = command.store;
    options.rows = command.rows;
    // All three boxes are passed on; the loop above has ensured that the unused ones are empty.
    options.parameters = {command.p1, command.p2, command.p3};
    options.firstDataRow = command.firstDataRow;
    runRandomData(book, options, context);
}

} // namespace

namespace {

CommandBinder<RandomCommandOptions> randomBinder() {
    using O = RandomCommandOptions;
    // The same binder builds the command and formats command lines, so option names match in both
    // directions.
    return CommandBinder<O>("random", "Random Data (samples written into named columns)")
        .text("dist", &O::distribution,
              "beta, binomial, chisquare, exponential, f, gamma, geometric, hypergeometric, "
              "lognormal, negbinomial, normal, poisson, rayleigh, t, uniform, uniformd or "
              "weibull")
        .text("rows", &O::rows, "how many values each column receives")
        .text("p1", &O::p1,
              "the first parameter box (weibull: the shape; hypergeometric: the "
              "population size)")
        .text("p2", &O::p2, "the second box, for two- and three-parameter distributions")
        .text("p3", &O::p3, "the hypergeometric sample size")
        .text("store", &O::store,
              "the target columns by name, separated by blanks, a name with blanks in "
              "single quotes: store=\"a 'my data'\"")
        .text("first-row", &O::firstDataRow, "the first row written")
        .text("seed", &O::seed,
              "optional: restarts the random generator with this number, so the run "
              "can be repeated (otherwise seeded from the clock)");
}

} // namespace

void registerRandomDataCommand(CommandRegistry& registry) {
    registry.add(randomBinder().build(runRandomCommand));
}

CommandLine toCommandLine(const RandomDataOptions& options, const std::string& seed) {
    const RandomDistributionInfo& info = randomDistribution(options.distribution);
    RandomCommandOptions command;
    command.distribution = info.commandName;
    command.rows = options.rows;
    std::string* boxes[] = {&command.p1, &command.p2, &command.p3};
    // Copies only the boxes this distribution uses, so stale text in unused boxes never reaches
    // the command line.
    for (std::size_t i = 0; i < info.boxes.size() && i < 3; ++i)
        *boxes[i] = options.parameters[i];
    // The storage box lists names on lines of their own; blanks separate them
    // as well, and keep the command on one line of a script.
    command.store = options.storage;
    // Line breaks become blanks, which splitStorageList treats the same way.
    for (char& c : command.store)
        if (c == '\r' || c == '\n')
            c = ' ';
    command.firstDataRow = options.firstDataRow;
    command.seed = seed;
    return randomBinder().toCommandLine(command);
}

} // namespace tallyra
