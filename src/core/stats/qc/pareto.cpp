/*
 * Builds Pareto charts from either raw defect labels or a label/frequency table. runPareto
 * validates the column references and reads the cells. It turns them into categories with
 * paretoFromLabels or paretoFromTable, both of which end in a stable sort by count. It rejects
 * counts whose total gives no percentages, using cumulativePercent, and passes the rest to
 * paretoChart. paretoChart puts bars on the left axis and the running percentage line on a right
 * axis.
 */
#include "core/stats/qc/pareto.h"

#include "core/analysis/context.h"
#include "core/worksheet/columns.h"
#include "core/worksheet/selection_checks.h"
#include "core/worksheet/workbook.h"
#include "core/error.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <optional>

namespace tallyra {

namespace {

// The column number of a reference, or nullopt when the text is none.
std::optional<int> columnNumber(const std::string& text) {
    // Any Error from parseColumnRef becomes nullopt, so the caller can show its own message for
    // the label or frequency box.
    try {
        return parseColumnRef(text);
    } catch (const Error&) {
        return std::nullopt;
    }
}

// Orders categories by count, highest first, keeping the given order of
// equal counts.
ParetoCategories sortByCount(ParetoCategories in) {
    // Indices are sorted instead of the pairs so labels and counts move together; ties keep their
    // incoming order, e.g. counts {2, 5, 2} with labels {A, B, C} give B, A, C.
    std::vector<std::size_t> order(in.counts.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return in.counts[a] > in.counts[b]; });
    ParetoCategories out;
    for (std::size_t i : order) {
        out.labels.push_back(std::move(in.labels[i]));
        out.counts.push_back(in.counts[i]);
    }
    return out;
}

// Shown when cumulativePercent returns empty.
const char* const kNotPositive =
    "The frequencies must add up to a positive number to give percentages.";

} // namespace

ParetoCategories paretoFromLabels(const std::vector<std::string>& texts) {
    // std::string compares its characters as unsigned bytes, a prefix first.
    std::map<std::string, double> counted;
    // Each text adds 1, an empty cell text included; the map keeps keys ascending, which the
    // stable sort then keeps for ties.
    for (const std::string& t : texts)
        counted[t] += 1;
    ParetoCategories categories;
    for (auto& [label, count] : counted) {
        categories.labels.push_back(label);
        categories.counts.push_back(count);
    }
    return sortByCount(std::move(categories));
}

ParetoCategories paretoFromTable(const std::vector<std::string>& labels,
                                 const std::vector<double>& frequencies) {
    ParetoCategories categories;
    categories.labels = labels;
    // Truncation goes toward zero: 2.7 becomes 2 and -1.5 becomes -1.
    for (double f : frequencies)
        categories.counts.push_back(std::trunc(f));
    return sortByCount(std::move(categories));
}

std::vector<double> cumulativePercent(const std::vector<double>& counts) {
    const double total = std::accumulate(counts.begin(), counts.end(), 0.0);
    // The negated test rejects a NaN total as well as zero or negative; an infinite total is
    // rejected too.
    if (!(total > 0) || !std::isfinite(total))
        return {};
    std::vector<double> cumulative;
    double running = 0;
    for (double c : counts) {
        running += c;
        // Counts {5, 3, 2} have total 10 and give 50, 80, 100.
        cumulative.push_back(running * 100 / total);
    }
    return cumulative;
}

