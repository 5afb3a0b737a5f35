// The smoothing and trend commands on a series of 1,000,000 values: each
// run reads the column, fits, measures, reports and builds its chart.

#include "core/analysis/context.h"
#include "core/stats/timeseries/decomposition.h"
#include "core/stats/timeseries/exponential_smoothing.h"
#include "core/stats/timeseries/moving_average.h"
#include "core/stats/timeseries/time_series_run.h"
#include "core/stats/timeseries/trend.h"
#include "core/stats/timeseries/winters.h"
#include "core/worksheet/workbook.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

using namespace tallyra;

class QuietContext : public AnalysisContext {
  public:
    void showMessage(const std::string&) override {}
    void showWarning(const std::string&) override {}
};

constexpr int kSeries = 1'000'000;

// A positive seasonal series with a trend and noise (season 12).
Workbook& seriesBook() {
    // Built once, on the first call, from the fixed seed 42, so every benchmark and every run
    // reads the same 1,000,000 values; row 1 holds the name and the values start in row 2, which
    // is the "2" passed to readSeries.
    static Workbook book = [] {
        Workbook b;
        std::mt19937_64 rng(42);
        std::normal_distribution<double> noise(0.0, 2.0);
        b.setTextRC(1, 1, "Series");
        for (int t = 1; t <= kSeries; ++t)
            b.setNumberRC(t + 1, 1,
                          std::round((100 + 0.0001 * t) *
                                         (1 + 0.2 * std::sin(2 * 3.141592653589793 * t / 12)) +
                                     noise(rng)));
        return b;
    }();
    return book;
}

// Times the whole command, reading included; items processed are iterations times the series
// length, so the rate reads as values per second.
template <class Options, class Run>
void runOn(benchmark::State& state, const Options& options, Run run) {
    Workbook& book = seriesBook();
    for (auto _ : state) {
        // A new context for each iteration, so nothing one run gathers carries into the next; this
        // one drops every message and warning the command sends.
        QuietContext context;
        benchmark::DoNotOptimize(run(book, options, context));
    }
    state.SetItemsProcessed(state.iterations() * kSeries);
}

// Takes the options by value and returns the changed copy: the column, and 12 forecasts from
// origin 1,000,000, the last value.
template <class Options> Options withForecasts(Options o) {
    o.variable = "C1:Series";
    o.forecasts = true;
    o.forecastCount = "12";
    o.forecastOrigin = std::to_string(kSeries);
    return o;
}

void BM_TrendLinear(benchmark::State& state) {
    runOn(state, withForecasts(TrendOptions{}), runTrend);
}
void BM_TrendQuadratic(benchmark::State& state) {
    TrendOptions o = withForecasts(TrendOptions{});
    o.model = "quadratic";
    runOn(state, o, runTrend);
}
void BM_MovingAverage12(benchmark::State& state) {
    MovingAverageOptions o = withForecasts(MovingAverageOptions{});
    o.length = "12";
    runOn(state, o, runMovingAverage);
}
void BM_SingleExp(benchmark::State& state) {
    runOn(state, withForecasts(SingleExpOptions{}), runSingleExp);
}
void BM_DoubleExp(benchmark::State& state) {
    runOn(state, withForecasts(DoubleExpOptions{}), runDoubleExp);
}
void BM_Winters12(benchmark::State& state) {
    WintersOptions o = withForecasts(WintersOptions{});
    o.seasonLength = "12";
    runOn(state, o, runWinters);
}
void BM_Decomposition12(benchmark::State& state) {
    DecompositionOptions o = withForecasts(DecompositionOptions{});
    o.seasonLength = "12";
    // Rows 6 to 1,000,001 hold 1,000,001 − 6 + 1 = 999,996 values, which is 83,333 seasons of 12;
    // the origin is moved to match.
    o.firstDataRow = "6"; // 999,996 values: whole seasons
    o.forecastOrigin = "999996";
    runOn(state, o, runDecomposition);
}
// Reading the column alone, the part every run shares.
void BM_ReadSeries(benchmark::State& state) {
    Workbook& book = seriesBook();
    for (auto _ : state) {
        QuietContext context;
        benchmark::DoNotOptimize(readSeries(book, "C1:Series", "2", context));
    }
    state.SetItemsProcessed(state.iterations() * kSeries);
}

// The moving average alone, by window length: linear in n, flat in k.
void BM_MovingAverageEngine(benchmark::State& state) {
    // Made here rather than read from the workbook: 100 plus (i·7919 mod 1000)/100, so the values
    // lie in 100 ... 109.99, and i = 1 gives 109.19. The product is taken as long long because
    // i·7919 passes the int range from about i = 271,000.
    std::vector<double> y(kSeries);
    for (int i = 0; i < kSeries; ++i)
        y[i] = 100 + (i * 7919LL % 1000) * 0.01;
    for (auto _ : state)
        benchmark::DoNotOptimize(movingAverages(y, static_cast<int>(state.range(0))));
    state.SetItemsProcessed(state.iterations() * kSeries);
}

BENCHMARK(BM_TrendLinear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrendQuadratic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovingAverage12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SingleExp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DoubleExp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Winters12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decomposition12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSeries)->Unit(benchmark::kMillisecond);
// The window lengths 12 and 1200 reach the engine as state.range(0).
BENCHMARK(BM_MovingAverageEngine)->Arg(12)->Arg(1200)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
