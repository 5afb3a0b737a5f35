#pragma once

#include "core/charts/chart_description.h"
#include "core/numeric/optimizers.h"
#include "core/stats/regression/nonlinear_models.h"

#include <optional>
#include <string>
#include <vector>

namespace tallyra {

class ReportWriter;

// What the report of one fit shows.
struct NonlinearReportInput {
    std::string responseName;
    std::string predictorName;
    int model = 0;
    UserModel user;
    std::vector<double> coefficients;
    std::string format = "0.0000";
    // Set for an iterative fit: the method's stop and the convergence test
    // at the result; a fit that fails the test gets a warning line.
    std::optional<OptStopReason> stop;
    ConvergenceCheck check;
    int iterations = 0;
    // An iterative fit's standard errors (empty when they do not exist),
    // residual sum of squares and degrees of freedom; `alpha` sets the
    // level of the confidence intervals.
    std::vector<double> standardErrors;
    double sumOfSquares = 0;
    int degreesOfFreedom = 0;
    double alpha = 0.05;
};

// The warning line of an iterative fit that failed the convergence test,
// naming the method's failed stop, a singular Jacobian or the relative
// offset; empty for a converged fit.
std::string nonlinearWarning(const NonlinearReportInput& input);

// Title, model header, the equation and one line per coefficient; then, for
// an iterative fit, its warning line when it did not converge, and the
// coefficients' standard errors and confidence intervals with the residual
// sum of squares.
void writeNonlinearReport(ReportWriter& report, const NonlinearReportInput& input);

// "Data Fitted Graph of " + the response: the data as crosses and the fitted
// values as a dashed line (drawn in increasing x).
ChartSpec fittedDataChart(const std::string& responseName, const std::string& predictorName,
                          const std::vector<double>& x, const std::vector<double>& y,
                          const std::vector<double>& fitted);

} // namespace tallyra
