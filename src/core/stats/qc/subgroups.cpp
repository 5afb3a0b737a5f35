/*
 * Turns the subgroup-size box and a numeric data column into a k×n subgroup matrix, and computes
 * the per-row statistics and the c4 constant used by the control charts. parseSubgroupSize tries
 * the text as an integer first and only then as a column reference. readSubgroups reads the data
 * column and dispatches to either constant-size grouping or ID-column grouping. Both groupings
 * give every row the same length n, which the row functions rely on.
 */
#include "core/stats/qc/subgroups.h"

#include "core/analysis/context.h"
#include "core/error.h"
#include "core/worksheet/columns.h"
#include "core/worksheet/workbook.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tallyra {

std::optional<SubgroupSize> parseSubgroupSize(std::string_view text, int dataColumn,
                                              AnalysisContext& context) {
    if (text.empty()) {
        context.showMessage("Subgroup size null!");
        return std::nullopt;
    }
    SubgroupSize result;
    // Integer parsing comes first, so text that parses as an integer is never taken as a column; a
    // failed parse falls through without a message to the column attempt.
    try {
        result.size = parseIntegerText(text);
        if (result.size < 1) {
            context.showMessage("Subgroup size must be positive!");
            return std::nullopt;
        }
        return result;
    } catch (const Error&) {
    }
    // The generic error appears only when the text is neither an integer nor a column reference.
    try {
        result.idColumn = parseColumnRef(text);
    } catch (const Error&) {
        context.showMessage("Subgroup size error!");
        return std::nullopt;
    }
    if (result.idColumn == dataColumn) {
        context.showMessage("Please use different columns for data and subgroup size!");
        return std::nullopt;
    }
    result.layout = SubgroupLayout::IdColumn;
    return result;
}

namespace {

std::optional<Subgroups> byConstantSize(const std::vector<double>& values, int size,
                                        AnalysisContext& context) {
    const auto count = static_cast<Eigen::Index>(values.size());
    // The default of one row holding all values applies when size exceeds count. For example, 5
    // values with size 8 give a 1×5 matrix, 6 values with size 2 give 3×2, and 6 values with size
    // 4 are refused because 6 % 4 = 2.
    Eigen::Index rows = 1, cols = count;
    if (size <= count) {
        if (count % size != 0) {
            context.showMessage("This method requires the length of data is integral multiple "
                                "of subgroup size.");
            return std::nullopt;
        }
        rows = count / size;
        cols = size;
    }
    Subgroups groups;
    // The row-major map puts consecutive values into the same row, so each subgroup is a run of
    // consecutive worksheet rows; assigning to the matrix copies the values out of the vector.
    groups.data = Eigen::Map<const SubgroupMatrix>(values.data(), rows, cols);
    return groups;
}

std::optional<Subgroups> byIdColumn(const Workbook& book, const std::vector<double>& values,
                                    int idColumn, int firstRow, AnalysisContext& context) {
    const int count = static_cast<int>(values.size());
    // A zero count ends the reading here without any message from this function.
    const int ids = countFilledRows(&book, idColumn, firstRow, context);
    if (ids == 0)
        return std::nullopt;
    if (ids != count) {
        context.showMessage(
            "The following must be the same length: data column and subgroup size column.");
        return std::nullopt;
    }
    std::vector<std::string> texts(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        texts[static_cast<std::size_t>(i)] = book.textRC(firstRow + i, idColumn);
    // A stable sort by the texts' bytes keeps the rows of one ID in
    // worksheet order.
    std::vector<std::size_t> order(texts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return texts[a] < texts[b]; });

    Subgroups groups;
    // n is the group size of the ID that sorts first, and every other ID must match it. For
    // example, IDs A,B,A,B,A sort to A,A,A,B,B, giving n = 3; B has only 2 rows, so the run is
    // refused.
    std::size_t n = 0;
    while (n < order.size() && texts[order[n]] == texts[order[0]])
        ++n;
    for (std::size_t start = 0; start < order.size();) {
        std::size_t end = start;
        while (end < order.size() && texts[order[end]] == texts[order[start]])
            ++end;
        if (end - start != n) {
            context.showMessage("The length of subgroups is not equal.");
            return std::nullopt;
        }
        groups.labels.push_back(texts[order[start]]);
        start = end;
    }
    const auto k = static_cast<Eigen::Index>(groups.labels.size());
    // After sorting, position i belongs to subgroup i / n, column i % n. For example, IDs B,A,B,A
    // with values 1,2,3,4 give order 1,3,0,2, so row 0 (A) holds 2,4 and row 1 (B) holds 1,3.
    groups.data.resize(k, static_cast<Eigen::Index>(n));
    for (std::size_t i = 0; i < order.size(); ++i)
        groups.data(static_cast<Eigen::Index>(i / n), static_cast<Eigen::Index>(i % n)) =
            values[order[i]];
    return groups;
}

} // namespace

std::optional<Subgroups> readSubgroups(const Workbook& book, int dataColumn,
                                       const SubgroupSize& size, int firstRow,
                                       AnalysisContext& context) {
    std::vector<double> values = readNumericColumn(&book, dataColumn, firstRow, context);
    // An empty column ends the reading before either grouping runs.
    if (values.empty())
        return std::nullopt;
    if (size.layout == SubgroupLayout::Constant)
        return byConstantSize(values, size.size, context);
    return byIdColumn(book, values, size.idColumn, firstRow, context);
}

std::vector<double> meanRows(const SubgroupMatrix& data) {
    std::vector<double> out(static_cast<std::size_t>(data.rows()));
    for (Eigen::Index i = 0; i < data.rows(); ++i)
        out[static_cast<std::size_t>(i)] = data.row(i).mean();
    return out;
}

std::vector<double> rangeRows(const SubgroupMatrix& data) {
    std::vector<double> out(static_cast<std::size_t>(data.rows()));
    for (Eigen::Index i = 0; i < data.rows(); ++i)
        out[static_cast<std::size_t>(i)] = data.row(i).maxCoeff() - data.row(i).minCoeff();
    return out;
}

std::vector<double> stdRows(const SubgroupMatrix& data) {
    std::vector<double> out(static_cast<std::size_t>(data.rows()));
    // With a single column the divisor n − 1 is 0, and each row's 0/0 gives NaN.
    const double n = static_cast<double>(data.cols());
    for (Eigen::Index i = 0; i < data.rows(); ++i) {
        const double mean = data.row(i).mean();
        out[static_cast<std::size_t>(i)] =
            std::sqrt((data.row(i).array() - mean).square().sum() / (n - 1));
    }
    return out;
}

double c4(double n) {
    // The log-gammas are near 1000 for n = 500; long double keeps their
    // difference, and so c4, to about a unit in the last place of a double.
    const long double m = n;
    // Worked value: for n = 2 this is sqrt(2)·Γ(1)/Γ(0.5) = 1.4142/1.7725 ≈ 0.7979.
    return static_cast<double>(std::sqrt(2.0L / (m - 1)) *
                               std::exp(std::lgamma(m / 2) - std::lgamma((m - 1) / 2)));
}

} // namespace tallyra
