/*
 * Runs a multiple linear regression from the dialog's options. It validates the response and
 * predictor entries and reads the columns into RegressionData. It then hands them to
 * TMtxMulLinReg, writes the report and opens charts of the response. Every early return gives
 * ShowDialogAgain before any report output.
 */
#include "core/stats/regression/multiple_regression.h"

#include "core/analysis/context.h"
#include "core/charts/column_charts.h"
#include "core/report/report_writer.h"
#include "core/stats/regression/mtx_mul_lin_reg.h"

namespace tallyra {

namespace {

// Builds a comma list with no spaces: {"X1","X2","X3"} gives "X1,X2,X3", and an empty vector gives
// an empty string.
std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i ? "," : "") + names[i];
    return text;
}

} // namespace

RunOutcome runMultipleRegression(Workbook& book, const MultipleRegressionOptions& options,
                                 AnalysisContext& context) {
    // The chart kinds are parsed first but used only at the end, after the report has been
    // written.
    const std::vector<ColumnChartKind> graphs = parseColumnChartKinds(options.graphs);
    // Both a response and at least one predictor line are required; either being empty sends the
    // user back to the dialog.
    if (options.response.empty() || options.predictors.empty()) {
        context.showMessage("Invalid response and predictors variable.\r\nToo few items.");
        return RunOutcome::ShowDialogAgain;
    }
    if (!checkPredictorLines(options.response, options.predictors, context))
        return RunOutcome::ShowDialogAgain;
    const double alpha = parseRegressionAlpha(options.alpha);
    std::optional<RegressionData> data = readRegressionData(
        book, options.response, options.predictors, options.firstDataRow, options, context);
    // An empty result from readRegressionData means nothing is fitted and nothing is written.
    if (!data) return RunOutcome::ShowDialogAgain;

    TMtxMulLinReg reg;
    reg.Y = std::move(data->y);
    reg.Columns = data->predictors; // the worksheet's own columns, not copied
    reg.Weights = std::move(data->weights);
    reg.ColumnNames = data->predictorNames;
    reg.SetUseWeights(options.useWeights);
    reg.SetConstant(!options.removeIntercept);
    reg.SetAlpha(alpha);
    // Recalc is called only after the data and all three settings are assigned, so the fit sees
    // every one of them.
    reg.Recalc();

    // The response name follows the colon directly, so response "Y" with predictors X1 and X2
    // gives "Multiple linear regression analysis:Y versus X1,X2".
    const RegressionReportText text{"Multiple linear regression analysis:" + data->responseName +
                                        " versus " + joined(data->predictorNames),
                                    data->predictorNames, options.format};
    ReportWriter& report = context.report();
    writeRegressionReport(report, reg, text, sectionsOf(options));
    report.showReportEnd();
    // Charts are drawn for the response column only, never for the predictors.
    showColumnCharts(book, {options.response}, options.firstDataRow, graphs, context);
    return RunOutcome::Reported;
}

} // namespace tallyra
