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

// The design [1 | A] (or A) with its columns scaled by powers of two and its
// rows by `rowScale`, read without being copied.
struct Design {
    const PredictorColumns& A;
    bool constant;
    VectorXd scale;           // per design column, powers of two
    const VectorXd& rowScale; // empty when unweighted

    Index rows() const { return A.rows; }
    Index cols() const { return A.cols() + (constant ? 1 : 0); }
    // Column j of the unscaled design: null for the column of ones.
    const double* column(Index j) const {
        if (constant) {
            if (j == 0) return nullptr;
            --j;
        }
        return A.columns[static_cast<std::size_t>(j)];
    }
    // The scaled design in S (what is factorised).
    template <class S>
    void fill(Mat<S>& out) const {
        out.resize(rows(), cols());
        for (Index j = 0; j < cols(); ++j) {
            const double* x = column(j);
            for (Index i = 0; i < rows(); ++i) {
                double v = (x ? x[i] : 1.0) * scale(j);
                if (rowScale.size()) v *= rowScale(i);
                out(i, j) = static_cast<S>(v);
            }
        }
    }
};

// Powers of two bringing each design column's norm into [0.5, 1), so scaling
// is exact; an all-zero column keeps scale 1.
VectorXd columnScales(const PredictorColumns& A, bool constant) {
    const Index c = constant ? 1 : 0;
    VectorXd scale(A.cols() + c);
    auto power = [](double norm) {
        int e = 0;
        if (norm > 0 && std::isfinite(norm)) std::frexp(norm, &e);
        return std::ldexp(1.0, -e);
    };
    if (constant) scale(0) = power(std::sqrt(static_cast<double>(A.rows)));
    for (Index j = 0; j < A.cols(); ++j)
        scale(j + c) = power(Eigen::Map<const VectorXd>(A.columns[static_cast<std::size_t>(j)],
                                                        A.rows).norm());
    return scale;
}

// The triangular factor of the scaled design by a tall-skinny QR: each block
// of rows is stacked under the triangle of the rows before it and the stack
// is factorised again (Householder). The result is the factor of one QR of
// the whole design, up to the signs of its rows, while only one block of
// rows is ever held, so the design is neither copied nor streamed k times.
// min(n, k) × k.
MatrixXd blockTriangle(const Design& X) {
    const Index n = X.rows(), k = X.cols();
    constexpr Index kBlock = 4096;
    MatrixXd stack(std::min(n, kBlock) + k, k);
    Index held = 0;
    for (Index start = 0; start < n; start += kBlock) {
        const Index rows = std::min(kBlock, n - start);
        for (Index j = 0; j < k; ++j) {
            const double* x = X.column(j);
            const double s = X.scale(j);
            double* out = stack.col(j).data() + held;
            for (Index i = 0; i < rows; ++i) {
                double v = (x ? x[start + i] : 1.0) * s;
                if (X.rowScale.size()) v *= X.rowScale(start + i);
                out[i] = v;
            }
        }
        const Index m = held + rows;
        Eigen::Ref<MatrixXd> top = stack.topRows(m);
        Eigen::HouseholderQR<Eigen::Ref<MatrixXd>> qr(top);
        held = std::min(m, k);
        stack.topRows(held).triangularView<Eigen::StrictlyLower>().setZero();
    }
    return stack.topRows(held);
}

// The QR factors one refinement step needs, at the factorisation's precision.
template <class QR>
struct Factors {
    using S = typename QR::Scalar;
    const QR& qr;
    Mat<S> R; // k × k upper triangle

    explicit Factors(const QR& factorisation) : qr(factorisation) {
        const Index k = qr.cols();
        R = qr.matrixQR().topLeftCorner(k, k).template triangularView<Eigen::Upper>();
    }

