/*
 * Draws P, NP, U and General NP control charts for samples of differing sizes, from a counts
 * column and a sample-size column. runUnequalChart checks the options, the historical value and
 * both columns in a fixed order; each failure shows one message and returns ShowDialogAgain. It
 * then takes the historical rate or the pooled rate Σc/Σn, and computeLimits builds the per-sample
 * statistic, limits and centre line. Finally the function assembles the statistic, UCL, LCL and
 * centre-line series.
 */
#include "core/stats/qc/unequal_attribute_charts.h"

#include "core/analysis/context.h"
#include "core/error.h"
#include "core/report/number_format.h"
#include "core/stats/qc/control_chart_description.h"
#include "core/stats/qc/variables_chart_input.h"
#include "core/worksheet/columns.h"
#include "core/worksheet/number_text.h"
#include "core/worksheet/selection_checks.h"
#include "core/worksheet/workbook.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tallyra {

namespace {

using Kind = UnequalChartKind;

// The trailing empty string is reached only for a value outside the four enumerators.
const char* chartName(Kind kind) {
    switch (kind) {
    case Kind::P: return "P Chart";
    case Kind::NP: return "NP Chart";
    case Kind::U: return "U Chart";
    case Kind::GeneralNP: return "General NP Chart";
    }
    return "";
}

// The statistic, its per-sample limits and centre line.
struct Limits {
    // Every vector holds one entry per sample; center is per-sample because the NP centre line n·p
    // varies with each sample's size.
    std::vector<double> statistic, upper, lower, center;
};

Limits computeLimits(Kind kind, const std::vector<double>& c, const std::vector<double>& n,
                     double rate) {
    const std::size_t k = c.size();
    // The centre starts at the rate, which P and U keep; NP and General NP overwrite it.
    Limits out{std::vector<double>(k), std::vector<double>(k), std::vector<double>(k),
               std::vector<double>(k, rate)};
    for (std::size_t j = 0; j < k; ++j) {
        switch (kind) {
        case Kind::P: {
            // Worked value: with rate 0.1 and n = 100, h = 3·sqrt(0.0009) = 0.09, giving limits
            // 0.19 and 0.01. With n = 25, h = 0.18, so the lower limit max(−0.08, 0) becomes 0.
            const double h = 3 * std::sqrt(rate * (1 - rate) / n[j]);
            out.statistic[j] = c[j] / n[j];
            out.upper[j] = std::min(rate + h, 1.0);
            out.lower[j] = std::max(rate - h, 0.0);
            break;
        }
        case Kind::NP: {
            // Worked value: with n = 50 and rate 0.1, np = 5 and h = 3·sqrt(4.5) ≈ 6.364, giving
            // UCL 11.364 (below the cap of 50) and LCL max(−1.364, 0) = 0.
            const double np = n[j] * rate;
            const double h = 3 * std::sqrt(np * (1 - rate));
            out.statistic[j] = c[j];
            out.center[j] = np;
            out.upper[j] = std::min(np + h, n[j]);
            out.lower[j] = std::max(np - h, 0.0);
            break;
        }
        case Kind::U: {
            // The U upper limit has no cap. Worked value: with rate 2 and n = 4, h = 3·sqrt(0.5) ≈
            // 2.121, giving UCL 4.121 and LCL 0.
            const double h = 3 * std::sqrt(rate / n[j]);
            out.statistic[j] = c[j] / n[j];
            out.upper[j] = rate + h;
            out.lower[j] = std::max(rate - h, 0.0);
            break;
        }
        case Kind::GeneralNP: {
            // Worked value: with c = 8, n = 50 and rate 0.1, the statistic is (8 − 5)/sqrt(4.5) ≈
            // 1.414, inside the fixed ±3 lines.
            const double np = n[j] * rate;
            // A pooled rate of 0 or 1 leaves no spread: the statistic is not
            // finite and is left out of the chart.
            out.statistic[j] = (c[j] - np) / std::sqrt(np * (1 - rate));
            out.center[j] = 0;
            out.upper[j] = 3;
            out.lower[j] = -3;
            break;
        }
        }
    }
    return out;
}

} // namespace

