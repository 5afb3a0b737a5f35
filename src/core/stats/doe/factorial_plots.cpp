/*
 * Draws a main effects plot and an interaction plot from worksheet columns. runMainEffectsPlot
 * checks its entries and column lengths itself, codes each factor's levels and plots per-level
 * response means along one shared x axis, then fills the dashed mean series last.
 * runInteractionPlot reuses the two-way analysis-of-variance checks and layout and draws one line
 * per level of the first factor. Both hand the finished ChartSpec to the context.
 */
#include "core/stats/doe/factorial_plots.h"

#include "core/analysis/context.h"
#include "core/error.h"
#include "core/numeric/sums.h"
#include "core/stats/anova/level_codes.h"
#include "core/worksheet/columns.h"
#include "core/worksheet/workbook.h"

#include <algorithm>

namespace tallyra {

namespace {

bool isColumnReference(const std::string& text) {
    try {
        parseColumnRef(text);
        return true;
    } catch (const Error&) {
        return false;
    }
}

// Stops at the first failure, in this order: an empty box, a text that is not a column reference,
// the response among the factors, a factor given twice.
bool validateMainEffectsEntries(const MainEffectsPlotOptions& o, AnalysisContext& context) {
    if (o.response.empty() || o.factors.empty()) {
        context.showMessage("Invalid response and factors.\r\nToo few items.");
        return false;
    }
    if (!isColumnReference(o.response) ||
        !std::all_of(o.factors.begin(), o.factors.end(), isColumnReference)) {
        context.showMessage("Invalid response and factors.");
        return false;
    }
    if (std::find(o.factors.begin(), o.factors.end(), o.response) != o.factors.end()) {
        context.showMessage(
            "Use different columns for each of the following:factors and response variable.");
        return false;
    }
    for (const std::string& f : o.factors)
        if (std::count(o.factors.begin(), o.factors.end(), f) > 1) {
            context.showMessage(
                "Duplicated items.Use 1 or more distinct numeric columns of equal length.");
            return false;
        }
    return true;
}

ChartSeries meanSeries() {
    ChartSeries s;
    s.kind = SeriesKind::Line;
    s.title = "Mean";
    s.color = chart_colors::kRed;
    s.pen.color = chart_colors::kRed;
    s.pen.style = PenStyle::Dash;
    return s;
}

ChartSeries markedLine(std::string title) {
    ChartSeries s;
    s.kind = SeriesKind::Line;
    s.title = std::move(title);
    s.marker = MarkerStyle::Circle;
    return s;
}

} // namespace

RunOutcome runMainEffectsPlot(Workbook& book, const MainEffectsPlotOptions& options,
                              AnalysisContext& context) {
    if (!validateMainEffectsEntries(options, context)) return RunOutcome::ShowDialogAgain;
    const int firstRow = parseFirstDataRow(options.firstDataRow);
    const int responseCol = parseColumnRef(options.response);
    // n counts the response's data rows. The factors, measured with countFilledRows, must agree
    // first with each other and then with n, so a single short factor is reported as a
    // factor-length mismatch.
    const int n = countDataRows(&book, responseCol, firstRow, context);
    if (n == 0) {
        context.showMessage("Response null or error.");
        return RunOutcome::ShowDialogAgain;
    }
    int count = -1;
    for (const std::string& f : options.factors) {
        const int c = countFilledRows(&book, parseColumnRef(f), firstRow, context);
        if (count >= 0 && c != count) {
            context.showMessage("The length of each factor must be the same.");
            return RunOutcome::ShowDialogAgain;
        }
        count = c;
    }
    if (count != n) {
        context.showMessage("The following must be the same length: factors and response.");
        return RunOutcome::ShowDialogAgain;
    }

    const std::string responseName = book.textRC(1, responseCol);
    const std::vector<double> y = book.sheet().numbers(responseCol, firstRow, n);
    ChartSpec chart;
    chart.caption = "Main Effects Plot: " + responseName;
    chart.titleFontSize = 12;
    chart.left.title = responseName;
    chart.left.titleFontSize = kAxisTitleFontSize;
    // The mean series goes first so chart.series.front() can take its points once every factor has
    // been placed.
    chart.series.push_back(meanSeries());

    // Means in deviation form about a shift, so a large offset keeps its digits.
    const ShiftedValues shifted = shiftNearZero(y);
    // x runs across all factors: factors with 2 and 3 levels take positions 0, 1 and 2, 3, 4, each
    // labelled with its level text.
    double x = 0;
    RunOutcome outcome = RunOutcome::Reported;
    for (const std::string& f : options.factors) {
        const int col = parseColumnRef(f);
        const LevelCodes coded = codeLevels(book, col, firstRow, n);
        std::vector<long double> sums(coded.levels.size(), 0.0L);
        std::vector<int> counts(coded.levels.size(), 0);
        for (int i = 0; i < n; ++i) {
            // codes index into levels, so sums and counts gather the shifted responses per level,
            // with long double sums.
            sums[static_cast<std::size_t>(coded.codes[i])] += shifted.values[i];
            ++counts[static_cast<std::size_t>(coded.codes[i])];
        }
        // adjacent_find with not_equal_to finds the first neighbouring pair of counts that differ.
        // Any unequal level breaks off the loop here, and the chart is still shown with the
        // factors already added.
        if (std::adjacent_find(counts.begin(), counts.end(), std::not_equal_to<>()) !=
            counts.end()) {
            context.showMessage("The size of each level is not equal.");
            outcome = RunOutcome::ShowDialogAgain;
            break;
        }
        ChartSeries series = markedLine(book.textRC(1, col));
        for (std::size_t l = 0; l < coded.levels.size(); ++l) {
            const long double m = sums[l] / counts[l];
            // Each mean is mapped back from the shifted scale as offset + mean × unit.
            series.addPoint(x, shifted.offset + static_cast<double>(m * shifted.unit));
            chart.bottom.labels.push_back({x, coded.levels[l]});
            x += 1;
        }
        chart.series.push_back(std::move(series));
    }
    // The mean line gets points only after a full pass; after a break it stays empty.
    if (outcome == RunOutcome::Reported) {
        const double overall = mean(y);
        for (double position = 0; position < x; position += 1)
            chart.series.front().addPoint(position, overall);
    }
    context.showChart(chart);
    return outcome;
}

RunOutcome runInteractionPlot(Workbook& book, const InteractionPlotOptions& options,
                              AnalysisContext& context) {
    if (!validateTwoWayEntries(options, context)) return RunOutcome::ShowDialogAgain;
    RunOutcome failure;
    std::optional<TwoWayLayout> layout = readTwoWayLayout(book, options, context, failure);
    // readTwoWayLayout sets failure whenever it returns nothing, and that outcome is passed on
    // unchanged.
    if (!layout) return failure;
    const TwoWayNames names = twoWayNames(book, options);

    ChartSpec chart;
    chart.caption = "Interaction Plot: " + names.response;
    chart.title = "Interaction Plot for " + names.response;
    chart.titleFontSize = 12;
    chart.left.title = names.response;
    chart.left.titleFontSize = kAxisTitleFontSize;
    chart.bottom.title = names.columnFactor;
    chart.bottom.titleFontSize = kAxisTitleFontSize;
    // Row i of cellMeans becomes one line with points at x = j. Axis texts are pushed only with
    // the first series, since every line shares the same x positions.
    for (Eigen::Index i = 0; i < layout->cellMeans.rows(); ++i) {
        ChartSeries series =
            markedLine(names.rowFactor + ": " + layout->rowLevels[static_cast<std::size_t>(i)]);
        for (Eigen::Index j = 0; j < layout->cellMeans.cols(); ++j) {
            series.addPoint(static_cast<double>(j), layout->cellMeans(i, j));
            if (i == 0) series.texts.push_back(layout->columnLevels[static_cast<std::size_t>(j)]);
        }
        chart.series.push_back(std::move(series));
    }
    context.showChart(chart);
    return RunOutcome::Reported;
}

} // namespace tallyra
