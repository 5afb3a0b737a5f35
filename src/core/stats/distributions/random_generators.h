#pragma once

#include "core/stats/distributions/random_source.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Random samples of the seventeen distributions of the random-data commands.
// Each routine returns `count` independent draws from `source` (the program's
// generator unless a test or script passes its own) and throws
// tallyra::Error with the message shown for invalid parameters (NaN and
// infinite parameters are invalid too). U is a uniform draw on
// (2^-52, 1 - 2^-52), Z a standard normal draw.

namespace tallyra {

// X/(X+Y), X ~ Gamma(A, 1), Y ~ Gamma(B, 1) (formed from the logarithms of X
// and Y, so small shapes whose gamma draws underflow give no 0/0).
// Throws "RandomBeta: (A<=0) or (B<=)".
std::vector<double> RandomBeta(std::size_t count, double A, double B,
                               RandomSource& source = randomSource());

// The number of U < p among N draws. Throws "RandomBinom: (p < 0) or ( p > 1)".
std::vector<double> RandomBinom(std::size_t count, std::int64_t N, double p,
                                RandomSource& source = randomSource());

// Gamma(nu/2, 2); nu <= 0 throws RandomGamma's message.
std::vector<double> RandomChiSquare(std::size_t count, double nu,
                                    RandomSource& source = randomSource());

// -mu ln U (mu is the mean). Throws "RandomExponent: mu <= 0!".
std::vector<double> RandomExponent(std::size_t count, double mu,
                                   RandomSource& source = randomSource());

// (C1/nu1)/(C2/nu2) with chi-square C1, C2. Throws
// "RandomF:(ANu1<=0) or (ANu2<=0)".
std::vector<double> RandomF(std::size_t count, double nu1, double nu2,
                            RandomSource& source = randomSource());

// Shape A, scale B: exponential for A = 1, Best's rejection algorithm XG for
// A > 1 (D. J. Best, 1978), Johnk's algorithm for A < 1; times B. Throws
// "RandomGamma: A<=0 or B<=0 ".
std::vector<double> RandomGamma(std::size_t count, double A, double B,
                                RandomSource& source = randomSource());

// Failures before the first success: floor(ln U / ln(1-p)). p = 0 is refused
// too (no success ever: the quotient is infinite). Throws
// "RandomGeometric: (p < 0 ) or (p >= 1)" for p outside (0, 1).
std::vector<double> RandomGeometric(std::size_t count, double p,
                                    RandomSource& source = randomSource());

// Successes in a sample of n from a population of N holding M successes: the
// smallest k whose cumulative probability reaches U - 2^-52, at most
// min(n, M). The probabilities are built by ratios from the mode outwards and
// normalised, so large populations neither overflow nor underflow. Throws
// "RandomHypGeometric: N > M + K" when N + M < n, and the same message for the
// other impossible populations (a negative size, M > N or n > N).
std::vector<double> RandomHypGeometric(std::size_t count, std::int64_t N, std::int64_t M,
                                       std::int64_t n, RandomSource& source = randomSource());

// exp(mu + sigma Z). Throws "RandomLogNormal: sigma < 0".
std::vector<double> RandomLogNormal(std::size_t count, double mu, double sigma,
                                    RandomSource& source = randomSource());

// The sum of N geometric draws. Throws "RandomNegBinom: (p < 0 ) or (p >= 1)"
// for N < 1 or p outside (0, 1) (p = 0 refused as for RandomGeometric).
std::vector<double> RandomNegBinom(std::size_t count, std::int64_t N, double p,
                                   RandomSource& source = randomSource());

// mu + sigma Z. Throws "RandomNormal: sigma < 0".
std::vector<double> RandomNormal(std::size_t count, double mu, double sigma,
                                 RandomSource& source = randomSource());

// The number of partial sums of -ln U (a fresh U per term) below lambda; the
// work per draw grows with lambda. Throws "RandomPoisson: lambda <= 0".
std::vector<double> RandomPoisson(std::size_t count, double lambda,
                                  RandomSource& source = randomSource());

// sqrt(X^2 + Y^2), X and Y normal with mean 0 and standard deviation sigma.
std::vector<double> RandomRayleigh(std::size_t count, double sigma,
                                   RandomSource& source = randomSource());

// nu = 1: Z1/Z2; nu = 2: (2U - 1)/sqrt(2U(1 - U)); otherwise
// sqrt(nu)(W - 1/2)/sqrt(W(1 - W)), W ~ Beta(nu/2, nu/2) (exact for any real
// nu, so a fractional nu takes this form). Throws "RandomStudent: v <= 0" for
// nu < 1.
std::vector<double> RandomStudent(std::size_t count, double nu,
                                  RandomSource& source = randomSource());

// a + (b - a) U. Throws "RandomUniform: a > b".
std::vector<double> RandomUniform(std::size_t count, double a, double b,
                                  RandomSource& source = randomSource());

// ceil(N U): the values 1..N. Throws "RandomUniformD: N < 0".
std::vector<double> RandomUniformD(std::size_t count, std::int64_t N,
                                   RandomSource& source = randomSource());

// Note the order, the dialog's: shape b first, then the scale factor a of
// F(x) = 1 - exp(-a x^b). (-ln(1 - U)/a)^(1/b), and (-ln U)^(1/b) for a = 1.
// Throws "RandomWeibull: (a<=0) or (b<=0)".
std::vector<double> RandomWeibull(std::size_t count, double b, double a,
                                  RandomSource& source = randomSource());

} // namespace tallyra
