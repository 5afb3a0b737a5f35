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

#include <algorithm>
#include <future>
#include <thread>
#include <utility>

namespace tallyra {

namespace {

constexpr const char* kFormat = "0.00000";
// Columns from this length on are described on a thread of their own.
constexpr int kParallelRows = 50000;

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

    // First table, one row per column in the order given; a column that
    // cannot be used ends the run where it stands. Large columns are
    // described in parallel, a core each, reading the sheet in place.
    const int firstRow = parseFirstDataRow(options.firstDataRow);
    const std::size_t wave = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<DescribedColumn> described;
    bool stopped = false;
    // Half the progress for the statistics, half for the charts.
    const bool charts = !graphs.empty();
    for (std::size_t next = 0; next < options.variables.size() && !stopped;) {
        context.progress().step((charts ? 0.5 : 1.0) * static_cast<double>(next) /
                                static_cast<double>(options.variables.size()));
        std::vector<std::future<DescribedColumn>> running;
        for (; running.size() < wave && next < options.variables.size(); ++next) {
            int col = parseColumnRef(options.variables[next]);
            // The checks and their messages here; the copy of the numbers
            // with the rest of the work. Nothing writes to the sheet meanwhile.
            int count = countDataRows(&book, col, firstRow, context);
            if (count == 0) {
                stopped = true;
                break;
            }
            auto policy = count >= kParallelRows ? std::launch::async : std::launch::deferred;
            running.push_back(std::async(policy, [&sheet = std::as_const(book.sheet()), col,
                                                  firstRow, count, name = book.textRC(1, col)] {
                std::span<const double> run = sheet.numericRun(col, firstRow, count);
                if (!run.empty())
                    return DescribedColumn{name, describeColumn(run)};
                std::vector<double> values = sheet.numbers(col, firstRow, count);
                return DescribedColumn{name, describeColumn(values)};
            }));
        }
        for (std::future<DescribedColumn>& result : running) {
            if (described.empty()) {
                report.addReportTitle("Descriptive Statistics");
                report.addReportHeader("Variable\tN\tMean\tMedian\tTrMean\tStd.Dev.\tSEMean\tMin\tMax");
            }
            described.push_back(result.get());
            report.addReportLine(firstTableRow(described.back()));
        }
    }
    if (stopped)
        return;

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
