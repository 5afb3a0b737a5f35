/*
 * Builds the chart descriptions for Shewhart control charts. dressedChart sets the caption, title
 * and axis titles shared by two builders. controlChartSpec adds one control-chart series with
 * fixed limits, while limitLinesChartSpec leaves the series to callers whose limits change from
 * point to point. indexedSeries builds such series, and pointsOutOfControl finds the points beyond
 * per-point limits.
 */
#include "core/stats/qc/control_chart_description.h"

#include <cmath>

namespace tallyra {

namespace {

ChartSpec dressedChart(const std::string& name, const std::string& column,
                       const std::string& valueTitle) {
    ChartSpec chart;
    chart.caption = name + ": " + column;
    chart.title = name + " for " + column;
    chart.titleFontSize = kAxisTitleFontSize;
    chart.left.title = valueTitle;
    chart.left.titleFontSize = kAxisTitleFontSize;
    chart.bottom.title = "Sample Number";
    chart.bottom.titleFontSize = kAxisTitleFontSize;
    return chart;
}

} // namespace

ChartSpec controlChartSpec(const std::string& name, const std::string& column,
                           const std::string& valueTitle, const std::vector<double>& statistic,
                           double center, double upper, double lower,
                           const std::vector<std::string>& labels) {
    ChartSpec chart = dressedChart(name, column, valueTitle);
    chart.legend = false;
    ChartSeries s;
    s.kind = SeriesKind::ControlChart;
    s.color = chart_colors::kBlue;
    s.marker = MarkerStyle::Triangle;
    ControlLimits limits;
    limits.center = center;
    limits.upper = upper;
    limits.lower = lower;
    limits.centerPen = ChartPen{chart_colors::kBlue, 1.0, PenStyle::Dash};
    limits.limitPen = ChartPen{chart_colors::kRed, 1.0, PenStyle::Dash};
    s.control = limits;
    s.x.reserve(statistic.size());
    s.y.reserve(statistic.size());
    // A skipped non-finite value leaves a gap, since x stays i. highlighted stores the point's
    // position in s.x rather than i, so it stays aligned with the plotted points after skips.
    for (std::size_t i = 0; i < statistic.size(); ++i) {
        const double v = statistic[i];
        if (!std::isfinite(v))
            continue;
        if (v > upper || v < lower)
            s.highlighted.push_back(s.x.size());
        s.addPoint(static_cast<double>(i), v);
        // A label is pushed only for a kept point, which keeps texts parallel to x; a point past
        // the end of labels gets an empty string.
        if (!labels.empty())
            s.texts.push_back(i < labels.size() ? labels[i] : std::string());
    }
    chart.series.push_back(std::move(s));
    return chart;
}

std::vector<std::size_t> pointsOutOfControl(const std::vector<double>& values,
                                            const std::vector<double>& upper,
                                            const std::vector<double>& lower) {
    std::vector<std::size_t> out;
    // upper and lower must be at least as long as values. A NaN value is never listed, because
    // both comparisons are false.
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] > upper[i] || values[i] < lower[i])
            out.push_back(i);
    return out;
}

ChartSpec limitLinesChartSpec(const std::string& name, const std::string& column,
                              const std::string& valueTitle) {
    return dressedChart(name, column, valueTitle);
}

ChartSeries indexedSeries(SeriesKind kind, const std::string& title, ChartColor color,
                          const std::vector<double>& values) {
    ChartSeries s;
    s.kind = kind;
    s.title = title;
    s.color = color;
    s.x.resize(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        s.x[i] = static_cast<double>(i);
    s.y = values;
    return s;
}

} // namespace tallyra
