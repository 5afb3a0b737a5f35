/*
 * Turns a computed TMtxMulLinReg into tab-separated report text through ReportWriter.
 * writeRegressionReport writes the title and fitted equation, then calls one writer per chosen
 * section in a fixed order. Each section writer sets its own tabs, adds a title and header, writes
 * one line per row and ends with an empty line. The descriptive and correlation sections share one
 * ColumnMoments, computed once from the predictor columns and Y in two passes over the data.
 * serialCorrelation and regressionEquation are also usable on their own, and every statistic is
 * formatted by formatReportNumber with the caller's format picture.
 */
#include "core/stats/regression/regression_report.h"

#include "core/report/number_format.h"
#include "core/report/report_writer.h"
#include "core/stats/distributions/distributions.h"
#include "core/stats/regression/mtx_mul_lin_reg.h"

#include <algorithm>
#include <cmath>

namespace tallyra {

namespace {

using Eigen::Index;

// One number cell after a tab.
void appendCell(std::string& line, double value, const std::string& format) {
    line += '\t';
    line += formatReportNumber(value, format);
}

// The column titles span two header lines. level is (1 − alpha)·100, so alpha 0.05 gives a level
// of 95 in both CI titles. For each coefficient, t = b/SE and the two-sided p-value is 2·min(T, 1
// − T), where T is the Student CDF at df degrees of freedom; a T of 0.99 gives p = 0.02. Rows are
// labelled from Variable 0, which is the constant when the model has one.
void writeCoefficients(ReportWriter& report, const TMtxMulLinReg& reg, const std::string& format) {
    const TRegResultClass& r = reg.RegressResult();
    const double df = reg.DegreesOfFreedom();
    const std::string level = formatReportNumber((1.0 - reg.Alpha()) * 100.0, "0.00 %");
    // Seven tab columns: the row label plus the six numeric cells appended below.
    report.setReportTabs(7, format);
    report.addReportTitle("Regression coefficients");
    report.addReportHeader("Independent\tRegression\tStandard\tT Value\tP Value\tLower\tUpper");
    report.addReportHeader("variable\tcoefficient\tdeviation\tHo: B=0\t\t" + level + " CI\t" +
                           level + " CI");
    for (Index i = 0; i < r.b.size(); ++i) {
        const double t = r.b(i) / r.SE(i);
        const double T = StudentCDF(t, df);
        std::string line = "Variable " + std::to_string(i);
        appendCell(line, r.b(i), format);
        appendCell(line, r.SE(i), format);
        appendCell(line, t, format);
        appendCell(line, 2.0 * std::min(T, 1.0 - T), format);
        // Column 0 of BCI is the lower bound of the coefficient's interval and column 1 the upper,
        // matching the Lower and Upper titles.
        appendCell(line, r.BCI(i, 0), format);
        appendCell(line, r.BCI(i, 1), format);
        report.addReportLine(line);
    }
    report.addReportLine("");
}

// One line per observation of reg.Y, paired with the fitted value and the residual at the same
// index, so YCalc and Residuals must hold at least as many values as Y.
void writeResiduals(ReportWriter& report, const TMtxMulLinReg& reg, const std::string& format) {
    const TRegResultClass& r = reg.RegressResult();
    report.setReportTabs(3, format);
    report.addReportTitle("Residuals");
    report.addReportHeader("Actual\tPredicted\tResidual");
    std::string line;
    for (Index i = 0; i < reg.Y.size(); ++i) {
        // The line is reassigned rather than appended to, so each row starts fresh while the
        // string's buffer is reused.
        line = formatReportNumber(reg.Y(i), format);
        appendCell(line, r.YCalc(i), format);
        appendCell(line, r.Residuals(i), format);
        report.addReportLine(line);
    }
    report.addReportLine("");
}

// A single tab stop at 100 separates label and value, so the values line up after labels of
// different lengths.
void writeStatistics(ReportWriter& report, const TMtxMulLinReg& reg, const std::string& format) {
    const TRegStatsClass& s = reg.RegressStatistics();
    report.setReportTabStops({100});
    report.addReportTitle("Basic regression statistics");
    report.addReportLine("Residuals variance : \t" + formatReportNumber(s.residualVariance, format));
    report.addReportLine("R squared : \t" + formatReportNumber(s.rSquared, format));
    report.addReportLine("Adjusted R squared :\t" + formatReportNumber(s.adjustedRSquared, format));
    report.addReportLine("F value : \t" + formatReportNumber(s.fValue, format));
    report.addReportLine("Probability of F : \t" + formatReportNumber(s.fProbability, format));
    report.addReportLine("");
}

// The columns the descriptive and correlation sections describe: the
// predictors, then the response.
struct DescribedColumns {
    PredictorColumns predictors;
    // This is a reference, so a DescribedColumns must not outlive the Y vector it was built from.
    const Eigen::VectorXd& y;

