/*
 * Runs the Kruskal–Wallis test on a response grouped by a factor column. readGroups splits the
 * worksheet responses by coded level. rankPooled ranks all observations together, giving mid-ranks
 * to ties. computeKruskalWallis turns those ranks into H, the tie-adjusted H and their p-values,
 * and writeKruskalWallisReport lays them out. runKruskalWallis calls them in that order. The
 * PooledRanks it passes must come from the same groups, because ranks are matched to values by
 * group and position.
 */
#include "core/stats/nonparametric/kruskal_wallis.h"

#include "core/analysis/context.h"
#include "core/charts/column_charts.h"
#include "core/report/number_format.h"
#include "core/report/report_writer.h"
#include "core/stats/anova/level_codes.h"
#include "core/stats/distributions/distributions.h"
#include "core/worksheet/columns.h"
#include "core/worksheet/workbook.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>

namespace tallyra {

bool validateKruskalWallisEntries(const KruskalWallisOptions& options, AnalysisContext& context) {
    // The emptiness check comes first, so two empty boxes get this message and not the same-column
    // one.
    if (options.response.empty() || options.factor.empty()) {
        context.showMessage("Invalid row factor.Too few items!");
        return false;
    }
    if (options.response == options.factor) {
        context.showMessage("Use different columns for each of the following: response ,row "
                            "factor and column factor.");
        return false;
    }
    return true;
}

std::optional<KruskalWallisGroups>
readGroups(const Workbook& book, const KruskalWallisOptions& options, AnalysisContext& context) {
    const int factorCol = parseColumnRef(options.factor);
    const int responseCol = parseColumnRef(options.response);
    const int firstRow = parseFirstDataRow(options.firstDataRow);
    // The factor and response columns are counted by different functions, and either count of 0
    // ends the read before the lengths are compared.
    const int nFactor = countFilledRows(&book, factorCol, firstRow, context);
    if (nFactor == 0) return std::nullopt;
    const int n = countDataRows(&book, responseCol, firstRow, context);
    if (n == 0) return std::nullopt;
    if (n != nFactor) {
        context.showMessage("The following must be the same length: factor and response.");
        return std::nullopt;
    }

    // Grouping in worksheet order is the stable sort of the records by level.
    LevelCodes levels = codeLevels(book, factorCol, firstRow, n);
    // The responses are read as doubles but stored per group as floats, so every later step sees
    // single-precision values.
    const std::vector<double> response = book.sheet().numbers(responseCol, firstRow, n);
    KruskalWallisGroups groups{std::move(levels.levels), {}};
    // There is one value list per level name, so a level code indexes both names and values.
    groups.values.resize(groups.names.size());
    for (std::size_t i = 0; i < response.size(); ++i)
        groups.values[static_cast<std::size_t>(levels.codes[i])].push_back(
            static_cast<float>(response[i]));
    return groups;
}

PooledRanks rankPooled(const std::vector<std::vector<float>>& groups) {
    // (value, group, position) of every observation, sorted by value.
    struct Entry {
        float value;
        std::uint32_t group;
        std::uint32_t position;
    };
    std::vector<Entry> pool;
    PooledRanks out;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        out.ranks.emplace_back(groups[g].size());
        for (std::size_t i = 0; i < groups[g].size(); ++i)
            pool.push_back(
                {groups[g][i], static_cast<std::uint32_t>(g), static_cast<std::uint32_t>(i)});
    }
    // This sort is not stable, but equal values share one rank, so the order among them does not
    // matter.
    std::sort(pool.begin(), pool.end(),
              [](const Entry& a, const Entry& b) { return a.value < b.value; });
    for (std::size_t i = 0; i < pool.size();) {
        std::size_t end = i + 1;
        while (end < pool.size() && pool[end].value == pool[i].value)
            ++end;
        const double t = static_cast<double>(end - i);
        // Values 4, 4, 4, 9: the run at i = 0 with t = 3 gets 0 + 2 = 2, and 9 gets 3 + 1 = 4.
        const auto rank = static_cast<float>(static_cast<double>(i) + (t + 1) / 2);
        for (std::size_t j = i; j < end; ++j)
            out.ranks[pool[j].group][pool[j].position] = rank;
        // Runs of one add nothing; the run of three above adds 27 − 3 = 24.
        out.tieSum += t * t * t - t;
        i = end;
    }
    return out;
}

namespace {

// The middle value, or the mean of the two middle values.
float median(std::vector<float> v) {
    // An empty list returns NaN instead of indexing out of range.
    if (v.empty()) return std::numeric_limits<float>::quiet_NaN();
    const std::size_t mid = v.size() / 2;
    // After nth_element every element before mid is no greater than v[mid], so for an even count
    // the largest of them is the other middle value: 7, 1, 4, 2 has mid = 2, giving (2 + 4)/2 = 3.
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid), v.end());
    if (v.size() % 2 == 1) return v[mid];
    const float lower = *std::max_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid));
    // The two middle values are averaged in double, then rounded once.
    return static_cast<float>((static_cast<double>(lower) + v[mid]) / 2);
}

} // namespace

