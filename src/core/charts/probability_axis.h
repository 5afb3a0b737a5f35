#pragma once

#include "core/charts/chart_description.h"

#include <string>
#include <vector>

namespace tallyra {

// Probability paper: an axis whose coordinates are quantiles of a
// distribution and whose labels are the cumulative probabilities they stand
// for. The renderer's ticker asks these functions where to put ticks and
// what to write there, so tests can read the labels without drawing.

// The cumulative probability of quantile `a`: Phi(a) for Normal,
// 1 - exp(-e^a) for Weibull (the quantile is ln(-ln(1 - p))); `a` itself
// for None.
double probabilityOfQuantile(ProbabilityScale scale, double a);

// The quantile of probability p, the inverse of probabilityOfQuantile;
// -inf at 0 and +inf at 1.
double quantileOfProbability(ProbabilityScale scale, double p);

// Round probabilities to put ticks at on an axis showing the quantiles
// lo..hi, ascending, about `wanted` of them: the usual probability-paper
// values (0.001, 0.01, 0.05, 0.1, 0.25, 0.5 ... and their complements, finer
// when few are in view; the Weibull scale adds its characteristic 1 - 1/e),
// or evenly stepped probabilities once the view is too narrow for them.
std::vector<double> probabilityTicks(ProbabilityScale scale, double lo, double hi,
                                     int wanted = 6);

// The label of a tick at probability p: three decimals ("0.5", "0.632"),
// more when the round value needs them or in the tails, so that no tick
// reads 0 or 1.
std::string probabilityLabel(double p);

} // namespace tallyra
