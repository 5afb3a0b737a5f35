#include "core/stats/regression/least_squares.h"

#include <Eigen/QR>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tallyra {

namespace {

using Eigen::Index;
using Eigen::MatrixXd;
using Eigen::VectorXd;
template <class S> using Mat = Eigen::Matrix<S, Eigen::Dynamic, Eigen::Dynamic>;
template <class S> using Vec = Eigen::Matrix<S, Eigen::Dynamic, 1>;
using Quad = __float128;

// Above this condition estimate a double factorisation loses more than
// about three of the twelve digits the reports are held to, so the
// factorisation moves to long double.
constexpr double kDoubleConditionLimit = 1e3;
// A scaled column whose distance from the span of the earlier columns is
// below this is taken as their linear combination.
constexpr double kDependenceTolerance = 1e-13;
constexpr int kMaxRefinementSteps = 10;

// Powers of two bringing each column's norm into [0.5, 1), so scaling is
// exact; an all-zero column keeps scale 1.
VectorXd columnScales(const MatrixXd& X) {
    VectorXd scale(X.cols());
    for (Index j = 0; j < X.cols(); ++j) {
        double norm = X.col(j).norm();
        int e = 0;
        if (norm > 0 && std::isfinite(norm)) std::frexp(norm, &e);
        scale(j) = std::ldexp(1.0, -e);
    }
    return scale;
}

// The QR factors one refinement step needs, at the factorisation's precision.
template <class S>
struct Factors {
    Eigen::ColPivHouseholderQR<Mat<S>> qr;
    Mat<S> R; // k × k upper triangle

    explicit Factors(const MatrixXd& X) : Factors(Eigen::ColPivHouseholderQR<Mat<S>>(X.cast<S>())) {}
    explicit Factors(Eigen::ColPivHouseholderQR<Mat<S>> factorisation)
        : qr(std::move(factorisation)) {
        const Index k = qr.cols();
        R = qr.matrixQR().topLeftCorner(k, k).template triangularView<Eigen::Upper>();
    }

    // Corrections (δb, δr) of the augmented system [I X; Xᵀ 0][δr; δb] = [f; g],
    // with X P = Q R: u₁ = R⁻ᵀ Pᵀ g, Qᵀ f = [d₁; d₂], δb = P R⁻¹ (d₁ − u₁),
    // δr = Q [u₁; d₂].
    void correct(const Vec<S>& f, const Vec<S>& g, Vec<S>& db, Vec<S>& dr) const {
        const Index k = R.cols();
        Vec<S> d = qr.householderQ().adjoint() * f;
        Vec<S> pg = qr.colsPermutation().transpose() * g;
        Vec<S> u1 = R.transpose().template triangularView<Eigen::Lower>().solve(pg);
        Vec<S> c = R.template triangularView<Eigen::Upper>().solve(d.head(k) - u1);
        db = qr.colsPermutation() * c;
        d.head(k) = u1;
        dr = qr.householderQ() * d;
    }

