#pragma once

#include "core/analysis/run_outcome.h"

#include <string>
#include <vector>

namespace tallyra {

class AnalysisContext;
class Workbook;

// "Single Exponential Smoothing": what its dialogs hold.
struct SingleExpOptions {
    std::string variable;            // "Variable :"
    std::string firstDataRow = "2";  // "Row of Beginning:"
    std::string weight = "0.2";      // "Weight :" as typed
    std::string initialCount = "6";  // "Use average of first" … "observations"
    bool forecasts = false;          // "Generate forecasts"
    std::string forecastCount;       // "Number of forecasts :"
    std::string forecastOrigin;      // "Starting from origin :"
    bool storage = false;            // the storage dialog exists
    std::vector<std::string> store;  // ticked: smoothed, fits, residuals, forecasts
    std::vector<std::string> graphs; // ticked single-column charts
};

// "Double Exponential Smoothing": what its dialogs hold.
struct DoubleExpOptions {
    std::string variable;
    std::string firstDataRow = "2";
    std::string levelWeight = "0.2"; // "for level" as typed
    std::string trendWeight = "0.2"; // "for trend" as typed
    bool forecasts = false;
    std::string forecastCount;
    std::string forecastOrigin;
    bool storage = false;
    std::vector<std::string> store; // smoothed, level, trend, fits, residuals, forecasts
    std::vector<std::string> graphs;
};

// The smoothed series of one run.
struct SingleExpSmoothing {
    double initial = 0;           // S₀, the single-precision average of the first N
    std::vector<double> smoothed; // S₁ … Sₙ
    std::vector<double> fits;     // F₁ = S₀, Fᵢ = Sᵢ₋₁
};
struct DoubleExpSmoothing {
    std::vector<double> level, trend, fits; // L, T and F for periods 1 … n
};

// Single exponential smoothing with weight α (used in single precision)
// started from the single-precision average of the first N observations (N
// cut to n).
SingleExpSmoothing singleExpSmoothing(const std::vector<double>& y, float alpha, int initialCount);
// Holt's level and trend smoothing started from the least-squares line.
DoubleExpSmoothing doubleExpSmoothing(const std::vector<double>& y, float alpha, float gamma);

// The checks made while the dialogs are open, in order. False after the
// message.
bool checkSingleExpOptions(const SingleExpOptions& options, AnalysisContext& context);
bool checkDoubleExpOptions(const DoubleExpOptions& options, AnalysisContext& context);

// Smooth the series, report the weights as typed and the accuracy measures
// of the one-step-ahead fits, forecast from the origin, open the chart and
// store the ticked series. ShowDialogAgain after a refused column or
// origin; Stopped after a check of the dialog.
RunOutcome runSingleExp(Workbook& book, const SingleExpOptions& options, AnalysisContext& context);
RunOutcome runDoubleExp(Workbook& book, const DoubleExpOptions& options, AnalysisContext& context);

} // namespace tallyra
