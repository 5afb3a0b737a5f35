/*
 * Estimates normal-distribution process capability from subgrouped data and draws it.
 * runCapability checks the dialog entries, reads the data column and forms subgroups (fixed-size
 * runs or one per ID text). It hands them, with the optional limits and historical values, to
 * capabilityAnalysis, whose CapabilityResult then feeds both capabilityChart and writeReport.
 * capabilityAnalysis takes the within sigma from pooled subgroup spread (or moving ranges) and the
 * overall sigma from all values, both divided by capabilityC4, and derives the C and P index
 * families and the observed and expected PPM from them. Each failing check shows its message and
 * returns Stopped.
 */
#include "core/stats/qc/capability.h"

#include "core/analysis/context.h"
#include "core/charts/histogram_chart.h"
#include "core/error.h"
#include "core/report/number_format.h"
#include "core/report/report_writer.h"
#include "core/stats/distributions/distributions.h"
#include "core/stats/qc/subgroups.h"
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

// Indexed by n − 2, so entry 0 is n = 2 and the 24th entry is n = 25; capabilityC4 keeps the index
// inside that span.
constexpr double kC4Table[] = {0.7979, 0.8862, 0.9213, 0.9400, 0.9515, 0.9594, 0.9650, 0.9693,
                               0.9727, 0.9754, 0.9776, 0.9794, 0.9810, 0.9823, 0.9835, 0.9845,
                               0.9854, 0.9862, 0.9869, 0.9876, 0.9882, 0.9887, 0.9892, 0.9896};

// Arithmetic mean; the vector must be non-empty.
double mean(const std::vector<double>& v) {
    return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

// Sum of squared deviations from the given centre; with the vector's own mean as centre it is the
// numerator of the sample variance.
double squaresAround(const std::vector<double>& v, double centre) {
    double sum = 0;
    for (double x : v)
        sum += (x - centre) * (x - centre);
    return sum;
}

// Tails of the normal distribution through erfc.
double tailBelow(double x, double mu, double sigma) {
    // P(X < x) for X ~ N(mu, sigma), written with erfc. Example: x = mu − 3σ gives 0.5·erfc(3/√2)
    // ≈ 0.00135, i.e. about 1350 PPM.
    return 0.5 * std::erfc((mu - x) / (sigma * std::sqrt(2.0)));
}
// P(X > x), the mirror of tailBelow; erfc of a large argument keeps a tiny tail accurate where 1 −
// Φ would round to 0.
double tailAbove(double x, double mu, double sigma) {
    return 0.5 * std::erfc((x - mu) / (sigma * std::sqrt(2.0)));
}

// A side is filled only when its limit is given, and the total counts a missing side as 0. With
// limits at mu ± 3σ each side is about 1350 and the total about 2700.
PartsPerMillion expectedPpm(std::optional<double> lsl, std::optional<double> usl, double mu,
                            double sigma) {
    PartsPerMillion ppm;
    if (lsl)
        ppm.below = 1e6 * tailBelow(*lsl, mu, sigma);
    if (usl)
        ppm.above = 1e6 * tailAbove(*usl, mu, sigma);
    ppm.total = ppm.below.value_or(0) + ppm.above.value_or(0);
    return ppm;
}

// Cp, CpU, CpL, Cpk (or the P family) for one sigma.
void indices(const CapabilityResult& r, double sigma, std::optional<double>& whole,
             std::optional<double>& upper, std::optional<double>& lower,
             std::optional<double>& k) {
    // Cp needs both limits. Example usl 10, lsl 4, mean 8, sigma 0.5: whole = 6/3 = 2, upper =
    // 2/1.5 ≈ 1.333, lower = 4/1.5 ≈ 2.667, so k ≈ 1.333.
    if (r.lsl && r.usl)
        whole = (*r.usl - *r.lsl) / (6 * sigma);
    if (r.usl)
        upper = (*r.usl - r.mean) / (3 * sigma);
    if (r.lsl)
        lower = (r.mean - *r.lsl) / (3 * sigma);
    // With only one limit, k takes that side's index and whole stays nullopt.
    if (upper && lower)
        k = std::min(*upper, *lower);
    else
        k = upper ? upper : lower;
}

} // namespace

