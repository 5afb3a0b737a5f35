// Distribution functions and random generation on columns of 10,000,000
// values: the normal draws, and the column forms of NormalCDFInv and
// StudentCDF.

#include "core/stats/distributions/distributions.h"
#include "core/stats/distributions/random_generators.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr std::size_t kValues = 10'000'000;

void BM_RandomNormal(benchmark::State& state) {
    tallyra::RandomSource source(42);
    for (auto _ : state) {
        auto values = tallyra::RandomNormal(kValues, 0, 1, source);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_RandomNormal)->Unit(benchmark::kMillisecond);

// Probabilities spread over (0, 1), tails included.
const std::vector<double>& probabilities() {
    static const std::vector<double> p = [] {
        tallyra::RandomSource source(7);
        std::vector<double> v(kValues);
        for (auto& x : v)
            x = source.uniform();
        return v;
    }();
    return p;
}

void BM_NormalCDFInvColumn(benchmark::State& state) {
    const auto& p = probabilities();
    std::vector<double> out;
    for (auto _ : state) {
        tallyra::NormalCDFInv(p, 10, 2, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_NormalCDFInvColumn)->Unit(benchmark::kMillisecond);

// t statistics as an analysis produces them, for a small and a large sample.
void BM_StudentCDFColumn(benchmark::State& state) {
    const double nu = static_cast<double>(state.range(0));
    tallyra::RandomSource source(11);
    const auto t = tallyra::RandomStudent(kValues, nu, source);
    std::vector<double> out;
    for (auto _ : state) {
        tallyra::StudentCDF(t, nu, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_StudentCDFColumn)->Arg(5)->Arg(120)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
