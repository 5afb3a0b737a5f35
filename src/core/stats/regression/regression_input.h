#pragma once

#include "core/analysis/run_outcome.h"
#include "core/stats/regression/least_squares.h"
#include "core/stats/regression/regression_report.h"

#include <Eigen/Core>

#include <optional>
#include <string>
#include <vector>

namespace tallyra {

class AnalysisContext;
class Workbook;

// What the companion dialogs of a regression hold: "Regression - Option"
// (weights, intercept, alpha, format), "Weights" (the weight column and its
// first row), "Regression - Result" (the six sections) and "Graphs". A
// dialog that was never opened passes these defaults.
struct RegressionSettings {
    bool useWeights = false;      // "Use weights ?"
    bool removeIntercept = false; // "Remove intercept ?"
    std::string alpha = "0.05";   // "Alpha  : " as typed
    std::string format = "0.00000"; // the report's number picture
    std::string weights;          // "Weights :" column
    std::string weightsFirstRow = "2";
    bool coefficients = true; // "Regression coefficients"
    bool statistics = true;   // "Basic regression statistics"
    bool residuals = true;    // "Residuals"
    bool descriptive = true;  // "Descriptive statistics"
    bool correlation = true;  // "Correlation matrix"
    bool serial = true;       // "Serial correlation"
    std::vector<std::string> graphs; // charts of the response
};

RegressionSections sectionsOf(const RegressionSettings& settings);

// The predictor-box checks, in order: a line equal to the response gives
// "Use different columns for each of the following:predicators and response
// variable.", a line repeated "Duplicated items.Use 1 or more distinct
// numeric columns of equal length.". False after a message.
bool checkPredictorLines(const std::string& response, const std::vector<std::string>& predictors,
                         AnalysisContext& context);

// The alpha box as a number; throws Error with the conversion message.
double parseRegressionAlpha(const std::string& text);

// The columns of a regression as read from the worksheet.
struct RegressionData {
    Eigen::VectorXd y;
    // n × p, read in place from the worksheet (valid while it is unchanged),
    // or from `copies` should a column's numbers not lie contiguous there.
    PredictorColumns predictors;
    std::vector<std::vector<double>> copies;
    Eigen::VectorXd weights;    // empty without weights
    std::string responseName;
    std::vector<std::string> predictorNames;
};

// Reads the response and the predictors from the first data row (each
// counted as countDataRows does, with its messages; a predictor of another
// length gives "The following must be the same length:predictors and
// response variable."). `minimumRows`, when given, is checked next: fewer
// rows than it gives "The number of predictors is larger than the length of
// response variable.". Then the weights when they are on: "Please input
// value of weight." without a weight column, "The following must be the
// same length:weight variable and response variable.", "Value of weight must
// be positive or zero." for a negative one and "All weights are zero." when
// no row would count. Empty after a message.
std::optional<RegressionData> readRegressionData(const Workbook& book, const std::string& response,
                                                 const std::vector<std::string>& predictors,
                                                 const std::string& firstDataRow,
                                                 const RegressionSettings& settings,
                                                 AnalysisContext& context,
                                                 std::optional<int> minimumRows = {});

} // namespace tallyra
