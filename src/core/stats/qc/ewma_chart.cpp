/*
 * Builds and opens an EWMA control chart from one worksheet column. runEwmaChart checks the limit
 * options, the data reference and the weight, then reads the column into subgroups. EWMAChart
 * turns the subgroup data into the smoothed points, the limit lines and the centre. Checked bounds
 * then overwrite the limit lines, and four series are assembled for context.showChart. Any failed
 * check returns ShowDialogAgain.
 */
#include "core/stats/qc/ewma_chart.h"

#include "core/analysis/context.h"
#include "core/error.h"
#include "core/report/number_format.h"
#include "core/stats/qc/control_chart_engines.h"
#include "core/stats/qc/control_chart_description.h"
#include "core/stats/qc/variables_chart_input.h"
#include "core/worksheet/columns.h"
#include "core/worksheet/number_text.h"
#include "core/worksheet/selection_checks.h"
#include "core/worksheet/workbook.h"

namespace tallyra {

RunOutcome runEwmaChart(Workbook& book, const EwmaChartOptions& options,
                        AnalysisContext& context) {
    // Every early return below uses this one outcome; only a drawn chart returns Reported.
    constexpr RunOutcome refused = RunOutcome::ShowDialogAgain;
    const auto limits = limitSettings(options, context);
    // The limit options are checked first, so their messages come before the data message;
    // short-circuiting skips validateVariable when the limits already failed.
    if (!limits || !validateVariable(options.data, context))
        return refused;
    const std::optional<double> lambda = parseNumberText(options.weight);
    if (!lambda) {
        context.showMessage("Weight for EWMA null or error!");
        return refused;
    }
    // parseColumnRef runs only after validateVariable accepted the same text.
    const int column = parseColumnRef(options.data);
    const auto groups =
        readChartSubgroups(book, column, options.subgroupSize, options.firstDataRow, context);
    if (!groups)
        return refused;

    EwmaValues ewma;
    // Only Error is caught and rethrown with the routine's name in front; other exceptions pass
    // through unchanged.
    try {
        ewma = EWMAChart(groups->data, *lambda, limits->confidence);
    } catch (const Error& e) {
        throw Error(std::string("EWMAChart : ") + e.what());
    }
    // k is the number of plotted points; the limit and centre lines are sized from it so every
    // series has one value per point.
    const std::size_t k = ewma.z.size();
    // A checked bound replaces the whole line, not only the values beyond it: an upper bound of 3
    // with k = 4 gives {3, 3, 3, 3}.
    if (limits->upper)
        ewma.upper.assign(k, *limits->upper);
    if (limits->lower)
        ewma.lower.assign(k, *limits->lower);

    ChartSpec chart = limitLinesChartSpec("EWMA Chart", book.textRC(1, column), "EWMA");
    ChartSeries data = indexedSeries(SeriesKind::Line, "Data", chart_colors::kBlue, ewma.z);
    data.marker = MarkerStyle::Triangle;
    // Runs after the bound replacement, so points are judged against the bounded lines.
    data.highlighted = pointsOutOfControl(ewma.z, ewma.upper, ewma.lower);
    data.texts = groups->labels;
    chart.series.push_back(std::move(data));
    const ChartPen dotted{std::nullopt, 1.0, PenStyle::Dot};
    // Pointers avoid copying the limit vectors; the loop adds "UCL" before "LCL".
    for (auto [title, values] : {std::pair{"UCL", &ewma.upper}, std::pair{"LCL", &ewma.lower}}) {
        ChartSeries line = indexedSeries(SeriesKind::Stairs, title, chart_colors::kRed, *values);
        line.pen = dotted;
        chart.series.push_back(std::move(line));
    }
    // The centre value is repeated k times so it draws as a flat line under the same x positions
    // as the data.
    ChartSeries center = indexedSeries(SeriesKind::Line, "CL = " + formatChartNumber(ewma.center, "0.00"),
                                       chart_colors::kBlue, std::vector<double>(k, ewma.center));
    center.pen = dotted;
    chart.series.push_back(std::move(center));
    context.showChart(chart);
    return RunOutcome::Reported;
}

} // namespace tallyra