// The table is used only for whole n from 2 to 25. Fractional n, or n outside that span, falls
// through to the formula, e.g. n = 30 gives 116/117 ≈ 0.9915.
double capabilityC4(double n) {
    if (n >= 2 && n <= 25 && n == std::floor(n))
        return kC4Table[static_cast<int>(n) - 2];
    return 4 * (n - 1) / (4 * n - 3);
}

double withinSigma(const std::vector<std::vector<double>>& subgroups) {
    // squares pools each subgroup's squared deviations from its own mean, d sums their degrees of
    // freedom, and all keeps the values in order for the moving-range fallback.
    double squares = 0, d = 0;
    std::vector<double> all;
    for (const std::vector<double>& g : subgroups) {
        // Empty subgroups are skipped; a subgroup of one adds 0 to both squares and d.
        if (g.empty())
            continue;
        squares += squaresAround(g, mean(g));
        d += static_cast<double>(g.size()) - 1;
        all.insert(all.end(), g.begin(), g.end());
    }
    // Example sizes 5, 5, 4: d = 11, and the divisor is capabilityC4(12) = 0.9776 from the table.
    if (d > 0)
        return std::sqrt(squares / d) / capabilityC4(d + 1);
    // d stays 0 when every non-empty subgroup holds one value; then the absolute differences of
    // consecutive values are averaged instead.
    double moving = 0;
    for (std::size_t i = 1; i < all.size(); ++i)
        moving += std::fabs(all[i] - all[i - 1]);
    // The factor is 1/1.128, so a mean moving range of 1.5 gives σ ≈ 1.33.
    return moving / static_cast<double>(all.size() - 1) * 0.88652482269503554615;
}

// Needs at least two values so that n − 1 is not zero; runCapability refuses a single value before
// reaching this.
double overallSigma(const std::vector<double>& values) {
    const double n = static_cast<double>(values.size());
    return std::sqrt(squaresAround(values, mean(values)) / (n - 1)) / capabilityC4(n);
}

CapabilityResult capabilityAnalysis(const std::vector<std::vector<double>>& subgroups,
                                    std::optional<double> lsl, std::optional<double> usl,
                                    std::optional<double> historicalMean,
                                    std::optional<double> historicalSigma) {
    // Flattens the subgroups in their order. The overall sigma, the estimated mean and both
    // observed PPM use this flat list whatever the grouping.
    std::vector<double> values;
    for (const std::vector<double>& g : subgroups)
        values.insert(values.end(), g.begin(), g.end());
    CapabilityResult r;
    r.lsl = lsl;
    r.usl = usl;
    r.n = static_cast<int>(values.size());
    // A historical mean moves the centre of every index and expected tail. A historical sigma
    // replaces only the within sigma, so the P family always reflects the data.
    r.mean = historicalMean ? *historicalMean : mean(values);
    r.sigmaWithin = historicalSigma ? *historicalSigma : withinSigma(subgroups);
    r.sigmaOverall = overallSigma(values);
    indices(r, r.sigmaWithin, r.cp, r.cpu, r.cpl, r.cpk);
    indices(r, r.sigmaOverall, r.pp, r.ppu, r.ppl, r.ppk);

    // Observed PPM is the share of values strictly beyond a limit times 10⁶, so a value equal to a
    // limit counts as inside. Example: 2 of 50 values above USL give 40000.
    const double n = static_cast<double>(values.size());
    if (lsl)
        r.observed.below = 1e6 * static_cast<double>(std::count_if(
                                     values.begin(), values.end(),
                                     [&](double x) { return x < *lsl; })) / n;
    if (usl)
        r.observed.above = 1e6 * static_cast<double>(std::count_if(
                                     values.begin(), values.end(),
                                     [&](double x) { return x > *usl; })) / n;
    r.observed.total = r.observed.below.value_or(0) + r.observed.above.value_or(0);
    // Both expected PPM use the same mean, so they differ only through the sigma.
    r.within = expectedPpm(lsl, usl, r.mean, r.sigmaWithin);
    r.overall = expectedPpm(lsl, usl, r.mean, r.sigmaOverall);
    return r;
}