    // Corrections of the augmented system [I X; Xᵀ 0][δr; δb] = [f; g], with
    // X P = Q R: u₁ = R⁻ᵀ Pᵀ g, Qᵀ f = [d₁; d₂], δb = P R⁻¹ (d₁ − u₁),
    // δr = Q [u₁; d₂]. `f` is overwritten by δr.
    void correct(Vec<S>& f, const Vec<S>& g, Vec<S>& db) const {
        const Index k = R.cols();
        f.applyOnTheLeft(qr.householderQ().adjoint());
        Vec<S> pg = qr.colsPermutation().transpose() * g;
        Vec<S> u1 = R.transpose().template triangularView<Eigen::Lower>().solve(pg);
        Vec<S> c = R.template triangularView<Eigen::Upper>().solve(f.head(k) - u1);
        db = qr.colsPermutation() * c;
        f.head(k) = u1;
        f.applyOnTheLeft(qr.householderQ());
    }

    // (XᵀX)⁻¹ = P R⁻¹ R⁻ᵀ Pᵀ.
    MatrixXd inverseGram() const {
        const Index k = R.cols();
        Mat<S> Rinv = R.template triangularView<Eigen::Upper>().solve(Mat<S>::Identity(k, k));
        Mat<S> Vp = Rinv * Rinv.transpose();
        Mat<S> V = qr.colsPermutation() * Vp * qr.colsPermutation().transpose();
        return V.template cast<double>();
    }
};

// Björck's iterative refinement of the least-squares solution, starting
// from zero (the first step is the plain QR solution): the residuals of the
// augmented system are formed in H, wider than the factorisation, from the
// design's own values, and the corrections solved with the factors until
// the coefficients stop changing. Returns the scaled problem's b in H.
template <class H, class QR>
std::vector<H> refinedSolution(const Factors<QR>& factors, const Design& X, const VectorXd& y) {
    using S = typename QR::Scalar;
    const Index n = X.rows(), k = X.cols();
    const bool weighted = X.rowScale.size() > 0;
    std::vector<H> b(static_cast<std::size_t>(k), H(0)), r(static_cast<std::size_t>(n), H(0));
    std::vector<H> f(static_cast<std::size_t>(n));
    Vec<S> fs(n), g(k), db;
    double lastStep = INFINITY;
    for (int step = 0; step < kMaxRefinementSteps; ++step) {
        // f = y − r − X b, g = −Xᵀ r, rows scaled by the weights' roots
        for (Index i = 0; i < n; ++i) {
            const H s = weighted ? static_cast<H>(X.rowScale(i)) : H(1);
            f[i] = s * static_cast<H>(y(i)) - r[i];
        }
        for (Index j = 0; j < k; ++j) {
            const double* col = X.column(j);
            const H bj = b[j] * static_cast<H>(X.scale(j));
            H gj = 0;
            for (Index i = 0; i < n; ++i) {
                H x = col ? static_cast<H>(col[i]) : H(1);
                if (weighted) x *= static_cast<H>(X.rowScale(i));
                f[i] -= x * bj;
                gj -= x * r[i];
            }
            g(j) = static_cast<S>(gj * static_cast<H>(X.scale(j)));
        }
        for (Index i = 0; i < n; ++i)
            fs(i) = static_cast<S>(f[i]);
        factors.correct(fs, g, db);
        double size = 0, bSize = 0;
        for (Index j = 0; j < k; ++j) {
            b[j] += static_cast<H>(db(j));
            size = std::max(size, std::abs(static_cast<double>(db(j))));
            bSize = std::max(bSize, std::abs(static_cast<double>(b[j])));
        }
        for (Index i = 0; i < n; ++i)
            r[i] += static_cast<H>(fs(i));
        // Converged when the correction no longer reaches the last digits of
        // a double (what is left of the error is smaller still), or when it
        // no longer shrinks (the refinement has stagnated).
        if (step > 0 && (size <= bSize * 1e-17 || size > 0.5 * lastStep)) break;
        lastStep = size;
    }
    return b;
}

