/*
 * Draws the Graph > "Line" chart by passing each graph row to runChartInput as a Line series,
 * filled according to the input mode and captioned with the row's names.
 */
#include "core/charts/line_chart.h"

namespace tallyra {

bool runLineChart(Workbook& book, const ChartInput& input, AnalysisContext& context) {
    return runChartInput(book, input, context, SeriesKind::Line,
                         [&input](const GraphRow& row, ChartSpec& chart, ChartSeries& series) {
                             fillSeriesByMode(input.mode, row, series);
                             chart.caption = "Line Plot - " + captionNames(input.mode, row);
                         });
}

} // namespace tallyra
