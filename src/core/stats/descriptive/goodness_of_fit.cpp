/*
 * Runs the goodness-of-fit analysis on one worksheet column: the options are parsed and checked,
 * the chosen family is fitted, the column is binned into k equal-width classes and the observed
 * counts are set against the expected counts with the chi-squared test. Each check returns before
 * anything is drawn or written, so a refused run leaves no chart or report lines. The run then
 * opens the fit chart, writes the report and shows the ticked column charts, in that order.
 * goodnessOfFitChart only builds the chart description that the run hands to the context.
 */
#include "core/stats/descriptive/goodness_of_fit.h"

#include "core/analysis/context.h"
#include "core/charts/column_charts.h"
#include "core/error.h"
#include "core/report/number_format.h"
#include "core/report/report_writer.h"
#include "core/stats/descriptive/goodness_of_fit_engine.h"
#include "core/worksheet/columns.h"
#include "core/worksheet/number_text.h"
#include "core/worksheet/selection_checks.h"
#include "core/worksheet/workbook.h"

#include <optional>

namespace tallyra {

// Bars of the observed counts and a circle-marked line of the predicted counts share the same x
// values, the class centres, so each predicted point sits over its bar; barWidth set to the class
// width makes the bars touch.
ChartSpec goodnessOfFitChart(const std::string& columnName, const std::string& family,
                             const std::vector<double>& centres, double classWidth,
                             const std::vector<double>& observed,
                             const std::vector<double>& predicted) {
    ChartSpec chart;
    chart.caption = "Goodness of Fit plot for " + columnName;
    chart.title = "Goodness of fit for " + family + " distribution";
    chart.titleFontSize = 10;
    ChartSeries bars;
    bars.kind = SeriesKind::Histogram;
    bars.title = "Observed";
    bars.barWidth = classWidth;
    bars.x = centres;
    bars.y = observed;
    ChartSeries line;
    line.kind = SeriesKind::Line;
    line.title = "Predicted";
    line.marker = MarkerStyle::Circle;
    line.x = centres;
    line.y = predicted;
    chart.series.push_back(std::move(bars));
    chart.series.push_back(std::move(line));
    return chart;
}

RunOutcome runGoodnessOfFit(Workbook& book, const GoodnessOfFitOptions& options,
                            AnalysisContext& context) {
    // Both are parsed before any check, so an unknown graph kind or distribution throws before a
    // message or line appears.
    const std::vector<ColumnChartKind> graphs = parseColumnChartKinds(options.graphs);
    const GofFamily family = parseGofFamily(options.distribution);
    if (!validateVariable(options.variable, context))
        return RunOutcome::Stopped;
    const int col = parseColumnRef(options.variable);
    const int firstRow = parseFirstDataRow(options.firstDataRow);
    const std::vector<double> x = readNumericColumn(&book, col, firstRow, context);
    // An empty column brings the dialog back without a message of its own at this point.
    if (x.empty())
        return RunOutcome::ShowDialogAgain;

    // Alpha is kept as typed for the report line and parsed only for the comparison in the test.
    const std::optional<double> alpha = parseNumberText(options.alpha);
    if (!alpha) {
        context.showMessage("'" + options.alpha + "' is not a valid floating point value");
        return RunOutcome::ShowDialogAgain;
    }
    int k = 0;
    try {
        // A non-integer interval count is caught and shown as a message here, so it brings the
        // dialog back rather than ending the run with an Error.
        k = parseIntegerText(options.intervals);
    } catch (const Error& e) {
        context.showMessage(e.what());
        return RunOutcome::ShowDialogAgain;
    }
    // The fitted parameters and the total both cost a degree of freedom.
    const int df = k - 1 - gofEstimatedParameters(family);
    // For example, 25 intervals with Normal leave 25 − 1 − 2 = 22; with Exponential, 2 intervals
    // leave 0 and are refused, while 3 leave 1. Any accepted k is at least 3, so the edges hold at
    // least four positions.
    if (df < 1) {
        context.showMessage("Too few intervals for the test: " + std::to_string(k) +
                            " intervals leave " + std::to_string(df) + " degrees of freedom.");
        return RunOutcome::ShowDialogAgain;
    }
    // Checked before fitting, since the fits take logarithms of the values.
    if (const std::string problem = gofDomainProblem(family, x); !problem.empty()) {
        context.showMessage(problem);
        return RunOutcome::ShowDialogAgain;
    }

    const FittedDistribution fit = fitDistribution(family, x);
    // The uncentred binning gives the k + 1 edges used for the expected counts and the k observed
    // counts used by the test.
    const HistogramResult byEdges = Histogram(x, k, false);
    const std::vector<double> expected =
        expectedCounts(fit, byEdges.positions, static_cast<double>(x.size()));
    for (std::size_t j = 0; j < expected.size(); ++j) {
        // The statistic divides by each expected count, so a zero would make it infinite or NaN.
        if (expected[j] == 0) {
            context.showMessage("The expected count of interval " + std::to_string(j + 1) +
                                " is zero: use fewer intervals.");
            return RunOutcome::ShowDialogAgain;
        }
    }

    const std::string name = book.textRC(1, col);
    // The counts match those of byEdges because the binning does not depend on `centred`; only the
    // positions become the k class centres for the chart.
    const HistogramResult byCentres = Histogram(x, k, true);
    const double width = byEdges.positions[1] - byEdges.positions[0];
    context.showChart(goodnessOfFitChart(name, gofFamilyName(family), byCentres.positions, width,
                                         byCentres.counts, expected));

    // The upper tail: only a large statistic speaks against the fit.
    const GofTestResult test =
        GOFChi2Test(byEdges.counts, expected, df, THypothesisType::htRightTailed, *alpha);

    ReportWriter& report = context.report();
    report.addReportLine("");
    report.addReportTitle("Chi-Squared Goodness-of-Fit test : " + name);
    report.addReportLine("");
    report.addReportLine("Ho: Distribution fits the data");
    report.addReportLine("Ha: Distribution does not fit the data");
    report.addReportLine("");
    report.addReportLine("Tested significance : " + formatReportNumber(test.significance, "0.00000"));
    report.addReportLine("Alpha : " + options.alpha);
    report.addReportLine(test.decision == THypothesisResult::hrNotReject
                             ? "Data comes from tested distribution."
                             : "Data does not come from tested distribution.");
    // Closed-form fits keep converged true, so only the Beta, Gamma and Weibull fits can add this
    // warning, which goes both to the report and to the context.
    if (!fit.converged) {
        const std::string warning =
            "Warning : the maximum-likelihood fit of the distribution did not converge "
            "(maximum iterations reached) after " + std::to_string(fit.iterations) + " iterations.";
        report.addReportLine(warning);
        context.resultWarning(warning);
    }
    report.showReportEnd();
    showColumnCharts(book, {options.variable}, options.firstDataRow, graphs, context);
    return RunOutcome::Reported;
}

} // namespace tallyra
