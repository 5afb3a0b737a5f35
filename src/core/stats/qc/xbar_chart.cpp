/*
 * Draws the X-bar chart, or an individuals chart when each subgroup holds a single value. After
 * the dialog and historical-box checks, it reads the subgroups and computes the chart. Historical
 * values apply only when no options dialog exists. The checked bounds are laid over the limits
 * last.
 */
#include "core/analysis/context.h"
#include "core/stats/qc/control_chart_engines.h"
#include "core/stats/qc/control_chart_description.h"
#include "core/stats/qc/variables_chart_input.h"
#include "core/stats/qc/variables_charts.h"
#include "core/worksheet/columns.h"
#include "core/worksheet/number_text.h"
#include "core/worksheet/selection_checks.h"
#include "core/worksheet/workbook.h"

namespace tallyra {

RunOutcome runXbarChart(Workbook& book, const XbarChartOptions& options,
                        AnalysisContext& context) {
    constexpr RunOutcome refused = RunOutcome::ShowDialogAgain;
    const auto limits = limitSettings(options, context);
    if (!limits || !validateVariable(options.data, context))
        return refused;
    std::optional<double> mean, sigma;
    // The assignment inside the condition stores the parsed value; an empty box leaves mean unset
    // and raises no error.
    if (!options.historicalMean.empty() && !(mean = parseNumberText(options.historicalMean))) {
        context.showMessage("Historical mean error!");
        return refused;
    }
    if (!options.historicalSigma.empty() &&
        !(sigma = parseNumberText(options.historicalSigma))) {
        context.showMessage("Historical sigma error!");
        return refused;
    }
    const int column = parseColumnRef(options.data);
    const auto groups =
        readChartSubgroups(book, column, options.subgroupSize, options.firstDataRow, context);
    if (!groups)
        return refused;

    ControlChartValues chart;
    // size() is n; with n = 1 the matrix is k×1, and flattening it gives the values in row order.
    if (groups->size() == 1) {
        // One value has no moving range, so no limits.
        if (groups->count() < 2) {
            context.showMessage("An individuals chart needs two or more values.");
            return refused;
        }
        const auto& d = groups->data;
        chart = individualsChart(std::vector<double>(d.data(), d.data() + d.size()));
    } else {
        // Worked value: a historical mean of 10 and sigma of 0.5 give a centre of 10 and limits of
        // 8.5 and 11.5, because the sigma limits use the centre after the mean has replaced it.
        chart = QCXChart(groups->data, limits->confidence);
        if (!options.optionsDialog) {
            if (mean)
                chart.center = *mean;
            if (sigma) {
                chart.upper = chart.center + 3 * *sigma;
                chart.lower = chart.center - 3 * *sigma;
            }
        }
    }
    // The bounds come last, so they override computed and historical limits alike, the individuals
    // chart's included.
    applyBounds(limits->upper, limits->lower, chart.upper, chart.lower);
    context.showChart(controlChartSpec("X bar Chart", book.textRC(1, column), "Sample Mean",
                                       chart.statistic, chart.center, chart.upper, chart.lower,
                                       groups->labels));
    return RunOutcome::Reported;
}

} // namespace tallyra
