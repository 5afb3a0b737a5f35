#pragma once

#include "core/stats/anova/two_way_layout.h"

#include <string>
#include <vector>

namespace tallyra {

class AnalysisContext;
class ReportWriter;
class Workbook;

// "Friedman": what its dialog holds. The treatment is the layout's row
// factor and the block its column factor.
struct FriedmanOptions : TwoWayColumns {
    std::vector<std::string> graphs; // ticked graph kinds, in drawing order
};

// The Friedman test of a complete block design.
struct FriedmanResult {
    int treatments = 0;          // k
    int blocks = 0;              // b
    Eigen::MatrixXd ranks;       // k × b: mid-ranks within each block
    std::vector<int> tieSizes;   // every run of equal ranks in every block
    std::vector<float> rankSums; // Rᵢ
    std::vector<float> medians;  // of each treatment's b cell values
    float grandMedian = 0;       // the mean of the medians
    double S = 0, adjustedS = 0;
    double p = 0, adjustedP = 0; // rounded to single precision
};

// Ranks the cell means within each block (mid-ranks for equal values),
// S = 12/(b·k·(k+1))·ΣRᵢ² − 3·b·(k+1), and S' = S / C with
// C = 1 − Σ(t³ − t)/((k² − 1)·k·b) over the tie groups of all blocks; the
// p-values are upper chi-squared tails on k − 1 degrees of freedom. When C
// is 0 (one treatment, or every block one tie group) S' and its p are NaN.
FriedmanResult computeFriedman(const TwoWayLayout& layout);

// Appends the report (names are the row-1 texts of the columns).
void writeFriedmanReport(ReportWriter& report, const TwoWayNames& names,
                         const std::vector<std::string>& treatmentLevels,
                         const FriedmanResult& result);

// Entry check, layout (readTwoWayLayout), test and report, then the ticked
// single-column charts of the response. Returns
// ShowDialogAgain or Stopped when the entries or the data were refused.
RunOutcome runFriedman(Workbook& book, const FriedmanOptions& options, AnalysisContext& context);

} // namespace tallyra
