/*
 * Draws the Graph > "Pie" chart. It refuses every input mode except the two value modes, then
 * hands runChartInput a per-row check that rejects negative or all-zero values and a prepare hook
 * that gives each slice its own colour.
 */
#include "core/charts/pie_chart.h"

#include "core/analysis/context.h"
#include "core/charts/chart_types.h"
#include "core/error.h"

#include <algorithm>

namespace tallyra {

bool runPieChart(Workbook& book, const ChartInput& input, AnalysisContext& context) {
    if (input.mode != ChartInputMode::YAxis && input.mode != ChartInputMode::YWithLabel)
        throw Error("A pie takes the input \"Value with no label\" or \"Value with label\".");
    ChartTypeHooks hooks;
    // Slices are shares of the total: a negative share or a zero total has no meaning.
    hooks.check = [](const GraphRow& row, AnalysisContext& ctx) {
        const auto& v = row.values;
        const bool negative = std::any_of(v.begin(), v.end(), [](double x) { return x < 0; });
        // std::all_of is true on an empty range, so a row with no values is refused as well.
        const bool allZero = std::all_of(v.begin(), v.end(), [](double x) { return x == 0; });
        if (negative || allZero) {
            ctx.showMessage(kPieValuesMessage);
            return false;
        }
        return true;
    };
    // Colouring each point separately keeps the slices of one pie apart.
    hooks.prepare = [](ChartSpec&, ChartSeries& series) { series.colorEachPoint = true; };
    return runChartInput(
        book, input, context, SeriesKind::Pie,
        [&input](const GraphRow& row, ChartSpec& chart, ChartSeries& series) {
            fillSeriesByMode(input.mode, row, series);
            chart.caption = "Pie Plot - " + captionNames(input.mode, row);
        },
        hooks);
}

} // namespace tallyra
