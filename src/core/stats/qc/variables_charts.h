#pragma once

#include "core/analysis/run_outcome.h"
#include "core/stats/qc/limit_options.h"

#include <string>

namespace tallyra {

class AnalysisContext;
class Workbook;

// "Xbar Chart": what its dialog and its options dialog hold.
struct XbarChartOptions : LimitOptions {
    std::string data;            // "Data :", a column reference
    std::string subgroupSize;    // "Subgroup size :", an integer or an ID column
    std::string historicalMean;  // "Historical mean :", optional
    std::string historicalSigma; // "Historical sigma :", optional
    std::string firstDataRow = "2";
};

// "R Chart" and "S Chart": the X-bar dialog without the historical boxes.
struct RChartOptions : LimitOptions {
    std::string data;
    std::string subgroupSize;
    std::string firstDataRow = "2";
};
struct SChartOptions : RChartOptions {};

// X chart: subgroup means with limits from the confidence level (the
// options dialog's, or 0.9973 before it has been opened), or the
// individuals chart with three moving-range sigmas when subgroups have one
// value. Without the options dialog a historical mean replaces the centre
// line and a historical sigma σ gives limits at centre ± 3σ; once the
// options dialog exists the historical boxes are ignored and its checked
// bounds replace the limits (of the individuals chart too). Messages, in
// order: the options dialog's checks, "Data null or error.", "Historical
// mean error!", "Historical sigma error!", the subgroup-size and reading
// messages (subgroups.h), and "An individuals chart needs two or more
// values." Returns Reported when the chart opened, ShowDialogAgain after a
// message; throws Error for a first data row that is not a row number.
RunOutcome runXbarChart(Workbook& book, const XbarChartOptions& options, AnalysisContext& context);

// R chart: subgroup ranges (QCRChart), checked bounds replacing the limits,
// then a negative lower limit raised to 0. Subgroups of one: "Subgroup size
// too small.Use a single numeric column or integer constant >= 2.".
RunOutcome runRChart(Workbook& book, const RChartOptions& options, AnalysisContext& context);

// S chart: subgroup standard deviations (QCSChart), checked bounds
// replacing the limits (an entered negative lower bound stays). Subgroups
// of one: the R chart's message.
RunOutcome runSChart(Workbook& book, const SChartOptions& options, AnalysisContext& context);

} // namespace tallyra
