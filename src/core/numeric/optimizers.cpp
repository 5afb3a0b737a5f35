/*
 * Unconstrained minimisers for non-linear regression. A shared line search serves the quasi-Newton
 * methods (BFGS, DFP) and the conjugate-gradient methods, and a trust-region Levenberg–Marquardt
 * handles least squares with a QR-based convergence test. The gradient methods choose a direction,
 * and lineSearch returns the accepted step together with the value and gradient there. They stop
 * on a small move, a small gradient, a negligible step or the iteration limit. optMarquardt makes
 * up to four runs of marquardtRun from one start, sharing one iteration budget and keeping the
 * best run.
 */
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

// The largest absolute component, 0 for an empty vector. It is the gradient measure compared
// against gradTolerance.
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
        // Written as !(a < limit), so a NaN move counts as not converged.
        if (!(std::abs(after[i] - before[i]) < limit)) return false;
    }
    return true;
}

Eigen::VectorXd toEigen(const Vector& v) {
    // Copies the data of v into a new Eigen vector, so later changes to v do not reach it.
    return Eigen::Map<const Eigen::VectorXd>(v.data(), static_cast<Eigen::Index>(v.size()));
}

Vector fromEigen(const Eigen::VectorXd& v) {
    return Vector(v.data(), v.data() + v.size());
}

} // namespace

// Combines central differences at h, 2h and 4h. With D(h) = g' + a·h² + b·h⁴, 64·D(h) − 20·D(2h) +
// D(4h) = 45·g', which cancels both error terms. The base step scales with |t| + 1, so step 1e-3
// at t = 99 gives h = 0.1.
double richardsonDerivative(const std::function<double(double)>& g, double t, double step) {
    const double h = step * (std::abs(t) + 1);
    auto central = [&](double k) { return (g(t + k) - g(t - k)) / (2 * k); };
    return (64 * central(h) - 20 * central(2 * h) + central(4 * h)) / 45;
}

// Looks for a step along d that meets the strong Wolfe conditions with c1 = 1e-4 and the given c2,
// in at most 30 evaluations. best starts at step 0 and is replaced only by points with sufficient
// decrease and a lower value. A failed search therefore returns step 0, which the callers treat as
// no decrease. A direction that is not downhill (slope ≥ 0 or NaN) returns at once.
LineSearchResult lineSearch(const ObjectiveWithGradient& f, const Vector& x0, double f0,
                            const Vector& g0, const Vector& d, double c2) {
    constexpr double c1 = 1e-4;
    constexpr int maxEvaluations = 30;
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
        // A non-finite value or slope becomes +inf, so the point fails sufficient decrease and
        // closes the bracket as hi.
        if (!std::isfinite(p.value) || !std::isfinite(p.slope))
            p.value = std::numeric_limits<double>::infinity();
        ++best.evaluations;
        return p;
    };
    auto sufficient = [&](const Point& p) { return p.value <= f0 + c1 * p.step * s0; };
    auto curvature = [&](const Point& p) { return std::abs(p.slope) <= -c2 * s0; };
    auto keep = [&](const Point& p) {
        if (sufficient(p) && p.value < best.value) {
            best.step = p.step;
            best.value = p.value;
            best.gradient = p.grad;
        }
    };

    // Bracketing: lo is the best step that met the sufficient decrease so
    // far, hi the step beyond it.
    Point lo{0, f0, s0, g0};
    Point hi{};
    // Trial steps grow 1, 4, 16, … until the bracket closes or the curvature condition holds.
    Point current = evaluate(1.0);
    bool bracketed = false;
    while (!bracketed) {
        keep(current);
        // A step without sufficient decrease, or with no lower value than lo, becomes hi with the
        // minimum before it.
        if (!sufficient(current) || (current.value >= lo.value && current.step > 0)) {
            hi = current;
            bracketed = true;
        } else if (curvature(current)) {
            return best;
        } else if (current.slope >= 0) {
            // A rising slope puts the minimum behind this step, so the old lo becomes hi. From
            // here on hi may lie below lo.
            hi = lo;
            lo = current;
            bracketed = true;
        } else {
            lo = current;
            if (best.evaluations >= maxEvaluations) return best;
            current = evaluate(4 * current.step);
        }
    }

    // Zoom: the minimiser of the cubic through lo and hi (its value and
    // slope at both ends), kept inside the middle 80 % of the bracket; the
    // bisection when the cubic has none.
    while (best.evaluations < maxEvaluations) {
        const double width = hi.step - lo.step;
        // Stops once the bracket is narrower than kOptEpsilon times max(1, |lo.step|).
        if (!(std::abs(width) > kOptEpsilon * std::max(1.0, std::abs(lo.step)))) break;
        double step = 0.5 * (lo.step + hi.step);
        if (std::isfinite(hi.value)) {
            // d1 and d2 give the minimiser of the cubic fitted to both ends. A negative
            // discriminant means the cubic has no local minimum, and the bisection stands.
            const double d1 = lo.slope + hi.slope - 3 * (lo.value - hi.value) / (lo.step - hi.step);
            const double disc = d1 * d1 - lo.slope * hi.slope;
            if (disc >= 0) {
                const double d2 = std::copysign(std::sqrt(disc), hi.step - lo.step);
                const double cubic =
                    hi.step - (hi.step - lo.step) * (hi.slope + d2 - d1) / (hi.slope - lo.slope + 2 * d2);
                if (std::isfinite(cubic)) step = cubic;
            }
        }
        const double low = std::min(lo.step, hi.step), high = std::max(lo.step, hi.step);
        // For a bracket [0, 1] the trial step stays within [0.1, 0.9] even when the cubic points
        // at an end.
        step = std::clamp(step, low + 0.1 * (high - low), high - 0.1 * (high - low));
        current = evaluate(step);
        keep(current);
        if (!sufficient(current) || current.value >= lo.value) {
            hi = current;
        } else {
            if (curvature(current)) break;
            // If the slope at the new point points toward hi, the old lo becomes hi so that the
            // minimiser stays between the two.
            if (current.slope * (hi.step - lo.step) >= 0) hi = lo;
            lo = current;
        }
    }
    return best;
}