// The corrected semi-normal equations (Björck): each step forms r = y − X b
// and g = Xᵀ r in long double in one pass over the design, then solves
// RᵀR δ = g with the triangular factor (δ = P R⁻¹ R⁻ᵀ Pᵀ g). The first step
// from b = 0 gives the semi-normal solution, whose error (about κ²ε) the
// next step reduces by κ²ε again; with κ ≤ kDoubleConditionLimit one or two
// corrections reach double rounding, without applying Q to vectors.
template <class QR>
std::vector<long double> seminormalSolution(const Factors<QR>& factors, const Design& X,
                                            const VectorXd& y, double condition) {
    using H = long double;
    const Index n = X.rows(), k = X.cols();
    const bool weighted = X.rowScale.size() > 0;
    std::vector<H> b(static_cast<std::size_t>(k), H(0));
    constexpr Index kBlock = 2048;
    std::vector<H> r(static_cast<std::size_t>(std::min(n, kBlock)));
    std::vector<H> bScaled(static_cast<std::size_t>(k));
    VectorXd gd(k);
    for (int step = 0; step < kMaxRefinementSteps; ++step) {
        std::vector<H> g(static_cast<std::size_t>(k), H(0));
        for (Index j = 0; j < k; ++j)
            bScaled[j] = b[j] * static_cast<H>(X.scale(j));
        for (Index start = 0; start < n; start += kBlock) {
            const Index rows = std::min(kBlock, n - start);
            for (Index i = 0; i < rows; ++i)
                r[i] = static_cast<H>(y(start + i));
            for (Index j = 0; j < k; ++j) {
                const double* col = X.column(j);
                const H bj = bScaled[j];
                if (!col)
                    for (Index i = 0; i < rows; ++i)
                        r[i] -= bj;
                else
                    for (Index i = 0; i < rows; ++i)
                        r[i] -= static_cast<H>(col[start + i]) * bj;
            }
            if (weighted) // the rows carry s once in r and once in X
                for (Index i = 0; i < rows; ++i)
                    r[i] *= static_cast<H>(X.rowScale(start + i)) * X.rowScale(start + i);
            for (Index j = 0; j < k; ++j) {
                const double* col = X.column(j);
                H sum = 0;
                if (!col)
                    for (Index i = 0; i < rows; ++i)
                        sum += r[i];
                else
                    for (Index i = 0; i < rows; ++i)
                        sum += static_cast<H>(col[start + i]) * r[i];
                g[j] += sum;
            }
        }
        for (Index j = 0; j < k; ++j)
            gd(j) = static_cast<double>(g[j] * static_cast<H>(X.scale(j)));
        const VectorXd pg = factors.qr.colsPermutation().transpose() * gd;
        const VectorXd u = factors.R.transpose().template triangularView<Eigen::Lower>().solve(pg);
        const VectorXd c = factors.R.template triangularView<Eigen::Upper>().solve(u);
        const VectorXd delta = factors.qr.colsPermutation() * c;
        double size = 0, bSize = 0;
        for (Index j = 0; j < k; ++j) {
            b[j] += static_cast<H>(delta(j));
            size = std::max(size, std::abs(delta(j)));
            bSize = std::max(bSize, std::abs(static_cast<double>(b[j])));
        }
        // What this step leaves is about its size times κ²ε.
        if (step > 0 && size * condition * condition * 2.3e-16 <= bSize * 1e-17) break;
    }
    return b;
}

// b (unscaled) in double, and the fitted values and residuals of the
// unweighted rows, each rounded once from H.
template <class H>
void fittedAndResiduals(const Design& X, const VectorXd& y, std::vector<H> b,
                        LeastSquaresSolution& out) {
    const Index n = X.rows(), k = X.cols();
    out.b.resize(k);
    for (Index j = 0; j < k; ++j) {
        b[j] *= static_cast<H>(X.scale(j));
        out.b(j) = static_cast<double>(b[j]);
    }
    out.fitted.resize(n);
    out.residuals.resize(n);
    const H constant = X.constant ? b[0] : H(0);
    const Index first = X.constant ? 1 : 0;
    // Row blocks keep the partial sums in cache.
    constexpr Index kBlock = 4096;
    std::vector<H> fit(static_cast<std::size_t>(std::min(n, kBlock)));
    for (Index start = 0; start < n; start += kBlock) {
        const Index rows = std::min(kBlock, n - start);
        std::fill(fit.begin(), fit.begin() + rows, constant);
        for (Index j = first; j < k; ++j) {
            const double* col = X.column(j) + start;
            const H bj = b[j];
            for (Index i = 0; i < rows; ++i)
                fit[i] += static_cast<H>(col[i]) * bj;
        }
        for (Index i = 0; i < rows; ++i) {
            out.fitted(start + i) = static_cast<double>(fit[i]);
            out.residuals(start + i) = static_cast<double>(static_cast<H>(y(start + i)) - fit[i]);
        }
    }
}

