#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tallyra {

class AnalysisContext;
class ReportWriter;
class Workbook;

// The columns of an orthogonal-array experiment as the analysis dialogs
// give them: a response, factor columns, and the vacancy columns (every
// other column of the layout, whose sums of squares estimate the error).
struct LayoutEntries {
    std::string response;
    std::vector<std::string> factors;
    std::vector<std::string> vacancies;
};

// The vacancy columns: every column of the worksheet, as a column reference,
// except "RunOrder", "StdOrder" and "Blocks" and the columns in `used`.
std::vector<std::string> vacancyColumns(const Workbook& book, const std::vector<std::string>& used);

// The entry checks, in order: all three present ("Invalid response,factors
// and vacancy columns.\r\nToo few items."), every entry a column reference
// ("Invalid column of data input."), then no factor equal to the response,
// no factor twice, no vacancy column equal to the response, none twice, no
// factor equal to a vacancy column. False after the message. A replicated
// design, whose error comes from its replicates, needs no vacancy column.
bool validateLayoutEntries(const LayoutEntries& entries, AnalysisContext& context,
                           bool vacanciesNeeded = true);

// A column of the layout coded by level: its levels in text order and each
// run's level index.
struct LayoutColumn {
    std::string name; // row-1 text
    std::vector<std::string> levels;
    std::vector<int> codes;
};

// The read layout: N runs of the response and the coded columns, factors
// first (in entry order), then the vacancy columns.
struct OrthogonalLayout {
    std::string responseName;
    std::vector<double> response;
    std::vector<LayoutColumn> columns;
    int factorCount = 0;
};

// Reads the layout after the length checks: the response counted as
// countDataRows does ("Response null or error." when 0), factor and vacancy
// columns as consecutive filled cells; all factors one count ("The length of
// each factor must be the same."), all vacancy columns one count ("The
// length of each vacancy column must be the same."), and the response, the
// last factor and the last vacancy column one count ("The following must be
// the same length: factors,vacancy columns and response."). Nullopt after a
// message.
std::optional<OrthogonalLayout> readOrthogonalLayout(const Workbook& book,
                                                     const LayoutEntries& entries,
                                                     int firstRow, AnalysisContext& context);

// Whether every level of the column occurs equally often.
bool levelsBalanced(const LayoutColumn& column);

// The report line written when a column of the layout has only one level
// (nothing can be analysed).
void reportSingleLevel(ReportWriter& report, const LayoutColumn& column);

// The response's sum of squares between the column's levels, in deviation
// form Σₗ nₗ(ȳₗ − ȳ)² (= (N/L)·Σₗ(ȳₗ − ȳ)² for balanced levels), on
// values shifted near zero and in extended precision, so a large common
// offset of the response loses no digits.
class ColumnSumsOfSquares {
public:
    explicit ColumnSumsOfSquares(const std::vector<double>& response);
    double operator()(const LayoutColumn& column) const;

private:
    std::vector<double> shifted_;
    double unit_ = 1;
};

} // namespace tallyra
