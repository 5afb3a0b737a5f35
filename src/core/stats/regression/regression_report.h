#pragma once

#include <Eigen/Core>

#include <string>
#include <vector>

namespace tallyra {

class ReportWriter;
class TMtxMulLinReg;

// The sections of a regression report ("Regression - Result"), all on by
// default.
struct RegressionSections {
    bool coefficients = true; // Regression coefficients
    bool statistics = true;   // Basic regression statistics
    bool residuals = true;    // Residuals
    bool descriptive = true;  // Descriptive statistics
    bool correlation = true;  // Correlation matrix
    bool serial = true;       // Serial correlation
};

// What a report says about the model besides the engine's numbers.
struct RegressionReportText {
    std::string title;                // the bold first line
    std::vector<std::string> labels;  // the equation's name of each predictor column of A
    std::string format = "0.00000";   // every number's picture
};

// Lag correlations of the residuals: rⱼ = Σ e_t e_{t+j} / Σ e_t² for
// j = 0 … min(n, 11) − 1.
std::vector<double> serialCorrelation(const Eigen::VectorXd& residuals);

// The fitted equation: "Y = " and the terms joined by " + ", the constant
// first (when the model has one), then "b * label" per predictor column.
std::string regressionEquation(const Eigen::VectorXd& b, bool constant,
                               const std::vector<std::string>& labels, const std::string& format);

// Appends the report of a computed engine: an empty line, the bold title, an
// empty line, the equation, an empty line, then the chosen sections in the
// order coefficients, residuals, basic statistics, descriptive statistics,
// correlation matrix, serial correlation. The residuals go through the
// writer one line per observation (the session gathers them into one edit).
void writeRegressionReport(ReportWriter& report, const TMtxMulLinReg& reg,
                           const RegressionReportText& text, const RegressionSections& sections);

} // namespace tallyra
