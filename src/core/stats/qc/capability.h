#pragma once

#include "core/analysis/run_outcome.h"
#include "core/charts/chart_description.h"

#include <optional>
#include <string>
#include <vector>

namespace tallyra {

class AnalysisContext;
class Workbook;

// "Capability Analysis (Normal Distribution)": what its dialog holds.
struct CapabilityOptions {
    std::string data;               // "Data :"
    std::string subgroupSize;       // "Subgroup size :": an integer or an ID column
    std::string lowerLimit;          // lower tolerance limit LSL as typed (may be empty)
    std::string upperLimit;          // upper tolerance limit USL as typed (may be empty)
    std::string historicalMean;     // "Historical mean :" (optional)
    std::string historicalSigma;    // "Historical sigma :" (optional)
    std::string firstDataRow = "2"; // "Row of Beginning:" as typed
    // The histogram attributes' "Number of Intervals :" when chosen there;
    // empty for the automatic classes.
    std::string intervals;
};

// The bias constant of the standard deviation as capability analysis uses
// it: the four-decimal table for n = 2 ... 25, 4(n − 1)/(4n − 3) above.
double capabilityC4(double n);

// Within-subgroup sigma of subgroups of any sizes: the pooled standard
// deviation sqrt(ΣΣ(x − x̄ᵢ)²/d), d = Σ(nᵢ − 1), over capabilityC4(d + 1);
// when every subgroup holds one value, the mean moving range of
// consecutive values over 1.128.
double withinSigma(const std::vector<std::vector<double>>& subgroups);

// Overall sigma: the sample standard deviation (two-pass) over
// capabilityC4(N).
double overallSigma(const std::vector<double>& values);

// Parts per million outside the limits; a missing limit gives nullopt for
// its side and adds nothing to the total.
struct PartsPerMillion {
    std::optional<double> below, above;
    double total = 0;
};

// Everything the report shows. Indices whose limits are missing are nullopt.
struct CapabilityResult {
    std::optional<double> lsl, usl;
    int n = 0;
    double mean = 0, sigmaWithin = 0, sigmaOverall = 0;
    std::optional<double> cp, cpu, cpl, cpk;
    std::optional<double> pp, ppu, ppl, ppk;
    PartsPerMillion observed, within, overall;
};

// The capability of subgroups (values in reading order) against the limits
// (at least one). A historical mean or sigma replaces the estimate of the
// mean or of the within sigma; the overall sigma always comes from the data.
// Observed PPM counts values strictly outside; expected PPM are the normal
// tails, each through erfc so that small tails keep their precision.
CapabilityResult capabilityAnalysis(const std::vector<std::vector<double>>& subgroups,
                                    std::optional<double> lsl, std::optional<double> usl,
                                    std::optional<double> historicalMean = std::nullopt,
                                    std::optional<double> historicalSigma = std::nullopt);

// The chart: the histogram of the values (frequencies by the class-forming
// rule, `intervals` 0 for automatic), the "Within" and "Overall" normal
// densities on the right axis, and a dashed red line at each limit.
ChartSpec capabilityChart(const std::vector<double>& values, const CapabilityResult& result,
                          const std::string& columnName, int intervals = 0);

// Checks the entries in the dialog's order, reads the subgroups (constant
// size: runs of that many rows, the last one shorter when the size does not
// divide N; ID column: one subgroup per distinct ID text in byte order),
// opens the chart and writes the report. Beyond the dialog's messages it
// refuses a lower limit not below the upper one and a historical sigma
// that is not positive. Returns Reported, or Stopped after a message.
RunOutcome runCapability(Workbook& book, const CapabilityOptions& options,
                         AnalysisContext& context);

} // namespace tallyra