template <class H, class QR>
void solveWith(const QR& qr, const Design& X, const VectorXd& y, LeastSquaresSolution& out) {
    const Factors<QR> factors(qr);
    fittedAndResiduals<H>(X, y, refinedSolution<H>(factors, X, y), out);
    out.V = X.scale.asDiagonal() * factors.inverseGram() * X.scale.asDiagonal();
}

// The first column, in the design's order, that lies in the span of the
// columns before it. With X P = Q R, the unpivoted triangular factor of X is
// that of the small matrix R Pᵀ, whose diagonal gives each column's distance
// from the span of the earlier ones (columns are scaled to norms near 1).
template <class QR>
int dependentColumn(const QR& qr) {
    const Index n = qr.rows(), k = qr.cols();
    const Index m = std::min(n, k);
    MatrixXd RP = qr.matrixQR().topRows(m).template triangularView<Eigen::Upper>();
    RP = RP * qr.colsPermutation().transpose();
    Eigen::HouseholderQR<MatrixXd> inOrder(RP);
    for (Index j = 0; j < m; ++j)
        if (!(std::abs(inOrder.matrixQR()(j, j)) > kDependenceTolerance))
            return static_cast<int>(j);
    return k > n ? static_cast<int>(n) : -1;
}

} // namespace

PredictorColumns PredictorColumns::of(const MatrixXd& A) {
    PredictorColumns p;
    p.rows = A.rows();
    for (Index j = 0; j < A.cols(); ++j)
        p.columns.push_back(A.col(j).data());
    return p;
}

LeastSquaresSolution solveLeastSquares(const MatrixXd& A, bool constant, const VectorXd& y,
                                       const VectorXd& rowScale) {
    return solveLeastSquares(PredictorColumns::of(A), constant, y, rowScale);
}

LeastSquaresSolution solveLeastSquares(const PredictorColumns& A, bool constant,
                                       const VectorXd& y, const VectorXd& rowScale) {
    const Design X{A, constant, columnScales(A, constant), rowScale};
    LeastSquaresSolution out;
    // X = Q T (blocks), T P = Q₂ R: X P = (Q Q₂) R is the pivoted factorisation
    // of X itself; the double path needs only R and P.
    Eigen::ColPivHouseholderQR<MatrixXd> qr(blockTriangle(X));
    out.dependentColumn = dependentColumn(qr);
    if (out.dependentColumn >= 0) return out;
    const Index k = X.cols();
    const auto& R = qr.matrixQR();
    out.conditionEstimate = std::abs(R(0, 0)) / std::abs(R(k - 1, k - 1));
    if (out.conditionEstimate <= kDoubleConditionLimit) {
        out.precision = LeastSquaresPrecision::Double;
        const Factors<decltype(qr)> factors(qr);
        fittedAndResiduals<long double>(
            X, y, seminormalSolution(factors, X, y, out.conditionEstimate), out);
        out.V = X.scale.asDiagonal() * factors.inverseGram() * X.scale.asDiagonal();
    } else {
        out.precision = LeastSquaresPrecision::LongDouble;
        Mat<long double> wide;
        X.fill(wide);
        Eigen::ColPivHouseholderQR<Mat<long double>> wideQr(wide);
        solveWith<Quad>(wideQr, X, y, out);
    }
    return out;
}

} // namespace tallyra