ConvergenceCheck checkLeastSquares(const Eigen::MatrixXd& J, const Eigen::VectorXd& r,
                                   double tolerance, double residualNoise) {
    ConvergenceCheck check;
    const Eigen::Index n = J.rows(), p = J.cols();
    // This case gives an infinite offset. singular follows J.allFinite(), so too few rows or no
    // columns count as singular.
    if (!J.allFinite() || !r.allFinite() || p == 0 || n < p) {
        check.singular = J.allFinite();
        check.relativeOffset = std::numeric_limits<double>::infinity();
        return check;
    }
    // Columns scaled to unit length, so that the rank does not depend on
    // the units of the parameters.
    Eigen::MatrixXd scaled = J;
    for (Eigen::Index j = 0; j < p; ++j) {
        const double norm = scaled.col(j).norm();
        // A zero or NaN column is a parameter with no effect on the residuals, so it counts as
        // singular.
        if (!(norm > 0)) {
            check.singular = true;
            check.relativeOffset = std::numeric_limits<double>::infinity();
            return check;
        }
        scaled.col(j) /= norm;
    }
    Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(scaled);
    // Finite-difference columns carry errors near 1e-10 of their size:
    // columns dependent to that accuracy count as dependent.
    qr.setThreshold(1e-8);
    check.singular = qr.rank() < p;
    const Eigen::VectorXd qtr = qr.householderQ().transpose() * r;
    const double inside = qtr.head(p).norm() / std::sqrt(static_cast<double>(p));
    const double outside =
        n > p ? qtr.tail(n - p).norm() / std::sqrt(static_cast<double>(n - p)) : 0.0;
    // With n = p there is no outside part: any inside part gives infinity, and an exact fit gives
    // 0.
    check.relativeOffset = outside > 0 ? inside / outside
                                       : (inside > 0 ? std::numeric_limits<double>::infinity() : 0);
    // Convergence needs full rank and an inside part no larger than tolerance·outside or
    // 10·residualNoise, whichever is larger.
    check.converged = !check.singular &&
                      inside <= std::max(tolerance * outside, 10 * residualNoise);
    return check;
}

