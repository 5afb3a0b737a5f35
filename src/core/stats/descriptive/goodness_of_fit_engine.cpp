/*
 * Holds the numerical side of the goodness-of-fit test. Each family is fitted either in closed
 * form or by minimising a negative log-likelihood with the simplex, and fitDistribution stores the
 * result as a FittedDistribution whose cdf and cdfc dispatch on the family. Histogram bins the
 * data into equal-width classes; expectedCounts turns its edges and a fitted distribution into
 * expected class counts, and GOFChi2Test compares those with the observed counts. The callers must
 * check the data's support with gofDomainProblem first, since the fits take logarithms without
 * checking.
 */
#include "core/stats/descriptive/goodness_of_fit_engine.h"

#include "core/error.h"
#include "core/numeric/simplex.h"
#include "core/numeric/sums.h"
#include "core/stats/distributions/distributions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tallyra {

namespace {

// Returned by each negative log-likelihood for parameters outside the family, so the simplex moves
// away from them.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct FamilyName {
    GofFamily family;
    const char* name;
};

// One table serves both name lookups; parseGofFamily compares names exactly, including case.
constexpr FamilyName kFamilies[] = {
    {GofFamily::Normal, "Normal"},     {GofFamily::Beta, "Beta"},
    {GofFamily::Exponential, "Exponential"}, {GofFamily::Gamma, "Gamma"},
    {GofFamily::Rayleigh, "Rayleigh"}, {GofFamily::Weibull, "Weibull"},
};

double sumOf(const std::vector<double>& v) { return accurateSum(v); }

std::vector<double> logs(const std::vector<double>& x) {
    std::vector<double> l(x.size());
    std::transform(x.begin(), x.end(), l.begin(), [](double v) { return std::log(v); });
    return l;
}

// Divisor N − 1.
double sampleVariance(const std::vector<double>& x) {
    const MeanAndSumOfSquares m = meanAndSumOfSquares(x);
    return m.sumOfSquares / (static_cast<double>(x.size()) - 1);
}

} // namespace

const char* gofFamilyName(GofFamily family) {
    for (const FamilyName& f : kFamilies)
        if (f.family == family) return f.name;
    return "";
}

GofFamily parseGofFamily(const std::string& text) {
    for (const FamilyName& f : kFamilies)
        if (text == f.name) return f.family;
    throw Error("Unknown distribution '" + text +
                "'; the distributions are Normal, Beta, Exponential, Gamma, Rayleigh and Weibull.");
}

NormalParameters NormalFit(const std::vector<double>& x) {
    const MeanAndSumOfSquares m = meanAndSumOfSquares(x);
    return {m.mean, std::sqrt(m.sumOfSquares / (static_cast<double>(x.size()) - 1))};
}

double ExponentFit(const std::vector<double>& x) { return mean(x); }

// Example: x = {1, 3} gives Σx² = 10, then 10 / 2 / 2 = 2.5 and b = √2.5 ≈ 1.581.
double RayleighFit(const std::vector<double>& x) {
    double sumSquares = 0;
    for (double v : x) sumSquares += v * v;
    return std::sqrt(sumSquares / static_cast<double>(x.size()) / 2);
}

// The sums of x and ln x are taken once, so each likelihood evaluation inside the simplex costs
// constant time. Example start: x = {1, 2, 3} gives x̄ = 2, s² = 1, B0 = 0.5 and A0 = 4.
GammaParameters GammaFit(const std::vector<double>& x, double tolerance, int maxIteration) {
    const double n = static_cast<double>(x.size());
    const double sumX = sumOf(x);
    const double sumLog = sumOf(logs(x));
    const double xbar = sumX / n;
    const double B0 = sampleVariance(x) / xbar;
    const double A0 = xbar / B0;
    // −Σ ln f(x) with ln f = (A−1) ln x − x/B − lnΓ(A) − A ln B.
    auto negLogLik = [&](const std::vector<double>& p) {
        const double A = p[0], B = p[1];
        // The negated test also rejects NaN parameters.
        if (!(A > 0 && B > 0)) return kInf;
        return -((A - 1) * sumLog - sumX / B - n * std::lgamma(A) - n * A * std::log(B));
    };
    const OptimizeResult r = optSimplex(negLogLik, {A0, B0}, tolerance, maxIteration);
    // Converged only when the simplex reports OptResConverged; any other stop reason marks the fit
    // for the report's warning.
    return {r.x[0], r.x[1], r.stop == OptStopReason::OptResConverged, r.iterations};
}

