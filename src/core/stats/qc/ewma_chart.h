#pragma once

#include "core/analysis/run_outcome.h"
#include "core/stats/qc/limit_options.h"

#include <string>

namespace tallyra {

class AnalysisContext;
class Workbook;

// "EWMA Chart": what its dialog and its options dialog hold.
struct EwmaChartOptions : LimitOptions {
    std::string data;         // "Data :", a column reference
    std::string subgroupSize; // "Subgroup size :", an integer or an ID column
    std::string weight = "0.2"; // "Weight for EWMA :"
    std::string firstDataRow = "2";
};

// The exponentially weighted moving average of the subgroup means
// (EWMAChart) with limits widening towards their steady state, from the
// options dialog's confidence level (one-sided) or 0.9973; checked bounds
// replace every point of their limit line. Four line series: "Data" (points
// beyond their limits red, subgroup IDs as labels), "UCL" and "LCL" as
// dotted steps, and the centre line titled "CL = " with two decimals.
// Subgroups of one give infinite limits, which are not drawn. Messages, in
// order: the options dialog's checks, "Data null or error.", "Weight for
// EWMA null or error!", the subgroup-size and reading messages; an Error of
// the computation is rethrown as "EWMAChart : " and its text. Returns
// Reported when the chart opened, ShowDialogAgain after a message.
RunOutcome runEwmaChart(Workbook& book, const EwmaChartOptions& options, AnalysisContext& context);

} // namespace tallyra