namespace {

// One run of the trust-region Levenberg–Marquardt from `b` with the first
// damping lambda0; `iterations` counts the steps taken against `budget`.
struct MarquardtRun {
    Eigen::VectorXd b;
    double value = 0;
    OptStopReason stop = OptStopReason::OptResNotFound;
    int iterations = 0;
    // Whether the run ended with checkLeastSquares satisfied. optMarquardt prefers such a run to
    // any run with a lower value.
    bool converged = false;
};

// Each outer pass first tests convergence. The inner loop then solves the damped system, accepts a
// step whose actual decrease exceeds 1e-4 of the predicted one, and otherwise raises the damping
// 2, 4, 8, … times in turn: from 1e-3 it goes to 2e-3, then 8e-3, then 6.4e-2.
MarquardtRun marquardtRun(const ResidualFunction& residuals, Eigen::VectorXd b,
                          const OptimizeSettings& settings, double lambda0, int budget) {
    using Eigen::MatrixXd;
    using Eigen::VectorXd;
    constexpr double kLargestDamping = 1e16;
    const Eigen::Index p = b.size();
    MarquardtRun run;
    VectorXd r;
    MatrixXd J;
    residuals(b, r, &J);
    double S = r.squaredNorm();
    auto finish = [&](OptStopReason stop) {
        run.b = b;
        run.value = S;
        run.stop = stop;
        return run;
    };
    if (!std::isfinite(S) || !J.allFinite()) return finish(OptStopReason::OptResSingular);

    // D scales each parameter by its column norm, or by 1 for a zero column. Later updates take
    // the maximum, so a scale never shrinks once seen.
    VectorXd D = J.colwise().norm().transpose();
    for (Eigen::Index j = 0; j < p; ++j)
        if (!(D(j) > 0)) D(j) = 1;
    // The run itself goes on until the offset is a hundredth of the
    // tolerance, a few cheap steps that buy the last digits; a run that
    // cannot get there stops on a small step or a large damping and is
    // judged by the tolerance itself.
    const double offset = settings.offsetTolerance > 0 ? settings.offsetTolerance : settings.tolerance;
    const double strict = offset * 1e-2;
    double lambda = lambda0, growth = 2;
    for (;;) {
        // The scaled gradient: the largest cosine between r and a column of J.
        const VectorXd v = J.transpose() * r;
        const double rNorm = std::sqrt(S);
        double cosine = 0;
        for (Eigen::Index j = 0; j < p; ++j) {
            const double columnNorm = J.col(j).norm();
            if (columnNorm > 0 && rNorm > 0)
                cosine = std::max(cosine, std::abs(v(j)) / (columnNorm * rNorm));
        }
        const ConvergenceCheck check = checkLeastSquares(J, r, offset, settings.residualNoise);
        // Stopping here needs both a small scaled gradient and the strict offset. The looser check
        // is kept for runs that end on a small step or a large damping.
        if (cosine <= settings.gradTolerance &&
            checkLeastSquares(J, r, strict, settings.residualNoise).converged) {
            run.converged = true;
            return finish(OptStopReason::OptResSmallGrad);
        }

        for (;;) {
            VectorXd delta;
            // Either the normal equations (JᵀJ + λD²)δ = Jᵀr, or the same problem as the stacked
            // least squares [J; √λ·D]δ ≈ [r; 0] solved by QR, which avoids squaring J's condition
            // number.
            if (settings.normalEquations) {
                MatrixXd M = J.transpose() * J;
                M.diagonal() += lambda * D.cwiseAbs2();
                const Eigen::FullPivLU<MatrixXd> lu(M);
                if (!lu.isInvertible()) return finish(OptStopReason::OptResSingular);
                delta = lu.solve(v);
            } else {
                MatrixXd A(J.rows() + p, p);
                A.topRows(J.rows()) = J;
                A.bottomRows(p) = (std::sqrt(lambda) * D).asDiagonal();
                VectorXd rhs = VectorXd::Zero(J.rows() + p);
                rhs.head(r.size()) = r;
                delta = Eigen::ColPivHouseholderQR<MatrixXd>(A).solve(rhs);
            }
            if (!delta.allFinite()) return finish(OptStopReason::OptResSingular);
            // A step negligible beside b ends the run, which counts as converged only if the
            // looser check passed.
            if (delta.norm() <= kOptEpsilon * (b.norm() + kOptEpsilon)) {
                run.converged = check.converged;
                return finish(OptStopReason::OptResSmallStep);
            }

            // predicted is the decrease the linear model r − Jδ promises. rho is −1 when it
            // promises none or when the new sum is not finite.
            const double predicted = S - (r - J * delta).squaredNorm();
            const VectorXd next = b + delta;
            VectorXd nextR;
            residuals(next, nextR, nullptr);
            const double nextS = nextR.squaredNorm();
            const double rho = predicted > 0 && std::isfinite(nextS) ? (S - nextS) / predicted : -1;
            if (rho > 1e-4) {
                const bool small = parametersConverged(fromEigen(b), fromEigen(next), settings.tolerance);
                b = next;
                r = nextR;
                S = nextS;
                // The damping is multiplied by max(1/3, 1 − (2ρ − 1)³): ρ = 1 gives 1/3, ρ = 0.5
                // leaves it unchanged, and ρ near 0 nearly doubles it.
                lambda *= std::max(1.0 / 3, 1 - std::pow(2 * rho - 1, 3));
                growth = 2;
                ++run.iterations;
                // The Jacobian is evaluated again at the accepted point, and S is recomputed from
                // that call's residuals.
                residuals(b, r, &J);
                S = r.squaredNorm();
                if (!J.allFinite()) return finish(OptStopReason::OptResSingular);
                D = D.cwiseMax(J.colwise().norm().transpose());
                if (small && checkLeastSquares(J, r, strict, settings.residualNoise).converged) {
                    run.converged = true;
                    return finish(OptStopReason::OptResConverged);
                }
                if (run.iterations >= budget) return finish(OptStopReason::OptResMaxIter);
                break;
            }
            lambda *= growth;
            growth *= 2;
            // Written as !(λ ≤ …), so a NaN damping also ends the run.
            if (!(lambda <= kLargestDamping)) {
                run.converged = check.converged;
                return finish(OptStopReason::OptResBigLambda);
            }
        }
    }
}

} // namespace