WeibullParameters WeibullFit(const std::vector<double>& x, double tolerance, int maxIteration) {
    const std::size_t count = x.size();
    const double n = static_cast<double>(count);
    std::vector<double> lx = logs(x);

    // Weibull plot: ln(−ln(1 − F)) = ln a + b ln x at F = (i − 0.5)/N.
    std::vector<double> u = lx;
    std::sort(u.begin(), u.end());
    std::vector<double> v(count);
    // Pairs the sorted logs with the plotting positions. For N = 2: F = 0.25 gives v ≈ ln 0.2877 ≈
    // −1.246, and F = 0.75 gives v ≈ ln 1.386 ≈ 0.327.
    for (std::size_t i = 0; i < count; ++i)
        v[i] = std::log(-std::log1p(-(static_cast<double>(i) + 0.5) / n));
    const double ubar = mean(u), vbar = mean(v);
    double suv = 0, suu = 0;
    for (std::size_t i = 0; i < count; ++i) {
        suv += (u[i] - ubar) * (v[i] - vbar);
        suu += (u[i] - ubar) * (u[i] - ubar);
    }
    // The slope of the least-squares line estimates b and its intercept estimates ln a.
    double b0 = suv / suu;
    double a0 = std::exp(vbar - b0 * ubar);
    // A zero spread of u makes b0 NaN or infinite, which this test catches along with non-positive
    // estimates.
    if (!(std::isfinite(a0) && std::isfinite(b0) && a0 > 0 && b0 > 0)) {
        // No line through a single or constant sample: the exponential case.
        b0 = 1;
        // With b = 1 the model is F = 1 − exp(−a·x), whose rate is 1 / mean.
        a0 = 1 / mean(x);
    }

    // The tiny constant keeps a density that underflows from costing −∞.
    const double floor = std::ldexp(1.0, -52);
    auto negLogLik = [&](const std::vector<double>& p) {
        const double a = p[0], b = p[1];
        if (!(a > 0 && b > 0)) return kInf;
        const double lab = std::log(a) + std::log(b);
        double s = 0;
        for (std::size_t i = 0; i < count; ++i) {
            // The log of a·b·x^(b−1)·exp(−a·x^b), with x^b computed as exp(b·ln x) from the stored
            // logs.
            const double logDensity = lab + (b - 1) * lx[i] - a * std::exp(b * lx[i]);
            s += std::log(std::exp(logDensity) + floor);
        }
        return -s;
    };
    const OptimizeResult r = optSimplex(negLogLik, {a0, b0}, tolerance, maxIteration);
    return {r.x[0], r.x[1], r.stop == OptStopReason::OptResConverged, r.iterations};
}

BetaParameters BetaFit(const std::vector<double>& x, double tolerance, int maxIteration) {
    const double n = static_cast<double>(x.size());
    const double sumLog = sumOf(logs(x));
    std::vector<double> l1(x.size());
    // log1p(−v) keeps the digits of ln(1 − v) for values near 0.
    std::transform(x.begin(), x.end(), l1.begin(), [](double v) { return std::log1p(-v); });
    const double sumLog1 = sumOf(l1);
    // Geometric means as exp(mean ln x): no product to overflow or vanish.
    const double g1 = std::exp(sumLog / n);
    const double g2 = std::exp(sumLog1 / n);
    // Example: g1 = 0.4 and g2 = 0.3 give the denominator 2·0.3 = 0.6, so A0 ≈ 1.167 and B0 = 1.
    const double A0 = (1 - g2) / (2 * (1 - g1 - g2));
    const double B0 = (1 - g1) / (2 * (1 - g1 - g2));
    auto negLogLik = [&](const std::vector<double>& p) {
        const double A = p[0], B = p[1];
        if (!(A > 0 && B > 0)) return kInf;
        // ln B(A, B) through log-gamma, so large shapes do not overflow.
        const double lnBeta = std::lgamma(A) + std::lgamma(B) - std::lgamma(A + B);
        return -((A - 1) * sumLog + (B - 1) * sumLog1 - n * lnBeta);
    };
    const OptimizeResult r = optSimplex(negLogLik, {A0, B0}, tolerance, maxIteration);
    return {r.x[0], r.x[1], r.stop == OptStopReason::OptResConverged, r.iterations};
}

