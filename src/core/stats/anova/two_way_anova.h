#pragma once

#include "core/stats/anova/two_way_layout.h"

#include <string>
#include <vector>

namespace tallyra {

class AnalysisContext;
class ReportWriter;
class Workbook;

// "Two-Way Analysis of Variance": what its dialog holds (the three column
// boxes and the first data row, then the ticked graph kinds).
struct TwoWayAnovaOptions : TwoWayColumns {
    std::vector<std::string> graphs;
};

// One effect's line of the two-way table.
struct TwoWayEffect {
    int df = 0;
    double SS = 0, MS = 0;
    bool tested = false; // F and p are reported
    double F = 0, p = 0;
};

// The two-way analysis-of-variance table.
struct TwoWayTable {
    bool replicated = false;
    TwoWayEffect rows, columns, interaction; // interaction only with replication
    int dfE = 0, dfA = 0, dfT = 0;
    double SSE = 0, SSA = 0, SST = 0; // error, adjusted (pooled) error, total
    double MSE = 0;
};

// Sums of squares of the layout in deviation form about the row, column and
// cell means (on values shifted near zero, so never negative and exact on
// decimal data). Without replication rows and columns are tested against
// the error mean square. With replication an effect whose mean square is
// below MSE is pooled into the adjusted error (SSA = SSE + its SS, dfA = dfE
// + its df; checked in the order rows, columns, interaction, the last such
// effect wins), and an effect whose mean square is above MSE gets F = its
// mean square over SSA/dfA and p its upper tail with (df, dfE) degrees of
// freedom; others get no test.
TwoWayTable computeTwoWayTable(const TwoWayLayout& layout);

// Appends the table to the report: title, header, one line per source
// ("Interaction" and "Error(adjusted)" only with replication). A line ends
// with its P value when it has F and P, else with a tab after its last
// number.
void writeTwoWayReport(ReportWriter& report, const TwoWayNames& names, const TwoWayTable& table);

// Entry check, layout, table and report, then the ticked single-column
// charts of the response. Returns ShowDialogAgain or Stopped when the
// entries or the data were refused (their message has been shown).
RunOutcome runTwoWayAnova(Workbook& book, const TwoWayAnovaOptions& options,
                          AnalysisContext& context);

} // namespace tallyra
