#pragma once

#include "core/analysis/run_outcome.h"
#include "core/stats/qc/limit_options.h"

#include <string>

namespace tallyra {

class AnalysisContext;
class Workbook;

// The attribute charts for samples of one size.
enum class AttributeChartKind {
    P,  // proportion defective, count / n
    NP, // number defective
    U,  // defects per unit, count / n
    C,  // defects per sample
};

// "P Chart", "NP Chart", "U Chart", "C Chart": what the dialog and its
// options dialog hold.
struct AttributeChartOptions : LimitOptions {
    std::string data;       // "Data :", the counts column
    std::string sampleSize; // "Sample size :", an integer (not on the C chart)
    std::string historical; // "Historical p :" (P, NP) or "Historical mu :" (U, C), optional
    std::string firstDataRow = "2";
};

// One count per sample, three-sigma limits around the mean statistic (the
// options dialog's confidence plays no part). Without the options dialog a
// historical value replaces the centre line (P: p, NP: n·p, U: μ/n, C: μ)
// and the limits follow it; with it the historical box is ignored and
// checked bounds replace the limits. The P chart keeps its limits inside
// [0, 1], the NP chart its lower limit at 0 or above; U and C limits stay as
// computed. Messages, in order: the options dialog's checks, "Data null or
// error.", "Historical p error!" / "Invalid value of Historical p!" (P, NP)
// or "Historical mu error!" (U, C), "Sample size null!", "Sample size
// error!" (not an integer, or below 1), the counting messages, "Value must
// be positive!" and "Value must be less than sample size!". Returns
// Reported when the chart opened, ShowDialogAgain after a message.
RunOutcome runAttributeChart(AttributeChartKind kind, Workbook& book,
                             const AttributeChartOptions& options, AnalysisContext& context);

} // namespace tallyra