double RayleighCDF(double x, double b) {
    if (!(b > 0) || !(x >= 0)) return kNaN;
    const double z = x / b;
    // expm1 keeps the digits of 1 − exp(−t) when t is small.
    return -std::expm1(-z * z / 2);
}

namespace {

double rayleighCDFC(double x, double b) {
    if (!(b > 0) || !(x >= 0)) return kNaN;
    const double z = x / b;
    // The complement taken directly, so far upper-tail values do not come from 1 − CDF.
    return std::exp(-z * z / 2);
}

} // namespace

double FittedDistribution::cdf(double x) const {
    const std::vector<double>& p = parameters;
    switch (family) {
    case GofFamily::Normal: return NormalCDF(x, p[0], p[1]);
    case GofFamily::Beta: return BetaCDF(x, p[0], p[1]);
    case GofFamily::Exponential: return ExpCDF(x, p[0]);
    case GofFamily::Gamma: return GammaCDF(x, p[0], p[1]);
    case GofFamily::Rayleigh: return RayleighCDF(x, p[0]);
    case GofFamily::Weibull: return WeibullCDF(x, p[0], p[1]);
    }
    // Reached only for a value outside the six enumerators.
    return kNaN;
}

double FittedDistribution::cdfc(double x) const {
    const std::vector<double>& p = parameters;
    switch (family) {
    case GofFamily::Normal: return NormalCDFC(x, p[0], p[1]);
    case GofFamily::Beta: return BetaCDFC(x, p[0], p[1]);
    case GofFamily::Exponential: return ExpCDFC(x, p[0]);
    case GofFamily::Gamma: return GammaCDFC(x, p[0], p[1]);
    case GofFamily::Rayleigh: return rayleighCDFC(x, p[0]);
    case GofFamily::Weibull: return WeibullCDFC(x, p[0], p[1]);
    }
    return kNaN;
}

// Closed-form families leave converged true and iterations 0; the iterative fits run with
// kGofFitTolerance and kGofFitMaxIteration.
FittedDistribution fitDistribution(GofFamily family, const std::vector<double>& x) {
    FittedDistribution fit;
    fit.family = family;
    switch (family) {
    case GofFamily::Normal: {
        const NormalParameters p = NormalFit(x);
        fit.parameters = {p.mu, p.sigma};
        break;
    }
    case GofFamily::Beta: {
        const BetaParameters p = BetaFit(x);
        fit.parameters = {p.A, p.B};
        fit.converged = p.converged;
        fit.iterations = p.iterations;
        break;
    }
    case GofFamily::Exponential: fit.parameters = {ExponentFit(x)}; break;
    case GofFamily::Gamma: {
        const GammaParameters p = GammaFit(x);
        fit.parameters = {p.A, p.B};
        fit.converged = p.converged;
        fit.iterations = p.iterations;
        break;
    }
    case GofFamily::Rayleigh: fit.parameters = {RayleighFit(x)}; break;
    case GofFamily::Weibull: {
        const WeibullParameters p = WeibullFit(x);
        fit.parameters = {p.a, p.b};
        fit.converged = p.converged;
        fit.iterations = p.iterations;
        break;
    }
    }
    return fit;
}

std::string gofDomainProblem(GofFamily family, const std::vector<double>& x) {
    // An empty sample passes every check, as all_of is true on no elements.
    const auto all = [&](auto pred) { return std::all_of(x.begin(), x.end(), pred); };
    switch (family) {
    // The normal family accepts every value.
    case GofFamily::Normal: return "";
    case GofFamily::Beta:
        return all([](double v) { return v > 0 && v < 1; })
                   ? ""
                   : "Beta fit: every value must lie strictly between 0 and 1.";
    case GofFamily::Gamma:
        return all([](double v) { return v > 0; }) ? ""
                                                   : "Gamma fit: every value must be above 0.";
    case GofFamily::Weibull:
        return all([](double v) { return v > 0; }) ? ""
                                                   : "Weibull fit: every value must be above 0.";
    case GofFamily::Exponential:
        return all([](double v) { return v >= 0; })
                   ? ""
                   : "Exponential fit: no value may be below 0.";
    case GofFamily::Rayleigh:
        return all([](double v) { return v >= 0; }) ? ""
                                                    : "Rayleigh fit: no value may be below 0.";
    }
    return "";
}

