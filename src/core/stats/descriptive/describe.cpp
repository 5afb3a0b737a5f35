#include "core/stats/descriptive/describe.h"

#include "core/analysis/context.h"
#include "core/charts/column_charts.h"
#include "core/command/command.h"
#include "core/report/number_format.h"
#include "core/report/report_writer.h"
#include "core/stats/descriptive/column_statistics.h"
#include "core/worksheet/columns.h"
#include "core/worksheet/selection_checks.h"
#include "core/worksheet/workbook.h"

namespace tallyra {

namespace {

constexpr const char* kFormat = "0.00000";

// Report values are single precision between computation and printing,
// except where full-precision numbers are asked for (scripts and checks).
std::string cell(double value) {
    if (!fullPrecisionNumbers())
        value = static_cast<double>(static_cast<float>(value));
    return formatReportNumber(value, kFormat);
}

std::string cell(double value, bool defined) { return defined ? cell(value) : "*"; }

struct DescribedColumn {
    std::string name;
    ColumnStatistics stats;
};

std::string firstTableRow(const DescribedColumn& c) {
    const ColumnStatistics& s = c.stats;
    std::string row = c.name + "\t";
    for (const std::string& v :
         {cell(s.n), cell(s.mean), cell(s.median), cell(s.trimmedMean),
          cell(s.stdDev, s.hasStdDev), cell(s.seMean, s.hasStdDev), cell(s.min), cell(s.max)})
        row += v + "\t";
    return row;
}

std::string secondTableRow(const DescribedColumn& c) {
    const ColumnStatistics& s = c.stats;
    std::string row = c.name + "\t";
    for (const std::string& v : {cell(s.q1, s.hasQuartiles), cell(s.q3, s.hasQuartiles),
                                 cell(s.iqr, s.hasQuartiles), cell(s.kurtosis, s.hasKurtosis),
                                 cell(s.skewness, s.hasSkewness)})
        row += v + "\t";
    return row;
}

} // namespace

void runDescribe(Workbook& book, const DescribeOptions& options, AnalysisContext& context) {
    const std::vector<ColumnChartKind> graphs = parseColumnChartKinds(options.graphs);
    ReportWriter& report = context.report();
    report.setReportTabs(9, kFormat);
    report.addReportLine("");
    if (!checkVariablesSelected(options.variables, context))
        return;

    // First table, one row per column as it is read; a column that cannot be
    // used ends the run where it stands.
    std::vector<DescribedColumn> described;
    for (const std::string& line : options.variables) {
        int col = parseColumnRef(line);
        int firstRow = parseFirstDataRow(options.firstDataRow);
        std::vector<double> values = readNumericColumn(&book, col, firstRow, context);
        if (values.empty())
            return;
        if (described.empty()) {
            report.addReportTitle("Descriptive Statistics");
            report.addReportHeader("Variable\tN\tMean\tMedian\tTrMean\tStd.Dev.\tSEMean\tMin\tMax");
        }
        described.push_back({book.textRC(1, col), describeColumn(values)});
        report.addReportLine(firstTableRow(described.back()));
    }

    report.addReportHeader("Variable\tQ1\tQ3\tIQR\tKurtosis\tSkewness");
    for (const DescribedColumn& c : described)
        report.addReportLine(secondTableRow(c));
    report.showReportEnd();
    showColumnCharts(book, options.variables, options.firstDataRow, graphs, context);
}

namespace {

CommandBinder<DescribeOptions> describeBinder() {
    return CommandBinder<DescribeOptions>("describe", "Display Descriptive Statistics")
        .columns("vars", &DescribeOptions::variables, "the columns to describe")
        .text("first-row", &DescribeOptions::firstDataRow, "the first data row")
        .list("graphs", &DescribeOptions::graphs,
              "charts per column: scatter, histogram, timeseries, boxplot");
}

} // namespace

void registerDescribeCommand(CommandRegistry& registry) {
    registry.add(describeBinder().build(runDescribe));
}

CommandLine toCommandLine(const DescribeOptions& options) {
    return describeBinder().toCommandLine(options);
}

} // namespace tallyra
