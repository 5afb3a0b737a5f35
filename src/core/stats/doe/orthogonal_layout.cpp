/*
 * Reads and checks the column entries of orthogonal-array analyses. Callers build LayoutEntries,
 * often with vacancyColumns, and pass them through validateLayoutEntries and then
 * readOrthogonalLayout. readOrthogonalLayout checks the column lengths and codes each factor and
 * vacancy column by level. levelsBalanced and reportSingleLevel serve the callers' own checks, and
 * ColumnSumsOfSquares turns a coded column into its between-level sum of squares.
 */
#include "core/stats/doe/orthogonal_layout.h"

#include "core/analysis/context.h"
#include "core/error.h"
#include "core/numeric/sums.h"
#include "core/report/report_writer.h"
#include "core/stats/anova/level_codes.h"
#include "core/worksheet/columns.h"
#include "core/worksheet/workbook.h"

#include <algorithm>

namespace tallyra {

std::vector<std::string> vacancyColumns(const Workbook& book,
                                        const std::vector<std::string>& used) {
    std::vector<std::string> out;
    for (int col = 1; col <= book.lastCol(); ++col) {
        // Row 1 holds the column names, and the order and block columns are skipped by those
        // names.
        const std::string name = book.textRC(1, col);
        if (name == "RunOrder" || name == "StdOrder" || name == "Blocks")
            continue;
        // Columns are compared as references, so an entry in `used` only excludes a column when it
        // has the same form that columnRef produces.
        const std::string ref = columnRef(book, col);
        if (std::find(used.begin(), used.end(), ref) != used.end())
            continue;
        out.push_back(ref);
    }
    return out;
}

namespace {

bool isColumnReference(const std::string& text) {
    try {
        // Only an Error thrown by parseColumnRef counts as invalid; the parsed column number is
        // discarded.
        parseColumnRef(text);
        return true;
    } catch (const Error&) {
        return false;
    }
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Compares each entry with every entry after it.
bool hasDuplicate(const std::vector<std::string>& list) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (std::find(list.begin() + static_cast<std::ptrdiff_t>(i) + 1, list.end(), list[i]) !=
            list.end())
            return true;
    return false;
}

} // namespace

bool validateLayoutEntries(const LayoutEntries& e, AnalysisContext& context,
                           bool vacanciesNeeded) {
    // With vacanciesNeeded false an empty vacancy list passes, and the vacancy checks below then
    // find nothing.
    if (e.response.empty() || e.factors.empty() || (vacanciesNeeded && e.vacancies.empty())) {
        context.showMessage("Invalid response,factors and vacancy columns.\r\nToo few items.");
        return false;
    }
    bool valid = isColumnReference(e.response);
    for (const auto* list : {&e.factors, &e.vacancies})
        for (const std::string& entry : *list)
            valid = valid && isColumnReference(entry);
    if (!valid) {
        context.showMessage("Invalid column of data input.");
        return false;
    }
    const char* problem = nullptr;
    if (contains(e.factors, e.response))
        problem = "Use different columns for each of the following:factors and response.";
    else if (hasDuplicate(e.factors))
        problem = "Duplicated items.Use 1 or more columns of equal length.";
    else if (contains(e.vacancies, e.response))
        problem = "Use different columns for each of the following:vacancy columns and response.";
    else if (hasDuplicate(e.vacancies))
        problem = "Duplicated items.Use 1 or more columns of equal length.";
    else if (std::any_of(e.factors.begin(), e.factors.end(),
                         [&](const std::string& f) { return contains(e.vacancies, f); }))
        problem = "Use different columns for each of the following:factors and vacancy columns.";
    // The else-if chain reports only the first conflict, in the order written.
    if (problem) {
        context.showMessage(problem);
        return false;
    }
    return true;
}

std::optional<OrthogonalLayout> readOrthogonalLayout(const Workbook& book,
                                                     const LayoutEntries& entries, int firstRow,
                                                     AnalysisContext& context) {
    const int responseCol = parseColumnRef(entries.response);
    // A zero count covers both an empty response and a count that countDataRows could not make.
    const int n = countDataRows(&book, responseCol, firstRow, context);
    if (n == 0) {
        context.showMessage("Response null or error.");
        return std::nullopt;
    }
    // The common count of a list of columns; -1 after a message.
    auto commonCount = [&](const std::vector<std::string>& list, const char* message) {
        int count = -1;
        for (const std::string& entry : list) {
            const int c = countFilledRows(&book, parseColumnRef(entry), firstRow, context);
            if (count >= 0 && c != count) {
                context.showMessage(message);
                return -1;
            }
            count = c;
        }
        return count;
    };
    const int nFactors = commonCount(entries.factors, "The length of each factor must be the same.");
    if (nFactors < 0) return std::nullopt;
    // A replicated design has no vacancy columns.
    const bool vacancies = !entries.vacancies.empty();
    // Without vacancy columns the response count stands in, so the test below compares only the
    // factors with the response.
    const int nVacancies =
        vacancies ? commonCount(entries.vacancies,
                                "The length of each vacancy column must be the same.")
                  : n;
    if (nVacancies < 0) return std::nullopt;
    if (nFactors != n || nVacancies != n) {
        context.showMessage(vacancies ? "The following must be the same length: factors,vacancy "
                                        "columns and response."
                                      : "The following must be the same length: factors and "
                                        "response.");
        return std::nullopt;
    }

    OrthogonalLayout layout;
    layout.responseName = book.textRC(1, responseCol);
    layout.response = book.sheet().numbers(responseCol, firstRow, n);
    layout.factorCount = static_cast<int>(entries.factors.size());
    // Factors are coded before vacancies, which is the order that factorCount relies on to tell
    // them apart.
    for (const auto* list : {&entries.factors, &entries.vacancies})
        for (const std::string& entry : *list) {
            const int col = parseColumnRef(entry);
            LevelCodes coded = codeLevels(book, col, firstRow, n);
            layout.columns.push_back(
                {book.textRC(1, col), std::move(coded.levels), std::move(coded.codes)});
        }
    return layout;
}

bool levelsBalanced(const LayoutColumn& column) {
    std::vector<int> counts(column.levels.size(), 0);
    // Codes index into levels, so each count is one level's number of runs; a column with no
    // levels gives no counts and passes as balanced.
    for (int code : column.codes) ++counts[static_cast<std::size_t>(code)];
    return std::adjacent_find(counts.begin(), counts.end(), std::not_equal_to<>()) ==
           counts.end();
}

void reportSingleLevel(ReportWriter& report, const LayoutColumn& column) {
    report.addReportLine("");
    report.addReportLine("The column " + column.name +
                         " has a single level: there is nothing to analyse.");
}

ColumnSumsOfSquares::ColumnSumsOfSquares(const std::vector<double>& response) {
    // The response is shifted once here, so every column's sums reuse the same shifted values.
    ShiftedValues s = shiftNearZero(response);
    shifted_ = std::move(s.values);
    unit_ = s.unit;
}

double ColumnSumsOfSquares::operator()(const LayoutColumn& column) const {
    const std::size_t levels = column.levels.size();
    std::vector<long double> sums(levels, 0.0L);
    std::vector<long double> counts(levels, 0.0L);
    long double total = 0;
    // codes must have at least as many entries as the response; each run adds to its level's sum
    // and count and to the grand total.
    for (std::size_t i = 0; i < shifted_.size(); ++i) {
        const auto code = static_cast<std::size_t>(column.codes[i]);
        sums[code] += shifted_[i];
        counts[code] += 1;
        total += shifted_[i];
    }
    const long double grand = total / static_cast<long double>(shifted_.size());
    long double ss = 0;
    for (std::size_t l = 0; l < levels; ++l) {
        // Taking the values as given, response 1, 2, 3, 5 with codes 0, 0, 1, 1 gives level means
        // 1.5 and 4 and a grand mean of 2.75, so ss = 2·1.25² + 2·1.25² = 6.25.
        const long double d = sums[l] / counts[l] - grand;
        ss += counts[l] * d * d;
    }
    // Multiplying by unit² returns the sum of squares to the response's own scale.
    return static_cast<double>(ss * unit_ * unit_);
}

} // namespace tallyra
