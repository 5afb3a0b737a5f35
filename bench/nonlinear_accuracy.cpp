// Prints, for the certified non-linear problems started from their first
// start values, the digits each method reaches (log relative error, the
// worst parameter) and its stop reason. A measurement, not a test.
#include "core/stats/regression/nonlinear_fit.h"
#include "core/stats/regression/nonlinear_models.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace tallyra;

namespace {

struct Data {
    std::vector<double> x, y, certified;
};

Data read(const std::string& path) {
    std::ifstream in(path);
    Data d;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream fields(line);
        if (number <= 60) {
            std::string label, eq;
            if (line.find(" =") != std::string::npos && line.find("  b") == 0) {
                double s1, s2, v;
                fields >> label >> eq >> s1 >> s2 >> v;
                d.certified.push_back(v);
            }
            continue;
        }
        double y, x;
        if (fields >> y >> x) d.y.push_back(y), d.x.push_back(x);
    }
    return d;
}

double lre(double value, double certified) {
    if (value == certified) return 16;
    if (!std::isfinite(value)) return 0;
    return std::max(0.0, -std::log10(std::abs(value - certified) / std::abs(certified)));
}

const char* shortReason(OptStopReason r) {
    switch (r) {
    case OptStopReason::OptResNotFound: return "NotFound";
    case OptStopReason::OptResSmallGrad: return "SmallGrad";
    case OptStopReason::OptResSingular: return "Singular";
    case OptStopReason::OptResSmallStep: return "SmallStep";
    case OptStopReason::OptResZeroStep: return "ZeroStep";
    case OptStopReason::OptResBigLambda: return "BigLambda";
    case OptStopReason::OptResMaxIter: return "MaxIter";
    case OptStopReason::OptResConverged: return "Converged";
    }
    return "?";
}

} // namespace

int main(int argc, char** argv) {
    const std::string dir = std::string(TALLYRA_TEST_DATA) + "/strd/nonlinear/";
    const double tolerance = argc > 1 ? std::stod(argv[1]) : 1e-6;
    const char* names[] = {"Eckerle4", "Thurber", "Rat42",  "Misra1c", "MGH09",
                           "Chwirut2", "MGH10",   "Roszman1", "Rat43"};
    const char* methods[] = {"Simplex", "Marquardt", "BFGS", "DFP", "CG-FR", "CG-PR", "LM-LU"};
    std::printf("Tolerance %g, GradTolerance 1.49e-08, MaxIteration 20000, step 1e-05\n", tolerance);
    std::printf("%-9s", "problem");
    for (const char* m : methods) std::printf(" | %-20s", m);
    std::printf("\n");
    for (int p = 0; p < 9; ++p) {
        const Data d = read(dir + names[p] + ".dat");
        std::printf("%-9s", names[p]);
        for (int m = 0; m < 7; ++m) {
            NLinRegressSettings s;
            s.method = static_cast<OptMethod>(m < 6 ? m : 1);
            s.maxIteration = 20000;
            s.tolerance = tolerance;
            s.gradTolerance = 1.49e-08;
            s.numericStepSize = 1e-5;
            s.normalEquations = m == 6;
            const NLinRegressResult fit = NLinRegress(d.x, d.y, iterativeModelFunction(p + 7),
                                                      modelStartValues(p + 7), s);
            double worst = 16;
            for (std::size_t j = 0; j < fit.b.size(); ++j)
                worst = std::min(worst, lre(fit.b[j], d.certified[j]));
            char cell[64];
            std::snprintf(cell, sizeof cell, "%4.1f %s %d", worst, shortReason(fit.stop),
                          fit.iterations);
            std::printf(" | %-20s", cell);
        }
        std::printf("\n");
    }
}
