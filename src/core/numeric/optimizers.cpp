#include "core/numeric/optimizers.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tallyra {

namespace {

using Vector = std::vector<double>;

double dot(const Vector& a, const Vector& b) {
    double s = 0;
    for (std::size_t i = 0; i < a.size(); ++i) s += a[i] * b[i];
    return s;
}

double norm(const Vector& a) {
    return std::sqrt(dot(a, a));
}

double maxAbs(const Vector& a) {
    double m = 0;
    for (double v : a) m = std::max(m, std::abs(v));
    return m;
}

Vector along(const Vector& x, double t, const Vector& d) {
    Vector out(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) out[i] = x[i] + t * d[i];
    return out;
}

// Every parameter moved by less than tolerance·|old| (tolerance when old is 0).
bool parametersConverged(const Vector& before, const Vector& after, double tolerance) {
    for (std::size_t i = 0; i < before.size(); ++i) {
        const double limit = before[i] == 0 ? tolerance : tolerance * std::abs(before[i]);
        if (!(std::abs(after[i] - before[i]) < limit)) return false;
    }
    return true;
}

Eigen::VectorXd toEigen(const Vector& v) {
    return Eigen::Map<const Eigen::VectorXd>(v.data(), static_cast<Eigen::Index>(v.size()));
}

Vector fromEigen(const Eigen::VectorXd& v) {
    return Vector(v.data(), v.data() + v.size());
}

// Brent's minimisation of phi along a step, from phi(0) = phi0: a bracket
// is found first (halving or golden expansion from t = 1), then at most
// 100 iterations of parabolic interpolation and golden sections. Returns
// the best t found (0 when no t lowers phi) and its value.
std::pair<double, double> brentLineSearch(const std::function<double(double)>& phi, double phi0) {
    constexpr double kGold = 1.618033988749895;
    constexpr double kCGold = 0.3819660112501051;
    double a = 0, b = 1, c = 0;
    double fb = phi(b), fc = 0;
    if (!(fb < phi0)) {
        int k = 0;
        do {
            c = b;
            fc = fb;
            b *= 0.5;
            fb = phi(b);
        } while (!(fb < phi0) && ++k < 60);
        if (!(fb < phi0)) return {0.0, phi0};
    } else {
        c = b + kGold * b;
        fc = phi(c);
        for (int k = 0; fc < fb && k < 60; ++k) {
            a = b;
            b = c;
            fb = fc;
            c = b + kGold * (b - a);
            fc = phi(c);
        }
        if (fc < fb) return {c, fc}; // still falling at the end of the expansion
    }
    (void)fc;

    // Brent on [a, c] around b.
    const double tol = 1.4901161193847656e-08;
    double x = b, w = b, v = b, fx = fb, fw = fb, fv = fb;
    double d = 0, e = 0;
    for (int iter = 0; iter < 100; ++iter) {
        const double xm = 0.5 * (a + c);
        const double tol1 = tol * std::abs(x) + 1e-20, tol2 = 2 * tol1;
        if (std::abs(x - xm) <= tol2 - 0.5 * (c - a)) break;
        bool golden = true;
        if (std::abs(e) > tol1) {
            double r = (x - w) * (fx - fv);
            double q = (x - v) * (fx - fw);
            double p = (x - v) * q - (x - w) * r;
            q = 2 * (q - r);
            if (q > 0) p = -p;
            q = std::abs(q);
            const double etemp = e;
            e = d;
            if (!(std::abs(p) >= std::abs(0.5 * q * etemp) || p <= q * (a - x) || p >= q * (c - x))) {
                d = p / q;
                const double u = x + d;
                if (u - a < tol2 || c - u < tol2) d = xm >= x ? tol1 : -tol1;
                golden = false;
            }
        }
        if (golden) {
            e = x >= xm ? a - x : c - x;
            d = kCGold * e;
        }
        const double u = std::abs(d) >= tol1 ? x + d : x + (d >= 0 ? tol1 : -tol1);
        const double fu = phi(u);
        if (fu <= fx) {
            (u >= x ? a : c) = x;
            v = w, fv = fw;
            w = x, fw = fx;
            x = u, fx = fu;
        } else {
            (u < x ? a : c) = u;
            if (fu <= fw || w == x) {
                v = w, fv = fw;
                w = u, fw = fu;
            } else if (fu <= fv || v == x || v == w) {
                v = u, fv = fu;
            }
        }
    }
    return {x, fx};
}

} // namespace

double richardsonDerivative(const std::function<double(double)>& g, double t, double step) {
    const double h = step * (std::abs(t) + 1);
    auto central = [&](double k) { return (g(t + k) - g(t - k)) / (2 * k); };
    return (64 * central(h) - 20 * central(2 * h) + central(4 * h)) / 45;
}

