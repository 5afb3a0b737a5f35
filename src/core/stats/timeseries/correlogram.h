#pragma once

#include "core/analysis/run_outcome.h"

#include <optional>
#include <string>
#include <vector>

namespace tallyra {

class AnalysisContext;
class Workbook;

// "Autocorrelation": what its dialog holds.
struct AutocorrelationOptions {
    std::string variable;            // "Variable :"
    std::string firstDataRow = "2";  // "Row of Beginning:"
    bool numberOfLags = false;       // "Number of lags:" chosen over "Default number of lags"
    std::string lags;                // the lag box as typed
    bool store = false;              // "Store ACF"
    std::vector<std::string> graphs; // ticked graph kinds, in drawing order
};

// "Autocovariance ": the same dialog ("Store AutoCov").
struct AutocovarianceOptions : AutocorrelationOptions {};

// "Partial autocorrelation": no lag choice ("Store PACF").
struct PartialAutocorrelationOptions {
    std::string variable;
    std::string firstDataRow = "2";
    bool store = false;
    std::vector<std::string> graphs;
};

// The lag box when "Number of lags:" is chosen: the typed number, or
// nothing after "Not a number or empty value in lags." (not an integer) or
// "The number of lags must be 1 or more.". Without the choice, 0.
std::optional<int> checkLagEntry(bool numberOfLags, const std::string& lags,
                                 AnalysisContext& context);

// The three runs read one column, compute its correlation function and
// write "<Title> Function:<name>", a header and one row per lag (format
// "0.0000"). Order of checks: the variable box ("Data null or error."), the
// lag box (both Stopped: the dialog is still open), then reading the column
// and "The length of data is too small." when the series has fewer values
// than lags (both ShowDialogAgain). With store ticked the values go into
// a new column CORR<c>, COV<c> or PACF<c> from the first data row, rounded
// to four decimals; each command counts its own stored runs from 1. Then
// the ticked single-column charts of the series. A malformed first data
// row or an unknown graph kind throws Error.

// Autocorrelations ρ₁ … ρ_{L−1}; L is the default lag count, or the typed
// k plus 1 with k cut to n − 1.
RunOutcome runAutocorrelation(Workbook& book, const AutocorrelationOptions& options,
                              AnalysisContext& context);
// Autocovariances c₀ … c_{L−1}; L is the default lag count, or the typed k
// cut to n (the highest lag is at most n − 1).
RunOutcome runAutocovariance(Workbook& book, const AutocovarianceOptions& options,
                             AnalysisContext& context);
// Partial autocorrelations φ₁₁ … φ_{L−1,L−1} from the default lag count.
RunOutcome runPartialAutocorrelation(Workbook& book, const PartialAutocorrelationOptions& options,
                                     AnalysisContext& context);

// The numbers of the next stored CORR, COV and PACF columns go back to 1
// (a fresh program run; used by tests).
void resetCorrelationStorageCounters();

} // namespace tallyra
