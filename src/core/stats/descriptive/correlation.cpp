/*
 * Builds Pearson correlation and covariance matrices of two or more equal-length worksheet columns
 * and writes them as a tabbed report. runCorrelation and runCovariance share runMatrix, which
 * checks the selection, reads the columns into a matrix, computes the chosen matrix and writes
 * title, header and rows. It then shows the per-column charts. The same binder describes both
 * commands' options, used both for registration and for converting options back to command lines.
 */
#include "core/stats/descriptive/correlation.h"

#include "core/analysis/context.h"
#include "core/charts/column_charts.h"
#include "core/command/command.h"
#include "core/report/number_format.h"
#include "core/report/report_writer.h"
#include "core/worksheet/columns.h"
#include "core/worksheet/selection_checks.h"
#include "core/worksheet/workbook.h"

#include <cmath>
#include <limits>

namespace tallyra {

// Columns are variables and rows observations. The result is k × k for k columns, divided by n
// when biased and by n − 1 otherwise.
Eigen::MatrixXd Covariance(const Eigen::MatrixXd& data, bool biased) {
    const Eigen::Index n = data.rows();
    Eigen::MatrixXd centred = data.rowwise() - data.colwise().mean();
    // Refine each column's mean by its mean residual before the products.
    centred.rowwise() -= centred.colwise().mean();
    const double divisor = static_cast<double>(biased ? n : n - 1);
    return (centred.transpose() * centred) / divisor;
}

Eigen::MatrixXd CorrCoef(const Eigen::MatrixXd& data) {
    Eigen::MatrixXd c = Covariance(data);
    const Eigen::Index k = c.rows();
    Eigen::MatrixXd r(k, k);
    // The diagonal is set to exactly 1. A pair involving a column with zero variance has a zero
    // denominator and gets NaN, which the report prints as "*".
    for (Eigen::Index i = 0; i < k; ++i)
        for (Eigen::Index j = 0; j < k; ++j) {
            double denominator = std::sqrt(c(i, i) * c(j, j));
            r(i, j) = i == j ? 1.0
                      : denominator > 0 ? c(i, j) / denominator
                                        : std::numeric_limits<double>::quiet_NaN();
        }
    return r;
}

namespace {

constexpr const char* kFormat = "0.00000";
constexpr const char* kTooFew =
    "Invalid variables.\r\nToo few items.\r\nUse 2 or more numeric columns of equal length.";
constexpr const char* kLengthsDiffer =
    "Invalid variables.\r\nColumn lengths differ.\r\nUse 2 or more numeric columns of equal "
    "length.";

enum class MatrixKind { Correlation, Covariance };

void runMatrix(Workbook& book, const MatrixOptions& options, AnalysisContext& context,
               MatrixKind kind) {
    const std::vector<ColumnChartKind> graphs = parseColumnChartKinds(options.graphs);
    ReportWriter& report = context.report();
    report.setReportTabs(8, kFormat);
    // Stops when the selection check fails, before any report line is written.
    if (!checkVariablesSelected(options.variables, context))
        return;
    // One column has no pairs, so it is refused with the too-few message.
    if (options.variables.size() == 1) {
        context.showMessage(kTooFew);
        return;
    }

    std::vector<int> columns;
    int n = 0;
    // The first column's count sets n. A first column with no data ends the run without a message
    // here, and any later column whose count differs from n is refused.
    for (const std::string& line : options.variables) {
        int col = parseColumnRef(line);
        int count = countDataRows(&book, col, parseFirstDataRow(options.firstDataRow), context);
        if (columns.empty() && count == 0)
            return;
        if (!columns.empty() && count != n) {
            context.showMessage(kLengthsDiffer);
            return;
        }
        n = count;
        columns.push_back(col);
    }

    const int firstRow = parseFirstDataRow(options.firstDataRow);
    // One matrix column per selected worksheet column, n rows each, read from the first data row.
    Eigen::MatrixXd data(n, static_cast<Eigen::Index>(columns.size()));
    for (std::size_t j = 0; j < columns.size(); ++j) {
        std::vector<double> values = book.sheet().numbers(columns[j], firstRow, n);
        // Maps the vector's n doubles as a column and copies them into data.
        data.col(static_cast<Eigen::Index>(j)) = Eigen::Map<Eigen::VectorXd>(values.data(), n);
    }

    report.addReportLine("");
    Eigen::MatrixXd result = kind == MatrixKind::Correlation ? CorrCoef(data) : Covariance(data);
    std::vector<std::string> names;
    for (int col : columns)
        names.push_back(book.textRC(1, col));

    std::string title = kind == MatrixKind::Correlation ? "Correlations: " : "Covariance: ";
    for (std::size_t j = 0; j < names.size(); ++j)
        title += (j > 0 ? ", " : "") + names[j];
    report.addReportTitle(title);
    report.addReportLine("");
    // The leading tab leaves the first header cell empty above the row names.
    std::string header = "\t";
    for (const std::string& name : names)
        header += name + "\t";
    report.addReportLine(header);
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string row = names[i];
        for (std::size_t j = 0; j < names.size(); ++j) {
            double v = result(static_cast<Eigen::Index>(i), static_cast<Eigen::Index>(j));
            row += "\t";
            // Only correlations print "*" for NaN; covariance values are always formatted.
            row += kind == MatrixKind::Correlation && std::isnan(v) ? "*"
                                                                   : formatReportNumber(v, kFormat);
        }
        report.addReportLine(row);
    }
    if (kind == MatrixKind::Correlation) {
        report.addReportLine("");
        report.addReportLine("Cell Contents: Pearson correlation");
    }
    report.showReportEnd();
    showColumnCharts(book, options.variables, options.firstDataRow, graphs, context);
}

} // namespace

void runCorrelation(Workbook& book, const MatrixOptions& options, AnalysisContext& context) {
    runMatrix(book, options, context, MatrixKind::Correlation);
}

void runCovariance(Workbook& book, const MatrixOptions& options, AnalysisContext& context) {
    runMatrix(book, options, context, MatrixKind::Covariance);
}

namespace {

// Both commands accept the same three options, so one binder describes them.
CommandBinder<MatrixOptions> matrixBinder(const char* name, const char* summary) {
    return CommandBinder<MatrixOptions>(name, summary)
        .columns("vars", &MatrixOptions::variables, "two or more columns of equal length")
        .text("first-row", &MatrixOptions::firstDataRow, "the first data row")
        .list("graphs", &MatrixOptions::graphs,
              "charts per column: scatter, histogram, timeseries, boxplot");
}

CommandBinder<MatrixOptions> correlationBinder() {
    return matrixBinder("correlation", "Pearson correlation matrix");
}

CommandBinder<MatrixOptions> covarianceBinder() {
    return matrixBinder("covariance", "Covariance matrix");
}

} // namespace

// Each command runs through runMatrix with its own matrix kind.
void registerMatrixCommands(CommandRegistry& registry) {
    registry.add(correlationBinder().build(runCorrelation));
    registry.add(covarianceBinder().build(runCovariance));
}

// Uses the same binder as registration, so the generated command line uses the option names that
// the registered command parses.
CommandLine toCorrelationCommandLine(const MatrixOptions& options) {
    return correlationBinder().toCommandLine(options);
}

CommandLine toCovarianceCommandLine(const MatrixOptions& options) {
    return covarianceBinder().toCommandLine(options);
}

} // namespace tallyra
