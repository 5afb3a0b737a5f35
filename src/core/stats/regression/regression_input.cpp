/*
 * Prepares what regression runs share: the report sections chosen in the result dialog, the
 * predictor-box checks, the alpha box and the data. readRegressionData counts each column,
 * requires equal lengths, checks minimumRows and then the weights, and only after that maps the
 * columns. Each refusal returns nullopt. Predictor columns point into the worksheet where it keeps
 * them contiguous, or into copies owned by the returned RegressionData, so the result must not
 * outlive changes to the sheet.
 */
#include "core/stats/regression/regression_input.h"

#include "core/analysis/context.h"
#include "core/error.h"
#include "core/worksheet/columns.h"
#include "core/worksheet/number_text.h"
#include "core/worksheet/workbook.h"

#include <algorithm>

namespace tallyra {

RegressionSections sectionsOf(const RegressionSettings& s) {
    // Brace order must follow RegressionSections' members: coefficients, statistics, residuals,
    // descriptive, correlation, serial.
    return {s.coefficients, s.statistics, s.residuals, s.descriptive, s.correlation, s.serial};
}

bool checkPredictorLines(const std::string& response, const std::vector<std::string>& predictors,
                         AnalysisContext& context) {
    for (std::size_t i = 0; i < predictors.size(); ++i) {
        // Line i gets the response test before its duplicate test, so {A, A} with response A gives
        // the response message. Texts are compared as typed.
        if (predictors[i] == response) {
            context.showMessage("Use different columns for each of the following:predicators and "
                                "response variable.");
            return false;
        }
        // Each pair is tested from both sides, so the cost grows with the square of the line
        // count.
        for (std::size_t j = 0; j < predictors.size(); ++j)
            if (j != i && predictors[j] == predictors[i]) {
                context.showMessage(
                    "Duplicated items.Use 1 or more distinct numeric columns of equal length.");
                return false;
            }
    }
    return true;
}

double parseRegressionAlpha(const std::string& text) {
    std::optional<double> value = parseNumberText(text);
    if (!value) throw Error("'" + text + "' is not a valid floating point value");
    return *value;
}

std::optional<RegressionData> readRegressionData(const Workbook& book, const std::string& response,
                                                 const std::vector<std::string>& predictors,
                                                 const std::string& firstDataRow,
                                                 const RegressionSettings& settings,
                                                 AnalysisContext& context,
                                                 std::optional<int> minimumRows) {
    const int firstRow = parseFirstDataRow(firstDataRow);
    const int responseCol = parseColumnRef(response);
    const int n = countDataRows(&book, responseCol, firstRow, context);
    // A response with no rows refuses the run before any predictor is read.
    if (n == 0) return std::nullopt;
    std::vector<int> cols;
    for (const std::string& line : predictors) {
        const int col = parseColumnRef(line);
        const int count = countDataRows(&book, col, firstRow, context);
        if (count == 0) return std::nullopt;
        if (count != n) {
            context.showMessage(
                "The following must be the same length:predictors and response variable.");
            return std::nullopt;
        }
        cols.push_back(col);
    }
    // Checked after the lengths agree, so n is the common length; for example minimumRows 4 with 3
    // rows is refused.
    if (minimumRows && n < *minimumRows) {
        context.showMessage(
            "The number of predictors is larger than the length of response variable.");
        return std::nullopt;
    }

    RegressionData data;
    if (settings.useWeights) {
        if (settings.weights.empty()) {
            context.showMessage("Please input value of weight.");
            return std::nullopt;
        }
        const int weightCol = parseColumnRef(settings.weights);
        const int weightRow = parseFirstDataRow(settings.weightsFirstRow);
        const int count = countDataRows(&book, weightCol, weightRow, context);
        if (count == 0) return std::nullopt;
        if (count != n) {
            context.showMessage(
                "The following must be the same length:weight variable and response variable.");
            return std::nullopt;
        }
        const std::vector<double> w = book.sheet().numbers(weightCol, weightRow, n);
        // n is above zero here, since a zero count returned earlier, so min_element never sees an
        // empty range.
        if (*std::min_element(w.begin(), w.end()) < 0) {
            context.showMessage("Value of weight must be positive or zero.");
            return std::nullopt;
        }
        // Single zero weights pass; only weights that are all zero are refused.
        if (std::all_of(w.begin(), w.end(), [](double v) { return v == 0; })) {
            context.showMessage("All weights are zero.");
            return std::nullopt;
        }
        // data.weights is a VectorXd, so the map's values are copied and w may go out of scope.
        data.weights = Eigen::Map<const Eigen::VectorXd>(w.data(), n);
    }

    // The counting above found every cell numeric, so the columns are read
    // where the sheet keeps them: no copy of a large design.
    auto column = [&](int col) -> const double* {
        // An empty run means the numbers are not contiguous in the sheet, so a copy owned by data
        // is used instead.
        const std::span<const double> run = book.sheet().numericRun(col, firstRow, n);
        if (!run.empty()) return run.data();
        data.copies.push_back(book.sheet().numbers(col, firstRow, n));
        // Growing copies moves its inner vectors without moving their buffers, so pointers
        // returned earlier stay valid.
        return data.copies.back().data();
    };
    // data.y is a VectorXd, so the response is copied out of the map; only the predictors stay
    // pointers.
    data.y = Eigen::Map<const Eigen::VectorXd>(column(responseCol), n);
    data.predictors.rows = n;
    for (int col : cols) {
        data.predictors.columns.push_back(column(col));
        // Each predictor's row 1 is its name, stored in the same order as its column.
        data.predictorNames.push_back(book.textRC(1, col));
    }
    data.responseName = book.textRC(1, responseCol);
    return data;
}

} // namespace tallyra
