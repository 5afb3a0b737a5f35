#include "core/stats/regression/nonlinear_fit.h"

#include "core/error.h"
#include "core/numeric/simplex.h"

#include <cmath>

namespace tallyra {

namespace {

// The model evaluated over the data, with its residuals and derivatives.
class LeastSquares {
public:
    LeastSquares(const std::vector<double>& x, const std::vector<double>& y,
                 const RegressFunction& f, const std::vector<double>& weights, double step)
        : x_(x), y_(y), f_(f), step_(step), root_(x.size(), 1.0) {
        if (!weights.empty())
            for (std::size_t i = 0; i < weights.size(); ++i) root_[i] = std::sqrt(weights[i]);
    }

    // √wᵢ·(yᵢ − f(b, xᵢ)).
    void residuals(const std::vector<double>& b, std::vector<double>& r) const {
        r.resize(x_.size());
        for (std::size_t i = 0; i < x_.size(); ++i) r[i] = root_[i] * (y_[i] - f_(b, x_[i]));
    }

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
        const std::size_t n = x_.size(), p = b.size();
        Eigen::MatrixXd J(static_cast<Eigen::Index>(n), static_cast<Eigen::Index>(p));
        std::vector<double> moved = b;
        std::vector<double> d[3];
        for (std::size_t j = 0; j < p; ++j) {
            const double h = step_ * (std::abs(b[j]) + 1);
            for (int k = 0; k < 3; ++k) {
                const double width = h * (1 << k);
                d[k].assign(n, 0.0);
                moved[j] = b[j] + width;
                for (std::size_t i = 0; i < n; ++i) d[k][i] = f_(moved, x_[i]);
                moved[j] = b[j] - width;
                for (std::size_t i = 0; i < n; ++i) d[k][i] = (d[k][i] - f_(moved, x_[i])) / (2 * width);
            }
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
};

OptimizeResult minimise(const LeastSquares& ls, std::vector<double> start,
                        const NLinRegressSettings& s) {
    const OptimizeSettings opt{s.tolerance, s.gradTolerance, s.maxIteration, s.normalEquations};
    auto withGradient = [&](const std::vector<double>& b, std::vector<double>& g) {
        return ls.valueAndGradient(b, g);
    };
    switch (s.method) {
    case OptMethod::optSimplex:
        return optSimplex([&](const std::vector<double>& b) { return ls.sumOfSquares(b); },
                          std::move(start), s.tolerance, s.maxIteration);
    case OptMethod::optMarquardt:
        return optMarquardt(
            [&](const Eigen::VectorXd& b, Eigen::VectorXd& r, Eigen::MatrixXd* J) {
                const std::vector<double> bv(b.data(), b.data() + b.size());
                std::vector<double> rv;
                ls.residuals(bv, rv);
                r = Eigen::Map<const Eigen::VectorXd>(rv.data(), static_cast<Eigen::Index>(rv.size()));
                if (J) *J = ls.jacobian(bv);
            },
            std::move(start), opt);
    case OptMethod::optBFGS: return optQuasiNewton(withGradient, std::move(start), opt, false);
    case OptMethod::optDFP: return optQuasiNewton(withGradient, std::move(start), opt, true);
    case OptMethod::optConjGradFR: return optConjGrad(withGradient, std::move(start), opt, false);
    case OptMethod::optConjGradPR: return optConjGrad(withGradient, std::move(start), opt, true);
    }
    return {};
}

} // namespace

NLinRegressResult NLinRegress(const std::vector<double>& x, const std::vector<double>& y,
                              const RegressFunction& f, std::vector<double> start,
                              const NLinRegressSettings& settings,
                              const std::vector<double>& weights) {
    if (x.size() != y.size()) throw Error("NLinRegress: X.Length <> Y.Length");
    if (!weights.empty() && weights.size() != y.size())
        throw Error("NLinRegress: Weights.Length <> Y.Length");
    try {
        const LeastSquares ls(x, y, f, weights, settings.numericStepSize);
        const OptimizeResult found = minimise(ls, std::move(start), settings);
        NLinRegressResult result;
        result.b = found.x;
        result.stop = found.stop;
        result.iterations = found.iterations;
        result.fitted.resize(x.size());
        for (std::size_t i = 0; i < x.size(); ++i) result.fitted[i] = f(result.b, x[i]);
        result.sumOfSquares = ls.sumOfSquares(result.b);
        return result;
    } catch (const std::exception& e) {
        throw Error(std::string("NLinRegress : ") + e.what());
    }
}

} // namespace tallyra
