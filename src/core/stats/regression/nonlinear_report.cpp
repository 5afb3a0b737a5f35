#include "core/stats/regression/nonlinear_report.h"

#include "core/report/number_format.h"
#include "core/report/report_writer.h"

#include <algorithm>
#include <numeric>

namespace tallyra {

void writeNonlinearReport(ReportWriter& report, const NonlinearReportInput& in) {
    report.addReportLine("");
    report.addReportTitle("Non-linear regression analysis : " + in.responseName + " versus " +
                          in.predictorName);
    report.addReportLine("");
    report.addReportHeader(nonlinearModelNames()[static_cast<std::size_t>(in.model)] + " test");
    report.addReportLine("The regression equation is :  " +
                         modelEquation(in.model, in.coefficients, in.format, in.user));
    const bool named = isClosedFormModel(in.model) || in.model == kUserModel;
    for (std::size_t j = 0; j < in.coefficients.size(); ++j) {
        const std::string label =
            named ? std::string(1, static_cast<char>('a' + j)) : "B[" + std::to_string(j) + "]";
        report.addReportLine(label + " = " + formatReportNumber(in.coefficients[j], in.format));
    }
    if (in.stop && (*in.stop == OptStopReason::OptResSingular ||
                    *in.stop == OptStopReason::OptResBigLambda ||
                    *in.stop == OptStopReason::OptResMaxIter))
        report.addReportLine("Warning : the fit did not converge (" +
                             std::string(stopReasonText(*in.stop)) + ") after " +
                             std::to_string(in.iterations) + " iterations.");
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
