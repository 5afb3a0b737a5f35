#pragma once

#include "core/analysis/run_outcome.h"

#include <optional>
#include <string>
#include <vector>

namespace tallyra {

class AnalysisContext;
class ReportWriter;
class Workbook;

// "Kruskal - Wallis Test": what its dialog holds.
struct KruskalWallisOptions {
    std::string response;            // "&Response :"
    std::string factor;              // "&Factor :"
    std::string firstDataRow = "2";  // "Row of Beginning:"
    std::vector<std::string> graphs; // ticked graph kinds, in drawing order
};

// The entry check on Ok: false after "Invalid row factor.Too few items!"
// when a box is empty, or after "Use different columns for each of the
// following: response ,row factor and column factor." when both name the
// same column.
bool validateKruskalWallisEntries(const KruskalWallisOptions& options, AnalysisContext& context);

// The observations grouped by factor level. Observations are held in single
// precision.
struct KruskalWallisGroups {
    std::vector<std::string> names;         // levels, by character codes ("10" before "2")
    std::vector<std::vector<float>> values; // per level, in worksheet order
};

// Reads the factor column (countFilledRows) and the response column
// (countDataRows) from the first data row and groups the responses by the
// factor's cell texts. Empty after a counting message or "The following
// must be the same length: factor and response." (the dialog is then shown
// again). A malformed column reference or first data row throws Error.
std::optional<KruskalWallisGroups>
readGroups(const Workbook& book, const KruskalWallisOptions& options, AnalysisContext& context);

// Mid-ranks of the pooled observations: rank = (number smaller) + (t + 1)/2,
// t the number of observations exactly equal. O(N log N).
struct PooledRanks {
    std::vector<std::vector<float>> ranks; // per group, beside its values
    double tieSum = 0;                     // Σ (t³ − t) over the runs of equal values
};
PooledRanks rankPooled(const std::vector<std::vector<float>>& groups);

// The test: per group its size, median and average rank; H and the
// tie-adjusted H' = H / C, C = 1 − Σ(t³ − t)/(N³ − N), with their upper-tail
// chi-squared p-values on k − 1 degrees of freedom. H is computed in double
// as 12/(N(N+1))·Σ nⱼ(R̄ⱼ − (N+1)/2)², which cannot lose digits to
// cancellation, then held in single precision like the other results. When
// C is 0 (every observation tied) H' and its p are NaN.
struct KruskalWallisResult {
    std::vector<int> sizes;
    std::vector<float> medians;
    std::vector<float> averageRanks;
    int N = 0;
    float overallAverageRank = 0; // the plain mean of the groups' average ranks
    int df = 0;
    float H = 0, adjustedH = 0;
    double p = 0, adjustedP = 0;
};
KruskalWallisResult computeKruskalWallis(const KruskalWallisGroups& groups,
                                         const PooledRanks& ranks);

// Appends the report (names are the row-1 texts of the columns).
void writeKruskalWallisReport(ReportWriter& report, const std::string& responseName,
                              const std::string& factorName, const KruskalWallisGroups& groups,
                              const KruskalWallisResult& result);

// Entry check, grouping, ranking, test and report, then the ticked
// single-column charts of the response. Returns ShowDialogAgain
// after a data message and Stopped after an entry message.
RunOutcome runKruskalWallis(Workbook& book, const KruskalWallisOptions& options,
                            AnalysisContext& context);

} // namespace tallyra
