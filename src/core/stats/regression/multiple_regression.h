#pragma once

#include "core/analysis/run_outcome.h"
#include "core/stats/regression/regression_input.h"

#include <string>
#include <vector>

namespace tallyra {

class AnalysisContext;
class Workbook;

// "Multiple Linear Regression": the response, the predictor lines and the
// first data row as typed, and the companion dialogs' settings.
struct MultipleRegressionOptions : RegressionSettings {
    std::string response;
    std::vector<std::string> predictors;
    std::string firstDataRow = "2";
};

// Checks the entries, reads the columns (and weights), fits, writes the
// report and opens the ticked charts of the response. Input errors show
// their message and return ShowDialogAgain with nothing written; a
// malformed column reference, row or alpha and a design that is not of full
// column rank ("MulLinRegress : ...") throw Error before any report line.
RunOutcome runMultipleRegression(Workbook& book, const MultipleRegressionOptions& options,
                                 AnalysisContext& context);

} // namespace tallyra
