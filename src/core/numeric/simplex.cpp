/*
 * Minimises an objective without derivatives by the Nelder–Mead downhill simplex, and gives each
 * stop reason a text. optSimplex keeps p+1 vertices in x with their values in s at matching
 * indices. Each pass replaces the worst vertex by a reflected, expanded or contracted point
 * through the centroid of the others, or shrinks every vertex toward the best. The search stops on
 * the largest coordinate gap between the worst and best vertices, or on the pass limit.
 */
#include "core/numeric/simplex.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tallyra {

// A value outside the listed cases falls through to "unknown".
const char* stopReasonText(OptStopReason reason) {
    switch (reason) {
    case OptStopReason::OptResNotFound: return "no result";
    case OptStopReason::OptResSmallGrad: return "gradient below tolerance";
    case OptStopReason::OptResSingular: return "singular matrix";
    case OptStopReason::OptResSmallStep: return "step below tolerance";
    case OptStopReason::OptResZeroStep: return "zero step";
    case OptStopReason::OptResBigLambda: return "damping too large";
    case OptStopReason::OptResMaxIter: return "maximum iterations reached";
    case OptStopReason::OptResConverged: return "converged";
    }
    return "unknown";
}

namespace {

using Point = std::vector<double>;

// a + t·(b − a), the point a fraction t of the way from a to b (t may be
// negative or above 1).
Point along(const Point& a, const Point& b, double t) {
    Point p(a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        p[i] = a[i] + t * (b[i] - a[i]);
    return p;
}

} // namespace

OptimizeResult optSimplex(const Objective& f, std::vector<double> start,
                          double tolerance, int maxIteration) {
    const std::size_t p = start.size();
    OptimizeResult result;
    // With no parameters there is nothing to move: f is called once on the empty point and the
    // result counts as converged.
    if (p == 0) {
        result.value = f(start);
        result.stop = OptStopReason::OptResConverged;
        return result;
    }

    // One vertex per parameter with that parameter nudged, then the start.
    std::vector<Point> x;
    x.reserve(p + 1);
    for (std::size_t j = 0; j < p; ++j) {
        Point v = start;
        // A zero gets a fixed offset because scaling it by 1.05 would leave the vertex equal to
        // the start; 2 becomes 2.1.
        v[j] = v[j] == 0 ? 0.0025 : v[j] * 1.05;
        x.push_back(std::move(v));
    }
    x.push_back(start);
    std::vector<double> s(p + 1);
    for (std::size_t i = 0; i <= p; ++i)
        s[i] = f(x[i]);

    Point c(p);
    for (int iteration = 1;; ++iteration) {
        // Both indices start at vertex 0, and the strict comparisons keep the lowest index on
        // ties.
        std::size_t b = 0;
        std::size_t w = 0;
        for (std::size_t i = 1; i <= p; ++i) {
            if (s[i] < s[b]) b = i;
            if (s[i] > s[w]) w = i;
        }
        // Centroid of the p vertices other than w; dividing by p rather than p+1 is correct
        // because w is skipped.
        std::fill(c.begin(), c.end(), 0.0);
        for (std::size_t i = 0; i <= p; ++i) {
            if (i == w) continue;
            for (std::size_t k = 0; k < p; ++k)
                c[k] += x[i][k];
        }
        for (double& ck : c)
            ck /= static_cast<double>(p);

        Point r = along(x[w], c, 2.0); // 2c − x_w
        const double sr = f(r);
        if (sr < s[b]) {
            // c + 3(r − c), which is 3r − 2c; with c = 0 and r = 1 this gives e = 3.
            Point e = along(c, r, 3.0); // 3r − 2c
            const double se = f(e);
            if (se < s[b]) {
                x[w] = std::move(e);
                s[w] = se;
            } else {
                x[w] = std::move(r);
                s[w] = sr;
            }
        } else {
            bool someAbove = false;
            for (std::size_t i = 0; i <= p; ++i)
                if (i != w && s[i] > sr) someAbove = true;
            // The reflection is taken as soon as it beats any vertex other than w, with no
            // contraction.
            if (someAbove) {
                x[w] = std::move(r);
                s[w] = sr;
            } else {
                // Otherwise r replaces w only when it is no worse, and the contraction runs from
                // whichever point now stands at w.
                if (sr <= s[w]) {
                    x[w] = std::move(r);
                    s[w] = sr;
                }
                Point contraction = along(x[w], c, 0.5);
                const double sc = f(contraction);
                if (sc > s[w]) {
                    // Shrinking moves every vertex except b halfway toward it and costs p new
                    // evaluations.
                    for (std::size_t i = 0; i <= p; ++i) {
                        if (i == b) continue;
                        x[i] = along(x[i], x[b], 0.5);
                        s[i] = f(x[i]);
                    }
                } else {
                    x[w] = std::move(contraction);
                    s[w] = sc;
                }
            }
        }

        double spread = 0;
        for (std::size_t k = 0; k < p; ++k)
            spread = std::max(spread, std::abs(x[w][k] - x[b][k]));
        OptStopReason stop = OptStopReason::OptResNotFound;
        // The tolerance is absolute in parameter units and is tested before the limit, so at most
        // maxIteration + 1 passes run.
        if (spread < tolerance)
            stop = OptStopReason::OptResConverged;
        else if (iteration > maxIteration)
            stop = OptStopReason::OptResMaxIter;
        if (stop != OptStopReason::OptResNotFound) {
            // The lowest vertex now standing: never worse than b, and better
            // when this last step replaced w by a point below it.
            std::size_t best = b;
            for (std::size_t i = 0; i <= p; ++i)
                if (s[i] < s[best]) best = i;
            result.x = x[best];
            result.value = s[best];
            result.stop = stop;
            result.iterations = iteration;
            return result;
        }
    }
}

} // namespace tallyra
