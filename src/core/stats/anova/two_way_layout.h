#pragma once

#include "core/analysis/run_outcome.h"

#include <Eigen/Core>

#include <optional>
#include <string>
#include <vector>

namespace tallyra {

class AnalysisContext;
class Workbook;

// The three column boxes of the two-way dialogs (two-way ANOVA, Friedman,
// interaction plot), as typed.
struct TwoWayColumns {
    std::string response;
    std::string rowFactor;
    std::string columnFactor;
    std::string firstDataRow = "2";
};

// The entry check of the two-way dialogs: false after "Invalid row
// factor.Too few items!" when a box is empty, or after "Use different
// columns for each of the following: response ,row factor and column
// factor." when two boxes hold the same text.
bool validateTwoWayEntries(const TwoWayColumns& columns, AnalysisContext& context);

// The names of the three columns (their row-1 texts), as reports show them.
struct TwoWayNames {
    std::string response, rowFactor, columnFactor;
};
TwoWayNames twoWayNames(const Workbook& book, const TwoWayColumns& columns);

// Observations arranged by the levels of two factors. Levels are cell texts
// in the order of their character codes ("10" before "2").
struct TwoWayLayout {
    std::vector<std::string> rowLevels;    // q
    std::vector<std::string> columnLevels; // h
    int replicates = 1;                    // n observations per cell
    bool replicated = false;               // more than one observation per cell
    // (q·n) × h: row i·n + k, column j holds the k-th observation (worksheet
    // order) of the cell (row level i, column level j).
    Eigen::MatrixXd data;
    // q × h: the observation of each cell, or the mean of its observations.
    Eigen::MatrixXd cellMeans;
};

// Reads the response and the two factor columns from the first data row and
// arranges them into a complete two-way layout. The response is counted as
// countDataRows does, each factor as countFilledRows; the counts must agree
// ("The following must be the same length: row factor,column factor and
// response."), and every row level must have as many records as the first
// ("The sample size of each factor is not equal."); after these messages
// (and when a count is 0) the outcome is ShowDialogAgain. Every row level must
// then hold the same sequence of column levels and every cell the same
// number of observations, else "Data error!" and Stopped. A malformed column
// reference or first data row throws Error with the conversion message.
std::optional<TwoWayLayout> readTwoWayLayout(const Workbook& book, const TwoWayColumns& columns,
                                             AnalysisContext& context, RunOutcome& failure);

} // namespace tallyra