ChartSpec capabilityChart(const std::vector<double>& values, const CapabilityResult& result,
                          const std::string& columnName, int intervals) {
    ChartSpec chart;
    chart.caption = "CAPA : " + columnName;
    chart.title = "Process Capability Analysis for " + columnName + "\n";
    chart.titleFontSize = 12;

    // Frequencies per class, with intervals 0 for automatic classes. The bars set the bottom axis,
    // and their centres anchor the density grid below.
    const HistogramBars bars = histogramBars(values, HistogramKind::Frequency, intervals);
    ChartSeries histogram = histogramSeries(bars, "Histogram");
    histogram.color = ChartColor{0, 0, 255};
    histogram.inLegend = false;
    chart.series.push_back(std::move(histogram));
    applyHistogramAxes(chart, bars);
    chart.bottom.titleFontSize = kAxisTitleFontSize;

    // The density grid: 3N + 18 points a third of the centres' span over N
    // apart, from nine steps below the first centre.
    const double bMin = bars.classes.centres.front(), bMax = bars.classes.centres.back();
    const double n = static_cast<double>(values.size());
    const double step = (bMax - bMin) / (3 * n);
    const double start = bMin - 3 * (bMax - bMin) / n;
    // Example: 10 values with centres 1 … 5 give step ≈ 0.133, start = −0.2 and 48 points ending
    // near 6.067, eight steps past the last centre.
    const int points = 3 * static_cast<int>(values.size()) + 18;
    ChartSeries within, overall;
    within.kind = overall.kind = SeriesKind::Line;
    within.title = "Within";
    overall.title = "Overall";
    within.color = chart_colors::kRed;
    overall.color = chart_colors::kBlack;
    within.pen = {chart_colors::kRed, 2, PenStyle::Solid};
    overall.pen = {chart_colors::kBlack, 2, PenStyle::Dash};
    // The density values are on a different scale from the frequencies, so both curves use the
    // right axis.
    within.rightAxis = overall.rightAxis = true;
    double highest = 0;
    for (int i = 0; i < points; ++i) {
        const double x = start + i * step;
        within.addPoint(x, NormalPDF(x, result.mean, result.sigmaWithin));
        overall.addPoint(x, NormalPDF(x, result.mean, result.sigmaOverall));
        // Only finite densities can raise the right axis's top; if none is positive, the range
        // stays unset.
        for (double y : {within.y.back(), overall.y.back()})
            if (std::isfinite(y))
                highest = std::max(highest, y);
    }
    ChartAxis right;
    right.title = "Probability Density";
    right.titleFontSize = kAxisTitleFontSize;
    if (highest > 0)
        right.setRange(0, highest);
    chart.right = right;
    chart.series.push_back(std::move(within));
    chart.series.push_back(std::move(overall));

    // The data axis reaches every bar, the curves and both limits, so that
    // a limit far from the data still shows.
    double low = std::min(bMin - bars.classes.width / 2, start);
    double high = std::max(bMax + bars.classes.width / 2, start + (points - 1) * step);
    for (const auto& [limit, mark] : {std::pair{result.lsl, "LSL"}, std::pair{result.usl, "USL"}}) {
        if (!limit)
            continue;
        // Each limit line runs from 0 up to the histogram axis's maximum, spanning the full height
        // of the bars.
        ChartLine line{*limit, 0, *limit, bars.axisMaximum};
        line.pen = ChartPen{chart_colors::kRed, 3, PenStyle::Dash};
        line.mark = mark;
        chart.lines.push_back(line);
        low = std::min(low, *limit);
        high = std::max(high, *limit);
    }
    // The range is set only when both ends are finite and high > low; a 3 % pad on each side keeps
    // the outermost bar, curve or limit off the frame.
    if (std::isfinite(low) && std::isfinite(high) && high > low) {
        const double pad = (high - low) * 0.03;
        chart.bottom.setRange(low - pad, high + pad);
    }
    return chart;
}

