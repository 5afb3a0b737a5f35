#pragma once

#include "core/analysis/run_outcome.h"

#include <string>
#include <vector>

namespace tallyra {

class AnalysisContext;
class Workbook;

// "Decomposition" (trend plus seasonal): what its dialogs hold.
struct DecompositionOptions {
    std::string variable;           // "Variable :"
    std::string firstDataRow = "2"; // "Row of Beginning:"
    std::string seasonLength;       // "Seasonal length :" as typed
    bool forecasts = false;
    std::string forecastCount;
    std::string forecastOrigin;
    bool storage = false; // the storage dialog exists
    std::vector<std::string>
        store; // trend-line, detrended, seasonals, adjusted, fits, residuals, forecasts
    std::vector<std::string> graphs;
};

// The trend line and the multiplicative seasonal indices of a series of
// whole seasons.
struct Decomposition {
    double b0 = 0, b1 = 0;       // trend b0 + b1·t
    std::vector<double> indices; // I₁ … I_s, single precision, averaging 1
    std::vector<double> trend;   // Trend_t for t = 1 … n
    std::vector<double> fits;    // I_position(t) · Trend_t

    // The index of period t (1-based; any t ≥ 1).
    double indexAt(long long t) const {
        return indices[static_cast<std::size_t>((t - 1) % static_cast<long long>(indices.size()))];
    }
};

// Least-squares trend, then each position's mean ratio y/Trend·100 in
// single precision, normalised to sum to s.
Decomposition decompose(const std::vector<double>& y, int s);

// The checks made while the dialog is open, in order: the variable box, the
// season length and the forecast boxes.
bool checkDecompositionOptions(const DecompositionOptions& options, AnalysisContext& context);

// Splits the series into a trend line and seasonal indices, reports the
// equation, the indices and the accuracy measures, forecasts from the
// origin, opens the main chart and the three component charts and stores
// the ticked series. ShowDialogAgain after a refused column, a series that
// is not two or more whole seasons, or an origin below 1; Stopped after a
// dialog check.
RunOutcome runDecomposition(Workbook& book, const DecompositionOptions& options,
                            AnalysisContext& context);

} // namespace tallyra
