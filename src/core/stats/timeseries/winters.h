#pragma once

#include "core/analysis/run_outcome.h"

#include <string>
#include <vector>

namespace tallyra {

class AnalysisContext;
class Workbook;

// "Winters' Method (Multiplicative Version)": what its dialogs hold.
struct WintersOptions {
    std::string variable;               // "Variable :"
    std::string firstDataRow = "2";     // "Row of Beginning:"
    std::string seasonLength;           // "Seasonal length :" as typed
    std::string levelWeight = "0.2";    // "Level :" as typed
    std::string trendWeight = "0.2";    // "Trend :" as typed
    std::string seasonalWeight = "0.2"; // "Seasonal :" as typed
    bool forecasts = false;
    std::string forecastCount;
    std::string forecastOrigin;
    bool storage = false;           // the storage dialog exists
    std::vector<std::string> store; // smoothed, level, trend, seasonal, fits, residuals, forecasts
    std::vector<std::string> graphs;
};

// The estimates of one run, indexed by period t − 1. Level and trend exist
// from period s + 1, fits from s + 2; seasonal factors for every period.
struct WintersSmoothing {
    std::vector<double> level, trend, seasonal, fits;
};

// Multiplicative Holt–Winters with season s (n > s + 2), the weights used in
// single precision, started from s + 1 factors of the single-precision mean
// of the first s + 1 observations.
WintersSmoothing wintersSmoothing(const std::vector<double>& y, int s, float alpha, float gamma,
                                  float delta);

// The forecasts (L_o + j·T_o)·S_{o+j−s}, j = 1 … m. A factor time after n
// takes the latest factor of the same season position.
std::vector<double> wintersForecasts(const WintersSmoothing& w, int s, int origin, int count);

// The checks made while the dialog is open, in order: the variable box, the
// season length, the three weights and the forecast boxes.
bool checkWintersOptions(const WintersOptions& options, AnalysisContext& context);

// Smooths the series by Winters' multiplicative method, reports the weights
// as typed and the accuracy measures over periods s + 2 … n, forecasts from
// the origin, opens the chart and stores the ticked series ("*" where a
// period has no value). ShowDialogAgain after a refused column, a series of
// s + 2 or fewer values or a refused origin; Stopped after a dialog check.
RunOutcome runWinters(Workbook& book, const WintersOptions& options, AnalysisContext& context);

} // namespace tallyra
