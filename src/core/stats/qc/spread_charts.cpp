/*
 * Implements the R and S control charts through one template that checks the dialog, reads the
 * subgroups, runs a chart engine and shows the result. The two charts differ only in their engine,
 * in whether a negative lower limit is raised to zero, and in their titles.
 */
#include "core/analysis/context.h"
#include "core/stats/qc/control_chart_engines.h"
#include "core/stats/qc/control_chart_description.h"
#include "core/stats/qc/variables_chart_input.h"
#include "core/stats/qc/variables_charts.h"
#include "core/worksheet/columns.h"
#include "core/worksheet/selection_checks.h"
#include "core/worksheet/workbook.h"

namespace tallyra {

namespace {

const char* const kTooSmall =
    "Subgroup size too small.Use a single numeric column or integer constant >= 2.";

// What the R and S charts share: checks, reading, limits, bounds, chart.
template <class Engine>
RunOutcome runSpreadChart(Workbook& book, const RChartOptions& options, AnalysisContext& context,
                          Engine engine, bool floorEnteredLower, const char* name,
                          const char* valueTitle) {
    constexpr RunOutcome refused = RunOutcome::ShowDialogAgain;
    const auto limits = limitSettings(options, context);
    if (!limits || !validateVariable(options.data, context))
        return refused;
    const int column = parseColumnRef(options.data);
    const auto groups =
        readChartSubgroups(book, column, options.subgroupSize, options.firstDataRow, context);
    if (!groups)
        return refused;
    // size() is n, the number of observations per subgroup, not the number of subgroups. For
    // example, a subgroup size of 1 over 10 values gives a 10×1 matrix and this message.
    if (groups->size() < 2) {
        context.showMessage(kTooSmall);
        return refused;
    }
    ControlChartValues chart = engine(groups->data, limits->confidence);
    applyBounds(limits->upper, limits->lower, chart.upper, chart.lower);
    // The floor runs after the bounds, so the R chart raises an entered negative lower bound to 0
    // as well, while the S chart keeps it.
    if (floorEnteredLower && chart.lower < 0)
        chart.lower = 0;
    // The text in row 1 of the data column is passed as the chart's variable title.
    context.showChart(controlChartSpec(name, book.textRC(1, column), valueTitle, chart.statistic,
                                       chart.center, chart.upper, chart.lower, groups->labels));
    return RunOutcome::Reported;
}

} // namespace

RunOutcome runRChart(Workbook& book, const RChartOptions& options, AnalysisContext& context) {
    return runSpreadChart(book, options, context, QCRChart, true, "R Chart", "Sample Range");
}

RunOutcome runSChart(Workbook& book, const SChartOptions& options, AnalysisContext& context) {
    return runSpreadChart(book, options, context, QCSChart, false, "S Chart", "Sample StDev");
}

} // namespace tallyra
