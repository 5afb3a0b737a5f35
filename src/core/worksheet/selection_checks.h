#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tallyra {

class AnalysisContext;

// The checks every analysis dialog makes on its selection boxes before it
// reads any column. Messages go through the context, in the dialogs' order.

// The lines of a selection box, split at line breaks; blank lines (such as
// the one left by a final Enter) are dropped.
std::vector<std::string> selectionLines(std::string_view text);

// Several-variable dialogs: false, after "Please select one or more
// Variables", when no line is selected.
bool checkVariablesSelected(const std::vector<std::string>& lines, AnalysisContext& context);

// The outcome of the response-and-predictors check.
enum class PredictorCheck {
    Valid,
    Invalid,         // a message was shown
    ClearPredictors, // a message was shown and the predictors box is to be emptied
};

// Response-and-predictors dialogs: both boxes filled, every line a column
// reference, no predictor equal to the response, no predictor twice.
PredictorCheck validateVariables(const std::string& response,
                                 const std::vector<std::string>& predictors,
                                 AnalysisContext& context);

// Single-variable dialogs: the box holds a column reference, or "Data null
// or error." is shown and the result is false.
bool validateVariable(const std::string& variable, AnalysisContext& context);

} // namespace tallyra
