#pragma once

namespace tallyra {

// The special functions behind the distribution functions, from Boost.Math at
// full double precision. Out-of-domain arguments give the values listed, never
// an error.

// ln|Gamma(x)|; +inf at the poles (0, -1, -2, ...).
double LnGamma(double x);

// Regularized lower incomplete gamma P(a, x); 0 unless a > 0 and x > 0.
double IGamma(double a, double x);

// Regularized upper incomplete gamma Q(a, x) = 1 - P(a, x), computed directly;
// 1 at x = 0, 0 for a <= 0 or x < 0.
double JGamma(double a, double x);

// Regularized incomplete beta I_x(a, b); 0 for a <= 0, b <= 0 or x outside
// [0, 1]; x itself at x = 0 and x = 1.
double BetaIncomplete(double a, double b, double x);

// erf(x).
double Erf(double x);

// Inverse of erf on (-1, 1); -inf and +inf at -1 and 1, NaN outside [-1, 1].
double ErfInv(double y);

// The binomial coefficient C(n, k) for whole n >= 0: 0 for k < 0 or k > n, 1
// for k = 0 or k = n, otherwise the coefficient rounded to the nearest integer
// (+inf beyond the double range). NaN for a negative or non-integer n or a
// non-integer k.
double BinomialCoefficient(double n, double k);

} // namespace tallyra
