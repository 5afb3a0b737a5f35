/*
 * Builds the text grids of contour, surface and bubble plots from numeric data and converts
 * between numbers and the "0.000" texts the grids hold. buildValueGrid sorts copies of x and y and
 * gives each distinct value a label with labelLevels. It then uses LabelIndex to number the label
 * texts, so that each data row maps to a pair key; a hash map keeps the first data row per key and
 * fills the cells from it. gridNumber reads a cell or label text back as a number, giving NaN when
 * the text does not parse.
 */
#include "core/charts/grid_chart.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <unordered_map>

namespace tallyra {

namespace {

std::string gridText(double v) { return formatGridNumber(v); }

} // namespace

std::string formatGridNumber(double v) {
    if (std::isnan(v))
        return "NAN";
    if (std::isinf(v))
        return v > 0 ? "INF" : "-INF";
    // Fixed with three decimals, rounded as printf's "%.3f" rounds.
    char buffer[400];
    // The buffer has room for the longest fixed form of any finite double: over 300 integer digits
    // plus sign, point and three decimals.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v,
                                      std::chars_format::fixed, 3);
    std::string text(buffer, result.ptr);
    // A small negative value such as −0.0004 rounds to "-0.000"; the sign is dropped so the text
    // matches zero's.
    if (text == "-0.000")
        text.erase(0, 1);
    return text;
}

namespace {

// Level 0: one label per distinct value of the sorted vector; level 1: the
// name on the first position only.
std::vector<std::vector<std::string>> labelLevels(const std::vector<double>& sorted, int count,
                                                  const std::string& name) {
    // Needs a non-empty vector. Distinctness is tested on the numbers with the same rule as
    // countDistinctSorted, so a count from that function fills every level-0 slot. 0.1000 and
    // 0.1001 get separate labels, both "0.100".
    std::vector<std::vector<std::string>> levels(2, std::vector<std::string>(
                                                        static_cast<std::size_t>(count)));
    levels[0][0] = gridText(sorted[0]);
    std::size_t c = 1, last = 0;
    for (std::size_t i = 1; i < sorted.size() && c < static_cast<std::size_t>(count); ++i) {
        if (sorted[i] != sorted[last]) {
            levels[0][c++] = gridText(sorted[i]);
            last = i;
        }
    }
    levels[1][0] = name;
    return levels;
}

// The distinct values of a sorted vector and the number of each one's
// label text among the distinct texts (equal texts, equal numbers).
class LabelIndex {
public:
    // values_ holds the distinct values in the vector's order, which matches the order of the
    // labels one to one.
    LabelIndex(const std::vector<double>& sorted, const std::vector<std::string>& labels) {
        for (std::size_t i = 0; i < sorted.size(); ++i)
            if (i == 0 || sorted[i] != values_.back())
                values_.push_back(sorted[i]);
        descending_ = values_.size() > 1 && values_.front() > values_.back();
        // Each label gets a running number that advances only when its text differs from the
        // previous label: labels "0.100", "0.100", "0.200" give 0, 0, 1.
        for (std::size_t i = 0; i < labels.size(); ++i)
            texts_.push_back(i == 0 ? 0 : texts_.back() + (labels[i] != labels[i - 1] ? 1 : 0));
    }
    std::uint64_t textCount() const { return texts_.empty() ? 0 : texts_.back() + 1; }
    std::uint64_t textOfLabel(std::size_t label) const { return texts_[label]; }
    // The text number of a value of the vector.
    std::uint64_t textOf(double v) const {
        // Binary search for v's position among the distinct values, with the comparison reversed
        // for rows sorted largest first. v must occur in the vector the index was built from.
        const auto at = descending_
                            ? std::lower_bound(values_.begin(), values_.end(), v,
                                               std::greater<double>())
                            : std::lower_bound(values_.begin(), values_.end(), v);
        return texts_[static_cast<std::size_t>(at - values_.begin())];
    }

private:
    std::vector<double> values_;
    std::vector<std::uint64_t> texts_;
    bool descending_ = false;
};

} // namespace

