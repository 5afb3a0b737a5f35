/*
 * Runs the one-way analysis from its dialog options. It converts the texts, counts the data rows
 * of each group column and rejects columns of unequal length. It then copies the numbers into a
 * matrix for TMtxAnova, writes a title and the table to the report, and opens the ticked column
 * charts. The checks run in a fixed order, so an unknown graph kind throws before any message, and
 * a malformed alpha is only detected once the columns pass.
 */
#include "core/stats/anova/one_way_anova.h"

#include "core/analysis/context.h"
#include "core/charts/column_charts.h"
#include "core/error.h"
#include "core/report/report_writer.h"
#include "core/stats/anova/mtx_anova.h"
#include "core/worksheet/columns.h"
#include "core/worksheet/number_text.h"
#include "core/worksheet/workbook.h"

#include <optional>

namespace tallyra {

namespace {

double parseAlpha(const std::string& text) {
    std::optional<double> value = parseNumberText(text);
    if (!value) throw Error("'" + text + "' is not a valid floating point value");
    return *value;
}

} // namespace

void runOneWayAnova(Workbook& book, const OneWayAnovaOptions& options, AnalysisContext& context) {
    // Parsed first, so an unknown graph kind throws before any message or report.
    const std::vector<ColumnChartKind> graphs = parseColumnChartKinds(options.graphs);
    if (options.alpha.empty()) {
        context.showMessage("Alpha value needed.");
        return;
    }
    if (options.variables.size() < 2) {
        context.showMessage("Please select two or more Variables");
        return;
    }
    std::vector<int> cols;
    for (const std::string& line : options.variables)
        cols.push_back(parseColumnRef(line));
    const int firstRow = parseFirstDataRow(options.firstDataRow);
    std::vector<int> counts;
    for (int col : cols) {
        // When countDataRows returns 0 the run just ends here.
        int count = countDataRows(&book, col, firstRow, context);
        if (count == 0) return;
        counts.push_back(count);
    }
    // r is the length of the longest column; any shorter column is treated as an error below.
    const int r = *std::max_element(counts.begin(), counts.end());

    // A shorter column runs out at an empty cell (countDataRows stops there);
    // the first such cell in row-then-column order is the one reported.
    int badRow = 0, badCol = 0;
    for (std::size_t j = 0; j < cols.size(); ++j) {
        int row = firstRow + counts[j];
        // Keeps the smallest failing row. For example, counts 5 and 3 starting at row 2 give r =
        // 5, and the second column fails at row 2 + 3 = 5.
        if (counts[j] < r && (badRow == 0 || row < badRow)) {
            badRow = row;
            badCol = cols[j];
        }
    }
    if (badRow != 0) {
        // An empty cell means a missing value; anything else is a cell that stopped the count.
        if (book.typeRC(badRow, badCol) == kEmpty)
            context.showMessage("lack of asymmetry or null values in the selected range.Null value "
                                "is not supported in this version.");
        else
            context.showWarning("Data error.Invalid data type at row " + std::to_string(badRow) +
                                ".");
        return;
    }
    const double alpha = parseAlpha(options.alpha);

    TMtxAnova anova;
    Eigen::MatrixXd data(r, static_cast<Eigen::Index>(cols.size()));
    for (std::size_t j = 0; j < cols.size(); ++j) {
        std::vector<double> values = book.sheet().numbers(cols[j], firstRow, r);
        // Copies straight into column j's storage, which is contiguous in a column-major matrix.
        std::copy(values.begin(), values.end(), data.col(static_cast<Eigen::Index>(j)).data());
    }
    anova.setData(std::move(data));
    anova.setAlpha(alpha);
    anova.setIsAnova1(true);
    anova.Recalc();
    // Recalc has already stored the result, which is all the report needs, so the matrix is
    // released here.
    anova.setData({});

    ReportWriter& report = context.report();
    report.addReportLine("");
    report.setReportTabs(8, "0.0000");
    std::string title = "One-Way ANOVA:";
    for (std::size_t j = 0; j < cols.size(); ++j)
        title += (j ? "," : "") + book.textRC(1, cols[j]);
    report.addReportTitle(title);
    report.addReportLine("");
    std::vector<std::string> table;
    anova.WriteResultToStrings(table, "\t");
    // table[0] is the header row of the layout, and the three data rows follow it.
    report.addReportHeader(table[0]);
    for (std::size_t i = 1; i < table.size(); ++i)
        report.addReportLine(table[i]);
    report.showReportEnd();
    showColumnCharts(book, options.variables, options.firstDataRow, graphs, context);
}

} // namespace tallyra
