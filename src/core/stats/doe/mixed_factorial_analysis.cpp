/*
 * Analyses a mixed-level orthogonal layout. Every worksheet column other than the response, the
 * factors and the order and block columns becomes a vacancy column. The layout is then read and
 * checked. Each column's sum of squares between its levels becomes either a factor row or, for a
 * vacancy column, part of the error that poolAndTest works on.
 */
#include "core/stats/doe/mixed_factorial_analysis.h"

#include "core/analysis/context.h"
#include "core/report/report_writer.h"
#include "core/stats/doe/factorial_analysis.h"
#include "core/stats/doe/orthogonal_layout.h"
#include "core/worksheet/columns.h"

namespace tallyra {

RunOutcome runMixedFactorialAnalysis(Workbook& book, const MixedFactorialAnalysisOptions& options,
                                     AnalysisContext& context) {
    std::vector<std::string> used = options.factors;
    used.push_back(options.response);
    LayoutEntries entries{options.response, options.factors, vacancyColumns(book, used)};
    if (!validateLayoutEntries(entries, context)) return RunOutcome::ShowDialogAgain;
    const int firstRow = parseFirstDataRow(options.firstDataRow);
    std::optional<OrthogonalLayout> layout =
        readOrthogonalLayout(book, entries, firstRow, context);
    if (!layout) return RunOutcome::ShowDialogAgain;

    for (const LayoutColumn& column : layout->columns) {
        // Balance is checked before the single-level test; a one-level column is always balanced,
        // so it reaches the second check and stops the run.
        if (!levelsBalanced(column)) {
            context.showMessage("The size of each level is not equal.");
            return RunOutcome::ShowDialogAgain;
        }
        if (column.levels.size() == 1) {
            reportSingleLevel(context.report(), column);
            return RunOutcome::Stopped;
        }
    }

    const ColumnSumsOfSquares sumOfSquares(layout->response);
    FactorialTable table;
    for (std::size_t j = 0; j < layout->columns.size(); ++j) {
        const LayoutColumn& column = layout->columns[j];
        const int df = static_cast<int>(column.levels.size()) - 1;
        const double ss = sumOfSquares(column);
        // Columns come factors first, so the first factorCount columns are factors and every later
        // one adds its sum of squares and degrees of freedom to the error.
        if (static_cast<int>(j) < layout->factorCount) {
            table.factors.push_back({column.name, df, ss});
        } else {
            table.SSe += ss;
            table.dfe += df;
        }
    }
    poolAndTest(table);

    ReportWriter& report = context.report();
    writeFactorialReport(report, layout->responseName, table);
    report.showReportEnd();
    return RunOutcome::Reported;
}

} // namespace tallyra
