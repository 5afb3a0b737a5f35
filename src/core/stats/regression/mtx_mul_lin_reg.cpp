/*
 * Wraps solveLeastSquares as MulLinRegress, which checks lengths and weights and turns a
 * rank-deficient result into an Error naming the offending column. RegressTest derives the fit
 * statistics and scales V into the covariance of b. TMtxMulLinReg ties these together: Recalc
 * reads Columns or A, fits with or without weights, runs RegressTest and adds t-based confidence
 * limits. The setters only mark the results stale, or recompute at once when AutoUpdate is set.
 */
#include "core/stats/regression/mtx_mul_lin_reg.h"

#include "core/error.h"
#include "core/stats/distributions/distributions.h"

#include <cmath>
#include <limits>

namespace tallyra {

namespace {

using Eigen::Index;
using Eigen::MatrixXd;
using Eigen::VectorXd;

// j counts design columns: with a constant, 0 is the intercept and the rest shift down by one.
// Past the given names, A's columns are numbered from 1, so with a constant and one name, j = 2
// gives "column 2".
std::string designColumnName(int j, bool constant, const std::vector<std::string>& names) {
    if (constant) {
        if (j == 0) return "the constant term";
        --j;
    }
    if (j < static_cast<int>(names.size())) return names[static_cast<std::size_t>(j)];
    return "column " + std::to_string(j + 1);
}

// Refuses a design that is not of full column rank, naming the first column
// that the ones before it already determine.
LeastSquaresSolution checkedFit(LeastSquaresSolution fit, const PredictorColumns& A,
                                bool constant, const std::vector<std::string>& names) {
    const int j = fit.dependentColumn;
    if (j < 0) return fit;
    const Index k = A.cols() + (constant ? 1 : 0);
    // With fewer rows than coefficients, the column found is the first surplus one, so the message
    // speaks of observations instead of a linear combination.
    if (A.rows < k)
        throw Error("MulLinRegress : " + std::to_string(A.rows) +
                    " observations cannot determine " + std::to_string(k) +
                    " coefficients; " + designColumnName(j, constant, names) +
                    " has no observations left.");
    throw Error("MulLinRegress : " + designColumnName(j, constant, names) +
                " is a linear combination of the columns before it; the design is not of full "
                "column rank.");
}

} // namespace

LeastSquaresSolution MulLinRegress(const VectorXd& y, const MatrixXd& A, bool constant,
                                   const std::vector<std::string>& columnNames) {
    return MulLinRegress(y, PredictorColumns::of(A), constant, columnNames);
}

LeastSquaresSolution MulLinRegress(const VectorXd& y, const MatrixXd& A, bool constant,
                                   const VectorXd& weights,
                                   const std::vector<std::string>& columnNames) {
    return MulLinRegress(y, PredictorColumns::of(A), constant, weights, columnNames);
}

LeastSquaresSolution MulLinRegress(const VectorXd& y, const PredictorColumns& A, bool constant,
                                   const std::vector<std::string>& columnNames) {
    if (y.size() != A.rows) throw Error("MulLinRegress: y.Length <> A.Rows");
    return checkedFit(solveLeastSquares(A, constant, y), A, constant, columnNames);
}

LeastSquaresSolution MulLinRegress(const VectorXd& y, const PredictorColumns& A, bool constant,
                                   const VectorXd& weights,
                                   const std::vector<std::string>& columnNames) {
    if (y.size() != weights.size()) throw Error("MulLinRegress: Y.Length<>Weights.Length");
    if (y.size() != A.rows) throw Error("MulLinRegress: y.Length <> A.Rows");
    // One nonzero weight passes; whether the rows that count determine the coefficients is left to
    // the rank check on the scaled design.
    if (!(weights.array() != 0).any()) throw Error("MulLinRegress : All weights are zero.");
    // Rows scaled by √w: the unweighted problem of the weighted one (a
    // normalisation w/Σw would only rescale V, which is undone at once).
    const VectorXd s = weights.cwiseSqrt();
    return checkedFit(solveLeastSquares(A, constant, y, s), A, constant, columnNames);
}

void RegressTest(const VectorXd& y, const VectorXd& yCalc, const VectorXd& residuals, MatrixXd& V,
                 const VectorXd* weights, bool constant, TRegStatsClass& stats, VectorXd& SE) {
    if (y.size() != yCalc.size()) throw Error("RegressTest: Y.Length <> YCalc.Length");
    if (weights && weights->size() != y.size())
        throw Error("RegressTest: Weights.Length <> Y.Length");
    const Index n = y.size();
    const Index k = V.rows();
    // k includes the constant when there is one, since V covers the whole design.
    const Index d = n - k;
    auto w = [&](Index i) -> long double { return weights ? (*weights)(i) : 1.0L; };

    double s2 = 0;
    if (d <= 0) {
        // The values follow the field order of TRegStatsClass. s2 stays 0, so V and SE are zeroed
        // below.
        stats = {0, 1, 0, 0, 1};
    } else {
        long double yMean = 0;
        // Without a constant, yMean stays 0, so SST and SSR are uncentred sums of squares.
        if (constant) {
            long double sw = 0, swy = 0;
            for (Index i = 0; i < n; ++i) {
                sw += w(i);
                swy += w(i) * y(i);
            }
            yMean = swy / sw;
        }
        long double sst = 0, ssr = 0, sse = 0;
        for (Index i = 0; i < n; ++i) {
            const long double wi = w(i);
            const long double dy = y(i) - yMean, df = yCalc(i) - yMean;
            const long double e = residuals(i);
            sst += wi * dy * dy;
            ssr += wi * df * df;
            sse += wi * e * e;
        }
        // Residual degrees of freedom n − k with and without a constant.
        s2 = static_cast<double>(sse / d);
        stats.residualVariance = s2;
        stats.rSquared = static_cast<double>(ssr / sst);
        stats.adjustedRSquared =
            1.0 - (1.0 - stats.rSquared) * static_cast<double>(n - 1) / static_cast<double>(d);
        // The negated test also catches a NaN variance, and an exact fit gives an infinite F.
        if (!(s2 > 0)) {
            stats.fValue = std::numeric_limits<double>::infinity();
            stats.fProbability = 0;
        } else {
            // With a constant and k = 3, dfR = 2, counting only the two slopes.
            const double dfR = static_cast<double>(constant ? k - 1 : k);
            stats.fValue = static_cast<double>(ssr / dfR) / s2;
            stats.fProbability = FCDFC(stats.fValue, dfR, static_cast<double>(d));
        }
    }
    // This runs for d ≤ 0 too, where s2 = 0 zeroes the covariance.
    V *= s2;
    // Tiny negative diagonal entries from rounding are clamped to 0 before the square root.
    SE = V.diagonal().cwiseMax(0.0).cwiseSqrt();
}

void TMtxMulLinReg::SetAlpha(double alpha) {
    // Alpha only affects the confidence limits, so it marks the results stale but does not call
    // changed() and never recomputes at once.
    if (alpha == alpha_) return;
    alpha_ = alpha;
    stale_ = true;
}

void TMtxMulLinReg::SetConstant(bool constant) {
    if (constant == constant_) return;
    constant_ = constant;
    changed();
}

void TMtxMulLinReg::SetUseWeights(bool useWeights) {
    if (useWeights == useWeights_) return;
    useWeights_ = useWeights;
    changed();
}

void TMtxMulLinReg::changed() {
    stale_ = true;
    if (AutoUpdate) Recalc();
}

PredictorColumns TMtxMulLinReg::Predictors() const {
    // Columns takes precedence whenever it is nonempty. The view of A points into A's storage, so
    // A must stay unchanged during the fit.
    return Columns.columns.empty() ? PredictorColumns::of(A) : Columns;
}

void TMtxMulLinReg::Recalc() {
    const PredictorColumns X = Predictors();
    // The statistics below get the same weights as the fit, so both use the same weighted sums.
    LeastSquaresSolution fit = useWeights_ ? MulLinRegress(Y, X, constant_, Weights, ColumnNames)
                                           : MulLinRegress(Y, X, constant_, ColumnNames);
    precision_ = fit.precision;
    V_ = std::move(fit.V);
    RegressTest(Y, fit.fitted, fit.residuals, V_, useWeights_ ? &Weights : nullptr, constant_,
                stats_, result_.SE);
    result_.b = std::move(fit.b);
    result_.YCalc = std::move(fit.fitted);
    result_.Residuals = std::move(fit.residuals);
    const Index k = result_.b.size();
    // k includes the constant: n = 12 with a constant and two predictors gives dfE = 9.
    dfE_ = static_cast<int>(Y.size() - k);
    // With no residual degrees of freedom, t is NaN, so both confidence limits come out NaN.
    const double t = dfE_ > 0 ? StudentCDFInv(1.0 - alpha_ / 2.0, dfE_)
                              : std::numeric_limits<double>::quiet_NaN();
    result_.BCI.resize(k, 2);
    result_.BCI.col(0) = result_.b - t * result_.SE;
    result_.BCI.col(1) = result_.b + t * result_.SE;
    // An Error thrown earlier in Recalc leaves the results and the stale flag as they were.
    stale_ = false;
}

} // namespace tallyra