KruskalWallisResult computeKruskalWallis(const KruskalWallisGroups& groups,
                                         const PooledRanks& ranks) {
    KruskalWallisResult r;
    const std::size_t k = groups.values.size();
    std::vector<double> averages;
    for (std::size_t g = 0; g < k; ++g) {
        const auto n = static_cast<int>(groups.values[g].size());
        double sum = 0; // half-integers: exact in double
        for (float rank : ranks.ranks[g])
            sum += rank;
        r.sizes.push_back(n);
        r.N += n;
        r.medians.push_back(median(groups.values[g]));
        averages.push_back(sum / n);
        r.averageRanks.push_back(static_cast<float>(averages.back()));
    }
    const double N = r.N;
    double spread = 0;
    for (std::size_t g = 0; g < k; ++g) {
        // (N + 1)/2 is the mean of the ranks 1…N. Groups {1, 2} and {3, 4} have averages 1.5 and
        // 3.5 against 2.5, so spread = 2 + 2 = 4 and H = 12/20·4 = 2.4.
        double d = averages[g] - (N + 1) / 2;
        spread += r.sizes[g] * d * d;
    }
    const double H = 12 / (N * (N + 1)) * spread;
    // The four values 4, 4, 4, 9 give tieSum = 24 and C = 1 − 24/60 = 0.6.
    const double C = 1 - ranks.tieSum / (N * N * N - N);
    r.df = static_cast<int>(k) - 1;
    r.H = static_cast<float>(H);
    r.adjustedH = C > 0 ? static_cast<float>(H / C) : std::numeric_limits<float>::quiet_NaN();
    // The p-values are taken from the float H and H', so they match the rounded statistics that
    // are reported.
    r.p = ChiSquareCDFC(r.H, r.df);
    r.adjustedP = ChiSquareCDFC(r.adjustedH, r.df);
    double sumOfAverages = 0;
    for (float a : r.averageRanks)
        sumOfAverages += a;
    r.overallAverageRank = static_cast<float>(sumOfAverages / static_cast<double>(k));
    return r;
}

namespace {

constexpr const char* kFormat = "0.0000";

std::string number(double v) {
    return formatReportNumber(v, kFormat);
}

} // namespace

void writeKruskalWallisReport(ReportWriter& report, const std::string& responseName,
                              const std::string& factorName, const KruskalWallisGroups& groups,
                              const KruskalWallisResult& r) {
    report.addReportLine("");
    report.setReportTabs(8, kFormat);
    report.addReportTitle("Kruskal-Wallis Test:" + responseName + " versus " + factorName);
    report.addReportLine("");
    report.addReportLine("Kruskal-Wallis Test on " + responseName);
    report.addReportLine("");
    report.addReportHeader(factorName + "\tN\tMedian\tAve Rank");
    // sizes, medians and averageRanks are indexed by the same g as names, so the result must have
    // been computed from these groups.
    for (std::size_t g = 0; g < groups.names.size(); ++g)
        report.addReportLine(groups.names[g] + "\t" + std::to_string(r.sizes[g]) + "\t" +
                             number(r.medians[g]) + "\t" + number(r.averageRanks[g]));
    // The two tabs leave the Median column empty on the Overall row.
    report.addReportLine("Overall\t" + std::to_string(r.N) + "\t\t" + number(r.overallAverageRank));
    report.addReportLine("");
    const std::string df = "\tDF = " + std::to_string(r.df) + "\tP = ";
    report.addReportLine("H = " + number(r.H) + df + number(r.p));
    report.addReportLine("H = " + number(r.adjustedH) + df + number(r.adjustedP) +
                         " (adjusted for ties)");
}

RunOutcome runKruskalWallis(Workbook& book, const KruskalWallisOptions& options,
                            AnalysisContext& context) {
    const std::vector<ColumnChartKind> graphs = parseColumnChartKinds(options.graphs);
    if (!validateKruskalWallisEntries(options, context)) return RunOutcome::Stopped;
    std::optional<KruskalWallisGroups> groups = readGroups(book, options, context);
    // Every data refusal, whether a count of 0 or a length mismatch, reopens the dialog.
    if (!groups) return RunOutcome::ShowDialogAgain;
    const PooledRanks ranks = rankPooled(groups->values);
    const KruskalWallisResult result = computeKruskalWallis(*groups, ranks);
    ReportWriter& report = context.report();
    // The report names are the row-1 texts of the response and factor columns.
    writeKruskalWallisReport(report, book.textRC(1, parseColumnRef(options.response)),
                             book.textRC(1, parseColumnRef(options.factor)), *groups, result);
    report.showReportEnd();
    showColumnCharts(book, {options.response}, options.firstDataRow, graphs, context);
    return RunOutcome::Reported;
}

} // namespace tallyra
