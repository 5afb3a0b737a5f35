/*
 * Turns the values of a worksheet graph row into a histogram. histogramBars forms classes, counts
 * the values per class and scales the counts into heights for the chosen kind, together with a
 * left-axis title and maximum. histogramSeries and applyHistogramAxes then carry those results
 * into a chart series and its axes. runHistogramChart forces the X-axis input mode and hands
 * runChartInput a callback that does this for each graph row. parseIntervalCount checks the
 * dialog's interval count and reports failures through the context's messages.
 */
#include "core/charts/histogram_chart.h"

#include "core/analysis/context.h"
#include "core/error.h"
#include "core/worksheet/columns.h"

#include <algorithm>
#include <cmath>

namespace tallyra {

const char* histogramKindName(HistogramKind kind) {
    switch (kind) {
    case HistogramKind::Frequency: return "Frequency";
    case HistogramKind::Percent: return "Percent";
    case HistogramKind::Density: return "Density";
    case HistogramKind::CumulativeFrequency: return "Cumulative Frequency";
    case HistogramKind::CumulativePercent: return "Cumulative Percent";
    case HistogramKind::CumulativeDensity: return "Cumulative Density";
    }
    // Reached only for a value outside the listed kinds.
    return "";
}

std::optional<int> parseIntervalCount(const std::string& text, AnalysisContext& context) {
    int count = 0;
    try {
        // A text that is not an integer makes parseIntegerText throw Error; here it is reported
        // instead of passed on.
        count = parseIntegerText(text);
    } catch (const Error&) {
        context.showMessage("Not a number or empty value for number of intervals.");
        return std::nullopt;
    }
    // Zero and negative counts parse but are rejected here.
    if (count <= 0) {
        context.showMessage("Invalid number of intervals.");
        return std::nullopt;
    }
    return count;
}

HistogramBars histogramBars(const std::vector<double>& values, HistogramKind kind,
                            int chosenCount) {
    HistogramBars bars;
    // Throws Error for empty values, which passes on to the caller.
    bars.classes = histogramClasses(values, chosenCount);
    std::vector<double> counts = countInClasses(values, bars.classes.centres);
    const double total = static_cast<double>(values.size());

    std::vector<double> running(counts.size());
    double sum = 0;
    // Running sums of the counts: {2, 3, 5} gives {2, 5, 10}.
    for (std::size_t j = 0; j < counts.size(); ++j)
        running[j] = sum += counts[j];
    // Each value lands in exactly one class, so the counts are whole numbers summing to the number
    // of values, and the truncation leaves the sum unchanged.
    const double lastRunning = std::trunc(sum);

    // Takes the vector by value and returns the scaled copy, so counts and running stay intact for
    // the other kinds.
    auto scaled = [](std::vector<double> v, double factor) {
        for (double& x : v)
            x *= factor;
        return v;
    };
    switch (kind) {
    case HistogramKind::Frequency:
        bars.heights = counts;
        bars.axisTitle = "Frequence";
        bars.axisMaximum = *std::max_element(counts.begin(), counts.end());
        break;
    case HistogramKind::Percent:
        // Counts {2, 3, 5} of 10 values give 20, 30, 50; the axis is fixed at 100 however low the
        // bars are.
        bars.heights = scaled(counts, 100 / total);
        bars.axisTitle = "Percent";
        bars.axisMaximum = 100;
        break;
    case HistogramKind::Density:
        bars.heights = scaled(counts, 1 / total);
        bars.axisTitle = "Density";
        bars.axisMaximum = 1;
        break;
    case HistogramKind::CumulativeFrequency:
        bars.heights = running;
        bars.axisTitle = "Cumulative Frequence";
        bars.axisMaximum = running.back();
        break;
    case HistogramKind::CumulativePercent:
        // Dividing by the last running sum makes the last bar exactly 100.
        bars.heights = scaled(running, 100 / lastRunning);
        bars.axisTitle = "Cumulative Percent";
        bars.axisMaximum = 100;
        break;
    case HistogramKind::CumulativeDensity:
        bars.heights = scaled(running, 1 / lastRunning);
        bars.axisTitle = "Cumulative Density";
        bars.axisMaximum = 1;
        break;
    }
    return bars;
}

ChartSeries histogramSeries(const HistogramBars& bars, const std::string& title) {
    ChartSeries series;
    series.kind = SeriesKind::Histogram;
    series.title = title;
    series.x = bars.classes.centres;
    series.y = bars.heights;
    // The bar width equals the class width, so neighbouring bars touch.
    series.barWidth = bars.classes.width;
    series.pen.color = chart_colors::kBlack;
    // Outlines of many narrow bars would merge into a black mass.
    if (bars.classes.centres.size() > static_cast<std::size_t>(kMaxAutomaticClasses))
        series.pen.style = PenStyle::None;
    return series;
}

void applyHistogramAxes(ChartSpec& chart, const HistogramBars& bars) {
    chart.left.title = bars.axisTitle;
    chart.left.titleFontSize = kAxisTitleFontSize;
    chart.left.setRange(0, bars.axisMaximum);
    // Labels step by the data resolution, such as 0.01 for values recorded to two decimals.
    chart.bottom.increment = bars.classes.resolution;
}

bool runHistogramChart(Workbook& book, const ChartInput& input,
                       const std::optional<HistogramAttributes>& attributes,
                       AnalysisContext& context) {
    ChartInput histogramInput = input;
    histogramInput.mode = ChartInputMode::XAxis;
    const HistogramKind kind = attributes ? attributes->kind : HistogramKind::Frequency;
    // A value of 0 asks histogramClasses for the automatic number of classes.
    const int chosen = attributes && attributes->chosenIntervals ? attributes->intervals : 0;
    return runChartInput(
        book, histogramInput, context, SeriesKind::Histogram,
        [&](const GraphRow& row, ChartSpec& chart, ChartSeries& series) {
            const std::string title = "Histogram - " + row.names[0];
            HistogramBars bars = histogramBars(row.values, kind, chosen);
            ChartSeries filled = histogramSeries(bars, title);
            // The series that runChartInput prepared keeps its marks; everything else is replaced
            // by the histogram series.
            filled.marks = series.marks;
            series = std::move(filled);
            chart.caption = title;
            applyHistogramAxes(chart, bars);
        });
}

} // namespace tallyra