    // (XᵀX)⁻¹ = P R⁻¹ R⁻ᵀ Pᵀ.
    MatrixXd inverseGram() const {
        const Index k = R.cols();
        Mat<S> Rinv =
            R.template triangularView<Eigen::Upper>().solve(Mat<S>::Identity(k, k));
        Mat<S> Vp = Rinv * Rinv.transpose();
        Mat<S> V = qr.colsPermutation() * Vp * qr.colsPermutation().transpose();
        return V.template cast<double>();
    }
};

// Björck's iterative refinement of the least-squares solution: the
// residuals of the augmented system are formed in H (wider than the
// factorisation's S), the corrections solved with the factors, until the
// coefficients stop changing.
template <class S, class H>
std::vector<H> refinedSolution(const Factors<S>& factors, const MatrixXd& X, const VectorXd& y) {
    const Index n = X.rows(), k = X.cols();
    Vec<S> b0 = factors.qr.solve(y.cast<S>());
    std::vector<H> b(static_cast<std::size_t>(k)), r(static_cast<std::size_t>(n));
    for (Index j = 0; j < k; ++j)
        b[j] = static_cast<H>(b0(j));
    Vec<S> f(n), g(k), db, dr;
    double lastStep = INFINITY;
    for (int step = 0; step < kMaxRefinementSteps; ++step) {
        // f = y − r − X b, g = −Xᵀ r
        std::vector<H> fh(static_cast<std::size_t>(n));
        for (Index i = 0; i < n; ++i)
            fh[i] = static_cast<H>(y(i)) - r[i];
        for (Index j = 0; j < k; ++j) {
            const double* col = X.col(j).data();
            const H bj = b[j];
            H gj = 0;
            for (Index i = 0; i < n; ++i) {
                fh[i] -= static_cast<H>(col[i]) * bj;
                gj -= static_cast<H>(col[i]) * r[i];
            }
            g(j) = static_cast<S>(gj);
        }
        for (Index i = 0; i < n; ++i)
            f(i) = static_cast<S>(fh[i]);
        factors.correct(f, g, db, dr);
        double size = 0, bSize = 0;
        for (Index j = 0; j < k; ++j) {
            b[j] += static_cast<H>(db(j));
            size = std::max(size, std::abs(static_cast<double>(db(j))));
            bSize = std::max(bSize, std::abs(static_cast<double>(b[j])));
        }
        for (Index i = 0; i < n; ++i)
            r[i] += static_cast<H>(dr(i));
        // Converged when the correction is below the wide type's resolution,
        // or when it no longer shrinks (the refinement has stagnated).
        if (size <= bSize * 1e-19 || size > 0.5 * lastStep) break;
        lastStep = size;
    }
    return b;
}

template <class H>
void fittedAndResiduals(const MatrixXd& X, const VectorXd& y, const std::vector<H>& b,
                        LeastSquaresSolution& out) {
    const Index n = X.rows(), k = X.cols();
    std::vector<H> fit(static_cast<std::size_t>(n), H(0));
    for (Index j = 0; j < k; ++j) {
        const double* col = X.col(j).data();
        const H bj = b[j];
        for (Index i = 0; i < n; ++i)
            fit[i] += static_cast<H>(col[i]) * bj;
    }
    out.fitted.resize(n);
    out.residuals.resize(n);
    for (Index i = 0; i < n; ++i) {
        out.fitted(i) = static_cast<double>(fit[i]);
        out.residuals(i) = static_cast<double>(static_cast<H>(y(i)) - fit[i]);
    }
    out.b.resize(k);
    for (Index j = 0; j < k; ++j)
        out.b(j) = static_cast<double>(b[j]);
}

template <class S, class H>
void solveAt(const Factors<S>& factors, const MatrixXd& Xs, const VectorXd& ys,
             const MatrixXd& X, const VectorXd& y, const VectorXd& scale,
             LeastSquaresSolution& out) {
    std::vector<H> b = refinedSolution<S, H>(factors, Xs, ys);
    for (std::size_t j = 0; j < b.size(); ++j)
        b[j] *= static_cast<H>(scale(static_cast<Index>(j)));
    fittedAndResiduals<H>(X, y, b, out);
    out.V = scale.asDiagonal() * factors.inverseGram() * scale.asDiagonal();
}

// The first column, in the design's order, that lies in the span of the
// columns before it. With X P = Q R, the unpivoted triangular factor of X is
// that of the small matrix R Pᵀ, whose diagonal gives each column's distance
// from the span of the earlier ones (columns are scaled to norms near 1).
int dependentColumn(const Eigen::ColPivHouseholderQR<MatrixXd>& qr) {
    const Index n = qr.rows(), k = qr.cols();
    const Index m = std::min(n, k);
    MatrixXd RP = qr.matrixQR().topRows(m).triangularView<Eigen::Upper>();
    RP = RP * qr.colsPermutation().transpose();
    Eigen::HouseholderQR<MatrixXd> inOrder(RP);
    for (Index j = 0; j < m; ++j)
        if (!(std::abs(inOrder.matrixQR()(j, j)) > kDependenceTolerance))
            return static_cast<int>(j);
    return k > n ? static_cast<int>(n) : -1;
}

} // namespace

LeastSquaresSolution solveLeastSquares(const MatrixXd& X, const VectorXd& y,
                                       const VectorXd& rowScale) {
    const VectorXd scale = columnScales(X);
    MatrixXd Xs = X * scale.asDiagonal();
    VectorXd ys = y;
    if (rowScale.size() > 0) {
        Xs = rowScale.asDiagonal() * Xs;
        ys = rowScale.cwiseProduct(y);
    }
    LeastSquaresSolution out;
    Eigen::ColPivHouseholderQR<MatrixXd> qr(Xs);
    out.dependentColumn = dependentColumn(qr);
    if (out.dependentColumn >= 0) return out;
    Factors<double> factors(std::move(qr));
    const Index k = X.cols();
    out.conditionEstimate = std::abs(factors.R(0, 0)) / std::abs(factors.R(k - 1, k - 1));
    if (out.conditionEstimate <= kDoubleConditionLimit) {
        out.precision = LeastSquaresPrecision::Double;
        solveAt<double, long double>(factors, Xs, ys, X, y, scale, out);
    } else {
        out.precision = LeastSquaresPrecision::LongDouble;
        Factors<long double> wide(Xs);
        solveAt<long double, Quad>(wide, Xs, ys, X, y, scale, out);
    }
    return out;
}

} // namespace tallyra
