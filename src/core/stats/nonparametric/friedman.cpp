/*
 * Runs the Friedman test on the cell means of a two-way layout. computeFriedman ranks each block's
 * column, sums the ranks per treatment, and derives S, the tie-adjusted S and their p-values.
 * writeFriedmanReport formats that result. runFriedman chains the entry check, readTwoWayLayout,
 * the computation, the report and the response charts, and returns before any report line is added
 * when the entries or the layout are refused.
 */
#include "core/stats/nonparametric/friedman.h"

#include "core/analysis/context.h"
#include "core/charts/column_charts.h"
#include "core/report/number_format.h"
#include "core/report/report_writer.h"
#include "core/stats/distributions/distributions.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace tallyra {

namespace {

// The middle value, or the mean of the two middle values.
double median(std::vector<double> v) {
    // The argument is taken by value, so sorting leaves the caller's row alone; 1, 3, 5, 9 gives
    // (3 + 5)/2 = 4.
    std::sort(v.begin(), v.end());
    const std::size_t mid = v.size() / 2;
    return v.size() % 2 == 1 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

} // namespace

FriedmanResult computeFriedman(const TwoWayLayout& layout) {
    const Eigen::MatrixXd& m = layout.cellMeans;
    const auto k = static_cast<int>(m.rows());
    const auto b = static_cast<int>(m.cols());
    FriedmanResult r;
    r.treatments = k;
    r.blocks = b;
    r.ranks.resize(k, b);

    // Mid-ranks within each block; each run of equal values is one tie group.
    double tieSum = 0;
    std::vector<int> order(static_cast<std::size_t>(k));
    for (int j = 0; j < b; ++j) {
        std::iota(order.begin(), order.end(), 0);
        // Equal values may land in any order here, but they all receive the same mid-rank below,
        // so the ranks do not depend on that order.
        std::sort(order.begin(), order.end(), [&](int x, int y) { return m(x, j) < m(y, j); });
        for (int i = 0; i < k;) {
            int end = i + 1;
            while (end < k && m(order[static_cast<std::size_t>(end)], j) ==
                                  m(order[static_cast<std::size_t>(i)], j))
                ++end;
            const int t = end - i;
            for (int s = i; s < end; ++s)
                r.ranks(order[static_cast<std::size_t>(s)], j) = i + (t + 1) / 2.0;
            r.tieSizes.push_back(t);
            // An untied value adds 1 − 1 = 0, so only real ties lower C.
            tieSum += static_cast<double>(t) * t * t - t;
            i = end;
        }
    }

    double sumOfSquares = 0;
    // S uses the double row sums, while the reported rank sums and medians are summed again in
    // single precision.
    float medianSum = 0;
    for (int i = 0; i < k; ++i) {
        const double R = r.ranks.row(i).sum();
        sumOfSquares += R * R;
        float sum = 0;
        for (int j = 0; j < b; ++j)
            sum += static_cast<float>(r.ranks(i, j));
        r.rankSums.push_back(sum);
        const Eigen::RowVectorXd row = m.row(i);
        // Each median comes from a copy of the treatment's b cell means.
        r.medians.push_back(static_cast<float>(median({row.data(), row.data() + b})));
        medianSum += r.medians.back();
    }
    r.grandMedian = medianSum / static_cast<float>(k);

    const double kd = k, bd = b;
    // For k = 3 and b = 2 with identical rankings, the rank sums are 2, 4, 6 and ΣR² = 56, so S =
    // 12/24·56 − 24 = 4.
    r.S = 12 / (bd * kd * (kd + 1)) * sumOfSquares - 3 * bd * (kd + 1);
    // One pair tied in one block of k = 3, b = 2 gives tieSum = 6 and C = 1 − 6/48 = 0.875.
    const double C = 1 - tieSum / ((kd * kd - 1) * kd * bd);
    r.adjustedS = C > 0 ? r.S / C : std::numeric_limits<double>::quiet_NaN();
    // The p-values come from the double statistics and are then rounded to float.
    r.p = static_cast<float>(ChiSquareCDFC(r.S, k - 1));
    r.adjustedP = static_cast<float>(ChiSquareCDFC(r.adjustedS, k - 1));
    return r;
}

namespace {

constexpr const char* kFormat = "0.0000";

std::string number(double v) {
    return formatReportNumber(v, kFormat);
}

} // namespace

void writeFriedmanReport(ReportWriter& report, const TwoWayNames& names,
                         const std::vector<std::string>& treatmentLevels, const FriedmanResult& r) {
    report.addReportLine("");
    report.setReportTabs(8, kFormat);
    report.addReportTitle("Friedman Test : " + names.response + " versus " + names.rowFactor + "," +
                          names.columnFactor);
    report.addReportLine("");
    // Both the plain and the adjusted line reuse this degrees-of-freedom text.
    const std::string df = "\tDF = " + std::to_string(r.treatments - 1) + "\tP = ";
    report.addReportLine("S = " + number(r.S) + df + number(r.p));
    report.addReportLine("S = " + number(r.adjustedS) + df + number(r.adjustedP) +
                         " (adjusted for ties)");
    report.addReportLine("");
    report.addReportHeader("\t\t  Est\tSum of");
    report.addReportHeader(names.rowFactor + "\tN\tMedian\tRanks");
    // medians and rankSums are indexed by the level's position, so treatmentLevels must list the
    // layout's k rows in the same order.
    for (std::size_t i = 0; i < treatmentLevels.size(); ++i)
        report.addReportLine(treatmentLevels[i] + "\t" + std::to_string(r.blocks) + "\t" +
                             number(r.medians[i]) + "\t" +
                             formatReportNumber(r.rankSums[i], "0.0"));
    report.addReportLine("");
    report.addReportLine("Grand median  = " + number(r.grandMedian));
}

RunOutcome runFriedman(Workbook& book, const FriedmanOptions& options, AnalysisContext& context) {
    const std::vector<ColumnChartKind> graphs = parseColumnChartKinds(options.graphs);
    if (!validateTwoWayEntries(options, context)) return RunOutcome::Stopped;
    RunOutcome failure;
    // On failure readTwoWayLayout sets the outcome that is returned.
    std::optional<TwoWayLayout> layout = readTwoWayLayout(book, options, context, failure);
    if (!layout) return failure;
    const FriedmanResult result = computeFriedman(*layout);
    ReportWriter& report = context.report();
    writeFriedmanReport(report, twoWayNames(book, options), layout->rowLevels, result);
    report.showReportEnd();
    // Only the response column is charted.
    showColumnCharts(book, {options.response}, options.firstDataRow, graphs, context);
    return RunOutcome::Reported;
}

} // namespace tallyra
