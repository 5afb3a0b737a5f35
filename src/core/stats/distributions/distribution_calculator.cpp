/*
 * Turns the calculator's typed texts into checked inputs, evaluates a density, cumulative or
 * inverse function at each value of a column or at one constant, then reports a two-column table
 * and optionally stores rounded results. runDistributionCommand maps the "distribution" command's
 * text options onto DistributionCalculatorOptions and hands them to runDistributionCalculator.
 * That function runs checkDistributionCalculator, then evaluateDistribution, then the report
 * writer and workbook, in that order. kDistributions is the shared table behind every lookup,
 * indexed by the enum value minus one. toCommandLine turns options back into command text through
 * the same binder that registration uses.
 */
#include "core/stats/distributions/distribution_calculator.h"

#include "core/analysis/context.h"
#include "core/command/command.h"
#include "core/error.h"
#include "core/report/number_format.h"
#include "core/report/report_writer.h"
#include "core/stats/distributions/distributions.h"
#include "core/worksheet/columns.h"
#include "core/worksheet/number_text.h"
#include "core/worksheet/workbook.h"

#include <algorithm>

namespace tallyra {

namespace {

// Report cells show four decimals, while kStorageFormat rounds stored results to five, so the
// worksheet keeps one more digit than the report prints.
constexpr const char* kReportFormat = "0.0000";
constexpr const char* kStorageFormat = "0.00000";
// Row 1 holds column names (findColumnByName reads it), so input values are read from row 2 and
// results are stored from row 2.
constexpr int kFirstDataRow = 2;

using K = ParameterKind;

// clang-format off
const std::vector<CalculatorDistributionInfo> kDistributions = {
    {CalculatorDistribution::Beta, "beta", "Beta Distribution", "Beta",
     {"First shape parameter:", K::Real}, {"Second shape parameter:", K::Real}, false},
    {CalculatorDistribution::Binomial, "binomial", "Binomial Distribution", "Binomial",
     {"Number of trials:", K::Integer}, {"Probability of success:", K::Probability}, false},
    {CalculatorDistribution::Cauchy, "cauchy", "Cauchy Distribution", "Cauchy",
     {"Scale:", K::Real}, {"Location:", K::Real}, true},
    {CalculatorDistribution::ChiSquare, "chisquare", "Chi-Square Distribution", "Chi-Square",
     {"Degrees of freedom:", K::Integer}, {}, false},
    {CalculatorDistribution::Exponential, "exponential", "Exponential Distribution",
     "Exponential", {"Mean:", K::Real}, {}, false},
    {CalculatorDistribution::F, "f", "F Distribution", "F",
     {"Numerator degrees of freedom:", K::Integer},
     {"Denominator degrees of freedom:", K::Integer}, false},
    {CalculatorDistribution::Gamma, "gamma", "Gamma Distribution", "Gamma",
     {"First shape parameter:", K::Real}, {"Second shape parameter:", K::Real}, false},
    {CalculatorDistribution::Geometric, "geometric", "Geometric Distribution", "Geometric",
     {}, {"Probability:", K::Probability}, false},
    {CalculatorDistribution::Normal, "normal", "Normal Distribution", "Normal",
     {"Mean: ", K::Real}, {"Standard deviation:", K::Real}, false},
    {CalculatorDistribution::Poisson, "poisson", "Poisson Distribution", "Poisson",
     {"Mean: ", K::Real}, {}, false},
    {CalculatorDistribution::T, "t", "t Distribution", "t",
     {"Degrees of freedom:", K::Integer}, {}, false},
    {CalculatorDistribution::Weibull, "weibull", "Weibull Distribution", "Weibull",
     {"Scale parameter:", K::Real}, {"Shape parameter:", K::Real}, true},
};
// clang-format on

std::string_view trimBlanks(std::string_view text) {
    // Only spaces and tabs are trimmed, so "  3.5\t" gives first = 2 and last = 4, hence the three
    // characters "3.5". An all-blank or empty text gives an empty view.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The text is trimmed before parsing, so blanks around a number in a box do not make it fail.
std::optional<double> realValue(std::string_view text) {
    return parseNumberText(trimBlanks(text));
}

// A box's value by its kind: a number; a whole number written without a
// fraction; a number in [0, 1]. nullopt when the text does not qualify.
std::optional<double> boxValue(ParameterKind kind, std::string_view text) {
    // The kind chosen in kDistributions decides which texts a box accepts.
    switch (kind) {
    case ParameterKind::Hidden:
        // A hidden box is never read and always passes as 0, which is why hidden parameters arrive
        // as 0 in CalculatorInputs.
        return 0.0;
    case ParameterKind::Real:
        return realValue(text);
    case ParameterKind::Integer:
        // parseIntegerText reports bad text by throwing Error, and that is turned into nullopt
        // here. The caller then shows its own parameter message instead of letting the exception
        // escape.
        try {
            return static_cast<double>(parseIntegerText(trimBlanks(text)));
        } catch (const Error&) {
            return std::nullopt;
        }
    case ParameterKind::Probability: {
        std::optional<double> p = realValue(text);
        // Both ends are inclusive: "0" and "1" pass, while "1.5" and "-0.1" give nullopt.
        if (p && *p >= 0 && *p <= 1) return p;
        return std::nullopt;
    }
    }
    // Reached only for a kind value outside the four enumerators.
    return std::nullopt;
}

// The storage column a box names: true with 0 for an empty box, false when
// the box names no column.
bool storageColumn(const Workbook& book, const std::string& text, int& col) {
    // col is reset first, so a text that names no column leaves it at 0 as well as returning
    // false.
    col = 0;
    // An empty or all-blank storage box is not an error; it means nothing is stored.
    if (trimBlanks(text).empty()) return true;
    col = findColumnByName(book, unquoteColumnName(text));
    return col != 0;
}

// Used by the inverse mode, whose inputs are probabilities; 0 and 1 themselves are accepted.
bool outsideUnitInterval(double v) {
    return v < 0 || v > 1;
}

using OneParameter = void (*)(std::span<const double>, double, std::vector<double>&);
using TwoParameters = void (*)(std::span<const double>, double, double, std::vector<double>&);

// A template, so one selector serves both the one- and two-parameter pointer types. Inverse, and
// any value outside the enum, falls through to the inverse function.
template <class Fn> Fn pick(CalculatorMode mode, Fn density, Fn cumulative, Fn inverse) {
    switch (mode) {
    case CalculatorMode::Density:
        return density;
    case CalculatorMode::Cumulative:
        return cumulative;
    case CalculatorMode::Inverse:
        break;
    }
    return inverse;
}

// The mode's prefix, to which runDistributionCalculator appends the distribution's reportName.
const char* reportTitle(CalculatorMode mode) {
    switch (mode) {
    case CalculatorMode::Density:
        return "Probability Density Function: ";
    case CalculatorMode::Cumulative:
        return "Cumulative Distribution Function: ";
    case CalculatorMode::Inverse:
        break;
    }
    return "Inverse Cumulative Distribution Function: ";
}

// The table's column heads; in inverse mode the probability comes first, because the input column
// holds probabilities.
const char* reportHeader(CalculatorMode mode) {
    switch (mode) {
    case CalculatorMode::Density:
        return "x\tf(x)";
    case CalculatorMode::Cumulative:
        return "x\tP(X <= x)";
    case CalculatorMode::Inverse:
        break;
    }
    return "P( X <= x )\tx";
}

} // namespace

// Returns the static table itself, so references into it stay valid for the whole program.
const std::vector<CalculatorDistributionInfo>& calculatorDistributions() {
    return kDistributions;
}

const CalculatorDistributionInfo& calculatorDistribution(CalculatorDistribution id) {
    // The enum starts at Beta = 1 and the table lists the distributions in enum order, so Normal =
    // 9 gives index 8, the ninth entry. Reordering either one breaks every lookup.
    return kDistributions[static_cast<std::size_t>(id) - 1];
}

std::string unquoteColumnName(std::string_view text) {
    // The quotes are stripped only when both ends are quotes: "'" alone stays as it is, while "''"
    // becomes empty and then matches no column.
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'')
        text = text.substr(1, text.size() - 2);
    return std::string(text);
}

std::string quoteColumnName(std::string_view name) {
    // Only a space triggers quoting, which matches what unquoteColumnName strips, so a name with
    // blanks survives the round trip.
    if (name.find(' ') == std::string_view::npos) return std::string(name);
    return "'" + std::string(name) + "'";
}

int findColumnByName(const Workbook& book, std::string_view name) {
    // An empty name never matches, even a column whose row-1 text is empty. Among duplicate names,
    // the lowest column wins.
    if (name.empty()) return 0;
    for (int col = 1, last = book.lastCol(); col <= last; ++col)
        if (book.textRC(1, col) == name) return col;
    return 0;
}

std::optional<CalculatorInputs>
checkDistributionCalculator(const Workbook& book, const DistributionCalculatorOptions& options,
                            AnalysisContext& context) {
    // Each failure both shows its message and ends the check; the lambda's nullopt converts to the
    // optional result at every return.
    auto refuse = [&context](const char* message) {
        context.showMessage(message);
        return std::nullopt;
    };
    const bool inverse = options.mode == CalculatorMode::Inverse;
    CalculatorInputs inputs;
    if (options.input == CalculatorInput::Column) {
        const int col = findColumnByName(book, unquoteColumnName(options.inputColumn));
        if (col == 0) return refuse("Input column null or error!");
        // An empty read ends the check with no message from this function.
        inputs.values = readNumericColumn(&book, col, kFirstDataRow, context);
        if (inputs.values.empty()) return std::nullopt;
        // The storage name is checked only after the input column reads successfully, so input
        // errors are reported first.
        if (!storageColumn(book, options.columnStorage, inputs.storageColumn))
            return refuse("Output column does not exist.");
        // A single value outside [0, 1] refuses the whole column in inverse mode.
        if (inverse && std::any_of(inputs.values.begin(), inputs.values.end(), outsideUnitInterval))
            return refuse("Value out of bounds.");
    } else {
        const std::optional<double> constant = realValue(options.constant);
        if (!constant) return refuse("Data null or error.");
        // For a constant, the bounds are checked before the storage name, the reverse of the
        // column branch.
        if (inverse && outsideUnitInterval(*constant)) return refuse("Value out of bounds.");
        if (!storageColumn(book, options.constantStorage, inputs.storageColumn))
            return refuse("Output column does not exist.");
        inputs.values = {*constant};
    }

    // The check chain wraps the input check in the first box's check around
    // the second box's: the second box is checked first.
    const CalculatorDistributionInfo& info = calculatorDistribution(options.distribution);
    // Both parameter failures give the same message, and a hidden box always passes.
    const std::optional<double> second = boxValue(info.second.kind, options.secondParameter);
    if (!second) return refuse("Parameter null or error.");
    const std::optional<double> first = boxValue(info.first.kind, options.firstParameter);
    if (!first) return refuse("Parameter null or error.");
    inputs.first = *first;
    inputs.second = *second;
    return inputs;
}

std::vector<double> evaluateDistribution(CalculatorDistribution distribution, CalculatorMode mode,
                                         std::span<const double> x, double first, double second) {
    // Each distribution function fills out from x and the parameters; the result has no other
    // source.
    std::vector<double> out;
    switch (distribution) {
    case CalculatorDistribution::Beta:
        pick<TwoParameters>(mode, BetaPDF, BetaCDF, BetaCDFInv)(x, first, second, out);
        break;
    case CalculatorDistribution::Binomial:
        pick<TwoParameters>(mode, BinomPDF, BinomCDF, BinomCDFInv)(x, first, second, out);
        break;
    case CalculatorDistribution::Cauchy:
        pick<TwoParameters>(mode, CauchyPDF, CauchyCDF, CauchyCDFInv)(x, first, second, out);
        break;
    case CalculatorDistribution::ChiSquare:
        // One-parameter distributions use only the first box's value; second is ignored.
        pick<OneParameter>(mode, ChiSquarePDF, ChiSquareCDF, ChiSquareCDFInv)(x, first, out);
        break;
    case CalculatorDistribution::Exponential:
        pick<OneParameter>(mode, ExpPDF, ExpCDF, ExpCDFInv)(x, first, out);
        break;
    case CalculatorDistribution::F:
        pick<TwoParameters>(mode, FPDF, FCDF, FCDFInv)(x, first, second, out);
        break;
    case CalculatorDistribution::Gamma:
        pick<TwoParameters>(mode, GammaPDF, GammaCDF, GammaCDFInv)(x, first, second, out);
        break;
    case CalculatorDistribution::Geometric:
        // The geometric table entry hides the first box, so its one parameter comes from the
        // second.
        pick<OneParameter>(mode, GeometricPDF, GeometricCDF, GeometricCDFInv)(x, second, out);
        break;
    case CalculatorDistribution::Normal:
        pick<TwoParameters>(mode, NormalPDF, NormalCDF, NormalCDFInv)(x, first, second, out);
        break;
    case CalculatorDistribution::Poisson:
        pick<OneParameter>(mode, PoissonPDF, PoissonCDF, PoissonCDFInv)(x, first, out);
        break;
    case CalculatorDistribution::T:
        pick<OneParameter>(mode, StudentPDF, StudentCDF, StudentCDFInv)(x, first, out);
        break;
    case CalculatorDistribution::Weibull:
        pick<TwoParameters>(mode, WeibullPDF, WeibullCDF, WeibullCDFInv)(x, first, second, out);
        break;
    }
    return out;
}

void runDistributionCalculator(Workbook& book, const DistributionCalculatorOptions& options,
                               AnalysisContext& context) {
    // A refused check returns here, so nothing is reported or stored.
    const std::optional<CalculatorInputs> inputs =
        checkDistributionCalculator(book, options, context);
    if (!inputs) return;
    // Evaluation runs before the first report line, so an Error thrown by a distribution function
    // leaves the report and the workbook untouched.
    const std::vector<double> results = evaluateDistribution(
        options.distribution, options.mode, inputs->values, inputs->first, inputs->second);

    ReportWriter& report = context.report();
    report.addReportLine("");
    report.setReportTabs(8, kReportFormat);
    report.addReportTitle(std::string(reportTitle(options.mode)) +
                          calculatorDistribution(options.distribution).reportName);
    report.addReportLine("");
    report.addReportLine(reportHeader(options.mode));
    // Each result is paired with the input at the same index. Only the result may print as an
    // infinity; inputs use the default non-finite rule.
    for (std::size_t i = 0; i < results.size(); ++i)
        report.addReportLine(formatReportNumber(inputs->values[i], kReportFormat) + "\t" +
                             formatReportNumber(results[i], kReportFormat, NonFiniteRule::InfinityAllowed));

    // NaN and infinities have no five-decimal form: they are stored as they
    // are, and the worksheet shows them as NAN, INF and -INF.
    if (inputs->storageColumn != 0)
        for (std::size_t i = 0; i < results.size(); ++i)
            book.setNumberRC(kFirstDataRow + static_cast<int>(i), inputs->storageColumn,
                             roundToReportFormat(results[i], kStorageFormat));
    // Closes the report after the optional storage, so stored cells are written while the report
    // is still open.
    report.showReportEnd();
}

namespace {

// The command's options: the distribution and mode by name, the parameters
// in the functions' order, and one input.
struct DistributionCommandOptions {
    // Defaults used when the command omits dist= or mode=.
    std::string distribution = "normal";
    std::string mode = "pdf";
    std::string p1;
    std::string p2;
    std::string input; // "column" or "constant"; empty: the one given
    std::string column;
    std::string constant;
    std::string store;
};

// A linear search by exact name; the list of names is built along the way, so the error message
// names all twelve distributions.
const CalculatorDistributionInfo& distributionNamed(const std::string& name) {
    std::string names;
    for (const CalculatorDistributionInfo& info : kDistributions) {
        if (name == info.commandName) return info;
        names += names.empty() ? "" : ", ";
        names += info.commandName;
    }
    throw Error("Unknown distribution '" + name + "'. Use one of: " + names + ".");
}

// Only these three exact lowercase names are accepted.
CalculatorMode modeNamed(const std::string& name) {
    if (name == "pdf") return CalculatorMode::Density;
    if (name == "cdf") return CalculatorMode::Cumulative;
    if (name == "inv") return CalculatorMode::Inverse;
    throw Error("The option 'mode' takes pdf, cdf or inv, not '" + name + "'.");
}

void runDistributionCommand(Workbook& book, const DistributionCommandOptions& command,
                            AnalysisContext& context) {
    const CalculatorDistributionInfo& info = distributionNamed(command.distribution);
    DistributionCalculatorOptions options;
    options.distribution = info.id;
    options.mode = modeNamed(command.mode);
    // True for any distribution with a hidden box, such as chisquare or geometric.
    const bool oneParameter =
        info.first.kind == ParameterKind::Hidden || info.second.kind == ParameterKind::Hidden;
    // Refusing a stray p2 here keeps a second value from silently landing in a box that is never
    // read.
    if (oneParameter && !command.p2.empty())
        throw Error("The " + std::string(info.reportName) +
                    " distribution takes one parameter: give p1 only.");
    // p1 is the function's first parameter, which the geometric dialog
    // keeps in its second box.
    if (info.first.kind == ParameterKind::Hidden) {
        options.secondParameter = command.p1;
    } else {
        options.firstParameter = command.p1;
        options.secondParameter = command.p2;
    }
    if (!command.input.empty() && command.input != "column" && command.input != "constant")
        throw Error("The option 'input' takes column or constant, not '" + command.input + "'.");
    // With input= given, the other option is simply ignored; without it, giving both is ambiguous.
    if (command.input.empty() && !command.column.empty() && !command.constant.empty())
        throw Error("Give the command either column= or constant=, not both.");
    // The constant is chosen only by input=constant or by a lone constant=. Every other case takes
    // the column path, so a command giving neither option reaches findColumnByName with an empty
    // name and is refused with "Input column null or error!".
    if (command.input == "constant" || (command.input.empty() && !command.constant.empty())) {
        options.input = CalculatorInput::Constant;
        options.constant = command.constant;
        // store fills only the storage box beside the chosen input, the only one the check reads.
        options.constantStorage = command.store;
    } else {
        options.input = CalculatorInput::Column;
        options.inputColumn = command.column;
        options.columnStorage = command.store;
    }
    runDistributionCalculator(book, options, context);
}

} // namespace

namespace {

CommandBinder<DistributionCommandOptions> distributionBinder() {
    using O = DistributionCommandOptions;
    // The same binder serves registration and toCommandLine, so option names and fields cannot
    // drift apart between parsing and writing.
    return CommandBinder<O>("distribution", "Probability Distributions (density, cumulative "
                                            "probability or inverse at a column or a constant)")
        .text("dist", &O::distribution,
              "beta, binomial, cauchy, chisquare, exponential, f, gamma, geometric, normal, "
              "poisson, t or weibull")
        .text("mode", &O::mode, "pdf (density), cdf (cumulative) or inv (inverse cumulative)")
        .text("p1", &O::p1, "the first parameter in the functions' order (geometric: the probability)")
        .text("p2", &O::p2, "the second parameter, for two-parameter distributions")
        .text("input", &O::input,
              "optional: column or constant, which input the run takes (otherwise the one given)")
        .text("column", &O::column, "the input column, by its name in row 1")
        .text("constant", &O::constant, "an input constant instead of a column")
        .text("store", &O::store,
              "optional: the column, by name, that receives the results from row 2");
}

} // namespace

void registerDistributionCalculatorCommand(CommandRegistry& registry) {
    // Each parsed command runs through runDistributionCommand.
    registry.add(distributionBinder().build(runDistributionCommand));
}

CommandLine toCommandLine(const DistributionCalculatorOptions& options) {
    const CalculatorDistributionInfo& info = calculatorDistribution(options.distribution);
    DistributionCommandOptions command;
    command.distribution = info.commandName;
    // Uses the same three names that modeNamed accepts, so the line parses back to the same mode.
    command.mode = options.mode == CalculatorMode::Inverse      ? "inv"
                   : options.mode == CalculatorMode::Cumulative ? "cdf"
                                                                : "pdf";
    // The command names the parameters in the functions' order; the geometric
    // dialog keeps its one parameter in the second box.
    if (info.first.kind == ParameterKind::Hidden) {
        command.p1 = options.secondParameter;
    } else {
        command.p1 = options.firstParameter;
        // p2 stays empty for one-parameter distributions, so the generated line passes
        // runDistributionCommand's one-parameter check.
        if (info.second.kind != ParameterKind::Hidden)
            command.p2 = options.secondParameter;
    }
    if (options.input == CalculatorInput::Constant) {
        // input= is always written, so the empty-input inference and the both-given error never
        // apply to generated lines.
        command.input = "constant";
        command.constant = options.constant;
        command.store = options.constantStorage;
    } else {
        command.input = "column";
        command.column = options.inputColumn;
        command.store = options.columnStorage;
    }
    // Fields left empty are written as the binder writes empty texts.
    return distributionBinder().toCommandLine(command);
}

} // namespace tallyra