LineSearchResult lineSearch(const ObjectiveWithGradient& f, const Vector& x0, double f0,
                            const Vector& g0, const Vector& d) {
    constexpr double c1 = 0.01, c2 = 0.99, maxStep = 32;
    constexpr int maxEvaluations = 20;
    LineSearchResult best{0, f0, g0, 0};
    const double s0 = dot(g0, d);
    if (!(s0 < 0)) return best;

    struct Point {
        double step, value, slope;
        Vector grad;
    };
    auto evaluate = [&](double step) {
        Point p{step, 0, 0, {}};
        p.value = f(along(x0, step, d), p.grad);
        p.slope = dot(p.grad, d);
        ++best.evaluations;
        return p;
    };
    auto sufficient = [&](const Point& p) { return p.value <= f0 + c1 * p.step * s0; };
    auto accept = [&](const Point& p) {
        best.step = p.step;
        best.value = p.value;
        best.gradient = p.grad;
    };

    Point lo{0, f0, s0, g0};
    Point current = evaluate(std::min(maxStep, 1.0));
    while (sufficient(current)) {
        accept(current);
        lo = current;
        if (best.evaluations >= maxEvaluations || current.step >= maxStep || current.slope >= c2 * s0)
            return best;
        current = evaluate(2.5 * current.step > maxStep ? maxStep : 2 * current.step);
    }

    Point hi = current;
    const double m = static_cast<double>(x0.size());
    while (best.evaluations < maxEvaluations) {
        const double width = hi.step - lo.step;
        if (!(width > 0)) break;
        if (current.slope >= c2 * s0 && sufficient(current)) break;
        const double q = hi.value - lo.value - lo.slope * width;
        double step;
        if (q > 5 * m * kOptEpsilon * hi.step) {
            step = lo.step - lo.slope * width * width / (2 * q);
            step = std::clamp(step, lo.step + 0.1 * width, hi.step - 0.1 * width);
        } else {
            step = 0.5 * (lo.step + hi.step);
        }
        current = evaluate(step);
        if (current.value < f0 + c1 * current.step * s0) {
            accept(current);
            lo = current;
        } else {
            hi = current;
        }
    }
    return best;
}

OptimizeResult optMarquardt(const ResidualFunction& residuals, Vector start,
                            const OptimizeSettings& settings) {
    using Eigen::MatrixXd;
    using Eigen::VectorXd;
    const Eigen::Index p = static_cast<Eigen::Index>(start.size());
    OptimizeResult result;
    VectorXd b = toEigen(start);
    VectorXd r;
    MatrixXd J;
    auto sumOfSquares = [&](const VectorXd& at) {
        VectorXd rr;
        residuals(at, rr, nullptr);
        return rr.squaredNorm();
    };
    auto finish = [&](OptStopReason stop, double value) {
        result.x = fromEigen(b);
        result.value = value;
        result.stop = stop;
        return result;
    };

    double lambda = 0.01;
    for (;;) {
        residuals(b, r, &J);
        const double S = r.squaredNorm();
        const VectorXd v = J.transpose() * r; // gradient of S is −2v
        if (2 * v.cwiseAbs().maxCoeff() < settings.gradTolerance)
            return finish(OptStopReason::OptResSmallGrad, S);
        const VectorXd scale = J.colwise().norm().transpose(); // √diag(JᵀJ)

        VectorXd next;
        double nextValue = 0;
        for (;;) {
            VectorXd delta;
            if (settings.normalEquations) {
                MatrixXd M = J.transpose() * J;
                M.diagonal() *= 1 + lambda;
                const Eigen::FullPivLU<MatrixXd> lu(M);
                if (!lu.isInvertible()) return finish(OptStopReason::OptResSingular, S);
                delta = lu.solve(v);
            } else {
                // (JᵀJ + λ·diag(JᵀJ)) δ = Jᵀr as a least-squares problem.
                MatrixXd A(J.rows() + p, p);
                A.topRows(J.rows()) = J;
                A.bottomRows(p) = (std::sqrt(lambda) * scale).asDiagonal();
                VectorXd rhs = VectorXd::Zero(J.rows() + p);
                rhs.head(r.size()) = r;
                const Eigen::ColPivHouseholderQR<MatrixXd> qr(A);
                if (qr.rank() < p) return finish(OptStopReason::OptResSingular, S);
                delta = qr.solve(rhs);
            }
            const double stepNorm = delta.norm(), bNorm = b.norm();
            // Measured against ‖B‖ + 1 so that a start at B = 0 is not singular.
            if (!std::isfinite(stepNorm) || stepNorm >= (bNorm + 1) / kOptEpsilon)
                return finish(OptStopReason::OptResSingular, S);
            if (stepNorm <= kOptEpsilon * (bNorm + kOptEpsilon))
                return finish(OptStopReason::OptResSmallStep, S);

            const auto [t, value] =
                brentLineSearch([&](double step) { return sumOfSquares(b + step * delta); }, S);
            if (value < S * (1 + settings.tolerance)) {
                next = b + t * delta;
                nextValue = value;
                break;
            }
            lambda *= 10;
            if (lambda > 1000) return finish(OptStopReason::OptResBigLambda, S);
        }
        lambda *= 0.1;
        ++result.iterations;
        const bool converged = parametersConverged(fromEigen(b), fromEigen(next), settings.tolerance);
        b = next;
        if (converged) return finish(OptStopReason::OptResConverged, nextValue);
        if (result.iterations > settings.maxIteration)
            return finish(OptStopReason::OptResMaxIter, nextValue);
    }
}

