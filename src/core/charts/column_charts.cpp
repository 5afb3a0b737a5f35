/*
 * Builds the four single-column charts (scatter, histogram, time series, boxplot) as ChartSpec
 * values and opens them for the analysed columns. parseColumnChartKinds turns option names into a
 * sorted list of kinds with no repeats. showColumnCharts reads each column and calls columnChart
 * once per kind, which sends it to a builder; every builder starts from columnChartBase. Progress
 * for this stage runs from 0.5 up to just below 1, since the charts follow a report.
 */
#include "core/charts/column_charts.h"

#include "core/analysis/context.h"
#include "core/charts/box_plot_chart.h"
#include "core/charts/histogram_chart.h"
#include "core/error.h"
#include "core/worksheet/columns.h"
#include "core/worksheet/workbook.h"

#include <algorithm>

namespace tallyra {

namespace {

// The room set aside for the left axis labels, passed as its labelSize.
constexpr int kLabelSize = 20;

// What the four charts share: the caption, a 12-point left axis title and
// room for its labels, no chart title.
ChartSpec columnChartBase(const std::string& caption, const std::string& leftTitle) {
    ChartSpec chart;
    chart.caption = caption;
    // Clearing the title leaves the chart with no title line; the name shows in the caption
    // instead.
    chart.title.clear();
    chart.left.title = leftTitle;
    chart.left.titleFontSize = kAxisTitleFontSize;
    chart.left.labelSize = kLabelSize;
    return chart;
}

} // namespace

// Names must match exactly, with case counting. The first unknown name throws, and any kinds
// already parsed are dropped.
std::vector<ColumnChartKind> parseColumnChartKinds(const std::vector<std::string>& names) {
    static const std::pair<const char*, ColumnChartKind> known[] = {
        {"scatter", ColumnChartKind::Scatter},
        {"histogram", ColumnChartKind::Histogram},
        {"timeseries", ColumnChartKind::TimeSeries},
        {"boxplot", ColumnChartKind::Boxplot},
    };
    std::vector<ColumnChartKind> kinds;
    for (const std::string& name : names) {
        auto it = std::find_if(std::begin(known), std::end(known),
                               [&](const auto& k) { return name == k.first; });
        if (it == std::end(known))
            throw Error("Unknown graph '" + name +
                        "'; the graphs are scatter, histogram, timeseries and boxplot.");
        // A repeated name is skipped, and sorting by enum order gives the drawing order. For
        // example, "boxplot", "scatter", "boxplot" gives Scatter, Boxplot.
        if (std::find(kinds.begin(), kinds.end(), it->second) == kinds.end())
            kinds.push_back(it->second);
    }
    std::sort(kinds.begin(), kinds.end());
    return kinds;
}

ChartSpec scatterChart(const std::string& name, const std::vector<double>& values) {
    ChartSpec chart = columnChartBase("Scatter plot of " + name, name);
    ChartSeries series;
    series.kind = SeriesKind::Point;
    series.title = name;
    series.marker = MarkerStyle::Circle;
    series.y = values;
    series.x.resize(values.size());
    // Points are plotted against their zero-based index: the values 4, 7 give (0, 4) and (1, 7).
    for (std::size_t i = 0; i < values.size(); ++i)
        series.x[i] = static_cast<double>(i);
    chart.series.push_back(std::move(series));
    return chart;
}

ChartSpec histogramChart(const std::string& name, const std::vector<double>& values) {
    ChartSpec chart = columnChartBase("Histogram of " + name, "Frequence");
    // The bars are computed once and used both for the axes and for the series.
    HistogramBars bars = histogramBars(values, HistogramKind::Frequency);
    applyHistogramAxes(chart, bars);
    chart.series.push_back(histogramSeries(bars, name));
    return chart;
}

ChartSpec timeSeriesChart(const std::string& name, const std::vector<double>& values) {
    ChartSpec chart = columnChartBase("Time Series Plot of " + name, name);
    chart.bottom.title = "Index";
    chart.bottom.titleFontSize = kAxisTitleFontSize;
    ChartSeries series;
    series.kind = SeriesKind::Line;
    series.title = name;
    series.marker = MarkerStyle::Circle;
    series.y = values;
    series.x.resize(values.size());
    // Unlike the scatter chart, the index here starts at 1: the values 4, 7 give (1, 4) and (2,
    // 7).
    for (std::size_t i = 0; i < values.size(); ++i)
        series.x[i] = static_cast<double>(i + 1);
    chart.series.push_back(std::move(series));
    return chart;
}

ChartSpec boxplotChart(const std::string& name, const std::vector<double>& values) {
    ChartSpec chart = columnChartBase("Boxplot of " + name, name);
    chart.legend = false;
    chart.series.push_back(boxPlotSeries(values, 1, name));
    return chart;
}

ChartSpec columnChart(ColumnChartKind kind, const std::string& name,
                      const std::vector<double>& values) {
    switch (kind) {
    case ColumnChartKind::Scatter: return scatterChart(name, values);
    case ColumnChartKind::Histogram: return histogramChart(name, values);
    case ColumnChartKind::TimeSeries: return timeSeriesChart(name, values);
    case ColumnChartKind::Boxplot: return boxplotChart(name, values);
    }
    // This is reached only for a value that matches no enumerator, and it gives an empty chart.
    return {};
}

void showColumnCharts(const Workbook& book, const std::vector<std::string>& variables,
                      const std::string& firstDataRow,
                      const std::vector<ColumnChartKind>& kinds, AnalysisContext& context) {
    // With no kinds, the function returns before the first-row text is parsed or any column is
    // read.
    if (kinds.empty())
        return;
    const int firstRow = parseFirstDataRow(firstDataRow);
    // After a report, the charts are the second half of the run.
    for (std::size_t i = 0; i < variables.size(); ++i) {
        // The step for column i of n is 0.5 + 0.5·i/n, so two columns step at 0.5 and 0.75. An
        // empty selection never runs the loop, so there is no division by zero.
        context.progress().step(0.5 + 0.5 * static_cast<double>(i) /
                                          static_cast<double>(variables.size()));
        const int col = parseColumnRef(variables[i]);
        std::vector<double> values = readNumericColumn(&book, col, firstRow, context);
        // An empty read stops the remaining columns as well, not only this one.
        if (values.empty())
            return;
        // The chart name is the text in row 1 of the column.
        const std::string name = book.textRC(1, col);
        for (ColumnChartKind kind : kinds)
            context.showChart(columnChart(kind, name, values));
    }
}

} // namespace tallyra
