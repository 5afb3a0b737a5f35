#pragma once

#include <Eigen/Dense>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallyra {

class AnalysisContext;
class Workbook;

// How the subgroup-size box forms the subgroups of a data column.
enum class SubgroupLayout {
    Constant, // every `size` consecutive values form a subgroup
    IdColumn, // rows sharing an ID of another column form a subgroup
};

// The subgroup-size box as read.
struct SubgroupSize {
    SubgroupLayout layout = SubgroupLayout::Constant;
    int size = 0;     // Constant: the subgroup size (above 0)
    int idColumn = 0; // IdColumn: the column of the IDs
};

// k subgroups of n observations each, stored row by row.
using SubgroupMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// Subgroups formed from a data column.
struct Subgroups {
    SubgroupMatrix data; // k × n; row i holds subgroup i in worksheet order
    // The distinct IDs in sorted order, one per row, in ID-column mode;
    // empty in constant mode.
    std::vector<std::string> labels;

    Eigen::Index count() const { return data.rows(); } // k
    Eigen::Index size() const { return data.cols(); }  // n
};

// Reads the subgroup-size box of a control-chart dialog: an integer is a
// constant size, a column reference names an ID column. Shows, in this
// order, "Subgroup size null!" (empty box), "Subgroup size must be
// positive!" (an integer below 1), "Subgroup size error!" (neither an
// integer nor a column reference) and "Please use different columns for
// data and subgroup size!" (the ID column is `dataColumn`), returning
// nullopt after a message.
std::optional<SubgroupSize> parseSubgroupSize(std::string_view text, int dataColumn,
                                              AnalysisContext& context);

// Forms the subgroup matrix of the data column's run of numbers from
// `firstRow` (countDataRows; its messages end the reading).
// Constant size s over N values: one subgroup of all N values when s > N;
// otherwise N must be a multiple of s ("This method requires the length of
// data is integral multiple of subgroup size.") and there are N / s
// subgroups of consecutive rows.
// ID column: its filled cells (countFilledRows) must be as many as the data
// ("The following must be the same length: data column and subgroup size
// column."); the rows are grouped by the cells' texts, ordered by byte
// comparison ("10" before "2") with rows of one ID in worksheet order, and
// every ID must occur as often as the smallest ("The length of subgroups is
// not equal."). Returns nullopt after a message.
std::optional<Subgroups> readSubgroups(const Workbook& book, int dataColumn,
                                       const SubgroupSize& size, int firstRow,
                                       AnalysisContext& context);

// The mean of each row.
std::vector<double> meanRows(const SubgroupMatrix& data);
// The largest minus the smallest value of each row.
std::vector<double> rangeRows(const SubgroupMatrix& data);
// The sample standard deviation of each row (divisor n − 1, two-pass).
std::vector<double> stdRows(const SubgroupMatrix& data);

// The bias constant of the sample standard deviation for subgroups of n,
// c4(n) = sqrt(2/(n−1))·Γ(n/2)/Γ((n−1)/2), through log-gamma so that it
// stays finite for any n ≥ 2 (the gamma ratio alone overflows near n = 340).
double c4(double n);

} // namespace tallyra
