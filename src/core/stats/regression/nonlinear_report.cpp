/*
 * Renders one fit held in a NonlinearReportInput. writeNonlinearReport writes the heading, the
 * equation and the coefficient lines. For an iterative fit it also asks nonlinearWarning for a
 * line and, when that is empty, writes a standard-error table with t-based confidence intervals.
 * The run calls nonlinearWarning too, so the context gets the same text. fittedDataChart builds a
 * two-series chart from x, y and fitted vectors that share one index.
 */
#include "core/stats/regression/nonlinear_report.h"

#include "core/report/number_format.h"
#include "core/report/report_writer.h"
#include "core/stats/distributions/distributions.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace tallyra {

namespace {

// "a", "b", "c" for the closed-form and user models, "B[j]" for the others.
std::string coefficientLabel(const NonlinearReportInput& in, std::size_t j) {
    // Index 0 gives "a" and 2 gives "c". The fixed iterative models get "B[0]", "B[1]", and so on.
    const bool named = isClosedFormModel(in.model) || in.model == kUserModel;
    return named ? std::string(1, static_cast<char>('a' + j)) : "B[" + std::to_string(j) + "]";
}

} // namespace

void writeNonlinearReport(ReportWriter& report, const NonlinearReportInput& in) {
    report.addReportLine("");
    report.addReportTitle("Non-linear regression analysis : " + in.responseName + " versus " +
                          in.predictorName);
    report.addReportLine("");
    // in.model indexes the name list directly, so it must be 0 … 16.
    report.addReportHeader(nonlinearModelNames()[static_cast<std::size_t>(in.model)] + " test");
    report.addReportLine("The regression equation is :  " +
                         modelEquation(in.model, in.coefficients, in.format, in.user));
    for (std::size_t j = 0; j < in.coefficients.size(); ++j)
        report.addReportLine(coefficientLabel(in, j) + " = " +
                             formatReportNumber(in.coefficients[j], in.format));
    // Closed-form fits leave stop empty and end after the coefficient lines.
    if (!in.stop) return;
    const std::string warning = nonlinearWarning(in);
    if (!warning.empty()) report.addReportLine(warning);
    // Standard errors belong to a solution: a fit that did not converge
    // shows none.
    if (!warning.empty() || in.standardErrors.size() != in.coefficients.size() ||
        in.degreesOfFreedom <= 0)
        return;

    // (1 − alpha)·100 labels the interval columns, for example 95 for alpha 0.05.
    const std::string level = formatReportNumber((1.0 - in.alpha) * 100.0, "0.00 %");
    // Two-sided quantile: alpha 0.05 asks for the 0.975 point of Student's t with the fit's
    // degrees of freedom. Each bound is then value ∓ t·error.
    const double t = StudentCDFInv(1.0 - in.alpha / 2.0, in.degreesOfFreedom);
    report.addReportLine("");
    report.setReportTabs(5, in.format);
    report.addReportTitle("Coefficient standard errors");
    report.addReportHeader("Coefficient\tValue\tStandard\tLower\tUpper");
    report.addReportHeader("\t\terror\t" + level + " CI\t" + level + " CI");
    for (std::size_t j = 0; j < in.coefficients.size(); ++j) {
        const double b = in.coefficients[j], se = in.standardErrors[j];
        std::string line = coefficientLabel(in, j);
        // Value, error, lower and upper bound follow the label, tab-separated for the five tabs
        // set above.
        for (double v : {b, se, b - t * se, b + t * se}) line += "\t" + formatReportNumber(v, in.format);
        report.addReportLine(line);
    }
    report.addReportLine("");
    report.addReportLine("Residual sum of squares : \t" + formatReportNumber(in.sumOfSquares, in.format));
    report.addReportLine("Degrees of freedom : \t" + std::to_string(in.degreesOfFreedom));
}

std::string nonlinearWarning(const NonlinearReportInput& in) {
    // Without a stop the fit is closed-form. A passed convergence test gives no warning even when
    // the method stopped for a failure reason.
    if (!in.stop || in.check.converged) return "";
    std::string reason;
    // The listed failure stops name themselves. Any other stop is explained by the check: the
    // singular flag first, otherwise the relative offset.
    switch (*in.stop) {
    case OptStopReason::OptResSingular:
    case OptStopReason::OptResBigLambda:
    case OptStopReason::OptResMaxIter:
    case OptStopReason::OptResZeroStep:
    case OptStopReason::OptResNotFound: reason = stopReasonText(*in.stop); break;
    default:
        if (in.check.singular) {
            reason = stopReasonText(OptStopReason::OptResSingular);
        } else {
            char offset[32];
            // One-decimal exponent form such as 3.2e-04; 32 bytes hold any double printed this
            // way.
            std::snprintf(offset, sizeof offset, "%.1e", in.check.relativeOffset);
            reason = std::string("relative offset ") + offset + " above the tolerance";
        }
    }
    return "Warning : the fit did not converge (" + reason + ") after " +
           std::to_string(in.iterations) + " iterations.";
}

ChartSpec fittedDataChart(const std::string& responseName, const std::string& predictorName,
                          const std::vector<double>& x, const std::vector<double>& y,
                          const std::vector<double>& fitted) {
    ChartSpec chart;
    chart.caption = "Data Fitted Graph of " + responseName;
    chart.title = "";
    chart.left.title = responseName;
    chart.left.titleFontSize = kAxisTitleFontSize;
    chart.left.labelSize = 20;
    chart.bottom.title = predictorName;
    chart.bottom.titleFontSize = kAxisTitleFontSize;

    ChartSeries data;
    data.kind = SeriesKind::Point;
    data.title = "Data";
    data.marker = MarkerStyle::Cross;
    data.pen.width = 2;
    data.x = x;
    data.y = y;

    // The curve in increasing x, so that unsorted data draw no zigzag.
    std::vector<std::size_t> order(x.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorting indices rather than values keeps each fitted value with its own x. stable_sort keeps
    // equal x in data order.
    std::stable_sort(order.begin(), order.end(), [&](auto i, auto j) { return x[i] < x[j]; });
    ChartSeries curve;
    curve.kind = SeriesKind::Line;
    curve.title = "Fitted Values";
    curve.pen.style = PenStyle::Dash;
    for (std::size_t i : order) curve.addPoint(x[i], fitted[i]);

    chart.series = {std::move(data), std::move(curve)};
    return chart;
}

} // namespace tallyra
