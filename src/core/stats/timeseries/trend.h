#pragma once

#include "core/analysis/run_outcome.h"

#include <string>
#include <vector>

namespace tallyra {

class AnalysisContext;
class Workbook;

// "Trend Analysis": what its dialog, storage dialog and graph dialog hold.
struct TrendOptions {
    std::string variable;            // "Variable :"
    std::string firstDataRow = "2";  // "Row of Beginning:"
    std::string model = "linear";    // linear, quadratic, power, exponential
    bool forecasts = false;          // "Generate forecasts"
    std::string forecastCount;       // "Number of forecasts :" as typed
    std::string forecastOrigin;      // "Starting from origin :" as typed
    bool storage = false;            // the storage dialog exists
    std::vector<std::string> store;  // ticked: fits, residuals, forecasts
    std::vector<std::string> graphs; // ticked single-column charts
};

// The model names of the "Model Type :" items, in dialog order.
const std::vector<std::string>& trendModelNames();

// The checks made while the dialog is open, in order: the variable box and
// the forecast boxes. False after the message.
bool checkTrendOptions(const TrendOptions& options, AnalysisContext& context);

// Fits a linear, quadratic, power or exponential trend to the series at
// times 1 … n, reports the equation and the accuracy measures, forecasts
// from the origin (refitting on the first o observations when o < n),
// opens the chart of data, fits and forecasts, and stores the ticked
// series. ShowDialogAgain after a refused column or origin, or when no
// observation qualifies for a power or exponential trend; Stopped after a
// check of checkTrendOptions. An unknown model, storage item or chart kind
// throws Error before anything is shown.
RunOutcome runTrend(Workbook& book, const TrendOptions& options, AnalysisContext& context);

} // namespace tallyra
