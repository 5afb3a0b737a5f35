// Non-linear regression: each certified curve fitted by Marquardt from its
// first start values with the option dialog's default settings.

#include "core/stats/regression/nonlinear_fit.h"
#include "core/stats/regression/nonlinear_models.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace tallyra;

struct Problem {
    const char* name;
    int model;
};

const Problem kProblems[] = {{"Eckerle4", 7}, {"Thurber", 8}, {"Rat42", 9},
                             {"Misra1c", 10}, {"MGH09", 11},  {"Chwirut2", 12},
                             {"MGH10", 13},   {"Roszman1", 14}, {"Rat43", 15}};

// The y and x columns from line 61 of a certified data file.
void readData(const std::string& name, std::vector<double>& x, std::vector<double>& y) {
    std::ifstream in(std::string(TALLYRA_TEST_DATA) + "/strd/nonlinear/" + name + ".dat");
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (number <= 60) continue;
        std::istringstream fields(line);
        double yi, xi;
        if (fields >> yi >> xi) y.push_back(yi), x.push_back(xi);
    }
}

void BM_Marquardt(benchmark::State& state) {
    const Problem& problem = kProblems[state.range(0)];
    std::vector<double> x, y;
    readData(problem.name, x, y);
    NLinRegressSettings settings;
    settings.method = OptMethod::optMarquardt;
    settings.maxIteration = 20000;
    settings.tolerance = 1e-6;
    settings.gradTolerance = 1.49e-08;
    settings.numericStepSize = 1e-5;
    const RegressFunction f = iterativeModelFunction(problem.model);
    for (auto _ : state) {
        NLinRegressResult fit = NLinRegress(x, y, f, modelStartValues(problem.model), settings);
        benchmark::DoNotOptimize(fit.b.data());
    }
    state.SetLabel(problem.name);
}
BENCHMARK(BM_Marquardt)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