OptimizeResult optMarquardt(const ResidualFunction& residuals, Vector start,
                            const OptimizeSettings& settings) {
    using Eigen::MatrixXd;
    using Eigen::VectorXd;
    // The iteration limit holds for all tries together: the first run
    // stops one past it, as the other methods do.
    int budget = std::max(settings.maxIteration, 0) + 1;
    // For example, maxIteration 50 gives a budget of 51. A first run that takes 30 steps leaves 21
    // for the next.
    const VectorXd b0 = toEigen(start);
    MarquardtRun best;
    bool haveBest = false;
    int iterations = 0;
    auto consider = [&](MarquardtRun run) {
        iterations += run.iterations;
        budget -= run.iterations;
        // A converged run beats any unconverged one, and between runs alike in this the lower sum
        // of squares wins.
        if (!haveBest || run.converged > best.converged ||
            (run.converged == best.converged && run.value < best.value)) {
            best = std::move(run);
            haveBest = true;
        }
        // No further tries once the best run has converged or the budget is spent.
        return best.converged || budget <= 0;
    };
    auto result = [&] {
        OptimizeResult out;
        out.x = fromEigen(best.b);
        out.value = best.value;
        out.stop = best.stop;
        out.iterations = iterations;
        return out;
    };

    if (consider(marquardtRun(residuals, b0, settings, 1e-3, budget))) return result();
    // A start far from the solution can send the first steps onto a plateau
    // where a parameter no longer acts (b·e^(−cx) with c large): start again
    // with steps close to the scaled gradient.
    if (consider(marquardtRun(residuals, b0, settings, 1e4, budget))) return result();
    // Curved valleys of exponential models (a·e^(b/(x+c))) are nearly straight
    // in the logarithms of the parameters: search there with each sign kept,
    // then refine in the parameters themselves.
    const VectorXd sign = b0.unaryExpr([](double v) { return v < 0 ? -1.0 : 1.0; });
    const VectorXd isZero = b0.unaryExpr([](double v) { return v == 0 ? 1.0 : 0.0; });
    // Maps log coordinates back with b = sign·e^c. A parameter that starts at zero stays a plain
    // coordinate. For example, b0 = −2 gives c0 = ln 2 ≈ 0.693, and a later c of 0 maps back to
    // −1.
    auto toPlain = [&](const VectorXd& c) {
        VectorXd b(c.size());
        for (Eigen::Index j = 0; j < c.size(); ++j)
            b(j) = isZero(j) > 0 ? c(j) : sign(j) * std::exp(c(j));
        return b;
    };
    // By the chain rule, ∂r/∂c = ∂r/∂b · b for each log-scaled parameter, so those columns of J
    // are multiplied by b.
    const ResidualFunction logResiduals = [&](const VectorXd& c, VectorXd& r, MatrixXd* J) {
        const VectorXd b = toPlain(c);
        residuals(b, r, J);
        if (J)
            for (Eigen::Index j = 0; j < c.size(); ++j)
                if (isZero(j) == 0) J->col(j) *= b(j);
    };
    VectorXd c0(b0.size());
    for (Eigen::Index j = 0; j < b0.size(); ++j)
        c0(j) = isZero(j) > 0 ? 0.0 : std::log(std::abs(b0(j)));
    // The log run is never offered to consider and only charges its iterations. Only its
    // refinement in the plain parameters can become the best run.
    MarquardtRun logRun = marquardtRun(logResiduals, c0, settings, 1e-3, budget);
    iterations += logRun.iterations;
    budget -= logRun.iterations;
    if (budget > 0 && logRun.b.allFinite())
        consider(marquardtRun(residuals, toPlain(logRun.b), settings, 1e-3, budget));
    return result();
}

