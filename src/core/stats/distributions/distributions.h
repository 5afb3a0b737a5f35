#pragma once

#include <span>
#include <vector>

// Densities, cumulative probabilities and quantiles of the twelve distributions
// every analysis uses for its p-values, critical values and control limits.
//
// Conventions shared by all functions below:
// - the point (or probability) comes first, the parameters after it;
// - a parameter or point outside the function's domain gives NaN, never an
//   error; a NaN argument gives NaN;
// - only the iterative quantiles throw: Error("Failed to converge!") when
//   neither Newton's method nor the bracketing solve behind it finds the root;
// - every cumulative function has an upper-tail complement, suffix CDFC,
//   computed directly (not as 1 - CDF), so p-values near 0 keep their digits.
//   For the discrete families CDFC(x) is P(X > x);
// - every function has a column form of the same name that evaluates the
//   single-value function element by element into `out` (resized to the
//   input's length). Only ExpPDF and ExpCDF check a parameter there: they
//   throw Error("mu <= 0") when mu <= 0.
//
// The special functions (lnGamma, incomplete gamma and beta, erf and its
// inverse) are Boost.Math's at full double precision; densities of large
// arguments are evaluated in scaled form so they neither overflow nor lose
// digits to cancellation.

namespace tallyra {

// Beta(A, B), shapes A > 0, B > 0, on [0, 1].

// Density. +inf at x = 0 when A < 1 and at x = 1 when B < 1; 0 at x = 0 with
// A >= 1 and at x = 1 with B >= 1; NaN for A <= 0, B <= 0 or x outside [0, 1].
double BetaPDF(double x, double A, double B);
// I_x(A, B): 0 for x <= 0, 1 for x >= 1; NaN for A <= 0 or B <= 0.
double BetaCDF(double x, double A, double B);
// Upper tail 1 - I_x(A, B).
double BetaCDFC(double x, double A, double B);
// Quantile: 0 at p = 0, 1 at p = 1; NaN for p outside [0, 1], A <= 0 or B <= 0.
// Newton's method from A/(A+B) (100 steps, relative step 2^-26), finished to
// full precision by a safeguarded bracketing solve. Throws "Failed to converge!".
double BetaCDFInv(double p, double A, double B);

// Binomial(N, p): N trials (a whole number > 0), success probability p.

// C(N, x) p^x (1-p)^(N-x); 0 for x < 0 or non-integer x; NaN for p outside
// [0, 1], N <= 0, non-integer N or x > N.
double BinomPDF(double x, double N, double p);
// P(X <= x) with x truncated downward; 0 for x < 0; NaN as for BinomPDF.
double BinomCDF(double x, double N, double p);
// P(X > x).
double BinomCDFC(double x, double N, double p);
// The smallest k in 0..N with P(X <= k) >= y; NaN for N < 0, non-integer N, or
// p or y outside [0, 1]. Walks from a normal-approximation start one count at a
// time (each probability from the previous one) and checks the stop against
// the cumulative function, so it ends for every N.
double BinomCDFInv(double y, double N, double p);

// Cauchy with scale b and location m. No parameter checks.

double CauchyPDF(double x, double b, double m);
double CauchyCDF(double x, double b, double m);
double CauchyCDFC(double x, double b, double m);
// m + b tan(pi (p - 1/2)); -inf at p = 0 and +inf at p = 1 (b > 0).
double CauchyCDFInv(double p, double b, double m);

// Chi-square with nu degrees of freedom (the Gamma(nu/2, 2) distribution).

// GammaPDF(x, nu/2, 2).
double ChiSquarePDF(double x, double nu);
// NaN for nu <= 0.
double ChiSquareCDF(double x, double nu);
double ChiSquareCDFC(double x, double nu);
// GammaCDFInv(p, nu/2, 2); NaN for nu <= 0. Throws "Failed to converge!".
double ChiSquareCDFInv(double p, double nu);

// Exponential with mean mu (not the rate).

// e^(-x/mu)/mu; 0 for x < 0; NaN for mu <= 0.
double ExpPDF(double x, double mu);
// 1 - e^(-x/mu); 0 for x <= 0; NaN for mu <= 0.
double ExpCDF(double x, double mu);
double ExpCDFC(double x, double mu);
// -mu ln(1 - p), without checks (+inf at p = 1).
double ExpCDFInv(double p, double mu);

// F with nu1 numerator and nu2 denominator degrees of freedom.

// 0 for x <= 0; NaN for nu1 <= 0 or nu2 <= 0.
double FPDF(double x, double nu1, double nu2);
double FCDF(double x, double nu1, double nu2);
double FCDFC(double x, double nu1, double nu2);
// From the beta quantile; 0 at p = 0, +inf at p = 1; NaN for p outside
// [0, 1], nu1 <= 0 or nu2 <= 0. Throws "Failed to converge!".
double FCDFInv(double p, double nu1, double nu2);

// Gamma with shape A and scale B.

// +inf at x = 0 when A < 1, 1/B there when A = 1, 0 when A > 1 and for x < 0;
// NaN for A <= 0 or B <= 0.
double GammaPDF(double x, double A, double B);
// P(A, x/B); 0 for x <= 0; NaN for A <= 0 or B <= 0.
double GammaCDF(double x, double A, double B);
double GammaCDFC(double x, double A, double B);
// 0 at p = 0, +inf at p = 1; NaN for p outside [0, 1], A <= 0 or B <= 0.
// Newton's method from a log-normal start, finished by a bracketing solve.
// Throws "Failed to converge!".
double GammaCDFInv(double p, double A, double B);

// Geometric: the number of failures before the first success, p in (0, 1].

// p (1-p)^x for a whole x >= 0, 0 otherwise; NaN for p <= 0 or p > 1.
double GeometricPDF(double x, double p);
// 1 - (1-p)^(k+1), k = floor(x); NaN for x < 0, p <= 0 or p > 1.
double GeometricCDF(double x, double p);
double GeometricCDFC(double x, double p);
// The integer part of ln(1-y)/ln(1-p); +inf at y = 1; NaN for y outside
// [0, 1] or p outside (0, 1].
double GeometricCDFInv(double y, double p);

// Normal with mean mu and standard deviation sigma.

// NaN for sigma <= 0.
double NormalPDF(double x, double mu, double sigma);
double NormalCDF(double x, double mu, double sigma);
double NormalCDFC(double x, double mu, double sigma);
// mu + sigma sqrt(2) erf^-1(2p - 1), through erfc^-1 in the tails; -inf at
// p = 0, +inf at p = 1; NaN for p outside [0, 1] or sigma <= 0.
double NormalCDFInv(double p, double mu, double sigma);

// Poisson with mean lambda.

// lambda^x e^-lambda / x!; 0 for x < 0; NaN for lambda <= 0 or non-integer x.
double PoissonPDF(double x, double lambda);
// Q(k+1, lambda), k = floor(x); 0 for x < 0; NaN for lambda <= 0.
double PoissonCDF(double x, double lambda);
// P(X > x).
double PoissonCDFC(double x, double lambda);
// The smallest k >= 0 with P(X <= k) >= y; the largest finite double at
// y = 1; NaN for lambda <= 0 or y outside [0, 1]. Same search as BinomCDFInv.
double PoissonCDFInv(double y, double lambda);

// Student's t with nu >= 1 degrees of freedom (real).

// NaN for nu < 1.
double StudentPDF(double x, double nu);
// Equals CauchyCDF(x, 1, 0) for nu = 1; NaN for nu < 1.
double StudentCDF(double x, double nu);
double StudentCDFC(double x, double nu);
// For nu = 1 the Cauchy quantile; otherwise -/+ the largest finite double at
// p = 0 and p = 1, else from the beta quantile. NaN for nu < 1 or p outside
// [0, 1]. Throws "Failed to converge!".
double StudentCDFInv(double p, double nu);

// Weibull with F(x) = 1 - exp(-a x^b): a multiplies x^b (a = lambda^-b for
// the usual scale lambda), b is the shape.

// a b x^(b-1) exp(-a x^b); at x = 0 +inf (b < 1), a (b = 1) or 0 (b > 1);
// 0 for x < 0; NaN for a <= 0 or b <= 0.
double WeibullPDF(double x, double a, double b);
// 0 for x < 0; NaN for a <= 0 or b <= 0.
double WeibullCDF(double x, double a, double b);
double WeibullCDFC(double x, double a, double b);
// (-ln(1-p)/a)^(1/b); 0 at p = 0, +inf at p = 1; NaN for a <= 0, b <= 0 or p
// outside [0, 1].
double WeibullCDFInv(double p, double a, double b);

// Column forms: out[i] = F(in[i], parameters...) for the function F of the
// same name.

void BetaPDF(std::span<const double> x, double A, double B, std::vector<double>& out);
void BetaCDF(std::span<const double> x, double A, double B, std::vector<double>& out);
void BetaCDFC(std::span<const double> x, double A, double B, std::vector<double>& out);
void BetaCDFInv(std::span<const double> p, double A, double B, std::vector<double>& out);

void BinomPDF(std::span<const double> x, double N, double p, std::vector<double>& out);
void BinomCDF(std::span<const double> x, double N, double p, std::vector<double>& out);
void BinomCDFC(std::span<const double> x, double N, double p, std::vector<double>& out);
void BinomCDFInv(std::span<const double> y, double N, double p, std::vector<double>& out);

void CauchyPDF(std::span<const double> x, double b, double m, std::vector<double>& out);
void CauchyCDF(std::span<const double> x, double b, double m, std::vector<double>& out);
void CauchyCDFC(std::span<const double> x, double b, double m, std::vector<double>& out);
void CauchyCDFInv(std::span<const double> p, double b, double m, std::vector<double>& out);

void ChiSquarePDF(std::span<const double> x, double nu, std::vector<double>& out);
void ChiSquareCDF(std::span<const double> x, double nu, std::vector<double>& out);
void ChiSquareCDFC(std::span<const double> x, double nu, std::vector<double>& out);
void ChiSquareCDFInv(std::span<const double> p, double nu, std::vector<double>& out);

// These two throw Error("mu <= 0") when mu <= 0.
void ExpPDF(std::span<const double> x, double mu, std::vector<double>& out);
void ExpCDF(std::span<const double> x, double mu, std::vector<double>& out);
void ExpCDFC(std::span<const double> x, double mu, std::vector<double>& out);
void ExpCDFInv(std::span<const double> p, double mu, std::vector<double>& out);

void FPDF(std::span<const double> x, double nu1, double nu2, std::vector<double>& out);
void FCDF(std::span<const double> x, double nu1, double nu2, std::vector<double>& out);
void FCDFC(std::span<const double> x, double nu1, double nu2, std::vector<double>& out);
void FCDFInv(std::span<const double> p, double nu1, double nu2, std::vector<double>& out);

void GammaPDF(std::span<const double> x, double A, double B, std::vector<double>& out);
void GammaCDF(std::span<const double> x, double A, double B, std::vector<double>& out);
void GammaCDFC(std::span<const double> x, double A, double B, std::vector<double>& out);
void GammaCDFInv(std::span<const double> p, double A, double B, std::vector<double>& out);

void GeometricPDF(std::span<const double> x, double p, std::vector<double>& out);
void GeometricCDF(std::span<const double> x, double p, std::vector<double>& out);
void GeometricCDFC(std::span<const double> x, double p, std::vector<double>& out);
void GeometricCDFInv(std::span<const double> y, double p, std::vector<double>& out);

void NormalPDF(std::span<const double> x, double mu, double sigma, std::vector<double>& out);
void NormalCDF(std::span<const double> x, double mu, double sigma, std::vector<double>& out);
void NormalCDFC(std::span<const double> x, double mu, double sigma, std::vector<double>& out);
void NormalCDFInv(std::span<const double> p, double mu, double sigma, std::vector<double>& out);

void PoissonPDF(std::span<const double> x, double lambda, std::vector<double>& out);
void PoissonCDF(std::span<const double> x, double lambda, std::vector<double>& out);
void PoissonCDFC(std::span<const double> x, double lambda, std::vector<double>& out);
void PoissonCDFInv(std::span<const double> y, double lambda, std::vector<double>& out);

void StudentPDF(std::span<const double> x, double nu, std::vector<double>& out);
void StudentCDF(std::span<const double> x, double nu, std::vector<double>& out);
void StudentCDFC(std::span<const double> x, double nu, std::vector<double>& out);
void StudentCDFInv(std::span<const double> p, double nu, std::vector<double>& out);

void WeibullPDF(std::span<const double> x, double a, double b, std::vector<double>& out);
void WeibullCDF(std::span<const double> x, double a, double b, std::vector<double>& out);
void WeibullCDFC(std::span<const double> x, double a, double b, std::vector<double>& out);
void WeibullCDFInv(std::span<const double> p, double a, double b, std::vector<double>& out);

} // namespace tallyra