int gofEstimatedParameters(GofFamily family) {
    return family == GofFamily::Exponential || family == GofFamily::Rayleigh ? 1 : 2;
}

HistogramResult Histogram(const std::vector<double>& x, int k, bool centred) {
    if (k < 1) throw Error("Histogram : NumBins <= 0");
    HistogramResult h;
    h.counts.assign(static_cast<std::size_t>(k), 0.0);
    if (x.empty()) return h;
    double lo = *std::min_element(x.begin(), x.end());
    double hi = *std::max_element(x.begin(), x.end());
    if (lo == hi) {
        // Example: x = {5, 5, 5} with k = 4 gives lo = 5 − 2.5 = 2.5 and hi = 5 + 2.5 = 7.5, width
        // 1.25, and the value lands at position 2, class 3.
        lo -= k / 2 + 0.5;
        hi += (k + 1) / 2 + 0.5;
    }
    const double scale = k / (hi - lo);
    for (double v : x) {
        const double position = (v - lo) * scale;
        // The comparison also fails for NaN, so such a value is counted in no class.
        if (!(position >= 0 && position <= k)) continue;
        // The maximum lands exactly on k and is moved into the last class. Example: x = {0, 10}, k
        // = 5 gives scale 0.5, and 10 has position 5, so j = 4.
        const int j = std::min(static_cast<int>(position), k - 1);
        h.counts[static_cast<std::size_t>(j)] += 1;
    }
    const double w = (hi - lo) / k;
    const int positions = centred ? k : k + 1;
    h.positions.resize(static_cast<std::size_t>(positions));
    for (int j = 0; j < positions; ++j)
        h.positions[static_cast<std::size_t>(j)] = centred ? lo + w / 2 + j * w : lo + j * w;
    return h;
}

std::vector<double> expectedCounts(const FittedDistribution& fit, const std::vector<double>& edges,
                                   double n) {
    std::vector<double> expected;
    // Fewer than two edges give no class, hence no counts.
    if (edges.size() < 2) return expected;
    expected.reserve(edges.size() - 1);
    // Each edge's cdf is computed once and carried on as the next class's lower value.
    double lower = fit.cdf(edges[0]);
    for (std::size_t j = 1; j < edges.size(); ++j) {
        const double upper = fit.cdf(edges[j]);
        // Once F passes one half, the class probability is taken from the complements. Example: F
        // = 0.9999 and 0.99995 would lose digits in subtraction, while cdfc gives 1e−4 − 5e−5 =
        // 5e−5 directly. Probability below the first edge or above the last falls into no class.
        const double p = lower > 0.5 ? fit.cdfc(edges[j - 1]) - fit.cdfc(edges[j]) : upper - lower;
        expected.push_back(n * p);
        lower = upper;
    }
    return expected;
}

GofTestResult GOFChi2Test(const std::vector<double>& observed, const std::vector<double>& expected,
                          int degreesOfFreedom, THypothesisType type, double alpha) {
    if (observed.size() != expected.size()) throw Error("GOFChi2Test: O.Length <> E.Length");
    GofTestResult r;
    for (std::size_t j = 0; j < observed.size(); ++j) {
        const double d = observed[j] - expected[j];
        // Assumes no expected count is zero; the caller checks this first.
        r.statistic += d * d / expected[j];
    }
    const double nu = degreesOfFreedom;
    switch (type) {
    case THypothesisType::htRightTailed: r.significance = ChiSquareCDFC(r.statistic, nu); break;
    case THypothesisType::htLeftTailed: r.significance = ChiSquareCDF(r.statistic, nu); break;
    case THypothesisType::htTwoTailed:
        r.significance =
            2 * std::min(ChiSquareCDF(r.statistic, nu), ChiSquareCDFC(r.statistic, nu));
        break;
    }
    // Tested first because NaN ≤ alpha is false and would otherwise read as not rejected.
    if (std::isnan(r.significance))
        r.decision = THypothesisResult::hrNan;
    else
        r.decision = r.significance <= alpha ? THypothesisResult::hrReject
                                             : THypothesisResult::hrNotReject;
    return r;
}

} // namespace tallyra
