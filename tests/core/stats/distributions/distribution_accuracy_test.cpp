// Accuracy of the distribution functions against Boost.Math's distributions
// evaluated at 50 significant digits, over grids that reach the tails
// (probabilities 1e-12 and 1 - 1e-12), large degrees of freedom and extreme
// shapes. Each test prints the worst relative error per function.

#include "core/stats/distributions/distributions.h"

#include <boost/math/distributions/beta.hpp>
#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/cauchy.hpp>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/exponential.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/gamma.hpp>
#include <boost/math/distributions/geometric.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/poisson.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tallyra {
namespace {

using Real = boost::multiprecision::cpp_bin_float_50;
namespace bm = boost::math;
using boost::math::complement;

// The largest relative error any function may show before check fails; discreteQuantileError also
// uses it as the relative margin that lets near-ties pass.
constexpr double kTarget = 1e-13;
constexpr double kFloor = 1e-300; // absolute error allowed near 0
// Used as the score for an outright failure, so any finite target rejects it.
constexpr double kInf = std::numeric_limits<double>::infinity();

// The probabilities whose quantiles give the grid points.
const std::vector<double> kProbabilities = {1e-12, 1e-6, 0.01, 0.2, 0.5, 0.8, 0.99, 1 - 1e-6,
                                            1 - 1e-12};

// A reference value; Boost reports a pole as an overflow.
template <class F>
Real reference(F f) {
    // Returns the 50-digit value when Boost can compute it; an overflow_error becomes +infinity,
    // which relativeError accepts only against a positive infinite double.
    try {
        return f();
    } catch (const std::overflow_error&) {
        return std::numeric_limits<Real>::infinity();
    }
}

// NaN and infinity are settled before any arithmetic: NaN is exact only against a NaN reference,
// an infinity only against an infinity of the same sign, and every other mismatch scores kInf.
// Otherwise the result is |got - ref| / max(|ref|, kFloor) in 50 digits; e.g. got 0.5000000000001
// against ref 0.5 gives 2e-13, which fails kTarget.
double relativeError(double got, const Real& ref) {
    if (std::isnan(got))
        return boost::multiprecision::isnan(ref) ? 0 : kInf;
    if (std::isinf(got))
        return (boost::multiprecision::isinf(ref) && (got > 0) == (ref > 0)) ? 0 : kInf;
    const Real diff = abs(Real(got) - ref);
    const Real scale = std::max(Real(abs(ref)), Real(kFloor));
    return static_cast<double>(diff / scale);
}

// Worst error per function name, with the arguments where it occurred.
class Worst {
public:
    // Keeps the largest error per function name; the empty-location test makes the first call
    // record even an error of 0, which is not greater than the default pair's 0, so every checked
    // function gets a printed row.
    void add(const std::string& fn, double err, const std::string& where) {
        auto& w = worst_[fn];
        if (err > w.first || w.second.empty())
            w = {err, where};
    }
    // Prints every row before judging, and EXPECT_LE is nonfatal, so one failing function still
    // lets all the others in the family be listed.
    void check(const char* family) const {
        std::printf("worst relative errors, %s:\n", family);
        for (const auto& [fn, w] : worst_) {
            std::printf("  %-16s %.3g  at %s\n", fn.c_str(), w.first, w.second.c_str());
            EXPECT_LE(w.first, kTarget) << fn << " at " << w.second;
        }
    }

private:
    // Function name to (worst error, formatted arguments); std::map prints the rows sorted by
    // name.
    std::map<std::string, std::pair<double, std::string>> worst_;
};

// Seventeen significant digits let each double round-trip, so a reported point can be re-entered
// exactly; e.g. {0.5, 2} gives "(0.5, 2)".
std::string args(std::initializer_list<double> values) {
    std::ostringstream s;
    s.precision(17);
    const char* sep = "";
    for (double v : values) {
        s << sep << v;
        sep = ", ";
    }
    return "(" + s.str() + ")";
}

// The relative error of a quantile x of probability p, from the reference
// distribution function at x: |F(x) - p| / (x f(x)), the first-order distance
// to the exact quantile. Above the median the upper tail is compared with
// 1 - p, which the double p holds exactly there.
template <class Dist>
double quantileError(const Dist& d, double x, double p) {
    // Every probability passed in lies strictly between 0 and 1, so a non-finite quantile is
    // scored as a failure.
    if (!std::isfinite(x))
        return kInf;
    // Signed shortfall F(t) - p. It is taken on the lower tail up to the median and as (1 - p) -
    // (1 - F(t)) above it, so near 1 the small upper tail is not lost to cancellation. In both
    // branches a negative value means t lies below the exact quantile.
    const auto miss = [&](double t) {
        return p <= 0.5 ? Real(cdf(d, Real(t))) - Real(p)
                        : Real(1) - Real(p) - Real(cdf(complement(d, Real(t))));
    };
    const Real m = miss(x);
    if (m == 0)
        return 0;
    // Errors are relative to |x|; at x = 0 the denominator falls back to kFloor.
    const double scale = std::max(std::abs(x), kFloor);
    // The exact quantile between x and its neighbouring double: within one step.
    const double next = std::nextafter(x, m < 0 ? kInf : -kInf);
    // If the neighbour one double toward the exact quantile has the opposite sign of miss, the
    // exact value lies within that one step. The step relative to x is then the error. The
    // shortcut is taken only for non-negative neighbours, so negative quantiles always use the
    // density estimate below.
    if (next >= 0 && (miss(next) < 0) != (m < 0))
        return std::abs(next - x) / scale;
    // First-order Newton distance |m| / f(x); e.g. m = 1e-16, f(x) = 0.4 and x = 1 give 2.5e-16. A
    // zero density cannot turn the miss into a distance, so it fails.
    const Real density = pdf(d, Real(x));
    if (density == 0)
        return kInf;
    return static_cast<double>(abs(m / density)) / scale;
}

// Density, distribution, upper tail and quantile of a continuous family at the
// quantile points of one parameter set.
template <class Dist>
void checkContinuous(Worst& worst, const std::string& name, const Dist& ref,
                     const std::function<double(double)>& pdfFn,
                     const std::function<double(double)>& cdfFn,
                     const std::function<double(double)>& cdfcFn,
                     const std::function<double(double)>& invFn, const std::string& params) {
    // Each grid point is the program's own quantile of p, so the density and tails are checked
    // where the family actually puts its mass, whatever its scale.
    for (double p : kProbabilities) {
        const double x = invFn(p);
        worst.add(name + "CDFInv", quantileError(ref, x, p), args({p}) + params);
        // Boundary values of the densities are the program's own conventions.
        if (!std::isfinite(x) || x == 0)
            continue;
        const std::string where = args({x}) + params;
        // Only the density goes through reference(), since it alone among the three can be
        // infinite at a finite point.
        const Real density = reference([&] { return pdf(ref, Real(x)); });
        worst.add(name + "PDF", relativeError(pdfFn(x), density), where);
        worst.add(name + "CDF", relativeError(cdfFn(x), cdf(ref, Real(x))), where);
        worst.add(name + "CDFC", relativeError(cdfcFn(x), cdf(complement(ref, Real(x)))), where);
    }
}

TEST(DistributionAccuracy, Normal) {
    Worst worst;
    // The third pair pairs a shifted location with a small scale of 0.01.
    for (auto [mu, sigma] : {std::pair{0.0, 1.0}, {10.0, 3.0}, {-2.5, 0.01}}) {
        const bm::normal_distribution<Real> ref(mu, sigma);
        checkContinuous(
            worst, "Normal", ref, [=](double x) { return NormalPDF(x, mu, sigma); },
            [=](double x) { return NormalCDF(x, mu, sigma); },
            [=](double x) { return NormalCDFC(x, mu, sigma); },
            [=](double p) { return NormalCDFInv(p, mu, sigma); }, args({mu, sigma}));
    }
    // The quantile deep into both tails.
    const bm::normal_distribution<Real> standard(0, 1);
    // e takes the values 1, 8, ..., 295, so p reaches 1e-295. The upper q stops at 1 - 1e-15
    // because a double near 1 cannot hold 1 - 1e-300; for e >= 15 it repeats that value.
    for (double e = 1; e <= 300; e += 7) {
        const double p = std::pow(10.0, -e);
        worst.add("NormalCDFInv", quantileError(standard, NormalCDFInv(p, 0, 1), p), args({p}));
        const double q = 1 - std::pow(10.0, -std::min(e, 15.0));
        worst.add("NormalCDFInv", quantileError(standard, NormalCDFInv(q, 0, 1), q), args({q}));
    }
    worst.check("Normal");
}

TEST(DistributionAccuracy, Student) {
    Worst worst;
    // The degrees of freedom run from 1 through fractional values to 1e6.
    for (double nu : {1.0, 1.5, 2.0, 3.0, 7.5, 30.0, 1e3, 1e5, 1e6}) {
        const bm::students_t_distribution<Real> ref(nu);
        checkContinuous(
            worst, "Student", ref, [=](double x) { return StudentPDF(x, nu); },
            [=](double x) { return StudentCDF(x, nu); },
            [=](double x) { return StudentCDFC(x, nu); },
            [=](double p) { return StudentCDFInv(p, nu); }, args({nu}));
        // Typical t statistics besides the quantile points.
        for (double t : {0.05, 0.5, 0.9, 1.2, 2.5, 4.0, 12.0, 40.0, 300.0, 1e4}) {
            // Both signs are checked, so each tail is compared directly out to |t| = 1e4, beyond
            // the probability grid.
            for (double x : {-t, t}) {
                worst.add("StudentCDF", relativeError(StudentCDF(x, nu), cdf(ref, Real(x))),
                          args({x, nu}));
                worst.add("StudentCDFC",
                          relativeError(StudentCDFC(x, nu), cdf(complement(ref, Real(x)))),
                          args({x, nu}));
            }
        }
    }
    worst.check("Student");
}

TEST(DistributionAccuracy, ChiSquare) {
    Worst worst;
    for (double nu : {1.0, 2.0, 3.0, 10.0, 57.0, 1e3, 1e5, 1e6}) {
        const bm::chi_squared_distribution<Real> ref(nu);
        checkContinuous(
            worst, "ChiSquare", ref, [=](double x) { return ChiSquarePDF(x, nu); },
            [=](double x) { return ChiSquareCDF(x, nu); },
            [=](double x) { return ChiSquareCDFC(x, nu); },
            [=](double p) { return ChiSquareCDFInv(p, nu); }, args({nu}));
    }
    worst.check("ChiSquare");
}

TEST(DistributionAccuracy, F) {
    Worst worst;
    // The nested loops test all 36 ordered pairs of these degrees of freedom.
    const double dfs[] = {1, 2, 5, 30, 1e4, 1e6};
    for (double nu1 : dfs) {
        for (double nu2 : dfs) {
            const bm::fisher_f_distribution<Real> ref(nu1, nu2);
            checkContinuous(
                worst, "F", ref, [=](double x) { return FPDF(x, nu1, nu2); },
                [=](double x) { return FCDF(x, nu1, nu2); },
                [=](double x) { return FCDFC(x, nu1, nu2); },
                [=](double p) { return FCDFInv(p, nu1, nu2); }, args({nu1, nu2}));
        }
    }
    worst.check("F");
}

TEST(DistributionAccuracy, Gamma) {
    Worst worst;
    // Shapes from 0.01 to 1e4, each under four scales.
    for (double shape : {0.01, 0.1, 0.5, 1.0, 3.5, 100.0, 1e4}) {
        for (double scale : {1.0, 0.25, 8.0, 3.0}) {
            const bm::gamma_distribution<Real> ref(shape, scale);
            checkContinuous(
                worst, "Gamma", ref, [=](double x) { return GammaPDF(x, shape, scale); },
                [=](double x) { return GammaCDF(x, shape, scale); },
                [=](double x) { return GammaCDFC(x, shape, scale); },
                [=](double p) { return GammaCDFInv(p, shape, scale); }, args({shape, scale}));
        }
    }
    worst.check("Gamma");
}

TEST(DistributionAccuracy, Beta) {
    Worst worst;
    const double shapes[] = {0.01, 0.5, 1, 2.5, 30, 1e4};
    for (double a : shapes) {
        for (double b : shapes) {
            const bm::beta_distribution<Real> ref(a, b);
            checkContinuous(
                worst, "Beta", ref, [=](double x) { return BetaPDF(x, a, b); },
                [=](double x) { return BetaCDF(x, a, b); },
                [=](double x) { return BetaCDFC(x, a, b); },
                [=](double p) { return BetaCDFInv(p, a, b); }, args({a, b}));
        }
    }
    worst.check("Beta");
}

TEST(DistributionAccuracy, ExponentialCauchy) {
    Worst worst;
    for (double mu : {1.0, 0.003, 250.0}) {
        // Boost's exponential takes a rate, so the reciprocal of the program's parameter is formed
        // in 50 digits rather than rounded to double first.
        const bm::exponential_distribution<Real> ref(Real(1) / Real(mu));
        checkContinuous(
            worst, "Exp", ref, [=](double x) { return ExpPDF(x, mu); },
            [=](double x) { return ExpCDF(x, mu); }, [=](double x) { return ExpCDFC(x, mu); },
            [=](double p) { return ExpCDFInv(p, mu); }, args({mu}));
    }
    for (auto [b, m] : {std::pair{1.0, 0.0}, {0.5, 3.0}, {20.0, -7.0}}) {
        // Boost takes location then scale, while the program's functions take b first and m
        // second, hence the swapped order.
        const bm::cauchy_distribution<Real> ref(m, b);
        checkContinuous(
            worst, "Cauchy", ref, [=](double x) { return CauchyPDF(x, b, m); },
            [=](double x) { return CauchyCDF(x, b, m); },
            [=](double x) { return CauchyCDFC(x, b, m); },
            [=](double p) { return CauchyCDFInv(p, b, m); }, args({b, m}));
    }
    worst.check("Exponential and Cauchy");
}

// F(x) = 1 - exp(-a x^b) is not Boost's parameterisation: the reference is the
// direct formula at 50 digits.
struct WeibullRef {
    // a multiplies x^b and b is the power, matching the formula above.
    Real a, b;
};
// The derivative of 1 - exp(-a x^b).
Real pdf(const WeibullRef& w, const Real& x) {
    return w.a * w.b * pow(x, w.b - 1) * exp(-w.a * pow(x, w.b));
}
Real cdf(const WeibullRef& w, const Real& x) {
    // expm1 keeps F accurate when a x^b is tiny, where 1 - exp(...) would cancel to few digits.
    return -boost::multiprecision::expm1(-w.a * pow(x, w.b));
}
// Chosen by overload for cdf(complement(ref, x)) in checkContinuous; the upper tail exp(-a x^b) is
// computed directly, with no subtraction from 1.
Real cdf(const bm::complemented2_type<WeibullRef, Real>& c) {
    return exp(-c.dist.a * pow(c.param, c.dist.b));
}

TEST(DistributionAccuracy, Weibull) {
    Worst worst;
    for (double a : {1.0, 0.02, 50.0}) {
        for (double b : {0.3, 1.0, 2.0, 12.0}) {
            const WeibullRef ref{a, b};
            checkContinuous(
                worst, "Weibull", ref, [=](double x) { return WeibullPDF(x, a, b); },
                [=](double x) { return WeibullCDF(x, a, b); },
                [=](double x) { return WeibullCDFC(x, a, b); },
                [=](double p) { return WeibullCDFInv(p, a, b); }, args({a, b}));
        }
    }
    worst.check("Weibull");
}

// A discrete quantile k is right when F(k) >= y > F(k-1); the comparison
// allows the target's relative error, so a count whose probability ties with
// y to 13 digits may go either way.
template <class Dist>
double discreteQuantileError(const Dist& d, double k, double y) {
    // A quantile must be a non-negative whole count; anything else fails outright.
    if (!std::isfinite(k) || k < 0 || k != std::floor(k))
        return kInf;
    // Lenient test that F(j) reaches y, shrinking the target by kTarget. Above the median it is
    // checked as an upper tail no larger than 1 - y, slightly widened.
    const auto reaches = [&](double j) {
        if (j < 0)
            return false;
        if (y <= 0.5)
            return Real(cdf(d, Real(j))) >= Real(y) * (1 - kTarget);
        return Real(cdf(complement(d, Real(j)))) <= (Real(1) - Real(y)) * (1 + kTarget);
    };
    // Strict counterpart: F(j) clears y by the margin. When F(k-1) equals y exactly, reaches(k-1)
    // holds but passes(k-1) does not, so both k-1 and k are accepted.
    const auto passes = [&](double j) {
        if (j < 0)
            return false;
        if (y <= 0.5)
            return Real(cdf(d, Real(j))) >= Real(y) * (1 + kTarget);
        return Real(cdf(complement(d, Real(j)))) <= (Real(1) - Real(y)) * (1 - kTarget);
    };
    // The score is pass or fail only, 0 or kInf, with no graded error.
    return reaches(k) && !passes(k - 1) ? 0 : kInf;
}

// Counts around the quantiles and the ends of the support.
std::vector<double> discretePoints(const std::function<double(double)>& inv, double kmax) {
    // 0 and 1 are always checked as the low end of every support.
    std::vector<double> ks = {0, 1};
    for (double p : kProbabilities) {
        const double k = inv(p);
        // Quantiles beyond kmax are dropped, and a finite kmax is itself added as the top end of
        // the support.
        if (std::isfinite(k) && k <= kmax)
            ks.push_back(k);
    }
    if (std::isfinite(kmax))
        ks.push_back(kmax);
    return ks;
}

template <class Dist>
void checkDiscrete(Worst& worst, const std::string& name, const Dist& ref, double kmax,
                   const std::function<double(double)>& pdfFn,
                   const std::function<double(double)>& cdfFn,
                   const std::function<double(double)>& cdfcFn,
                   const std::function<double(double)>& invFn, const std::string& params) {
    // Quantiles are checked at each probability first; then the densities and tails at the
    // collected counts.
    for (double p : kProbabilities)
        worst.add(name + "CDFInv", discreteQuantileError(ref, invFn(p), p), args({p}) + params);
    for (double k : discretePoints(invFn, kmax)) {
        const std::string where = args({k}) + params;
        worst.add(name + "PDF", relativeError(pdfFn(k), pdf(ref, Real(k))), where);
        worst.add(name + "CDF", relativeError(cdfFn(k), cdf(ref, Real(k))), where);
        worst.add(name + "CDFC", relativeError(cdfcFn(k), cdf(complement(ref, Real(k)))), where);
    }
}

TEST(DistributionAccuracy, Poisson) {
    Worst worst;
    for (double lambda : {0.01, 0.5, 3.0, 50.0, 700.0, 1000.0, 1e5, 1e6}) {
        const bm::poisson_distribution<Real> ref(lambda);
        checkDiscrete(
            worst, "Poisson", ref, kInf, [=](double k) { return PoissonPDF(k, lambda); },
            [=](double k) { return PoissonCDF(k, lambda); },
            [=](double k) { return PoissonCDFC(k, lambda); },
            [=](double y) { return PoissonCDFInv(y, lambda); }, args({lambda}));
    }
    worst.check("Poisson");
}

TEST(DistributionAccuracy, Binomial) {
    Worst worst;
    // n is passed as kmax, so the count n at the top of the support is checked for each n and p.
    for (double n : {1.0, 10.0, 100.0, 1000.0, 1e5, 1e7}) {
        for (double p : {1e-6, 0.01, 0.3, 0.5, 0.97}) {
            const bm::binomial_distribution<Real> ref(n, p);
            checkDiscrete(
                worst, "Binom", ref, n, [=](double k) { return BinomPDF(k, n, p); },
                [=](double k) { return BinomCDF(k, n, p); },
                [=](double k) { return BinomCDFC(k, n, p); },
                [=](double y) { return BinomCDFInv(y, n, p); }, args({n, p}));
        }
    }
    worst.check("Binomial");
}

TEST(DistributionAccuracy, Geometric) {
    Worst worst;
    for (double p : {1e-6, 0.01, 0.3, 0.5, 0.97}) {
        const bm::geometric_distribution<Real> ref(p);
        // ln(1-y)/ln(1-p) truncated is the smallest count reaching y except
        // where the ratio is a whole number, a tie the tolerance absorbs.
        for (double y : kProbabilities)
            worst.add("GeometricCDFInv",
                      discreteQuantileError(ref, GeometricCDFInv(y, p), y), args({y, p}));
        // The support is unbounded, so only 0, 1 and the quantile counts are checked.
        for (double k : discretePoints([=](double y) { return GeometricCDFInv(y, p); }, kInf)) {
            const std::string where = args({k, p});
            worst.add("GeometricPDF", relativeError(GeometricPDF(k, p), pdf(ref, Real(k))), where);
            worst.add("GeometricCDF", relativeError(GeometricCDF(k, p), cdf(ref, Real(k))), where);
            worst.add("GeometricCDFC",
                      relativeError(GeometricCDFC(k, p), cdf(complement(ref, Real(k)))), where);
        }
    }
    worst.check("Geometric");
}

} // namespace
} // namespace tallyra
