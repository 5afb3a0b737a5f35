/*
 * Computes normal and Weibull probability plots of a column and draws them. runPlot reads and
 * filters the column, then calls StatNormalPlot or StatWeibullPlot. Both share sortedPlot for the
 * ascending data and the quantiles at the plotting positions, then fit a reference line through
 * the quartiles. probabilityPlotChart turns the result into a point series plus a dotted line,
 * which is left out when its ends are not finite.
 */
#include "core/stats/qc/probability_plot.h"

#include "core/analysis/context.h"
#include "core/charts/probability_axis.h"
#include "core/error.h"
#include "core/stats/descriptive/column_statistics.h"
#include "core/worksheet/columns.h"
#include "core/worksheet/selection_checks.h"
#include "core/worksheet/workbook.h"

#include <algorithm>
#include <cmath>

namespace tallyra {

namespace {

// front and back need at least one value; both public callers throw on empty data before getting
// here.
ProbabilityPlot sortedPlot(const std::vector<double>& data, bool sorted, ProbabilityScale scale) {
    ProbabilityPlot plot;
    plot.x = data;
    if (!sorted)
        std::sort(plot.x.begin(), plot.x.end());
    const double n = static_cast<double>(plot.x.size());
    plot.minX = plot.x.front();
    plot.maxX = plot.x.back();
    plot.y.resize(plot.x.size());
    for (std::size_t i = 0; i < plot.x.size(); ++i)
        plot.y[i] = quantileOfProbability(scale, (static_cast<double>(i) + 0.5) / n);
    return plot;
}

} // namespace

ProbabilityPlot StatNormalPlot(const std::vector<double>& data, bool sorted) {
    if (data.empty())
        throw Error("StatNormalPlot: Data.Length < 1");
    ProbabilityPlot plot = sortedPlot(data, sorted, ProbabilityScale::Normal);
    // percentileOfSorted is given plot.x after sortedPlot has put it in ascending order.
    const double q1x = percentileOfSorted(plot.x, 0.25), q3x = percentileOfSorted(plot.x, 0.75);
    const double q1y = percentileOfSorted(plot.y, 0.25), q3y = percentileOfSorted(plot.y, 0.75);
    // Equal x quartiles divide by zero, giving an infinite or NaN slope and ends that the chart
    // then leaves out.
    const double slope = (q3y - q1y) / (q3x - q1x);
    const double midX = (q1x + q3x) / 2, midY = (q1y + q3y) / 2;
    // The line passes through the midpoint of the two quartile pairs with the slope of their
    // ranges.
    plot.yAtMinX = (plot.minX - midX) * slope + midY;
    plot.yAtMaxX = (plot.maxX - midX) * slope + midY;
    return plot;
}

ProbabilityPlot StatWeibullPlot(const std::vector<double>& data, bool sorted) {
    if (data.empty())
        throw Error("StatWeibullPlot: Data.Length < 1");
    ProbabilityPlot plot = sortedPlot(data, sorted, ProbabilityScale::Weibull);
    // A quartile at or below 0 gives a logarithm that is not finite, and so an undrawn line.
    const double l1 = std::log(percentileOfSorted(plot.x, 0.25));
    const double l3 = std::log(percentileOfSorted(plot.x, 0.75));
    const double q1y = percentileOfSorted(plot.y, 0.25), q3y = percentileOfSorted(plot.y, 0.75);
    const double slope = (q3y - q1y) / (l3 - l1);
    // The line is straight in log x and is evaluated at the logarithms of the extremes; the chart
    // joins the two ends straight on the linear data axis.
    plot.yAtMinX = q1y + (std::log(plot.minX) - l1) * slope;
    plot.yAtMaxX = q1y + (std::log(plot.maxX) - l1) * slope;
    return plot;
}

ChartSpec probabilityPlotChart(const ProbabilityPlot& plot, ProbabilityScale scale,
                               const std::string& columnName) {
    ChartSpec chart;
    chart.caption = "Probability Plot: " + columnName;
    chart.title = (scale == ProbabilityScale::Weibull ? "Weibull Probability Plot for "
                                                      : "Normal Probability Plot for ") +
                  columnName;
    chart.titleFontSize = 12;
    chart.left.title = "Probability";
    chart.left.titleFontSize = kAxisTitleFontSize;
    chart.left.labelSize = 30;
    chart.left.probability = scale;
    chart.bottom.title = "Data";
    chart.bottom.titleFontSize = kAxisTitleFontSize;

    // The window's first series colour, which the reference line shares.
    const ChartColor colour = chart_colors::kRed;
    ChartSeries points;
    points.kind = SeriesKind::Point;
    points.title = columnName;
    points.color = colour;
    points.x = plot.x;
    points.y = plot.y;
    chart.series.push_back(std::move(points));

    // All four coordinates must be finite before the line is added.
    const bool drawable = std::isfinite(plot.minX) && std::isfinite(plot.maxX) &&
                          std::isfinite(plot.yAtMinX) && std::isfinite(plot.yAtMaxX);
    if (drawable) {
        ChartLine line{plot.minX, plot.yAtMinX, plot.maxX, plot.yAtMaxX};
        line.pen = ChartPen{colour, 1.0, PenStyle::Dot};
        chart.lines.push_back(line);
    }
    return chart;
}

namespace {

RunOutcome runPlot(Workbook& book, const ProbabilityPlotOptions& options, AnalysisContext& context,
                   bool weibull) {
    if (!validateVariable(options.variable, context))
        return RunOutcome::Stopped;
    const int col = parseColumnRef(options.variable);
    const int firstRow = parseFirstDataRow(options.firstDataRow);
    // Only an empty read stops here.
    std::vector<double> values = readNumericColumn(&book, col, firstRow, context);
    if (values.empty())
        return RunOutcome::Stopped;
    // Infinities and NaN have no place on probability paper.
    std::erase_if(values, [](double v) { return !std::isfinite(v); });
    // Runs after filtering, so only finite values are tested.
    if (weibull && std::any_of(values.begin(), values.end(), [](double v) { return v <= 0; })) {
        context.showMessage("The Weibull probability plot needs data above 0.");
        return RunOutcome::Stopped;
    }
    const char* routine = weibull ? "StatWeibullPlot : " : "StatNormalPlot : ";
    ProbabilityPlot plot;
    try {
        plot = weibull ? StatWeibullPlot(values) : StatNormalPlot(values);
    } catch (const Error& e) {
        // The routine name is put in front, e.g. "StatNormalPlot : StatNormalPlot: Data.Length <
        // 1".
        throw Error(routine + std::string(e.what()));
    }
    context.showChart(probabilityPlotChart(
        plot, weibull ? ProbabilityScale::Weibull : ProbabilityScale::Normal, book.textRC(1, col)));
    return RunOutcome::Reported;
}

} // namespace

RunOutcome runNormalPlot(Workbook& book, const ProbabilityPlotOptions& options,
                         AnalysisContext& context) {
    // Both entry points share runPlot and differ only in the weibull flag.
    return runPlot(book, options, context, false);
}

RunOutcome runWeibullPlot(Workbook& book, const ProbabilityPlotOptions& options,
                          AnalysisContext& context) {
    return runPlot(book, options, context, true);
}

} // namespace tallyra