RunOutcome runUnequalChart(Kind kind, Workbook& book, const UnequalChartOptions& options,
                           AnalysisContext& context) {
    constexpr RunOutcome refused = RunOutcome::ShowDialogAgain;
    const auto bounds = limitSettings(options, context);
    if (!bounds || !validateVariable(options.data, context))
        return refused;
    std::optional<double> historical;
    // An empty box leaves historical unset, so the pooled rate is used below.
    if (!options.historical.empty()) {
        historical = parseNumberText(options.historical);
        // For U the value is a rate that must exceed 0; for the other charts it is a proportion in
        // [0, 1]. The negated comparisons make a NaN fail either check.
        const bool rate = kind == Kind::U;
        if (!historical) {
            context.showMessage(rate ? "Historical mu error!" : "Historical p error!");
            return refused;
        }
        if (rate ? !(*historical > 0) : !(*historical >= 0 && *historical <= 1)) {
            context.showMessage(rate ? "Invalid value of Historical mu!"
                                     : "Invalid value of Historical p!");
            return refused;
        }
    }
    // The size box goes through the same resolution as the subgroup-size box but must then parse
    // as a column reference, since each sample carries its own size.
    const std::string sizeText = resolveSizeText(book, options.sampleSize);
    if (sizeText.empty()) {
        context.showMessage("Sample size null!");
        return refused;
    }
    int sizeColumn = 0;
    try {
        sizeColumn = parseColumnRef(sizeText);
    } catch (const Error&) {
        context.showMessage("Sample size error!");
        return refused;
    }
    // options.data has already passed validateVariable above before it is parsed here.
    const int column = parseColumnRef(options.data);
    if (sizeColumn == column) {
        context.showMessage("Please use different columns for data and subgroup size!");
        return refused;
    }
    const int firstRow = parseFirstDataRow(options.firstDataRow);
    // Both columns are counted from the same first row; a zero count returns without another
    // message here.
    const int k = countDataRows(&book, column, firstRow, context);
    if (k == 0)
        return refused;
    const int m = countDataRows(&book, sizeColumn, firstRow, context);
    if (m == 0)
        return refused;
    if (k != m) {
        context.showMessage(
            "The following must be the same length: data column and sample size column.");
        return refused;
    }
    const std::vector<double> c = book.sheet().numbers(column, firstRow, k);
    const std::vector<double> n = book.sheet().numbers(sizeColumn, firstRow, k);
    // Both min_element calls need k ≥ 1, which the count checks ensure. Counts may be zero but not
    // negative, while sizes must be strictly positive because they are divisors in computeLimits.
    if (*std::min_element(c.begin(), c.end()) < 0) {
        context.showMessage("Value must be positive!");
        return refused;
    }
    if (*std::min_element(n.begin(), n.end()) <= 0) {
        context.showMessage("Sample size must be positive!");
        return refused;
    }
    // Each count is compared with its own sample size, not with the total.
    for (int j = 0; j < k; ++j)
        if (c[static_cast<std::size_t>(j)] > n[static_cast<std::size_t>(j)]) {
            context.showMessage("Value must be less than sample size!");
            return refused;
        }

    // Worked value: counts 2 and 3 over sizes 40 and 60 give a pooled rate of 5/100 = 0.05,
    // whereas averaging the per-sample proportions would give 0.05 only by coincidence.
    const double rate = historical ? *historical
                                   : std::accumulate(c.begin(), c.end(), 0.0) /
                                         std::accumulate(n.begin(), n.end(), 0.0);
    const Limits limits = computeLimits(kind, c, n, rate);

    ChartSpec chart = limitLinesChartSpec(chartName(kind), book.textRC(1, column),
                                          kind == Kind::P ? "Proportion" : "Sample Count");
    if (kind == Kind::NP || kind == Kind::GeneralNP)
        chart.left.labelSize = 20;
    // Only NP names its statistic "NP Value"; P, U and General NP all use "P Value".
    ChartSeries values = indexedSeries(SeriesKind::Line, kind == Kind::NP ? "NP Value" : "P Value",
                                       chart_colors::kBlue, limits.statistic);
    values.marker = MarkerStyle::Triangle;
    // Judged by the computed limits, also when bounds are shown.
    values.highlighted = pointsOutOfControl(limits.statistic, limits.upper, limits.lower);
    chart.series.push_back(std::move(values));
    const std::size_t count = limits.statistic.size();
    // A checked bound becomes a constant line of count points that replaces the per-sample
    // computed limits in the drawing.
    chart.series.push_back(
        indexedSeries(SeriesKind::Stairs, "UCL", chart_colors::kRed,
                      bounds->upper ? std::vector<double>(count, *bounds->upper) : limits.upper));
    chart.series.push_back(
        indexedSeries(SeriesKind::Stairs, "LCL", chart_colors::kRed,
                      bounds->lower ? std::vector<double>(count, *bounds->lower) : limits.lower));
    // Only P and U label the centre line with the rate to four decimals; NP draws its varying
    // centre as steps, and General NP draws a flat line at 0.
    if (kind == Kind::P || kind == Kind::U)
        chart.series.push_back(indexedSeries(SeriesKind::Line,
                                             "CL = " + formatChartNumber(rate, "0.0000"),
                                             chart_colors::kBlue, limits.center));
    else
        chart.series.push_back(indexedSeries(kind == Kind::NP ? SeriesKind::Stairs
                                                              : SeriesKind::Line,
                                             "CL", chart_colors::kBlue, limits.center));
    context.showChart(chart);
    return RunOutcome::Reported;
}

} // namespace tallyra
