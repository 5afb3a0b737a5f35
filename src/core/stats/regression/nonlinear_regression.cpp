/*
 * Turns the typed entries of the non-linear regression dialogs into a fit, its report and its
 * charts. runNonlinearRegression parses the model, the method and the user-model items first, so a
 * bad entry throws Error before any column is looked at. It then checks the columns, the weights
 * and the option boxes; each refusal shows a message and returns ShowDialogAgain. Models that
 * isClosedFormModel accepts are fitted by closedFormFit, the others by NLinRegress from typed or
 * default start values. Both paths fill one NonlinearReportInput and a fitted vector aligned with
 * x, which writeNonlinearReport, nonlinearWarning and fittedDataChart then share.
 */
#include "core/stats/regression/nonlinear_regression.h"

#include "core/analysis/context.h"
#include "core/charts/column_charts.h"
#include "core/error.h"
#include "core/report/report_writer.h"
#include "core/stats/regression/nonlinear_fit.h"
#include "core/stats/regression/nonlinear_report.h"
#include "core/worksheet/columns.h"
#include "core/worksheet/number_text.h"
#include "core/worksheet/selection_checks.h"
#include "core/worksheet/workbook.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

namespace tallyra {

namespace {

std::string lower(std::string text) {
    // Goes through unsigned char because std::tolower is undefined for negative char values.
    // Method and item names then match whatever their case.
    for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    // The length runs from the first to the last non-blank character inclusive. For example "  ab
    // " has first 2 and last 3, which gives "ab".
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

int parseModel(const std::string& text) {
    const std::optional<double> value = parseNumberText(text);
    // Only whole numbers 0 … 16 pass. A text reading as 3.0 gives 3, while 3.5, -1 or 17 throw;
    // the floor test also keeps the int cast exact.
    if (!value || *value != std::floor(*value) || *value < 0 || *value >= kNonlinearModelCount)
        throw Error("'" + text + "' is not a model of the list (0 to 16)");
    return static_cast<int>(*value);
}

OptMethod parseMethod(const std::string& text) {
    const auto& names = nonlinearMethodNames();
    // The position in nonlinearMethodNames is cast to OptMethod, so that list must stay in the
    // enumerator order of OptMethod.
    const auto at = std::find(names.begin(), names.end(), lower(trimmed(text)));
    if (at == names.end())
        throw Error("'" + text + "' is not an optimization method (simplex, marquardt, bfgs, dfp, "
                    "conjgrad-fr, conjgrad-pr)");
    return static_cast<OptMethod>(at - names.begin());
}

// The position of a user-model item; blank is the function " ".
int parseItem(const std::string& text, const std::vector<std::string>& items, const char* what) {
    const std::string wanted = lower(trimmed(text));
    // Both the item and the typed text are trimmed and lower-cased before comparing, so "exp"
    // finds "EXP". If two items normalise alike, the first one wins.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (lower(trimmed(items[i])) == wanted) return static_cast<int>(i);
    throw Error("'" + text + "' is not a " + what + " of the user model");
}

double parseStartValue(const std::string& text) {
    const std::optional<double> value = parseNumberText(text);
    if (!value) throw Error("'" + text + "' is not a valid floating point value");
    return *value;
}

// The option boxes read as numbers; empty when one is not a number.
std::optional<NLinRegressSettings> readSettings(const NonlinearRegressionOptions& o) {
    const std::optional<double> grad = parseNumberText(o.gradTolerance);
    const std::optional<double> iterations = parseNumberText(o.maxIteration);
    const std::optional<double> tolerance = parseNumberText(o.tolerance);
    const std::optional<double> step = parseNumberText(o.stepSize);
    const std::optional<double> alpha = parseNumberText(o.alpha);
    // Any box that is not a number, or an alpha outside the open interval (0, 1), gives nullopt
    // rather than a throw, so the caller shows one message. Alpha is checked here but not stored.
    if (!grad || !iterations || !tolerance || !step || !alpha || !(*alpha > 0 && *alpha < 1))
        return std::nullopt;
    NLinRegressSettings s;
    s.gradTolerance = *grad;
    // Rounds the count and clamps it to [-1, 2e9] so the int cast cannot overflow. For example
    // 1e12 becomes 2000000000 and -5 becomes -1.
    s.maxIteration = static_cast<int>(std::clamp(std::round(*iterations), -1.0, 2e9));
    s.tolerance = *tolerance;
    s.numericStepSize = *step;
    return s;
}

// The start values typed for an iterative model: one number per
// coefficient, separated by commas, semicolons or blanks.
std::vector<double> parseStartValues(const std::string& text, int parameters) {
    std::vector<double> values;
    std::string item;
    auto flush = [&] {
        // Empty items from runs of separators are skipped, so "1, 2;;3" gives three values. An
        // item that is not a number throws through parseStartValue.
        if (!item.empty()) values.push_back(parseStartValue(item));
        item.clear();
    };
    for (char ch : text) {
        if (ch == ',' || ch == ';' || ch == ' ' || ch == '\t') flush();
        else item += ch;
    }
    flush();
    // The count must equal the model's coefficient count exactly: two values for a
    // three-coefficient model throw, naming both counts.
    if (static_cast<int>(values.size()) != parameters)
        throw Error("The model has " + std::to_string(parameters) + " coefficients; " +
                    std::to_string(values.size()) + " start values were given.");
    return values;
}

constexpr const char* kTooFewPoints =
    "There are fewer data points than coefficients of the model.";

} // namespace

const std::vector<std::string>& nonlinearMethodNames() {
    // The order is load-bearing: parseMethod turns an index in this list directly into OptMethod.
    static const std::vector<std::string> names{"simplex", "marquardt",   "bfgs",
                                                "dfp",     "conjgrad-fr", "conjgrad-pr"};
    return names;
}

RunOutcome runNonlinearRegression(Workbook& book, const NonlinearRegressionOptions& options,
                                  AnalysisContext& context) {
    const int model = parseModel(options.model);
    const OptMethod method = parseMethod(options.method);
    UserModel user;
    // All four items are parsed for every model, so an unknown item throws even when the user
    // model is not chosen.
    user.function1 = parseItem(options.function1, userFunctionItems(), "function");
    user.power1 = parseItem(options.power1, userPowerItems(), "power");
    user.function2 = parseItem(options.function2, userFunctionItems(), "function");
    user.power2 = parseItem(options.power2, userPowerItems(), "power");
    const std::vector<ColumnChartKind> graphs = parseColumnChartKinds(options.graphs);

    std::vector<std::string> predictors;
    if (!options.predictor.empty()) predictors.push_back(options.predictor);
    if (validateVariables(options.response, predictors, context) != PredictorCheck::Valid)
        return RunOutcome::ShowDialogAgain;
    const int firstRow = parseFirstDataRow(options.firstDataRow);
    const int responseCol = parseColumnRef(options.response);
    const int predictorCol = parseColumnRef(options.predictor);
    // The weight length check below compares against this count. n is counted again once the
    // options and weights have passed.
    int n = countDataRows(&book, responseCol, firstRow, context);
    if (!options.optionsSet) {
        context.showMessage("Please reset options.");
        return RunOutcome::ShowDialogAgain;
    }

    std::vector<double> weights;
    if (options.useWeights) {
        if (options.weights.empty()) {
            context.showMessage("Please input value of weight.");
            return RunOutcome::ShowDialogAgain;
        }
        const int weightCol = parseColumnRef(options.weights);
        const int weightRow = parseFirstDataRow(options.weightsFirstRow);
        const int count = countDataRows(&book, weightCol, weightRow, context);
        // A zero weight count refuses the run without a message of its own here.
        if (count == 0) return RunOutcome::ShowDialogAgain;
        if (count != n) {
            context.showMessage(
                "The following must be the same length:weight variable and response variable.");
            return RunOutcome::ShowDialogAgain;
        }
        weights = book.sheet().numbers(weightCol, weightRow, count);
        // Only a negative weight is refused; zero weights pass this check.
        if (!weights.empty() && *std::min_element(weights.begin(), weights.end()) < 0) {
            context.showMessage("Value of weight must be positive or zero.");
            return RunOutcome::ShowDialogAgain;
        }
    }

    std::optional<NLinRegressSettings> settings = readSettings(options);
    if (!settings) {
        context.showMessage("Not a number or empty value in options.");
        return RunOutcome::ShowDialogAgain;
    }
    settings->method = method;
    // The optimizer keeps a pointer to the context's progress, so the context must outlive the
    // fit.
    settings->progress = &context.progress();

    n = countDataRows(&book, responseCol, firstRow, context);
    if (n == 0) return RunOutcome::ShowDialogAgain;
    // The predictor is counted from the same first row as the response, and the two lengths must
    // match.
    const int m = countDataRows(&book, predictorCol, firstRow, context);
    if (m == 0) return RunOutcome::ShowDialogAgain;
    if (m != n) {
        context.showMessage("Invalid variables.\r\nColumn lengths differ.\r\nUse 2 or more "
                            "numeric columns of equal length.");
        return RunOutcome::ShowDialogAgain;
    }
    const std::vector<double> y = book.sheet().numbers(responseCol, firstRow, n);
    const std::vector<double> x = book.sheet().numbers(predictorCol, firstRow, n);
    const int parameters = modelParameterCount(model);
    // This is checked against all rows before any closed-form filter; the filter can only lower
    // the count, which is why it is checked again below.
    if (n < parameters) {
        context.showMessage(kTooFewPoints);
        return RunOutcome::ShowDialogAgain;
    }

    NonlinearReportInput report;
    // Row 1 of each column supplies the name used in the report and the chart.
    report.responseName = book.textRC(1, responseCol);
    report.predictorName = book.textRC(1, predictorCol);
    report.model = model;
    report.user = user;
    report.format = options.format;
    // Dereferenced without a check because readSettings already refused an alpha that does not
    // parse.
    report.alpha = *parseNumberText(options.alpha);
    // Sized to x so each fitted value pairs with its x and y in the chart.
    std::vector<double> fitted(x.size());
    if (isClosedFormModel(model)) {
        // Counts the points left after the model's domain filter. For example, model 0 with y =
        // {-1, 2, 3} has 2 usable points. Zero gets its own message before the coefficient test.
        const int usable = closedFormUsablePoints(model, x, y);
        if (usable == 0) {
            context.showMessage("No data point can be used with this model.");
            return RunOutcome::ShowDialogAgain;
        }
        if (usable < parameters) {
            context.showMessage(kTooFewPoints);
            return RunOutcome::ShowDialogAgain;
        }
        // Dereferencing is sound because usable is at least parameters here, so it is non-zero.
        // Fitted values are computed at every x, including the points the fit dropped.
        report.coefficients = *closedFormFit(model, x, y);
        for (std::size_t i = 0; i < x.size(); ++i)
            fitted[i] = closedFormValue(model, report.coefficients, x[i]);
    } else {
        // Precedence: a non-blank start box wins for any iterative model, then the a, b, c boxes
        // for the user model, and otherwise modelStartValues. Only the start box is checked
        // against the coefficient count.
        const std::vector<double> start =
            !trimmed(options.start).empty() ? parseStartValues(options.start, parameters)
            : model == kUserModel           ? std::vector<double>{parseStartValue(options.a),
                                                                  parseStartValue(options.b),
                                                                  parseStartValue(options.c)}
                                            : modelStartValues(model);
        const NLinRegressResult fit =
            NLinRegress(x, y, iterativeModelFunction(model, user), start, *settings, weights);
        report.coefficients = fit.b;
        // Only this path sets stop, so a closed-form report leaves it empty and
        // writeNonlinearReport ends after the coefficient lines.
        report.stop = fit.stop;
        report.check = fit.check;
        report.iterations = fit.iterations;
        report.standardErrors = fit.standardErrors;
        report.sumOfSquares = fit.sumOfSquares;
        report.degreesOfFreedom = fit.degreesOfFreedom;
        fitted = fit.fitted;
    }

    writeNonlinearReport(context.report(), report);
    // The same warning text that the report wrote is passed to resultWarning.
    if (const std::string warning = nonlinearWarning(report); !warning.empty())
        context.resultWarning(warning);
    context.report().showReportEnd();
    // The response charts open only after the report end is shown.
    showColumnCharts(book, {options.response}, options.firstDataRow, graphs, context);
    if (options.fittedGraph)
        context.showChart(fittedDataChart(report.responseName, report.predictorName, x, y, fitted));
    return RunOutcome::Reported;
}

} // namespace tallyra
