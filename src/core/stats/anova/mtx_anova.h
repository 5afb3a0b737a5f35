#pragma once

#include <Eigen/Core>

#include <string>
#include <string_view>
#include <vector>

namespace tallyra {

// A table of text cells addressed (column, row) from 0: the grid an
// analysis-of-variance table is laid out in before it becomes report lines.
class StringGrid {
  public:
    // Resizes to `cols` × `rows` empty cells.
    void setSize(int cols, int rows);
    int colCount() const { return cols_; }
    int rowCount() const { return rows_; }
    const std::string& cell(int col, int row) const;
    void setCell(int col, int row, std::string text);

  private:
    int cols_ = 0;
    int rows_ = 0;
    std::vector<std::string> cells_; // column-major
};

// The one-way table: sums of squares, degrees of freedom, mean squares, the
// F ratio with its critical value and its p-value.
struct Anova1Result {
    double SSB = 0, SSW = 0, SST = 0; // between groups, within groups, total
    double dfB = 0, dfW = 0, dfT = 0;
    double MSB = 0, MSW = 0;
    double F = 0, Fcrit = 0, p = 0;
};

// One-way analysis of variance of a balanced layout: column j of `data`
// holds the r observations of group j. Sums of squares in deviation form
// (groupedSumsOfSquares: exact on decimal data, never negative), so
// SST = SSB + SSW up to rounding. F = MSB/MSW with p its upper tail in the F
// distribution (dfB, dfW); equal group means give F = 0 and p = 1, constant
// groups with dfW > 0 give F = +inf and p = 0, and one observation per
// group (dfW = 0) leaves no test: F and p are NaN. Fcrit is the 1 − alpha
// quantile (NaN for alpha outside [0, 1]). Errors of the distribution
// functions are thrown again as Error("ANOVA1 : " + message).
Anova1Result ANOVA1(const Eigen::MatrixXd& data, double alpha);

// The analysis-of-variance component: data and options in, the table out as
// a grid or as delimited text lines.
class TMtxAnova {
  public:
    const Eigen::MatrixXd& Data() const { return data_; }
    void setData(Eigen::MatrixXd data) { data_ = std::move(data); }
    // Significance level of the critical F value (default 0.05).
    double Alpha() const { return alpha_; }
    void setAlpha(double alpha);
    // One-way analysis, the only mode there is (default true).
    bool IsAnova1() const { return isAnova1_; }
    void setIsAnova1(bool on);
    // Not used by the one-way analysis; values below 2 are stored as 1.
    int Replications() const { return replications_; }
    void setReplications(int n) { replications_ = n < 2 ? 1 : n; }
    // Number picture of the table's non-integer cells (default "0.0000").
    const std::string& FmtString() const { return fmt_; }
    void setFmtString(std::string fmt) { fmt_ = std::move(fmt); }
    // A grid that receives the table after every Recalc, or null.
    StringGrid* ResultDest() const { return dest_; }
    void setResultDest(StringGrid* grid) { dest_ = grid; }
    // When on, changing Alpha or IsAnova1 recomputes at once.
    bool AutoUpdate() const { return autoUpdate_; }
    void setAutoUpdate(bool on) { autoUpdate_ = on; }

    // Runs ANOVA1 on Data when it has at least one element, then fills
    // ResultDest if one is set. Throws as ANOVA1.
    void Recalc();
    const Anova1Result& Result() const { return result_; }

    // Lays out the empty 7 × 4 table with its labels.
    void SetupResultGrid(StringGrid& grid) const;
    // Fills in the numbers: sums of squares, mean squares, p, F and Fcrit
    // with FmtString, degrees of freedom with "#" (a zero prints nothing).
    void WriteResultToGrid(StringGrid& grid) const;
    // Appends one line per table row, its seven cells joined by `delimiter`.
    void WriteResultToStrings(std::vector<std::string>& lines, std::string_view delimiter) const;

  private:
    Eigen::MatrixXd data_;
    double alpha_ = 0.05;
    bool isAnova1_ = true;
    int replications_ = 1;
    std::string fmt_ = "0.0000";
    StringGrid* dest_ = nullptr;
    bool autoUpdate_ = false;
    Anova1Result result_;
};

} // namespace tallyra
