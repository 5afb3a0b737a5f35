// Prints, for the 27 certified non-linear problems from both of their start
// vectors and for each method at the option dialog's defaults (tolerance
// 1e-6, gradient tolerance 1.49e-8, 20,000 iterations, step 1e-5), the
// digits reached on the worst parameter (log relative error), the iterations
// and the stop reason, with "!" where the fit passed the convergence test
// (a clean report) and "w" where the report carries the warning line. A
// clean report below 4 digits is marked "WRONG". A measurement, not a test;
// an optional argument names one problem.
#include "core/stats/regression/nonlinear_fit.h"
#include "support/strd_nonlinear.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

using namespace tallyra;

namespace {

const char* shortReason(OptStopReason r) {
    switch (r) {
    case OptStopReason::OptResNotFound: return "none";
    case OptStopReason::OptResSmallGrad: return "grad";
    case OptStopReason::OptResSingular: return "sing";
    case OptStopReason::OptResSmallStep: return "step";
    case OptStopReason::OptResZeroStep: return "zero";
    case OptStopReason::OptResBigLambda: return "lamb";
    case OptStopReason::OptResMaxIter: return "iter";
    case OptStopReason::OptResConverged: return "conv";
    }
    return "?";
}

} // namespace

int main(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    const char* methods[] = {"Simplex", "Marquardt", "BFGS", "DFP", "CG-FR", "CG-PR"};
    std::printf("%-9s %s", "problem", "s");
    for (const char* m : methods) std::printf(" | %-19s", m);
    std::printf(" | LM ms\n");
    int reached6 = 0, wrong = 0, cases = 0, warned[6] = {}, good[6] = {};
    double slowest = 0;
    for (const std::string& name : test::certifiedNonlinearNames()) {
        if (!only.empty() && name != only) continue;
        const test::CertifiedNonlinearProblem p =
            test::readCertifiedNonlinear(std::string(TALLYRA_TEST_DATA) + "/strd/nonlinear", name);
        for (int start = 0; start < 2; ++start) {
            ++cases;
            std::printf("%-9s %d", name.c_str(), start + 1);
            double ms = 0;
            for (int m = 0; m < 6; ++m) {
                NLinRegressSettings s;
                s.method = static_cast<OptMethod>(m);
                s.maxIteration = 20000;
                s.tolerance = 1e-6;
                s.gradTolerance = 1.49e-08;
                s.numericStepSize = 1e-5;
                const auto t0 = std::chrono::steady_clock::now();
                const NLinRegressResult fit = NLinRegress(p.x, p.y, p.model, p.start[start], s);
                if (m == 1)
                    ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                             .count();
                double worst = 16;
                for (std::size_t j = 0; j < fit.b.size(); ++j)
                    worst = std::min(worst, test::correctDigits(fit.b[j], p.certified[j]));
                const bool clean = fit.check.converged;
                const bool isWrong = clean && worst < 4;
                wrong += isWrong;
                warned[m] += !clean;
                good[m] += worst >= 6;
                if (m == 1) reached6 += worst >= 6;
                char cell[64];
                std::snprintf(cell, sizeof cell, "%4.1f %c %s %5d%s", worst, clean ? '!' : 'w',
                              shortReason(fit.stop), fit.iterations, isWrong ? " WRONG" : "");
                std::printf(" | %-19s", cell);
            }
            slowest = std::max(slowest, ms);
            std::printf(" | %6.1f\n", ms);
        }
    }
    std::printf("\ncases %d; Marquardt >= 6 digits: %d; clean reports below 4 digits (all methods): %d\n",
                cases, reached6, wrong);
    std::printf("per method (>= 6 digits / warned):");
    for (int m = 0; m < 6; ++m) std::printf(" %s %d/%d", methods[m], good[m], warned[m]);
    std::printf("\nslowest Marquardt fit: %.1f ms\n", slowest);
}
