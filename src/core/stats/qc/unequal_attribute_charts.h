#pragma once

#include "core/analysis/run_outcome.h"
#include "core/stats/qc/limit_options.h"

#include <string>

namespace tallyra {

class AnalysisContext;
class Workbook;

// The attribute charts for samples of differing sizes.
enum class UnequalChartKind {
    P,         // proportion defective
    NP,        // number defective
    U,         // defects per unit
    GeneralNP, // standardised number defective
};

// "P Chart", "NP Chart", "U Chart", "General NP Chart" (different sample
// sizes): what the dialog and its bounds-only options dialog hold (the
// confidence level is not used).
struct UnequalChartOptions : LimitOptions {
    std::string data;       // "Data :", the counts column
    std::string sampleSize; // "Sample size :", the column of sample sizes
    std::string historical; // "Historical p :" or, U chart, "Historical mu :", optional
    std::string firstDataRow = "2";
};

// Limits per sample, three standard errors around the pooled rate
// Σc/Σn (or the historical value): P and U limits floored at 0 (P also
// capped at 1), NP limits inside [0, nⱼ], General NP the statistic
// (c − n·p̄)/sqrt(n·p̄(1 − p̄)) within ±3. Four line series: the statistic
// (points beyond their computed limits red), "UCL" and "LCL" as steps
// (a checked bound replaces every point of its line), and the centre line.
// Messages, in order: the options dialog's checks, "Data null or error.",
// "Historical p error!" / "Invalid value of Historical p!" (or "Historical
// mu error!" / "Invalid value of Historical mu!"), "Sample size null!",
// "Sample size error!", "Please use different columns for data and
// subgroup size!", the counting messages, "The following must be the same
// length: data column and sample size column.", "Value must be positive!",
// "Sample size must be positive!", "Value must be less than sample size!".
// Returns Reported when the chart opened, ShowDialogAgain after a message.
RunOutcome runUnequalChart(UnequalChartKind kind, Workbook& book,
                           const UnequalChartOptions& options, AnalysisContext& context);

} // namespace tallyra
