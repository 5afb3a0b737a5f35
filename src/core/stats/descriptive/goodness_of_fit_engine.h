#pragma once

#include "core/stats/tests/hypothesis_routines.h"

#include <string>
#include <vector>

namespace tallyra {

// The distribution fits, the equal-width binning and the chi-squared test
// behind "Goodness of Fit".

// The families offered, in the order of the dialog's list.
enum class GofFamily { Normal, Beta, Exponential, Gamma, Rayleigh, Weibull };

// "Normal", "Beta", ... as the dialog lists them.
const char* gofFamilyName(GofFamily family);
// The family of a list text; throws Error naming the six for any other text.
GofFamily parseGofFamily(const std::string& text);

// Maximum-likelihood settings of the iterative fits (the simplex).
inline constexpr double kGofFitTolerance = 1e-8;
inline constexpr int kGofFitMaxIteration = 500;

// Normal: (mean, sample standard deviation with divisor N − 1).
struct NormalParameters { double mu, sigma; };
NormalParameters NormalFit(const std::vector<double>& x);
// Exponential: the mean.
double ExponentFit(const std::vector<double>& x);
// Rayleigh: b = √(mean of x² / 2).
double RayleighFit(const std::vector<double>& x);

// Gamma: (A shape, B scale) maximising the likelihood with the simplex from
// the moment estimates B = s²/x̄, A = x̄/B. Values must be > 0.
struct GammaParameters { double A, B; bool converged = true; int iterations = 0; };
GammaParameters GammaFit(const std::vector<double>& x, double tolerance = kGofFitTolerance,
                         int maxIteration = kGofFitMaxIteration);
// Weibull with F(x) = 1 − exp(−a·x^b): (a, b) maximising Σ ln(f(x) + 2⁻⁵²)
// with the simplex, started from the least-squares line of the Weibull plot.
// Values must be > 0.
struct WeibullParameters { double a, b; bool converged = true; int iterations = 0; };
WeibullParameters WeibullFit(const std::vector<double>& x, double tolerance = kGofFitTolerance,
                             int maxIteration = kGofFitMaxIteration);
// Beta: (A, B) maximising the likelihood with the simplex, started from the
// geometric-mean estimates. Values must lie strictly between 0 and 1.
struct BetaParameters { double A, B; bool converged = true; int iterations = 0; };
BetaParameters BetaFit(const std::vector<double>& x, double tolerance = kGofFitTolerance,
                       int maxIteration = kGofFitMaxIteration);

// 1 − exp(−(x/b)²/2); NaN for b ≤ 0 or x < 0.
double RayleighCDF(double x, double b);

// A fitted family: its parameters and its cumulative function.
struct FittedDistribution {
    GofFamily family = GofFamily::Normal;
    std::vector<double> parameters; // in the order of the fit routine's result
    // An iterative (maximum-likelihood) fit that stopped at its iteration
    // limit has converged false.
    bool converged = true;
    int iterations = 0;
    // P(X ≤ x) and P(X > x), the latter computed directly for the upper tail.
    double cdf(double x) const;
    double cdfc(double x) const;
};

// Fits `family` to the data (the routines above).
FittedDistribution fitDistribution(GofFamily family, const std::vector<double>& x);

// Why the data cannot be fitted by `family` (values outside its support),
// or an empty text when they can.
std::string gofDomainProblem(GofFamily family, const std::vector<double>& x);

// Parameters estimated by the fit, which the degrees of freedom lose.
int gofEstimatedParameters(GofFamily family);

// Equal-width binning of the data into k classes between min and max (a
// constant sample is spread over lo − ⌊k/2⌋ − 0.5 .. hi + ⌈k/2⌉ + 0.5). The
// maximum belongs to the last class. Throws "Histogram : NumBins <= 0" for
// k < 1.
struct HistogramResult {
    std::vector<double> counts;    // k class counts
    std::vector<double> positions; // k centres, or k + 1 edges
};
HistogramResult Histogram(const std::vector<double>& x, int k, bool centred);

// The expected class counts N·(F(e_j) − F(e_{j−1})) for the edges e₀..e_k;
// differences in the upper half come from the upper tail so they keep
// their digits.
std::vector<double> expectedCounts(const FittedDistribution& fit, const std::vector<double>& edges,
                                   double n);

struct GofTestResult {
    double statistic = 0;    // Σ (O − E)²/E
    double significance = 0; // p
    THypothesisResult decision = THypothesisResult::hrNan;
};

// Pearson's chi-squared test of observed against expected counts with the
// given degrees of freedom. p is P(χ² ≥ statistic) for the right tail,
// P(χ² ≤ statistic) for the left and twice the smaller for two tails;
// rejected when p ≤ alpha, hrNan when p is NaN. Throws "GOFChi2Test:
// O.Length <> E.Length" for vectors of different lengths.
GofTestResult GOFChi2Test(const std::vector<double>& observed, const std::vector<double>& expected,
                          int degreesOfFreedom, THypothesisType type, double alpha);

} // namespace tallyra