int countDistinctSorted(const std::vector<double>& sorted) {
    if (sorted.empty())
        return 0;
    int count = 1;
    std::size_t last = 0;
    for (std::size_t i = 1; i < sorted.size(); ++i)
        if (sorted[i] != sorted[last]) {
            ++count;
            last = i;
        }
    return count;
}

GridChart buildValueGrid(const std::vector<double>& x, const std::vector<double>& y,
                         const std::vector<double>& z, const std::string& xName,
                         const std::string& yName, GridRowOrder order) {
    // The copies are sorted, not x and y themselves, so x and y keep worksheet order for the
    // data-row loop below.
    std::vector<double> xs = x, ys = y;
    std::sort(xs.begin(), xs.end());
    if (order == GridRowOrder::Descending)
        std::sort(ys.begin(), ys.end(), std::greater<double>());
    else
        std::sort(ys.begin(), ys.end());

    GridChart grid;
    grid.columnCount = countDistinctSorted(xs);
    grid.rowCount = countDistinctSorted(ys);
    grid.columnLabelCount = 2;
    grid.rowLabelCount = 2;
    grid.columnLabels = labelLevels(xs, grid.columnCount, xName);
    grid.rowLabels = labelLevels(ys, grid.rowCount, yName);

    // The first data row of each pair of label texts: the cell a search of
    // the table from its top finds. Rows and columns are keyed by the
    // number of their text among the distinct texts, so no text is made
    // per data row.
    const LabelIndex xIndex(xs, grid.columnLabels[0]);
    const LabelIndex yIndex(ys, grid.rowLabels[0]);
    const auto yTexts = static_cast<std::uint64_t>(yIndex.textCount());
    std::unordered_map<std::uint64_t, std::size_t> first;
    first.reserve(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        first.try_emplace(xIndex.textOf(x[i]) * yTexts + yIndex.textOf(y[i]), i);

    const auto rows = static_cast<std::size_t>(grid.rowCount);
    const auto columns = static_cast<std::size_t>(grid.columnCount);
    grid.cells.assign(rows * columns, std::string());
    for (std::size_t k = 0; k < columns; ++k)
        for (std::size_t l = 0; l < rows; ++l) {
            // Columns or rows with equal label texts look up the same key and so show the same z.
            auto found = first.find(xIndex.textOfLabel(k) * yTexts + yIndex.textOfLabel(l));
            if (found != first.end())
                grid.cells[l * columns + k] = gridText(z[found->second]);
        }
    return grid;
}

GridChart buildBubbleGrid(const std::vector<double>& x, const std::vector<double>& y,
                          const std::vector<double>& radius) {
    GridChart grid;
    grid.type = GridChartType::Bubble;
    grid.rowCount = static_cast<int>(x.size());
    grid.columnCount = 3;
    grid.rowLabelCount = 1;
    grid.columnLabelCount = 1;
    // Labels are sized but left empty. y and radius must be at least as long as x.
    grid.rowLabels.assign(1, std::vector<std::string>(x.size()));
    grid.columnLabels.assign(1, std::vector<std::string>(3));
    grid.legend = false;
    grid.cells.reserve(x.size() * 3);
    for (std::size_t i = 0; i < x.size(); ++i) {
        grid.cells.push_back(gridText(x[i]));
        grid.cells.push_back(gridText(y[i]));
        grid.cells.push_back(gridText(radius[i]));
    }
    return grid;
}

double gridNumber(const std::string& text) {
    double value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // The whole text must be a number: "1.5x" leaves ptr short of end and gives NaN. from_chars
    // also accepts no leading spaces or plus sign.
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::numeric_limits<double>::quiet_NaN();
    return value;
}

} // namespace tallyra
