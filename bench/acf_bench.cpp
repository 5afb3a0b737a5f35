// Autocorrelation and partial autocorrelation of a million values to lag
// 50, the engines alone and the whole acf command (reading the column, the
// report).

#include "core/analysis/context.h"
#include "core/stats/timeseries/autocorrelation.h"
#include "core/stats/timeseries/correlogram.h"
#include "core/worksheet/workbook.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

using namespace tallyra;

constexpr int kValues = 1'000'000;

class QuietContext : public AnalysisContext {
public:
    void showMessage(const std::string&) override {}
    void showWarning(const std::string&) override {}
};

// An autoregressive series on a large offset.
const std::vector<double>& series() {
    static const std::vector<double> v = [] {
        std::mt19937_64 random(3);
        std::normal_distribution<double> noise(0, 1);
        std::vector<double> out(kValues);
        double e = 0;
        for (double& x : out) {
            e = 0.7 * e + noise(random);
            x = 1000 + std::round(e * 1000) / 1000;
        }
        return out;
    }();
    return v;
}

// ACF to lag 50 (51 autocovariances) and the PACF from it.
void BM_AcfAndPacfLag50(benchmark::State& state) {
    const std::vector<double>& x = series();
    for (auto _ : state) {
        std::vector<double> rho = ACF(x, 51);
        std::vector<double> pacf = PACF(rho);
        benchmark::DoNotOptimize(pacf.data());
    }
}
BENCHMARK(BM_AcfAndPacfLag50)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AutoCovLags(benchmark::State& state) {
    const std::vector<double>& x = series();
    const auto lags = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<double> c = AutoCov(x, lags);
        benchmark::DoNotOptimize(c.data());
    }
}
BENCHMARK(BM_AutoCovLags)->Arg(1)->Arg(11)->Arg(51)->Arg(101)->Unit(benchmark::kMillisecond)->UseRealTime();

// The acf command to lag 50 on a worksheet column.
void BM_AcfCommandLag50(benchmark::State& state) {
    static Workbook book = [] {
        Workbook b;
        b.setTextRC(1, 1, "Level");
        const std::vector<double>& x = series();
        for (int i = 0; i < kValues; ++i)
            b.setNumberRC(i + 2, 1, x[static_cast<std::size_t>(i)]);
        return b;
    }();
    AutocorrelationOptions options;
    options.variable = "C1:Level";
    options.numberOfLags = true;
    options.lags = "50";
    for (auto _ : state) {
        QuietContext context;
        benchmark::DoNotOptimize(runAutocorrelation(book, options, context));
    }
}
BENCHMARK(BM_AcfCommandLag50)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
