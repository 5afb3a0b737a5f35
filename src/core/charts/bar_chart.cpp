/*
 * Draws bar charts through runChartInput and adds only the bar-specific steps. A prepare hook sets
 * the bar style on each series; for stacks it also colours each point, hides marks and labels
 * values. A row filler fills the series by the input mode and, when stacking, turns the row's
 * values into one column.
 */
#include "core/charts/bar_chart.h"

#include <algorithm>

namespace tallyra {

namespace {

bool isSelfStackedBar(const ChartSeries& s) { return s.kind == SeriesKind::Bar && s.selfStacked; }

} // namespace

bool runBarChart(Workbook& book, const ChartInput& input, BarStyle style, bool stack,
                 AnalysisContext& context) {
    ChartTypeHooks hooks;
    hooks.prepare = [style, stack](ChartSpec&, ChartSeries& series) {
        series.barStyle = style;
        if (stack) {
            series.selfStacked = true;
            series.colorEachPoint = true;
            series.marks = false;
            series.markText = MarkText::Value;
        }
    };
    return runChartInput(
        book, input, context, SeriesKind::Bar,
        [&input, stack](const GraphRow& row, ChartSpec& chart, ChartSeries& series) {
            fillSeriesByMode(input.mode, row, series);
            chart.caption = "Bar Plot - " + captionNames(input.mode, row);
            if (!stack)
                return;
            // The row's values make the column, whatever the mode put on the axes.
            const auto columns = std::count_if(chart.series.begin(), chart.series.end(),
                                               isSelfStackedBar);
            // Worked: with two self-stacked bars already in chart.series, columns is 2, so every
            // value of this row gets x = 3 and its segments pile in the third column.
            const double position = static_cast<double>(columns + 1);
            series.y = row.values;
            series.x.assign(row.values.size(), position);
            series.texts.clear();
            // A chart of stacks alone names each column after its series.
            if (static_cast<std::size_t>(columns) == chart.series.size())
                chart.bottom.labels.push_back({position, series.title});
        },
        hooks);
}

} // namespace tallyra
