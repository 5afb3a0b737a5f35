#pragma once

#include "core/analysis/run_outcome.h"

#include <string>
#include <vector>

namespace tallyra {

class AnalysisContext;
class Workbook;

// "Moving Average": what its dialog, storage dialog and graph dialog hold.
struct MovingAverageOptions {
    std::string variable;            // "Variable :"
    std::string firstDataRow = "2";  // "Row of Beginning:"
    std::string length;              // "MA length :" as typed
    bool forecasts = false;          // "Generate forecasts"
    std::string forecastCount;       // "Number of forecasts :"
    std::string forecastOrigin;      // "Starting from origin :"
    bool storage = false;            // the storage dialog exists
    std::vector<std::string> store;  // ticked: averages, fits, residuals, forecasts
    std::vector<std::string> graphs; // ticked single-column charts
};

// The checks made while the dialog is open, in order: the variable box, the
// length (an integer of at least 1) and the forecast boxes. False after the
// message.
bool checkMovingAverageOptions(const MovingAverageOptions& options, AnalysisContext& context);

// The moving averages M_k … M_n of length k (index j − 1 holds M_j, the
// first k − 1 entries are unused), each window's sum rounded to single
// precision before the division. O(n): the windows slide on one running
// sum kept in extended precision.
std::vector<double> movingAverages(const std::vector<double>& y, int k);

// Smooths the series with a moving average of length k, fits each period
// with the average of the k before it, reports the accuracy measures over
// the fitted periods and flat forecasts, opens the chart and stores the
// ticked series ("*" for periods without a value). ShowDialogAgain after a
// refused column, a series shorter than k or an origin with no average;
// Stopped after a check of checkMovingAverageOptions.
RunOutcome runMovingAverage(Workbook& book, const MovingAverageOptions& options,
                            AnalysisContext& context);

} // namespace tallyra