    // The count is the predictors plus one, so Y is always the last index.
    Index count() const { return predictors.cols() + 1; }
    // The row count comes from Y alone, and each predictor column is read for this many values.
    Index rows() const { return y.size(); }
    // Returns a pointer to contiguous values: predictor j comes from the column table, and any
    // index at or past the predictor count gives Y's data.
    const double* column(Index j) const {
        return j < predictors.cols() ? predictors.columns[static_cast<std::size_t>(j)] : y.data();
    }
};

// What both sections need, in two passes over the data whatever the number
// of columns: the means, minima and maxima, then the centred cross products
// gathered block by block (their diagonal gives the standard deviations).
struct ColumnMoments {
    Eigen::VectorXd mean, min, max;
    Eigen::Matrix<long double, Eigen::Dynamic, Eigen::Dynamic> cross; // Σ (xᵢ − x̄)(xⱼ − x̄)
};

// The first pass keeps a long double sum for each mean and a running min and max that start at the
// first value. With no rows, min and max stay NaN and the mean is 0/0, which is NaN. The second
// pass subtracts the means before multiplying, so the cross products avoid the cancellation of
// Σxᵢxⱼ − n·x̄ᵢx̄ⱼ.
ColumnMoments columnMoments(const DescribedColumns& data) {
    const Index n = data.rows(), q = data.count();
    ColumnMoments m;
    m.mean.resize(q);
    m.min.setConstant(q, NAN);
    m.max.setConstant(q, NAN);
    for (Index j = 0; j < q; ++j) {
        const double* x = data.column(j);
        long double sum = 0;
        double lo = n > 0 ? x[0] : NAN, hi = lo;
        for (Index i = 0; i < n; ++i) {
            sum += x[i];
            lo = std::min(lo, x[i]);
            hi = std::max(hi, x[i]);
        }
        m.mean(j) = static_cast<double>(sum / n);
        m.min(j) = lo;
        m.max(j) = hi;
    }
    m.cross.setZero(q, q);
    constexpr Index kBlock = 4096;
    // The buffer holds at most 4096 rows by q columns, so memory stays bounded however many
    // observations there are. The last, shorter block uses only its top rows.
    Eigen::MatrixXd block(std::min(n, kBlock), q);
    Eigen::MatrixXd part(q, q);
    for (Index start = 0; start < n; start += kBlock) {
        const Index rows = std::min(kBlock, n - start);
        for (Index j = 0; j < q; ++j)
            block.col(j).head(rows) =
                Eigen::Map<const Eigen::VectorXd>(data.column(j) + start, rows).array() -
                m.mean(j);
        // Bᵀ·B of the centred block gives every column pair's partial sum at once. Each block's
        // result is computed in double and then added into the long double total.
        part.noalias() = block.topRows(rows).transpose() * block.topRows(rows);
        m.cross += part.cast<long double>();
    }
    return m;
}

// The standard deviation divides the centred sum of squares by n − 1: n = 5 and cross(j, j) = 8
// give √2. With one row or none it is NaN. Predictor rows are labelled A column 0, 1, …, and the
// last row is labelled Y column.
void writeDescriptive(ReportWriter& report, const DescribedColumns& data, const ColumnMoments& m,
                      const std::string& format) {
    const Index n = data.rows();
    report.setReportTabs(5, format);
    report.addReportTitle("Descriptive Statistics");
    report.addReportHeader("Variable\tMean\tStd.Dev.\tMin\tMax");
    for (Index j = 0; j < data.count(); ++j) {
        std::string line = j + 1 < data.count() ? "A column " + std::to_string(j) : "Y column";
        appendCell(line, m.mean(j), format);
        appendCell(line, n > 1 ? static_cast<double>(std::sqrt(m.cross(j, j) / (n - 1))) : NAN,
                   format);
        appendCell(line, m.min(j), format);
        appendCell(line, m.max(j), format);
        report.addReportLine(line);
    }
    report.addReportLine("");
}

// Pearson correlations of the predictors and the response (last).
Eigen::MatrixXd correlations(const ColumnMoments& m) {
    // r(i, j) = cross(i, j)/√(cross(i, i)·cross(j, j)); for example, cross(0,0) = 4, cross(1,1) =
    // 9 and cross(0,1) = 2 give 2/6 ≈ 0.333. The diagonal is set to 1 even for a constant column,
    // while any off-diagonal entry involving a constant column is NaN.
    const Index q = m.cross.rows();
    Eigen::MatrixXd r(q, q);
    for (Index i = 0; i < q; ++i)
        for (Index j = 0; j < q; ++j) {
            const long double d = std::sqrt(m.cross(i, i) * m.cross(j, j));
            r(i, j) = i == j ? 1.0 : d > 0 ? static_cast<double>(m.cross(i, j) / d) : NAN;
        }
    return r;
}

void writeCorrelation(ReportWriter& report, const ColumnMoments& m, const std::string& format) {
    // p is the predictor count. The grid prints p + 1 columns, predictors then Y, with no row or
    // column labels.
    const Index p = m.cross.rows() - 1;
    const Eigen::MatrixXd r = correlations(m);
    report.setReportTabs(static_cast<int>(p + 1), format);
    report.addReportTitle("Correlation matrix");
    for (Index i = 0; i <= p; ++i) {
        std::string line;
        for (Index j = 0; j <= p; ++j) {
            if (j) line += '\t';
            line += formatReportNumber(r(i, j), format);
        }
        report.addReportLine(line);
    }
    report.addReportLine("");
}

// Lag 0 is skipped, since it compares the residuals with themselves, and lags 1 up to 10 follow
// one per line. The Durbin–Watson value is the approximation 2·(1 − r₁), so r₁ = 0.25 gives 1.5.
// It is written only when a lag 1 value exists.
void writeSerial(ReportWriter& report, const TMtxMulLinReg& reg, const std::string& format) {
    const std::vector<double> r = serialCorrelation(reg.RegressResult().Residuals);
    report.setReportTabs(2, format);
    report.addReportTitle("Serial correlation (up to 10th lag)");
    report.addReportHeader("Lag\tCorrelation");
    for (std::size_t j = 1; j < r.size(); ++j) {
        std::string line = std::to_string(j);
        appendCell(line, r[j], format);
        report.addReportLine(line);
    }
    if (r.size() > 1) {
        report.addReportLine("");
        report.addReportLine("Durbin-Watson value : " + formatReportNumber(2.0 * (1.0 - r[1]), format));
    }
}

} // namespace

// m = min(n, 11) lags, 0 to 10. For a block beginning at start, lag j pairs e[t] with e[t + j] for
// each t in the block while t + j < n, so len = min(rows, n − j − start). For example, n = 10,
// start 0 and j = 3 give 7 products, t = 0…6. Each sum is then divided by the lag 0 sum, so r[0]
// is 1 for non-zero residuals. An empty vector gives an empty result, and all-zero residuals give
// NaN throughout.
std::vector<double> serialCorrelation(const Eigen::VectorXd& e) {
    const Index n = e.size();
    const Index m = std::min<Index>(n, 11);
    // One pass over the residuals: every lag's products of a block are
    // summed while the block is in cache, the block sums in long double.
    std::vector<long double> sums(static_cast<std::size_t>(m), 0.0L);
    constexpr Index kBlock = 4096;
    for (Index start = 0; start < n; start += kBlock) {
        const Index rows = std::min(kBlock, n - start);
        for (Index j = 0; j < m; ++j) {
            const Index len = std::min(rows, n - j - start);
            if (len > 0)
                sums[static_cast<std::size_t>(j)] +=
                    e.segment(start, len).dot(e.segment(start + j, len));
        }
    }
    std::vector<double> r(static_cast<std::size_t>(m));
    for (Index j = 0; j < m; ++j)
        r[static_cast<std::size_t>(j)] = static_cast<double>(sums[static_cast<std::size_t>(j)] / sums[0]);
    return r;
}

// Coefficients are consumed in order: b(0) is the constant when constant is set, then one
// coefficient per label, so b needs at least as many entries as the labels plus the constant.
// Every term is joined with " + ", negative ones too: b = (1.5, 2, −3) with labels x1, x2 gives Y
// = 1.5 + 2 * x1 + -3 * x2 (numbers shown before formatting).
std::string regressionEquation(const Eigen::VectorXd& b, bool constant,
                               const std::vector<std::string>& labels, const std::string& format) {
    std::string equation = "Y = ";
    Index i = 0;
    if (constant) equation += formatReportNumber(b(i++), format);
    for (const std::string& label : labels) {
        if (i > 0) equation += " + ";
        equation += formatReportNumber(b(i++), format) + " * " + label;
    }
    return equation;
}

// The moments are computed only when the descriptive or correlation section is on, and only once
// for both. DescribedColumns refers to reg.Y, so it is used only within this call.
void writeRegressionReport(ReportWriter& report, const TMtxMulLinReg& reg,
                           const RegressionReportText& text, const RegressionSections& sections) {
    const std::string& format = text.format;
    report.addReportLine("");
    report.addReportBoldLine(text.title);
    report.addReportLine("");
    report.addReportLine(
        regressionEquation(reg.RegressResult().b, reg.Constant(), text.labels, format));
    report.addReportLine("");
    if (sections.coefficients) writeCoefficients(report, reg, format);
    if (sections.residuals) writeResiduals(report, reg, format);
    if (sections.statistics) writeStatistics(report, reg, format);
    if (sections.descriptive || sections.correlation) {
        const DescribedColumns data{reg.Predictors(), reg.Y};
        const ColumnMoments moments = columnMoments(data);
        if (sections.descriptive) writeDescriptive(report, data, moments, format);
        if (sections.correlation) writeCorrelation(report, moments, format);
    }
    if (sections.serial) writeSerial(report, reg, format);
}

} // namespace tallyra
