#pragma once
#include <functional>
#include <vector>
namespace tallyra {
// Order and names as the non-linear regression option dialog lists them.
enum class OptMethod { optSimplex, optMarquardt, optBFGS, optDFP, optConjGradFR, optConjGradPR };
enum class OptStopReason { OptResNotFound, OptResSmallGrad, OptResSingular, OptResSmallStep,
                           OptResZeroStep, OptResBigLambda, OptResMaxIter, OptResConverged };
// A function of the parameter vector to minimise.
using Objective = std::function<double(const std::vector<double>&)>;
struct OptimizeResult {
    std::vector<double> x;      // the minimiser found
    double value = 0;           // the objective there
    OptStopReason stop = OptStopReason::OptResNotFound;
    int iterations = 0;
};
// The readable name of a stop reason ("converged", "maximum iterations reached", ...).
const char* stopReasonText(OptStopReason reason);
} // namespace tallyra
