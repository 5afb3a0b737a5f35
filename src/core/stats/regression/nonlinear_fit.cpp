/*
 * Fits a nonlinear model y ≈ f(b, x) by weighted least squares. LeastSquares wraps the data, the
 * model and the square-rooted weights. It supplies the sum of squares, the residuals and a
 * numerical Jacobian. minimise picks one optimiser and feeds it whichever of these its method
 * needs. NLinRegress checks lengths and runs the fit. At the final coefficients it then recomputes
 * fitted values, the sum of squares, a convergence check and standard errors. It rethrows any
 * exception from inside with an "NLinRegress : " prefix.
 */
#include "core/stats/regression/nonlinear_fit.h"

#include "core/error.h"
#include "core/numeric/simplex.h"

#include <Eigen/QR>

#include <algorithm>
#include <cmath>

namespace tallyra {

namespace {

// The model evaluated over the data, with its residuals and derivatives.
class LeastSquares {
public:
    // x, y and f are held by reference, so they must outlive this object, which NLinRegress keeps
    // only for the length of one call. root_ starts as all ones, meaning unit weights when none
    // are given; storing √wᵢ makes each squared residual carry wᵢ.
    LeastSquares(const std::vector<double>& x, const std::vector<double>& y,
                 const RegressFunction& f, const std::vector<double>& weights, double step,
                 const std::vector<double>& start)
        : x_(x), y_(y), f_(f), step_(step), root_(x.size(), 1.0) {
        // The smallest size a parameter's step is taken relative to: a
        // thousandth of its start value (1 when it starts at 0), so that a
        // parameter passing near 0 is not differenced with a step lost in
        // the rounding of f.
        for (double b : start) floor_.push_back(b == 0 ? 1.0 : 1e-3 * std::abs(b));
        // NLinRegress has already checked that a non-empty weights vector matches y in length.
        if (!weights.empty())
            for (std::size_t i = 0; i < weights.size(); ++i) root_[i] = std::sqrt(weights[i]);
    }

    // √wᵢ·(yᵢ − f(b, xᵢ)).
    void residuals(const std::vector<double>& b, std::vector<double>& r) const {
        r.resize(x_.size());
        for (std::size_t i = 0; i < x_.size(); ++i) r[i] = root_[i] * (y_[i] - f_(b, x_[i]));
    }

    // Gives the same value as squaring residuals() but allocates no vector. The simplex uses it,
    // and so does the final result.
    double sumOfSquares(const std::vector<double>& b) const {
        double s = 0;
        for (std::size_t i = 0; i < x_.size(); ++i) {
            const double r = root_[i] * (y_[i] - f_(b, x_[i]));
            s += r * r;
        }
        return s;
    }

    // √wᵢ·∂f(b, xᵢ)/∂bⱼ by Richardson extrapolation of central differences.
    Eigen::MatrixXd jacobian(const std::vector<double>& b) const {
        // For each parameter, central differences are taken at widths h, 2h and 4h. The
        // combination (64·D(h) − 20·D(2h) + D(4h))/45 cancels the h² and h⁴ error terms: 64 − 80 +
        // 16 = 0 and 64 − 320 + 256 = 0, while 64 − 20 + 1 = 45 keeps the derivative. This costs
        // 6·n model calls per parameter.
        const std::size_t n = x_.size(), p = b.size();
        Eigen::MatrixXd J(static_cast<Eigen::Index>(n), static_cast<Eigen::Index>(p));
        std::vector<double> moved = b;
        std::vector<double> d[3];
        for (std::size_t j = 0; j < p; ++j) {
            // A step relative to the parameter, so that small and large
            // parameters are differenced alike.
            const double h = step_ * std::max(std::abs(b[j]), floor_[j]);
            for (int k = 0; k < 3; ++k) {
                const double width = h * (1 << k);
                // d[k] first holds f at b + width, and the next loop overwrites it with the
                // difference quotient.
                d[k].assign(n, 0.0);
                moved[j] = b[j] + width;
                for (std::size_t i = 0; i < n; ++i) d[k][i] = f_(moved, x_[i]);
                moved[j] = b[j] - width;
                for (std::size_t i = 0; i < n; ++i) d[k][i] = (d[k][i] - f_(moved, x_[i])) / (2 * width);
            }
            // Restoring bⱼ before the next parameter makes each Jacobian column move one parameter
            // only.
            moved[j] = b[j];
            for (std::size_t i = 0; i < n; ++i)
                J(static_cast<Eigen::Index>(i), static_cast<Eigen::Index>(j)) =
                    root_[i] * (64 * d[0][i] - 20 * d[1][i] + d[2][i]) / 45;
        }
        return J;
    }

