/*
 * Applies each distribution's density, cumulative, complementary cumulative and inverse cumulative
 * function to every element of an input column, writing the results to a caller-supplied vector of
 * the same length. Each column form captures its parameters by value in a lambda that calls the
 * scalar overload of the same name, which the double argument selects, and hands that lambda to
 * fillColumn. Only the exponential density and cumulative forms test a parameter themselves and
 * throw. All the others rely on the scalar functions, which give NaN per element for invalid
 * input.
 */
#include "core/stats/distributions/distributions.h"

#include "core/error.h"

namespace tallyra {

namespace {

// One pass over the column, the single-value function per element.
template <class F>
void fillColumn(std::span<const double> in, std::vector<double>& out, F f) {
    // Earlier contents of out are replaced, and an empty input leaves out empty. When out already
    // has the input's size, resize does not reallocate, so values may view out's own storage: each
    // element is read before it is overwritten at the same index.
    out.resize(in.size());
    // Each result depends only on its own input element, so no state carries from one element to
    // the next.
    for (std::size_t i = 0; i < in.size(); ++i)
        out[i] = f(in[i]);
}

} // namespace

// ---- Beta ----

void BetaPDF(std::span<const double> values, double A, double B, std::vector<double>& out) {
    // With A = 0.5 and B = 2, the values {-0.1, 0, 0.5} give NaN, infinity and the density. Values
    // outside [0, 1] are NaN, and so is every element when A or B is not positive.
    fillColumn(values, out, [=](double v) { return BetaPDF(v, A, B); });
}

void BetaCDF(std::span<const double> values, double A, double B, std::vector<double>& out) {
    // Out-of-range values are clamped rather than made NaN: x >= 1 gives 1 and x <= 0 gives 0.
    fillColumn(values, out, [=](double v) { return BetaCDF(v, A, B); });
}

void BetaCDFC(std::span<const double> values, double A, double B, std::vector<double>& out) {
    fillColumn(values, out, [=](double v) { return BetaCDFC(v, A, B); });
}

void BetaCDFInv(std::span<const double> values, double A, double B, std::vector<double>& out) {
    // Probabilities outside [0, 1] give NaN, 0 maps to 0 and 1 maps to 1.
    fillColumn(values, out, [=](double v) { return BetaCDFInv(v, A, B); });
}

// ---- Binom ----

void BinomPDF(std::span<const double> values, double N, double p, std::vector<double>& out) {
    // N must be a positive whole number. Values above N give NaN, while negative or fractional
    // values give 0.
    fillColumn(values, out, [=](double v) { return BinomPDF(v, N, p); });
}

void BinomCDF(std::span<const double> values, double N, double p, std::vector<double>& out) {
    // Values are floored, so 2.7 with N = 5 is read as 2.
    fillColumn(values, out, [=](double v) { return BinomCDF(v, N, p); });
}

void BinomCDFC(std::span<const double> values, double N, double p, std::vector<double>& out) {
    fillColumn(values, out, [=](double v) { return BinomCDFC(v, N, p); });
}

void BinomCDFInv(std::span<const double> values, double N, double p, std::vector<double>& out) {
    // Unlike the other binomial forms, N = 0 is accepted here, and every element becomes 0.
    fillColumn(values, out, [=](double v) { return BinomCDFInv(v, N, p); });
}

// ---- Cauchy ----

void CauchyPDF(std::span<const double> values, double b, double m, std::vector<double>& out) {
    fillColumn(values, out, [=](double v) { return CauchyPDF(v, b, m); });
}

void CauchyCDF(std::span<const double> values, double b, double m, std::vector<double>& out) {
    fillColumn(values, out, [=](double v) { return CauchyCDF(v, b, m); });
}

void CauchyCDFC(std::span<const double> values, double b, double m, std::vector<double>& out) {
    fillColumn(values, out, [=](double v) { return CauchyCDFC(v, b, m); });
}

void CauchyCDFInv(std::span<const double> values, double b, double m, std::vector<double>& out) {
    // p = 0 yields m - b times infinity, which is negative infinity for positive b.
    fillColumn(values, out, [=](double v) { return CauchyCDFInv(v, b, m); });
}

// ---- ChiSquare ----

void ChiSquarePDF(std::span<const double> values, double nu, std::vector<double>& out) {
    // Chi-square is gamma with shape nu/2 and scale 2, so a nonpositive nu gives NaN through the
    // gamma checks.
    fillColumn(values, out, [=](double v) { return ChiSquarePDF(v, nu); });
}

void ChiSquareCDF(std::span<const double> values, double nu, std::vector<double>& out) {
    fillColumn(values, out, [=](double v) { return ChiSquareCDF(v, nu); });
}

void ChiSquareCDFC(std::span<const double> values, double nu, std::vector<double>& out) {
    fillColumn(values, out, [=](double v) { return ChiSquareCDFC(v, nu); });
}

void ChiSquareCDFInv(std::span<const double> values, double nu, std::vector<double>& out) {
    fillColumn(values, out, [=](double v) { return ChiSquareCDFInv(v, nu); });
}

// ---- Exp ----

void ExpPDF(std::span<const double> values, double mu, std::vector<double>& out) {
    // The check runs before out is resized, so out is left untouched when it throws. A NaN mu
    // fails the comparison, passes through, and makes every element NaN in the scalar form.
    if (mu <= 0)
        throw Error("mu <= 0");
    fillColumn(values, out, [=](double v) { return ExpPDF(v, mu); });
}

void ExpCDF(std::span<const double> values, double mu, std::vector<double>& out) {
    if (mu <= 0)
        throw Error("mu <= 0");
    fillColumn(values, out, [=](double v) { return ExpCDF(v, mu); });
}

void ExpCDFC(std::span<const double> values, double mu, std::vector<double>& out) {
    // Here a nonpositive mu reaches the scalar form, which gives NaN for every element.
    fillColumn(values, out, [=](double v) { return ExpCDFC(v, mu); });
}

void ExpCDFInv(std::span<const double> values, double mu, std::vector<double>& out) {
    fillColumn(values, out, [=](double v) { return ExpCDFInv(v, mu); });
}

// ---- F ----

void FPDF(std::span<const double> values, double nu1, double nu2, std::vector<double>& out) {
    // x <= 0 and positive infinity both give 0.
    fillColumn(values, out, [=](double v) { return FPDF(v, nu1, nu2); });
}

void FCDF(std::span<const double> values, double nu1, double nu2, std::vector<double>& out) {
    fillColumn(values, out, [=](double v) { return FCDF(v, nu1, nu2); });
}

void FCDFC(std::span<const double> values, double nu1, double nu2, std::vector<double>& out) {
    fillColumn(values, out, [=](double v) { return FCDFC(v, nu1, nu2); });
}

void FCDFInv(std::span<const double> values, double nu1, double nu2, std::vector<double>& out) {
    // p = 1 gives infinity and p = 0 gives 0.
    fillColumn(values, out, [=](double v) { return FCDFInv(v, nu1, nu2); });
}

// ---- Gamma ----

void GammaPDF(std::span<const double> values, double A, double B, std::vector<double>& out) {
    fillColumn(values, out, [=](double v) { return GammaPDF(v, A, B); });
}

void GammaCDF(std::span<const double> values, double A, double B, std::vector<double>& out) {
    fillColumn(values, out, [=](double v) { return GammaCDF(v, A, B); });
}

void GammaCDFC(std::span<const double> values, double A, double B, std::vector<double>& out) {
    fillColumn(values, out, [=](double v) { return GammaCDFC(v, A, B); });
}

void GammaCDFInv(std::span<const double> values, double A, double B, std::vector<double>& out) {
    // p = 1 gives infinity and p = 0 gives 0. Each element runs its own Newton iteration and
    // bracketing solve.
    fillColumn(values, out, [=](double v) { return GammaCDFInv(v, A, B); });
}

// ---- Geometric ----

void GeometricPDF(std::span<const double> values, double p, std::vector<double>& out) {
    fillColumn(values, out, [=](double v) { return GeometricPDF(v, p); });
}

void GeometricCDF(std::span<const double> values, double p, std::vector<double>& out) {
    // Negative values give NaN here, whereas the density gives 0 for them.
    fillColumn(values, out, [=](double v) { return GeometricCDF(v, p); });
}

void GeometricCDFC(std::span<const double> values, double p, std::vector<double>& out) {
    fillColumn(values, out, [=](double v) { return GeometricCDFC(v, p); });
}

void GeometricCDFInv(std::span<const double> values, double p, std::vector<double>& out) {
    // The result is floored: with y = 0.8 and p = 0.5, ln 0.2 / ln 0.5 is about 2.32, giving 2.
    fillColumn(values, out, [=](double v) { return GeometricCDFInv(v, p); });
}

// ---- Normal ----

void NormalPDF(std::span<const double> values, double mu, double sigma, std::vector<double>& out) {
    // Every element becomes NaN when sigma is not positive.
    fillColumn(values, out, [=](double v) { return NormalPDF(v, mu, sigma); });
}

void NormalCDF(std::span<const double> values, double mu, double sigma, std::vector<double>& out) {
    fillColumn(values, out, [=](double v) { return NormalCDF(v, mu, sigma); });
}

void NormalCDFC(std::span<const double> values, double mu, double sigma, std::vector<double>& out) {
    fillColumn(values, out, [=](double v) { return NormalCDFC(v, mu, sigma); });
}

void NormalCDFInv(std::span<const double> values, double mu, double sigma,
                  std::vector<double>& out) {
    // p = 0 gives negative infinity and p = 1 gives infinity.
    fillColumn(values, out, [=](double v) { return NormalCDFInv(v, mu, sigma); });
}

// ---- Poisson ----

void PoissonPDF(std::span<const double> values, double lambda, std::vector<double>& out) {
    fillColumn(values, out, [=](double v) { return PoissonPDF(v, lambda); });
}

void PoissonCDF(std::span<const double> values, double lambda, std::vector<double>& out) {
    // Values are floored before use, and positive infinity gives 1.
    fillColumn(values, out, [=](double v) { return PoissonCDF(v, lambda); });
}

void PoissonCDFC(std::span<const double> values, double lambda, std::vector<double>& out) {
    fillColumn(values, out, [=](double v) { return PoissonCDFC(v, lambda); });
}

void PoissonCDFInv(std::span<const double> values, double lambda, std::vector<double>& out) {
    // y = 1 gives the largest finite double rather than infinity.
    fillColumn(values, out, [=](double v) { return PoissonCDFInv(v, lambda); });
}

// ---- Student ----

void StudentPDF(std::span<const double> values, double nu, std::vector<double>& out) {
    fillColumn(values, out, [=](double v) { return StudentPDF(v, nu); });
}

void StudentCDF(std::span<const double> values, double nu, std::vector<double>& out) {
    // nu below 1 gives NaN, and nu = 1 is evaluated as a standard Cauchy.
    fillColumn(values, out, [=](double v) { return StudentCDF(v, nu); });
}

void StudentCDFC(std::span<const double> values, double nu, std::vector<double>& out) {
    // The complement is taken as the cumulative function at -v.
    fillColumn(values, out, [=](double v) { return StudentCDFC(v, nu); });
}

void StudentCDFInv(std::span<const double> values, double nu, std::vector<double>& out) {
    // p = 1 gives the largest finite double, p = 0 its negative, and p = 0.5 gives exactly 0.
    fillColumn(values, out, [=](double v) { return StudentCDFInv(v, nu); });
}

// ---- Weibull ----

void WeibullPDF(std::span<const double> values, double a, double b, std::vector<double>& out) {
    fillColumn(values, out, [=](double v) { return WeibullPDF(v, a, b); });
}

void WeibullCDF(std::span<const double> values, double a, double b, std::vector<double>& out) {
    // Negative values give 0.
    fillColumn(values, out, [=](double v) { return WeibullCDF(v, a, b); });
}

void WeibullCDFC(std::span<const double> values, double a, double b, std::vector<double>& out) {
    fillColumn(values, out, [=](double v) { return WeibullCDFC(v, a, b); });
}

void WeibullCDFInv(std::span<const double> values, double a, double b, std::vector<double>& out) {
    // p = 1 gives infinity and p = 0 gives 0.
    fillColumn(values, out, [=](double v) { return WeibullCDFInv(v, a, b); });
}

} // namespace tallyra
