#pragma once

#include "core/analysis/run_outcome.h"
#include "core/stats/regression/regression_input.h"

#include <Eigen/Core>

#include <string>
#include <vector>

namespace tallyra {

class AnalysisContext;
class Workbook;

// "Dummy - Variable Regression": the response, the optional predictor
// lines, the first data row, the dummy-variable level (2 … 10) and this
// command's own companion-dialog settings.
struct DummyRegressionOptions : RegressionSettings {
    std::string response;
    std::vector<std::string> predictors;
    std::string firstDataRow = "2";
    std::string level = "2";
};

// The seasonal dummy block DV1 … DV(L−1): n rows; observation i (0-based) is
// in level (i mod L) + 1, level 1 being the reference, and DVj is 1 exactly
// when the observation's level is j + 1.
Eigen::MatrixXd seasonalDummies(Eigen::Index n, int levels);

// As runMultipleRegression with the dummy columns DV1 … DV(L−1) put ahead of
// the predictors. An empty response gives "Invalid response
// variable.\r\nToo few items."; fewer observations than L + p "The number of
// predictors is larger than the length of response variable.". A level
// outside 2 … 10 throws Error.
RunOutcome runDummyRegression(Workbook& book, const DummyRegressionOptions& options,
                              AnalysisContext& context);

} // namespace tallyra