OptimizeResult optQuasiNewton(const ObjectiveWithGradient& f, Vector x,
                              const OptimizeSettings& settings, bool dfp) {
    const std::size_t n = x.size();
    OptimizeResult result;
    Vector g;
    double value = f(x, g);
    auto finish = [&](OptStopReason stop) {
        result.x = x;
        result.value = value;
        result.stop = stop;
        return result;
    };
    if (!(maxAbs(g) > settings.gradTolerance)) return finish(OptStopReason::OptResSmallGrad);

    Eigen::MatrixXd H = Eigen::MatrixXd::Identity(static_cast<Eigen::Index>(n),
                                                  static_cast<Eigen::Index>(n));
    double sigma = 1;
    for (;;) {
        ++result.iterations;
        Vector d = fromEigen(-(H * toEigen(g)));
        const double largest = maxAbs(d);
        if (largest == 0) return finish(OptStopReason::OptResZeroStep);
        if (largest > 1)
            for (double& v : d) v /= largest;
        Vector scaled = d;
        for (double& v : scaled) v *= sigma;
        const LineSearchResult ls = lineSearch(f, x, value, g, scaled);
        const double usedSigma = sigma;
        const Vector before = x;
        x = along(x, ls.step, scaled);
        if (ls.step == 32) sigma *= 2;
        else if (ls.step < 1) sigma = std::max(sigma / 4, 1.0);

        const Eigen::VectorXd s = toEigen(x) - toEigen(before);
        const Eigen::VectorXd y = toEigen(ls.gradient) - toEigen(g);
        const double sy = s.dot(y);
        if (sy > 1.4901161194e-8 * s.norm() * y.norm()) {
            const Eigen::VectorXd Hy = H * y;
            if (dfp) {
                H += s * s.transpose() / sy - Hy * Hy.transpose() / y.dot(Hy);
            } else {
                H += (1 + y.dot(Hy) / sy) * s * s.transpose() / sy -
                     (Hy * s.transpose() + s * Hy.transpose()) / sy;
            }
        }
        g = ls.gradient;
        value = ls.value;
        if (parametersConverged(before, x, settings.tolerance))
            return finish(OptStopReason::OptResConverged);
        if (result.iterations > settings.maxIteration) return finish(OptStopReason::OptResMaxIter);
        if (!(maxAbs(g) > settings.gradTolerance)) return finish(OptStopReason::OptResSmallGrad);
        if (ls.step * usedSigma * norm(d) <= kOptEpsilon * (norm(x) + kOptEpsilon))
            return finish(OptStopReason::OptResSmallStep);
    }
}

OptimizeResult optConjGrad(const ObjectiveWithGradient& f, Vector x,
                           const OptimizeSettings& settings, bool polakRibiere) {
    const std::size_t n = x.size();
    OptimizeResult result;
    Vector g;
    double value = f(x, g);
    auto finish = [&](OptStopReason stop) {
        result.x = x;
        result.value = value;
        result.stop = stop;
        return result;
    };
    if (!(maxAbs(g) > settings.gradTolerance)) return finish(OptStopReason::OptResSmallGrad);

    Vector previous(n, 0.0);
    double beta = 0, tau = 1;
    for (;;) {
        ++result.iterations;
        Vector d(n);
        for (std::size_t i = 0; i < n; ++i) d[i] = beta * previous[i] - g[i];
        if (!(dot(g, d) < -0.001 * norm(g) * norm(d)))
            for (std::size_t i = 0; i < n; ++i) d[i] = -g[i];
        const double dNorm = norm(d);
        const double sigma =
            result.iterations == 1 ? 1 / (32 * dNorm) : 0.9 * tau * norm(previous) / dNorm;
        Vector scaled = d;
        for (double& v : scaled) v *= sigma;
        const LineSearchResult ls = lineSearch(f, x, value, g, scaled);
        tau = sigma * ls.step;
        const Vector before = x;
        x = along(x, tau, d);
        const Vector& gNew = ls.gradient;
        const double gg = dot(g, g);
        if (polakRibiere) {
            double num = 0;
            for (std::size_t i = 0; i < n; ++i) num += gNew[i] * (gNew[i] - g[i]);
            beta = num / gg;
        } else {
            beta = dot(gNew, gNew) / gg;
        }
        g = gNew;
        value = ls.value;
        previous = d;
        if (parametersConverged(before, x, settings.tolerance))
            return finish(OptStopReason::OptResConverged);
        if (result.iterations > settings.maxIteration) return finish(OptStopReason::OptResMaxIter);
        if (!(maxAbs(g) > settings.gradTolerance)) return finish(OptStopReason::OptResSmallGrad);
        if (tau * dNorm <= kOptEpsilon * (norm(before) + kOptEpsilon))
            return finish(OptStopReason::OptResSmallStep);
    }
}

} // namespace tallyra
