/*
 * Splits selection boxes into lines and validates them before an analysis reads any column. A line
 * counts as a column reference only if parseColumnRef accepts it. Failures show a message through
 * the context and return false or a PredictorCheck. The checks run in a fixed order, so only the
 * first failing check's message appears. ClearPredictors tells the caller to empty the predictors
 * box.
 */
#include "core/worksheet/selection_checks.h"

#include "core/analysis/context.h"
#include "core/error.h"
#include "core/worksheet/columns.h"

#include <algorithm>

namespace tallyra {

std::vector<std::string> selectionLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Using <= visits the last segment even when it is empty. "C1:A\r\nC2:B\n" gives "C1:A" and
    // "C2:B", and empty text gives no lines.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Lines made only of spaces or tabs are dropped; kept lines keep their surrounding spaces.
        if (line.find_first_not_of(" \t") != std::string::npos)
            lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

bool checkVariablesSelected(const std::vector<std::string>& lines, AnalysisContext& context) {
    if (!lines.empty())
        return true;
    context.showMessage("Please select one or more Variables");
    return false;
}

namespace {

bool isColumnRef(const std::string& text) {
    try {
        parseColumnRef(text);
        return true;
    } catch (const Error&) {
        return false;
    }
}

} // namespace

PredictorCheck validateVariables(const std::string& response,
                                 const std::vector<std::string>& predictors,
                                 AnalysisContext& context) {
    if (response.empty() || predictors.empty()) {
        context.showMessage("Invalid response and predictors variable.\r\nToo few items.");
        return PredictorCheck::Invalid;
    }
    if (!isColumnRef(response) || !std::all_of(predictors.begin(), predictors.end(), isColumnRef)) {
        context.showMessage("Invalid response and predictors variable. \r\nToo few items.");
        return PredictorCheck::Invalid;
    }
    // A response repeated among the predictors is reported before any duplicate predictor, and
    // both cases ask for the predictors box to be cleared.
    if (std::find(predictors.begin(), predictors.end(), response) != predictors.end()) {
        context.showMessage("Use different columns for each of the following:predicators and "
                            "response variable.");
        return PredictorCheck::ClearPredictors;
    }
    // Each predictor is compared with those after it, so the first repeated line found decides the
    // message.
    for (std::size_t i = 0; i < predictors.size(); ++i)
        if (std::find(predictors.begin() + static_cast<std::ptrdiff_t>(i) + 1, predictors.end(),
                      predictors[i]) != predictors.end()) {
            context.showMessage("Duplicated items.Use 1 or more distinct numeric columns of equal "
                                "length.");
            return PredictorCheck::ClearPredictors;
        }
    return PredictorCheck::Valid;
}

bool validateVariable(const std::string& variable, AnalysisContext& context) {
    // The empty case is tested first, so an empty box gets this message without being parsed.
    if (!variable.empty() && isColumnRef(variable))
        return true;
    context.showMessage("Data null or error.");
    return false;
}

} // namespace tallyra
