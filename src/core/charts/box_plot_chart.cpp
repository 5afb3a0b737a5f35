/*
 * Computes box-plot statistics and wraps them in a chart series. The box-plot command reuses
 * runChartInput in Y-axis mode and replaces each row's series with a box that stands at the row's
 * number.
 */
#include "core/charts/box_plot_chart.h"

#include "core/error.h"

#include <algorithm>

namespace tallyra {

namespace {

// x(pos) of the sorted values, interpolated; positions outside 1..N clamp.
double sortedAt(const std::vector<double>& sorted, double position) {
    const double n = static_cast<double>(sorted.size());
    if (position <= 1.0)
        return sorted.front();
    if (position >= n)
        return sorted.back();
    // position is 1-based: 2.25 takes the second value plus a quarter of the step to the third.
    auto l = static_cast<std::size_t>(position);
    double f = position - static_cast<double>(l);
    return sorted[l - 1] + f * (sorted[l] - sorted[l - 1]);
}

} // namespace

BoxStatistics boxStatistics(std::vector<double> values, double position) {
    if (values.empty())
        throw Error("A box plot needs at least one value.");
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double N = static_cast<double>(n);
    BoxStatistics box;
    box.position = position;
    box.median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    // Worked: for 1 to 7 and 100 (N = 8), the median is 4.5, Q1 at position 2.25 is 2.25 and Q3 at
    // 6.75 is 6.75. The reach is 6.75, giving fences -4.5 and 13.5, so 100 is an outlier and the
    // upper whisker ends at 7.
    box.q1 = sortedAt(values, (N + 1) * 0.25);
    box.q3 = sortedAt(values, (3 * N + 3) * 0.25);
    const double reach = 1.5 * (box.q3 - box.q1);
    const double lowFence = box.q1 - reach, highFence = box.q3 + reach;
    // Whiskers start at the quartiles and widen to the farthest values inside the fences, so they
    // never end inside the box.
    box.lowerWhisker = box.q1;
    box.upperWhisker = box.q3;
    for (double v : values) {
        if (v < lowFence || v > highFence)
            box.outliers.push_back(v);
        else {
            box.lowerWhisker = std::min(box.lowerWhisker, v);
            box.upperWhisker = std::max(box.upperWhisker, v);
        }
    }
    return box;
}

ChartSeries boxPlotSeries(const std::vector<double>& values, double position,
                          const std::string& title) {
    ChartSeries series;
    series.kind = SeriesKind::BoxPlot;
    series.title = title;
    series.color = chart_colors::kRed;
    series.pen.color = chart_colors::kRed;
    series.fill = chart_colors::kYellow;
    series.box = boxStatistics(values, position);
    return series;
}

bool runBoxPlotChart(Workbook& book, const ChartInput& input, AnalysisContext& context) {
    ChartInput boxInput = input;
    boxInput.mode = ChartInputMode::YAxis;
    return runChartInput(book, boxInput, context, SeriesKind::BoxPlot,
                         [](const GraphRow& row, ChartSpec& chart, ChartSeries& series) {
                             const std::string title = "Boxplot - " + row.names[0];
                             ChartSeries box = boxPlotSeries(row.values, row.row, title);
                             // Carries over the marks setting of the series runChartInput handed
                             // in, which boxPlotSeries does not set.
                             box.marks = series.marks;
                             series = std::move(box);
                             chart.legend = false;
                             chart.caption = title;
                         });
}

} // namespace tallyra
