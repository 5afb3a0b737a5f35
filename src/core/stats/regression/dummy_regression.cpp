/*
 * Fits a regression of one response column on seasonal dummy columns followed by any predictor
 * columns. seasonalDummies builds the L − 1 indicator columns from each row's position alone.
 * runDummyRegression first checks the level, response and predictor lines, then reads the data. It
 * places the dummies ahead of the predictors in the engine's matrix A, names them DV1 … before the
 * predictor names, and sets weights, intercept and alpha. It then recalculates and writes the
 * report and the response's column charts.
 */
#include "core/stats/regression/dummy_regression.h"

#include "core/analysis/context.h"
#include "core/charts/column_charts.h"
#include "core/error.h"
#include "core/report/report_writer.h"
#include "core/stats/regression/mtx_mul_lin_reg.h"
#include "core/worksheet/columns.h"

namespace tallyra {

Eigen::MatrixXd seasonalDummies(Eigen::Index n, int levels) {
    Eigen::MatrixXd dv = Eigen::MatrixXd::Zero(n, levels - 1);
    for (Eigen::Index i = 0; i < n; ++i) {
        const Eigen::Index level = i % levels; // 0 is the reference level
        // Rows cycle through the levels. With levels = 4, rows 0, 4 and 8 are the reference and
        // stay all zero, and row 5 has level 1, so it sets column 0.
        if (level > 0) dv(i, level - 1) = 1;
    }
    return dv;
}

RunOutcome runDummyRegression(Workbook& book, const DummyRegressionOptions& options,
                              AnalysisContext& context) {
    const std::vector<ColumnChartKind> graphs = parseColumnChartKinds(options.graphs);
    const int levels = parseIntegerText(options.level);
    // The range is checked before the response and predictor lines, so a bad level throws instead
    // of reopening the dialog.
    if (levels < 2 || levels > 10)
        throw Error("The dummy-variable level must be from 2 to 10.");
    if (options.response.empty()) {
        context.showMessage("Invalid response variable.\r\nToo few items.");
        return RunOutcome::ShowDialogAgain;
    }
    if (!checkPredictorLines(options.response, options.predictors, context))
        return RunOutcome::ShowDialogAgain;
    const double alpha = parseRegressionAlpha(options.alpha);
    const int p = static_cast<int>(options.predictors.size());
    // levels + p is passed as the number of observations the fit needs; too few leaves data empty
    // and the dialog is shown again.
    std::optional<RegressionData> data =
        readRegressionData(book, options.response, options.predictors, options.firstDataRow,
                           options, context, levels + p);
    if (!data) return RunOutcome::ShowDialogAgain;

    const Eigen::Index n = data->y.size();
    TMtxMulLinReg reg;
    // The intercept is not in A. With levels = 3 and p = 2, A is n × 4, ordered DV1, DV2 and then
    // the two predictors.
    reg.A.resize(n, levels - 1 + p);
    reg.A.leftCols(levels - 1) = seasonalDummies(n, levels);
    for (int j = 0; j < p; ++j)
        reg.A.col(levels - 1 + j) =
            Eigen::Map<const Eigen::VectorXd>(data->predictors.columns[static_cast<std::size_t>(j)], n);
    std::vector<std::string> labels;
    for (int j = 1; j < levels; ++j)
        labels.push_back("DV" + std::to_string(j));
    // ColumnNames starts as a copy of the dummy labels, and each predictor name is appended to
    // both. The rank-deficiency message and the report therefore name the same columns in the same
    // order.
    reg.ColumnNames = labels;
    for (const std::string& name : data->predictorNames) {
        labels.push_back(name);
        reg.ColumnNames.push_back(name);
    }
    // Only y and weights are moved out. The predictor values were already copied into A, and
    // predictorNames is still read by the title loop below.
    reg.Y = std::move(data->y);
    reg.Weights = std::move(data->weights);
    reg.SetUseWeights(options.useWeights);
    reg.SetConstant(!options.removeIntercept);
    reg.SetAlpha(alpha);
    // The setters above only mark the engine stale unless AutoUpdate is on; this call does the fit
    // and throws Error for a rank-deficient design.
    reg.Recalc();

    std::string title = "Dummy-variable regression analysis:" + data->responseName;
    for (std::size_t j = 0; j < data->predictorNames.size(); ++j)
        title += (j ? "," : " versus ") + data->predictorNames[j];
    ReportWriter& report = context.report();
    writeRegressionReport(report, reg, {title, labels, options.format}, sectionsOf(options));
    report.showReportEnd();
    showColumnCharts(book, {options.response}, options.firstDataRow, graphs, context);
    return RunOutcome::Reported;
}

} // namespace tallyra
