// Non-linear regression: each built-in certified curve (models 7 ... 15)
// fitted by Marquardt at the option dialog's defaults from both of its
// published start vectors.

#include "core/stats/regression/nonlinear_fit.h"
#include "core/stats/regression/nonlinear_models.h"
#include "support/strd_nonlinear.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace tallyra;

const char* const kBuiltIn[] = {"Eckerle4", "Thurber", "Rat42",    "Misra1c", "MGH09",
                                "Chwirut2", "MGH10",   "Roszman1", "Rat43"};

void BM_Marquardt(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    const int start = static_cast<int>(state.range(1));
    const test::CertifiedNonlinearProblem p = test::readCertifiedNonlinear(
        std::string(TALLYRA_TEST_DATA) + "/strd/nonlinear", kBuiltIn[index]);
    NLinRegressSettings settings;
    settings.method = OptMethod::optMarquardt;
    settings.maxIteration = 20000;
    settings.tolerance = 1e-6;
    settings.gradTolerance = 1.49e-08;
    settings.numericStepSize = 1e-5;
    // The program's own model function, as the dialog runs it.
    const RegressFunction f = iterativeModelFunction(7 + index);
    for (auto _ : state) {
        NLinRegressResult fit = NLinRegress(p.x, p.y, f, p.start[start], settings);
        benchmark::DoNotOptimize(fit.b.data());
    }
    state.SetLabel(std::string(kBuiltIn[index]) + " start " + std::to_string(start + 1));
}
BENCHMARK(BM_Marquardt)->ArgsProduct({benchmark::CreateDenseRange(0, 8, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