// H approximates the inverse Hessian and starts as the identity. Each iteration moves along −Hg
// through a line search with c2 = 0.9, then updates H by BFGS, or by DFP when dfp is set.
OptimizeResult optQuasiNewton(const ObjectiveWithGradient& f, Vector x,
                              const OptimizeSettings& settings, bool dfp) {
    const std::size_t n = x.size();
    const auto size = static_cast<Eigen::Index>(n);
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

    Eigen::MatrixXd H = Eigen::MatrixXd::Identity(size, size);
    bool identity = true; // H has not been updated yet
    for (;;) {
        ++result.iterations;
        Vector d = fromEigen(-(H * toEigen(g)));
        const double largest = maxAbs(d);
        if (largest == 0) return finish(OptStopReason::OptResZeroStep);
        // Without curvature information the gradient's size says nothing
        // about the step: the first trial moves no parameter by more than 1.
        if (identity && largest > 1)
            for (double& v : d) v /= largest;
        const LineSearchResult ls = lineSearch(f, x, value, g, d, 0.9);
        if (ls.step == 0) {
            // No decrease along this direction: start again from the
            // gradient once, otherwise no step can be made.
            if (identity) return finish(OptStopReason::OptResZeroStep);
            H.setIdentity();
            identity = true;
            continue;
        }
        const Vector before = x;
        x = along(x, ls.step, d);

        const Eigen::VectorXd s = toEigen(x) - toEigen(before);
        const Eigen::VectorXd y = toEigen(ls.gradient) - toEigen(g);
        const double sy = s.dot(y);
        // H is updated only when sᵀy exceeds about √ε·|s|·|y|, which keeps it positive definite.
        // Otherwise it stays as it was.
        if (sy > 1.4901161194e-8 * s.norm() * y.norm()) {
            // The first update starts from the identity scaled to the
            // curvature seen along the step.
            if (identity) H *= sy / y.squaredNorm();
            identity = false;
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
        // The tests run after x, g and value are updated, so the result matches its point. A
        // parameter test that passes on the last allowed iteration reports convergence rather than
        // the limit.
        if (parametersConverged(before, x, settings.tolerance))
            return finish(OptStopReason::OptResConverged);
        if (result.iterations > settings.maxIteration) return finish(OptStopReason::OptResMaxIter);
        if (!(maxAbs(g) > settings.gradTolerance)) return finish(OptStopReason::OptResSmallGrad);
        if (ls.step * norm(d) <= kOptEpsilon * (norm(x) + kOptEpsilon))
            return finish(OptStopReason::OptResSmallStep);
    }
}

// Each iteration moves along d = β·d_prev − g. β comes from Polak–Ribière (clipped at 0) when
// polakRibiere is set, and from the ratio of squared gradient norms otherwise. A direction whose
// slope is not below −0.001·|g|·|d| is replaced by −g. The line search uses c2 = 0.1, a stricter
// curvature test than the quasi-Newton methods use.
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
        bool steepest = false;
        if (!(dot(g, d) < -0.001 * norm(g) * norm(d))) {
            for (std::size_t i = 0; i < n; ++i) d[i] = -g[i];
            steepest = true;
        }
        const double dNorm = norm(d);
        // σ sets the length of the first trial. After a restart it is 1/32 along d. Later it is
        // 0.9 times the last move τ·|d_prev|: τ = 0.5, |d_prev| = 2 and |d| = 4 give σ = 0.225, a
        // trial move of length 0.9.
        const double sigma = result.iterations == 1 || norm(previous) == 0
                                 ? 1 / (32 * dNorm)
                                 : 0.9 * tau * norm(previous) / dNorm;
        Vector scaled = d;
        for (double& v : scaled) v *= sigma;
        const LineSearchResult ls = lineSearch(f, x, value, g, scaled, 0.1);
        if (ls.step == 0) {
            // No decrease: restart from the gradient once.
            if (steepest) return finish(OptStopReason::OptResZeroStep);
            // Zeroing previous makes the next direction −g, and σ goes back to 1/(32·|d|).
            beta = 0;
            previous.assign(n, 0.0);
            continue;
        }
        // τ is the step measured in the unscaled d, so x + τd is the very point the line search
        // evaluated.
        tau = sigma * ls.step;
        const Vector before = x;
        x = along(x, tau, d);
        const Vector& gNew = ls.gradient;
        const double gg = dot(g, g);
        if (polakRibiere) {
            double num = 0;
            for (std::size_t i = 0; i < n; ++i) num += gNew[i] * (gNew[i] - g[i]);
            beta = std::max(0.0, num / gg);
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
