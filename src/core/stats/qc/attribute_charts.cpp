/*
 * Draws P, NP, U and C attribute control charts from one column of counts. runAttributeChart
 * checks the limit settings, the historical value and the sample size, then reads and checks the
 * counts. It turns the counts into the charted statistic, finds the centre and the three-sigma
 * limits, clamps them, and hands a control chart spec to the context. Every refusal returns
 * ShowDialogAgain.
 */
#include "core/stats/qc/attribute_charts.h"

#include "core/analysis/context.h"
#include "core/error.h"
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

using Kind = AttributeChartKind;

const char* chartName(Kind kind) {
    switch (kind) {
    case Kind::P: return "P Chart";
    case Kind::NP: return "NP Chart";
    case Kind::U: return "U Chart";
    case Kind::C: return "C Chart";
    }
    return "";
}

// The three-sigma limits around a centre line.
void setLimits(Kind kind, double n, double center, double& upper, double& lower) {
    double sigma = 0;
    switch (kind) {
    // P with centre 0.1 and n = 100 gives sigma = √(0.09/100) = 0.03 and limits 0.19 and 0.01.
    case Kind::P: sigma = std::sqrt(center * (1 - center) / n); break;
    // NP with centre 10 and n = 100 gives sigma = √(10·0.9) = 3 and limits 19 and 1.
    case Kind::NP: sigma = std::sqrt(center * (1 - center / n)); break;
    case Kind::U: sigma = std::sqrt(center / n); break;
    case Kind::C: sigma = std::sqrt(center); break;
    }
    upper = center + 3 * sigma;
    lower = center - 3 * sigma;
}

} // namespace

RunOutcome runAttributeChart(Kind kind, Workbook& book, const AttributeChartOptions& options,
                             AnalysisContext& context) {
    constexpr RunOutcome refused = RunOutcome::ShowDialogAgain;
    const auto limits = limitSettings(options, context);
    if (!limits || !validateVariable(options.data, context))
        return refused;
    // proportion chooses the message wording and enables the 0 to 1 range check.
    const bool proportion = kind == Kind::P || kind == Kind::NP;
    std::optional<double> historical;
    if (!options.historical.empty()) {
        historical = parseNumberText(options.historical);
        if (!historical) {
            context.showMessage(proportion ? "Historical p error!" : "Historical mu error!");
            return refused;
        }
        if (proportion && !(*historical >= 0 && *historical <= 1)) {
            context.showMessage("Invalid value of Historical p!");
            return refused;
        }
    }
    // n stays 1 for the C chart, which has no sample size.
    double n = 1;
    if (kind != Kind::C) {
        if (options.sampleSize.empty()) {
            context.showMessage("Sample size null!");
            return refused;
        }
        int size = 0;
        // A parse failure leaves size at 0, which the check below refuses with the same message as
        // a non-positive size.
        try {
            size = parseIntegerText(options.sampleSize);
        } catch (const Error&) {
        }
        // A size of 0 or less would divide by zero (the U chart too).
        if (size < 1) {
            context.showMessage("Sample size error!");
            return refused;
        }
        n = size;
    }
    const int column = parseColumnRef(options.data);
    const int firstRow = parseFirstDataRow(options.firstDataRow);
    const std::vector<double> counts = readNumericColumn(&book, column, firstRow, context);
    if (counts.empty())
        return refused;
    if (*std::min_element(counts.begin(), counts.end()) < 0) {
        context.showMessage("Value must be positive!");
        return refused;
    }
    // The P, NP and U charts refuse any count above n.
    if (kind != Kind::C && *std::max_element(counts.begin(), counts.end()) > n) {
        context.showMessage("Value must be less than sample size!");
        return refused;
    }

    std::vector<double> statistic = counts;
    // P and U chart counts per unit of n; NP and C chart the raw counts.
    if (kind == Kind::P || kind == Kind::U)
        for (double& v : statistic)
            v /= n;
    // P counts 8, 12, 10 with n = 100 become 0.08, 0.12 and 0.10, giving a centre of 0.10.
    double center = std::accumulate(statistic.begin(), statistic.end(), 0.0) /
                    static_cast<double>(statistic.size());
    // A historical value replaces the mean only when optionsDialog is false. For NP it is scaled
    // to n·p, and for U it is divided by n.
    if (!options.optionsDialog && historical) {
        switch (kind) {
        case Kind::P: center = *historical; break;
        case Kind::NP: center = n * *historical; break;
        case Kind::U: center = *historical / n; break;
        case Kind::C: center = *historical; break;
        }
    }
    double upper = 0, lower = 0;
    setLimits(kind, n, center, upper, lower);
    // applyBounds adjusts the computed limits using the limit settings before the clamps below.
    applyBounds(limits->upper, limits->lower, upper, lower);
    // P with centre 0.02 and n = 50 gives sigma ≈ 0.0198, so a lower limit near −0.039 is raised
    // to 0.
    if (kind == Kind::P || kind == Kind::NP)
        lower = std::max(lower, 0.0);
    if (kind == Kind::P)
        upper = std::min(upper, 1.0);
    // The chart title comes from the kind, the series name from the column's row-1 text, and the
    // axis reads "Proportion" only for P.
    context.showChart(controlChartSpec(chartName(kind), book.textRC(1, column),
                                       kind == Kind::P ? "Proportion" : "Sample Count", statistic,
                                       center, upper, lower));
    return RunOutcome::Reported;
}

} // namespace tallyra
