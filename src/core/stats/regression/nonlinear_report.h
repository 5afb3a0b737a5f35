#pragma once

#include "core/charts/chart_description.h"
#include "core/numeric/optimize_types.h"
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
    // Set for an iterative fit: a stop other than a convergence adds a
    // warning line naming it.
    std::optional<OptStopReason> stop;
    int iterations = 0;
};

// Title, model header, the equation and one line per coefficient; then,
// after a fit that ended singular, on a large damping or at the iteration
// limit, one warning line with the reason and the iteration count.
void writeNonlinearReport(ReportWriter& report, const NonlinearReportInput& input);

// "Data Fitted Graph of " + the response: the data as crosses and the fitted
// values as a dashed line (drawn in increasing x).
ChartSpec fittedDataChart(const std::string& responseName, const std::string& predictorName,
                          const std::vector<double>& x, const std::vector<double>& y,
                          const std::vector<double>& fitted);

} // namespace tallyra
