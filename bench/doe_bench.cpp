// Generating a large general factorial design and analysing a large
// orthogonal layout.

#include "core/analysis/context.h"
#include "core/stats/doe/factorial_analysis.h"
#include "core/stats/doe/full_factorial.h"
#include "core/worksheet/workbook.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>

namespace {

using namespace tallyra;

class QuietContext : public AnalysisContext {
  public:
    void showMessage(const std::string&) override {}
    void showWarning(const std::string&) override {}
};

// 5⁶ × 4³ = 1,000,000 runs of nine factors, written into an empty sheet.
// Argument 0: numeric level values (stored as numbers); 1: the last three
// factors with text levels (one stored text per cell).
void BM_GeneralDesign(benchmark::State& state) {
    const bool texts = state.range(0) == 1;
    FullFactorialOptions o;
    o.general = true;
    o.factors = "9";
    for (int j = 0; j < 9; ++j) {
        o.names.push_back("F" + std::to_string(j + 1));
        o.levels.push_back(j < 6 ? "5" : "4");
        o.levelValues.push_back(j < 6   ? "100 150 200 250 300"
                                : texts ? "low mid high top"
                                        : "0.5 1 1.5 2");
    }
    for (auto _ : state) {
        Workbook book;
        QuietContext context;
        runFullFactorial(book, o, context);
        benchmark::DoNotOptimize(book.lastRow());
        state.PauseTiming();
        book = Workbook(); // freeing the sheet is not part of the run
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(BM_GeneralDesign)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The response and 15 two-level columns (the parities of the non-empty
// subsets of four run bits, so balanced and orthogonal); 7 factors, 8
// vacancy columns.
void BM_OrthogonalAnalysis(benchmark::State& state) {
    const int runs = static_cast<int>(state.range(0));
    Workbook book;
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> value(0.0, 100.0);
    book.setTextRC(1, 1, "Y");
    for (int r = 0; r < runs; ++r) book.setNumberRC(r + 2, 1, std::round(value(rng) * 100) / 100);
    FactorialAnalysisOptions o;
    o.response = "C1:Y";
    for (int subset = 1; subset < 16; ++subset) {
        const int col = subset + 1;
        const std::string name = "X" + std::to_string(subset);
        book.setTextRC(1, col, name);
        for (int r = 0; r < runs; ++r)
            book.setNumberRC(r + 2, col, 1 + (__builtin_popcount(r & subset) & 1));
        if (subset <= 7) o.factors.push_back("C" + std::to_string(col) + ":" + name);
    }
    for (auto _ : state) {
        QuietContext context;
        benchmark::DoNotOptimize(runFactorialAnalysis(book, o, context));
    }
    state.SetItemsProcessed(state.iterations() * runs * 16);
}
BENCHMARK(BM_OrthogonalAnalysis)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
