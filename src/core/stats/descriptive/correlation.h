#pragma once

#include "core/command/command_line.h"

#include <string>
#include <vector>

#include <Eigen/Core>

namespace tallyra {

class AnalysisContext;
class CommandRegistry;
class Workbook;

// The covariance matrix of the columns of `data` (rows are observations),
// divided by N − 1, or by N when `biased`. Centred two-pass sums.
Eigen::MatrixXd Covariance(const Eigen::MatrixXd& data, bool biased = false);

// The Pearson correlation matrix: Cᵢⱼ/√(Cᵢᵢ·Cⱼⱼ) from the unbiased
// covariance; the diagonal is 1. Pairs with a zero-variance column are NaN.
Eigen::MatrixXd CorrCoef(const Eigen::MatrixXd& data);

// "Correlation" and "Covariance": what their dialogs hold.
struct MatrixOptions {
    std::vector<std::string> variables; // the lines of the Variables box
    std::string firstDataRow = "2";
    std::vector<std::string> graphs;    // ticked graph kinds (see parseColumnChartKinds)
};

// The correlation or covariance table of two or more columns of equal
// length. Every check comes before the first report line, so a refused run
// writes nothing but its tab stops. A correlation with a constant column
// prints "*". After the report, the ticked single-column charts open for
// every selected column.
void runCorrelation(Workbook& book, const MatrixOptions& options, AnalysisContext& context);
void runCovariance(Workbook& book, const MatrixOptions& options, AnalysisContext& context);

// Registers "correlation" and "covariance".
void registerMatrixCommands(CommandRegistry& registry);
// The "correlation" or "covariance" command of these options.
CommandLine toCorrelationCommandLine(const MatrixOptions& options);
CommandLine toCovarianceCommandLine(const MatrixOptions& options);

} // namespace tallyra
