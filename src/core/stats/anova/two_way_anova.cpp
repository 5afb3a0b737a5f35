/*
 * Computes and reports a two-way analysis of variance. runTwoWayAnova checks the dialog entries,
 * has readTwoWayLayout build a complete layout, turns it into a TwoWayTable with
 * computeTwoWayTable, and writes it with writeTwoWayReport before showing the response charts.
 * computeTwoWayTable works in long double on shifted values and scales its sums of squares back by
 * the squared unit at the end. With replication, the table's adjusted error decides which effects
 * receive an F test.
 */
#include "core/stats/anova/two_way_anova.h"

#include "core/analysis/context.h"
#include "core/charts/column_charts.h"
#include "core/numeric/sums.h"
#include "core/report/number_format.h"
#include "core/report/report_writer.h"
#include "core/stats/distributions/distributions.h"

#include <span>

namespace tallyra {

namespace {

using Index = Eigen::Index;
using MatrixL = Eigen::Matrix<long double, Eigen::Dynamic, Eigen::Dynamic>;

// Fills an effect's degrees of freedom, sum of squares and mean square, leaving it untested.
void setEffect(TwoWayEffect& e, int df, double ss) {
    e.df = df;
    e.SS = ss;
    e.MS = ss / df;
}

// Marks the effect as tested: F is its mean square over the given error mean square, and p is
// FCDFC of F with the effect's and the error's degrees of freedom.
void test(TwoWayEffect& e, double errorMS, int errorDF) {
    e.tested = true;
    e.F = e.MS / errorMS;
    e.p = FCDFC(e.F, e.df, errorDF);
}

} // namespace

TwoWayTable computeTwoWayTable(const TwoWayLayout& layout) {
    const Index q = layout.cellMeans.rows();
    const Index h = layout.cellMeans.cols();
    const Index n = layout.replicates;
    // Sums of squares are taken about means, so shifting every value by a constant leaves them
    // unchanged; only the unit's scale must be undone later.
    const ShiftedValues shifted =
        shiftNearZero(std::span<const double>(layout.data.data(), layout.data.size()));
    // The flat values are read column-major as a (q·n) × h matrix, the same arrangement as
    // layout.data, so row i·n + k, column j is observation k of cell (i, j).
    MatrixL y =
        Eigen::Map<const Eigen::MatrixXd>(shifted.values.data(), q * n, h).cast<long double>();

    // Means of the shifted values: cells, row levels, column levels, all.
    MatrixL cell(q, h);
    for (Index i = 0; i < q; ++i)
        for (Index j = 0; j < h; ++j)
            cell(i, j) = y.block(i * n, j, n, 1).sum() / n;
    // Every cell holds n observations, so the mean of the cell means along a row equals the mean
    // of that row level's raw observations; the same holds for columns and for the grand mean.
    const Eigen::Matrix<long double, Eigen::Dynamic, 1> rowMean = cell.rowwise().mean();
    const Eigen::Matrix<long double, 1, Eigen::Dynamic> colMean = cell.colwise().mean();
    const long double grand = cell.mean();

    long double ssr = 0, ssc = 0, ssi = 0, sse = 0, sst = 0;
    for (Index i = 0; i < q; ++i)
        ssr += (rowMean(i) - grand) * (rowMean(i) - grand);
    for (Index j = 0; j < h; ++j)
        ssc += (colMean(j) - grand) * (colMean(j) - grand);
    // Each squared deviation counts once per observation behind its mean: a row mean rests on h·n
    // values and a column mean on q·n. For q=2, h=3, n=2, ssr is multiplied by 6 and ssc by 4.
    ssr *= h * n;
    ssc *= q * n;
    for (Index i = 0; i < q; ++i)
        for (Index j = 0; j < h; ++j) {
            // The cell mean minus what the row and column effects alone predict; it is zero when
            // the two factors add.
            long double inter = cell(i, j) - rowMean(i) - colMean(j) + grand;
            ssi += n * inter * inter;
            for (Index k = 0; k < n; ++k) {
                long double x = y(i * n + k, j);
                sse += (x - cell(i, j)) * (x - cell(i, j));
                sst += (x - grand) * (x - grand);
            }
        }
    // Sums of squares are in squared shifted units, so each one is multiplied by unit² when
    // converted back to double.
    const long double unit2 = static_cast<long double>(shifted.unit) * shifted.unit;
    auto ss = [&](long double v) { return static_cast<double>(v * unit2); };

    TwoWayTable t;
    t.replicated = layout.replicated;
    const int a = static_cast<int>(q), b = static_cast<int>(h), reps = static_cast<int>(n);
    setEffect(t.rows, a - 1, ss(ssr));
    setEffect(t.columns, b - 1, ss(ssc));
    t.SST = ss(sst);
    t.dfT = a * b * reps - 1;
    // With one observation per cell, sse is zero, so the interaction sum of squares serves as
    // error. For a=3 and b=4, dfE is 6.
    if (!layout.replicated) {
        // Without replication the interaction is the error.
        t.dfE = (a - 1) * (b - 1);
        t.SSE = ss(ssi);
        t.MSE = t.SSE / t.dfE;
        t.dfA = t.dfE;
        t.SSA = t.SSE;
        test(t.rows, t.MSE, t.dfE);
        test(t.columns, t.MSE, t.dfE);
        return t;
    }
    setEffect(t.interaction, (a - 1) * (b - 1), ss(ssi));
    t.dfE = a * b * (reps - 1);
    t.SSE = ss(sse);
    t.MSE = t.SSE / t.dfE;
    t.SSA = t.SSE;
    t.dfA = t.dfE;
    // Pooling does not accumulate. For example, if rows and interaction both have MS below MSE,
    // the interaction pass overwrites the rows pass, giving SSA = SSE + SS(interaction).
    for (const TwoWayEffect* e : {&t.rows, &t.columns, &t.interaction})
        if (e->MS < t.MSE) {
            t.SSA = t.SSE + e->SS;
            t.dfA = t.dfE + e->df;
        }
    // An effect whose MS equals MSE, or is below it, stays untested. The F denominator is the
    // adjusted mean square SSA/dfA, but p keeps dfE as its second degrees of freedom.
    for (TwoWayEffect* e : {&t.rows, &t.columns, &t.interaction})
        if (e->MS > t.MSE) {
            test(*e, t.SSA / t.dfA, t.dfE);
        }
    return t;
}

namespace {

constexpr const char* kFormat = "0.0000";

std::string number(double v) {
    return formatReportNumber(v, kFormat);
}

// Untested effects end with a tab after MS, leaving the F and P columns empty.
std::string effectLine(const std::string& name, const TwoWayEffect& e) {
    std::string line =
        name + "\t" + std::to_string(e.df) + "\t" + number(e.SS) + "\t" + number(e.MS) + "\t";
    if (e.tested) line += number(e.F) + "\t" + number(e.p);
    return line;
}

} // namespace

void writeTwoWayReport(ReportWriter& report, const TwoWayNames& names, const TwoWayTable& t) {
    report.addReportLine("");
    // Eight tab stops and four decimals, the same format the numbers below are written in.
    report.setReportTabs(8, kFormat);
    report.addReportTitle("Two-way ANOVA : " + names.response + " versus " + names.rowFactor + "," +
                          names.columnFactor);
    report.addReportLine("");
    report.addReportLine("Analysis of Variance for " + names.response);
    report.addReportHeader("Source\tDF\tSS\tMS\tF\tP");
    report.addReportLine(effectLine(names.rowFactor, t.rows));
    report.addReportLine(effectLine(names.columnFactor, t.columns));
    if (t.replicated) report.addReportLine(effectLine("Interaction", t.interaction));
    // The error and total lines carry no F or P and end with a tab after their last number.
    report.addReportLine("Error\t" + std::to_string(t.dfE) + "\t" + number(t.SSE) + "\t" +
                         number(t.MSE) + "\t");
    if (t.replicated)
        report.addReportLine("Error(adjusted)\t" + std::to_string(t.dfA) + "\t" + number(t.SSA) +
                             "\t" + number(t.SSA / t.dfA) + "\t");
    report.addReportLine("Total\t" + std::to_string(t.dfT) + "\t" + number(t.SST) + "\t");
}

// Parses the chart kinds before any check. On a refused entry or layout, it returns the outcome
// that readTwoWayLayout left in failure, with nothing written to the report.
RunOutcome runTwoWayAnova(Workbook& book, const TwoWayAnovaOptions& options,
                          AnalysisContext& context) {
    const std::vector<ColumnChartKind> graphs = parseColumnChartKinds(options.graphs);
    if (!validateTwoWayEntries(options, context)) return RunOutcome::Stopped;
    RunOutcome failure;
    std::optional<TwoWayLayout> layout = readTwoWayLayout(book, options, context, failure);
    if (!layout) return failure;
    const TwoWayTable table = computeTwoWayTable(*layout);
    ReportWriter& report = context.report();
    writeTwoWayReport(report, twoWayNames(book, options), table);
    report.showReportEnd();
    showColumnCharts(book, {options.response}, options.firstDataRow, graphs, context);
    return RunOutcome::Reported;
}

} // namespace tallyra