namespace {

// The dialog's optional number boxes: nullopt when empty; false after the
// message when the text is not a number.
bool readOptionalNumber(const std::string& text, const char* message,
                        std::optional<double>& value, AnalysisContext& context) {
    // An empty box succeeds and leaves value as the caller initialised it; only non-empty text is
    // parsed.
    if (text.empty())
        return true;
    value = parseNumberText(text);
    if (!value)
        context.showMessage(message);
    return value.has_value();
}

// Constant size s: runs of s consecutive values, the last one holding what
// is left; the whole column when s > N.
std::vector<std::vector<double>> byConstantSize(const std::vector<double>& values, int size) {
    // Example: 10 values with size 4 give groups of 4, 4 and 2. The size must be at least 1 so
    // that i advances.
    std::vector<std::vector<double>> groups;
    for (std::size_t i = 0; i < values.size(); i += static_cast<std::size_t>(size))
        groups.emplace_back(values.begin() + static_cast<std::ptrdiff_t>(i),
                            values.begin() + static_cast<std::ptrdiff_t>(
                                                 std::min(values.size(), i + size)));
    return groups;
}

// ID column: one subgroup per distinct ID text (byte order), rows of one ID
// in worksheet order; nullopt after a message.
std::optional<std::vector<std::vector<double>>> byIdColumn(const Workbook& book,
                                                           const std::vector<double>& values,
                                                           int idColumn, int firstRow,
                                                           AnalysisContext& context) {
    // Zero filled ID rows stops here without a message of its own; any other count must equal the
    // number of data values.
    const int ids = countFilledRows(&book, idColumn, firstRow, context);
    if (ids == 0)
        return std::nullopt;
    if (ids != static_cast<int>(values.size())) {
        context.showMessage(
            "The following must be the same length: data column and subgroup size column.");
        return std::nullopt;
    }
    std::vector<std::string> texts;
    for (int i = 0; i < ids; ++i)
        texts.push_back(book.textRC(firstRow + i, idColumn));
    // Row indexes are sorted stably instead of the rows, which keeps rows of one ID in worksheet
    // order. Example IDs B, A, B, A: the order 1, 3, 0, 2 gives A = {v1, v3} and B = {v0, v2}.
    std::vector<std::size_t> order(texts.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return texts[a] < texts[b]; });
    std::vector<std::vector<double>> groups;
    // A new group starts at each change of text in sorted order, so equal IDs anywhere in the
    // column fall into one group.
    for (std::size_t j = 0; j < order.size(); ++j) {
        if (j == 0 || texts[order[j]] != texts[order[j - 1]])
            groups.emplace_back();
        groups.back().push_back(values[order[j]]);
    }
    return groups;
}

// A missing value prints as "*", a present one with four decimals.
std::string numberOrStar(const std::optional<double>& v) {
    return v ? formatReportNumber(*v, "0.0000") : "*";
}

// Writes the sections in a fixed order: process data, within indices, overall indices, then
// observed, within and overall PPM. Each section opens with an empty line and a header.
void writeReport(ReportWriter& report, const CapabilityResult& r, const std::string& name) {
    auto line = [&](const std::string& label, const std::string& value) {
        report.addReportLine(label + "\t" + value);
    };
    auto number = [](double v) { return formatReportNumber(v, "0.0000"); };
    auto block = [&](const char* header) {
        report.addReportLine("");
        report.addReportHeader(header);
    };
    // The total always prints as a number, because a missing side counts as 0.
    auto ppm = [&](const char* header, const PartsPerMillion& p) {
        block(header);
        line("PPM < LSL", numberOrStar(p.below));
        line("PPM > USL", numberOrStar(p.above));
        line("PPM Total", number(p.total));
    };
    report.addReportLine("");
    report.setReportTabs(8, "0.0000");
    report.addReportTitle("Process Capability Analysis:" + name);
    block("Process Data");
    line("USL", numberOrStar(r.usl));
    line("LSL", numberOrStar(r.lsl));
    line("Sample N", std::to_string(r.n));
    line("Mean", number(r.mean));
    line("StDev(Within)", number(r.sigmaWithin));
    line("StDev(Overall)", number(r.sigmaOverall));
    block("Potential(Within) Capability");
    line("Cp", numberOrStar(r.cp));
    line("CpU", numberOrStar(r.cpu));
    line("CpL", numberOrStar(r.cpl));
    line("Cpk", numberOrStar(r.cpk));
    block("Overall Capability");
    line("Pp", numberOrStar(r.pp));
    line("PPU", numberOrStar(r.ppu));
    line("PPL", numberOrStar(r.ppl));
    line("Ppk", numberOrStar(r.ppk));
    ppm("Observed Performance", r.observed);
    ppm("Within Performance", r.within);
    ppm("Overall Performance", r.overall);
    report.showReportEnd();
}

} // namespace