    // S(b) with its gradient −2·Σ wᵢ rᵢ ∂f/∂b.
    double valueAndGradient(const std::vector<double>& b, std::vector<double>& grad) const {
        std::vector<double> r;
        residuals(b, r);
        const Eigen::MatrixXd J = jacobian(b);
        const Eigen::Map<const Eigen::VectorXd> rv(r.data(), static_cast<Eigen::Index>(r.size()));
        const Eigen::VectorXd g = -2.0 * (J.transpose() * rv);
        grad.assign(g.data(), g.data() + g.size());
        return rv.squaredNorm();
    }

private:
    const std::vector<double>& x_;
    const std::vector<double>& y_;
    const RegressFunction& f_;
    double step_;
    std::vector<double> root_;
    std::vector<double> floor_;
};

// ε times the root mean square of √wᵢ·yᵢ: the rounding level of a residual.
double residualNoise(const std::vector<double>& y, const std::vector<double>& weights) {
    double sum = 0;
    for (std::size_t i = 0; i < y.size(); ++i) {
        const double v = y[i] * y[i] * (weights.empty() ? 1.0 : weights[i]);
        if (std::isfinite(v)) sum += v;
    }
    return y.empty() ? 0 : kOptEpsilon * std::sqrt(sum / static_cast<double>(y.size()));
}

// The relative offset a fit must reach: the tolerance, but no smaller than
// the accuracy of the differenced derivatives (about 100·ε/step) lets the
// test tell.
double offsetTolerance(const NLinRegressSettings& s) {
    // A non-positive step falls back to 1e-5 here so the bound stays finite. With step 1e-5 the
    // bound is 1e7·kOptEpsilon, and any tolerance below that is raised to it.
    const double step = s.numericStepSize > 0 ? s.numericStepSize : 1e-5;
    return std::max(s.tolerance, 100 * kOptEpsilon / step);
}

OptimizeResult minimise(const LeastSquares& ls, std::vector<double> start,
                        const NLinRegressSettings& s, double noise) {
    // Only the gradient and Marquardt methods get these settings; the simplex call below uses just
    // the tolerance and the iteration limit.
    const OptimizeSettings opt{s.tolerance,         s.gradTolerance, s.maxIteration,
                               s.normalEquations,   noise,           offsetTolerance(s)};
    // Without a Progress the shared noProgress() is used, so each evaluation can call step
    // unconditionally.
    Progress& progress = s.progress ? *s.progress : noProgress();
    auto withGradient = [&](const std::vector<double>& b, std::vector<double>& g) {
        progress.step(-1);
        return ls.valueAndGradient(b, g);
    };
    switch (s.method) {
    case OptMethod::optSimplex:
        return optSimplex(
            [&](const std::vector<double>& b) {
                progress.step(-1);
                return ls.sumOfSquares(b);
            },
            std::move(start), s.tolerance, s.maxIteration);
    case OptMethod::optMarquardt:
        // Marquardt receives the residuals on every call and the Jacobian only when it passes a
        // non-null J, converting between Eigen vectors and std::vector each time.
        return optMarquardt(
            [&](const Eigen::VectorXd& b, Eigen::VectorXd& r, Eigen::MatrixXd* J) {
                progress.step(-1);
                const std::vector<double> bv(b.data(), b.data() + b.size());
                std::vector<double> rv;
                ls.residuals(bv, rv);
                r = Eigen::Map<const Eigen::VectorXd>(rv.data(), static_cast<Eigen::Index>(rv.size()));
                if (J) *J = ls.jacobian(bv);
            },
            std::move(start), opt);
    // The boolean picks the variant: false gives BFGS and true gives DFP; for conjugate gradients
    // false gives Fletcher–Reeves and true gives Polak–Ribière.
    case OptMethod::optBFGS: return optQuasiNewton(withGradient, std::move(start), opt, false);
    case OptMethod::optDFP: return optQuasiNewton(withGradient, std::move(start), opt, true);
    case OptMethod::optConjGradFR: return optConjGrad(withGradient, std::move(start), opt, false);
    case OptMethod::optConjGradPR: return optConjGrad(withGradient, std::move(start), opt, true);
    }
    // Only a method value outside the listed cases reaches here, returning a default
    // OptimizeResult.
    return {};
}

} // namespace

NLinRegressResult NLinRegress(const std::vector<double>& x, const std::vector<double>& y,
                              const RegressFunction& f, std::vector<double> start,
                              const NLinRegressSettings& settings,
                              const std::vector<double>& weights) {
    // These checks sit outside the try block, so their messages are thrown without the
    // "NLinRegress : " prefix.
    if (x.size() != y.size()) throw Error("NLinRegress: X.Length <> Y.Length");
    if (!weights.empty() && weights.size() != y.size())
        throw Error("NLinRegress: Weights.Length <> Y.Length");
    try {
        // LeastSquares reads start before it is moved into minimise, so floor_ comes from the
        // original start values.
        const LeastSquares ls(x, y, f, weights, settings.numericStepSize, start);
        const double noise = residualNoise(y, weights);
        const OptimizeResult found = minimise(ls, std::move(start), settings, noise);
        NLinRegressResult result;
        result.b = found.x;
        result.stop = found.stop;
        result.iterations = found.iterations;
        result.fitted.resize(x.size());
        // Fitted values are the plain f(b, xᵢ), unweighted.
        for (std::size_t i = 0; i < x.size(); ++i) result.fitted[i] = f(result.b, x[i]);
        result.sumOfSquares = ls.sumOfSquares(result.b);

        std::vector<double> r;
        ls.residuals(result.b, r);
        const Eigen::Map<const Eigen::VectorXd> rv(r.data(), static_cast<Eigen::Index>(r.size()));
        const Eigen::MatrixXd J = ls.jacobian(result.b);
        result.check = checkLeastSquares(J, rv, offsetTolerance(settings), noise);
        const auto p = static_cast<int>(result.b.size());
        int points = 0;
        // Points with zero or negative weight are not counted. For example, 10 points with 2 zero
        // weights and p = 3 give 5 degrees of freedom.
        for (std::size_t i = 0; i < y.size(); ++i) points += weights.empty() || weights[i] > 0;
        result.degreesOfFreedom = points - p;
        // Standard errors are left empty unless there are positive degrees of freedom, the check
        // finds no singularity and every Jacobian entry is finite.
        if (result.degreesOfFreedom > 0 && !result.check.singular && J.allFinite()) {
            // (JᵀJ)⁻¹ = R⁻¹R⁻ᵀ from the QR of J, without forming JᵀJ.
            const Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(J);
            const Eigen::MatrixXd R =
                qr.matrixR().topLeftCorner(p, p).template triangularView<Eigen::Upper>();
            const Eigen::MatrixXd Rinv =
                R.triangularView<Eigen::Upper>().solve(Eigen::MatrixXd::Identity(p, p));
            const Eigen::MatrixXd covariance = qr.colsPermutation() * (Rinv * Rinv.transpose()) *
                                               qr.colsPermutation().transpose();
            // For example, S = 4.5 over 5 degrees of freedom gives s² = 0.9, and each standard
            // error is √(0.9·covⱼⱼ).
            const double s2 = result.sumOfSquares / result.degreesOfFreedom;
            for (int j = 0; j < p; ++j)
                result.standardErrors.push_back(std::sqrt(s2 * covariance(j, j)));
        }
        return result;
    } catch (const std::exception& e) {
        // Any std::exception from the fit is rethrown as Error, keeping its text after the prefix.
        throw Error(std::string("NLinRegress : ") + e.what());
    }
}

} // namespace tallyra