ChartSpec paretoChart(const ParetoCategories& categories, const std::string& columnName) {
    ChartSpec chart;
    chart.caption = "Pareto Chart: " + columnName;
    chart.title = "Pareto Chart for " + columnName;
    chart.titleFontSize = 12;
    // The same sum as cumulativePercent, used as the top of the count axis so the bars and the
    // whole total fit.
    const double total = std::accumulate(categories.counts.begin(), categories.counts.end(), 0.0);
    const std::vector<double> cumulative = cumulativePercent(categories.counts);

    // Negative table frequencies would fall outside the fixed ranges: the
    // axes reach down to them.
    double lowest = 0, lowestPercent = 0, highestPercent = 100;
    for (double c : categories.counts)
        lowest = std::min(lowest, c);
    for (double p : cumulative) {
        lowestPercent = std::min(lowestPercent, p);
        highestPercent = std::max(highestPercent, p);
    }
    chart.left.title = "Count";
    chart.left.titleFontSize = kAxisTitleFontSize;
    // lowest starts at 0, so the axis starts at 0 unless a count is negative.
    chart.left.setRange(lowest, total);
    chart.bottom.title = "Defect";
    chart.bottom.titleFontSize = kAxisTitleFontSize;
    // Whole bars at both ends, with room for the first value mark.
    chart.bottom.setRange(-0.5, static_cast<double>(categories.counts.size()) - 0.5);
    ChartAxis right;
    right.title = "Cumulative[%]";
    right.titleFontSize = kAxisTitleFontSize;
    right.setRange(lowestPercent, highestPercent);
    chart.right = right;

    ChartSeries bars;
    bars.kind = SeriesKind::Bar;
    bars.title = "Pareto";
    ChartSeries line;
    line.kind = SeriesKind::Line;
    line.title = "Cumulative Pareto";
    line.marker = MarkerStyle::Triangle;
    line.marks = true;
    line.rightAxis = true;
    for (std::size_t i = 0; i < categories.counts.size(); ++i) {
        const double x = static_cast<double>(i);
        bars.addPoint(x, categories.counts[i]);
        bars.texts.push_back(categories.labels[i]);
        // The guard leaves the line empty when cumulativePercent returned nothing instead of
        // indexing past its end.
        if (i < cumulative.size())
            line.addPoint(x, cumulative[i]);
    }
    chart.series.push_back(std::move(bars));
    chart.series.push_back(std::move(line));
    return chart;
}

RunOutcome runPareto(Workbook& book, const ParetoOptions& options, AnalysisContext& context) {
    // The columns of the branch not taken stay 0 and are never read.
    int dataCol = 0, labelCol = 0, frequencyCol = 0;
    if (!options.table) {
        if (!validateVariable(options.data, context))
            return RunOutcome::Stopped;
        dataCol = parseColumnRef(options.data);
    } else {
        const std::optional<int> l = columnNumber(options.labels);
        if (!l) {
            context.showMessage("Label null or Error!");
            return RunOutcome::Stopped;
        }
        const std::optional<int> f = columnNumber(options.frequencies);
        if (!f) {
            context.showMessage("Frenquencies null or Error!");
            return RunOutcome::Stopped;
        }
        // A single column cannot hold both labels and frequencies.
        if (*l == *f) {
            context.showMessage("Label and frenquencies can not be the same column!");
            return RunOutcome::Stopped;
        }
        labelCol = *l;
        frequencyCol = *f;
    }
    const int firstRow = parseFirstDataRow(options.firstDataRow);

    ParetoCategories categories;
    std::string name;
    if (!options.table) {
        // A count of zero stops here without a message of this function's own.
        const int n = countFilledRows(&book, dataCol, firstRow, context);
        if (n == 0)
            return RunOutcome::Stopped;
        std::vector<std::string> texts;
        // Rows firstRow to firstRow + n - 1: firstRow 2 and n 3 read rows 2, 3, 4.
        for (int r = firstRow; r < firstRow + n; ++r)
            texts.push_back(book.textRC(r, dataCol));
        categories = paretoFromLabels(texts);
        // The chart is named after the column's row 1 text.
        name = book.textRC(1, dataCol);
    } else {
        const int n = countFilledRows(&book, labelCol, firstRow, context);
        if (n == 0)
            return RunOutcome::Stopped;
        // Labels are counted with countFilledRows but frequencies with countDataRows; the two
        // counts must match exactly.
        const int m = countDataRows(&book, frequencyCol, firstRow, context);
        if (m == 0)
            return RunOutcome::Stopped;
        if (n != m) {
            context.showMessage("The following must be the same length: Label and Frequencies.");
            return RunOutcome::Stopped;
        }
        std::vector<std::string> labels;
        for (int r = firstRow; r < firstRow + n; ++r)
            labels.push_back(book.textRC(r, labelCol));
        categories = paretoFromTable(labels, book.sheet().numbers(frequencyCol, firstRow, n));
        name = book.textRC(1, labelCol);
    }
    // paretoChart itself draws with any total, so totals that give no percentages are refused
    // here.
    if (cumulativePercent(categories.counts).empty()) {
        context.showMessage(kNotPositive);
        return RunOutcome::Stopped;
    }
    context.showChart(paretoChart(categories, name));
    return RunOutcome::Reported;
}

} // namespace tallyra