// Checks follow the dialog's order: data column, historical mean and sigma, subgroup size, limits,
// first row and intervals. The data are read only after every entry has passed.
RunOutcome runCapability(Workbook& book, const CapabilityOptions& options,
                         AnalysisContext& context) {
    if (!validateVariable(options.data, context))
        return RunOutcome::Stopped;
    const int dataCol = parseColumnRef(options.data);
    std::optional<double> histMean, histSigma, lsl, usl;
    if (!readOptionalNumber(options.historicalMean, "Historical mean error!", histMean, context) ||
        !readOptionalNumber(options.historicalSigma, "Historical sigma error!", histSigma,
                            context))
        return RunOutcome::Stopped;
    // A sigma of zero or below would turn every index and tail around.
    if (histSigma && !(*histSigma > 0)) {
        context.showMessage("Historical sigma error!");
        return RunOutcome::Stopped;
    }
    const std::optional<SubgroupSize> size =
        parseSubgroupSize(resolveSizeText(book, options.subgroupSize), dataCol, context);
    if (!size)
        return RunOutcome::Stopped;
    if (!readOptionalNumber(options.lowerLimit, "Lower specification limit error!", lsl, context) ||
        !readOptionalNumber(options.upperLimit, "Upper specification limit error!", usl, context))
        return RunOutcome::Stopped;
    if (!lsl && !usl) {
        context.showMessage("You didn't specify any lower or upper specification limit.");
        return RunOutcome::Stopped;
    }
    // Equal limits are refused as well, because !(lsl < usl) holds when they match.
    if (lsl && usl && !(*lsl < *usl)) {
        context.showMessage("The lower specification limit must be below the upper one.");
        return RunOutcome::Stopped;
    }
    const int firstRow = parseFirstDataRow(options.firstDataRow);
    int intervals = 0;
    // An empty intervals entry keeps 0, the automatic classes.
    if (!options.intervals.empty()) {
        const std::optional<int> chosen = parseIntervalCount(options.intervals, context);
        if (!chosen)
            return RunOutcome::Stopped;
        intervals = *chosen;
    }

    const std::vector<double> values = readNumericColumn(&book, dataCol, firstRow, context);
    if (values.empty())
        return RunOutcome::Stopped;
    // A single value has no spread, and overallSigma would divide by n − 1 = 0.
    if (values.size() == 1) {
        context.showMessage("Not enough data.");
        return RunOutcome::Stopped;
    }
    std::vector<std::vector<double>> groups;
    if (size->layout == SubgroupLayout::Constant) {
        groups = byConstantSize(values, size->size);
    } else {
        auto read = byIdColumn(book, values, size->idColumn, firstRow, context);
        if (!read)
            return RunOutcome::Stopped;
        groups = std::move(*read);
    }
    const CapabilityResult result = capabilityAnalysis(groups, lsl, usl, histMean, histSigma);
    // Row 1 of the data column names the chart and the report, whatever firstDataRow says.
    const std::string name = book.textRC(1, dataCol);
    // The chart and the report use the same result, so both show the same estimates.
    context.showChart(capabilityChart(values, result, name, intervals));
    writeReport(context.report(), result, name);
    return RunOutcome::Reported;
}

} // namespace tallyra
