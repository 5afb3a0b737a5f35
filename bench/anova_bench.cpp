// One-way analysis of variance and the Kruskal-Wallis test on large sheets.

#include "core/analysis/context.h"
#include "core/stats/anova/mtx_anova.h"
#include "core/stats/anova/one_way_anova.h"
#include "core/stats/nonparametric/kruskal_wallis.h"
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

// Values with four decimals, as typed data usually are.
double decimalValue(std::mt19937_64& rng) {
    std::uniform_real_distribution<double> value(-1000.0, 1000.0);
    return std::round(value(rng) * 10000.0) / 10000.0;
}

// `cols` columns of `rows` numbers under a header row.
Workbook numberSheet(int rows, int cols) {
    Workbook book;
    std::mt19937_64 rng(42);
    for (int c = 1; c <= cols; ++c) {
        book.setTextRC(1, c, "Var" + std::to_string(c));
        for (int r = 0; r < rows; ++r)
            book.setNumberRC(r + 2, c, decimalValue(rng));
    }
    return book;
}

// A response column and a factor column of ten levels "G0" .. "G9".
Workbook groupedSheet(int rows) {
    Workbook book;
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<int> level(0, 9);
    book.setTextRC(1, 1, "Response");
    book.setTextRC(1, 2, "Group");
    for (int r = 0; r < rows; ++r) {
        book.setNumberRC(r + 2, 1, decimalValue(rng));
        book.setTextRC(r + 2, 2, "G" + std::to_string(level(rng)));
    }
    return book;
}

// The whole run on 10 columns: reading, the table and the report.
void BM_OneWayAnova10Columns(benchmark::State& state) {
    const auto rows = static_cast<int>(state.range(0));
    Workbook book = numberSheet(rows, 10);
    OneWayAnovaOptions options;
    for (int c = 1; c <= 10; ++c)
        options.variables.push_back("C" + std::to_string(c) + ":Var" + std::to_string(c));
    for (auto _ : state) {
        QuietContext context;
        runOneWayAnova(book, options, context);
    }
    state.SetComplexityN(state.range(0) * 10);
}
BENCHMARK(BM_OneWayAnova10Columns)
    ->RangeMultiplier(4)
    ->Range(1 << 16, 1 << 20)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The engine alone on a matrix in memory.
void BM_ANOVA1Engine10x1M(benchmark::State& state) {
    std::mt19937_64 rng(1);
    Eigen::MatrixXd data(1'000'000, 10);
    for (Eigen::Index i = 0; i < data.size(); ++i)
        data.data()[i] = decimalValue(rng);
    for (auto _ : state)
        benchmark::DoNotOptimize(ANOVA1(data, 0.05));
}
BENCHMARK(BM_ANOVA1Engine10x1M)->Unit(benchmark::kMillisecond);

// The whole run: grouping by level text, ranking, the statistic and the report.
void BM_KruskalWallis10Groups(benchmark::State& state) {
    const auto rows = static_cast<int>(state.range(0));
    Workbook book = groupedSheet(rows);
    const KruskalWallisOptions options{"C1:Response", "C2:Group", "2", {}};
    for (auto _ : state) {
        QuietContext context;
        runKruskalWallis(book, options, context);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_KruskalWallis10Groups)
    ->RangeMultiplier(4)
    ->Range(1 << 16, 1 << 20)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

// Ranking alone.
void BM_RankPooled1M(benchmark::State& state) {
    std::mt19937_64 rng(3);
    std::vector<std::vector<float>> groups(10);
    for (int i = 0; i < 1'000'000; ++i)
        groups[static_cast<std::size_t>(i % 10)].push_back(static_cast<float>(decimalValue(rng)));
    for (auto _ : state)
        benchmark::DoNotOptimize(rankPooled(groups));
}
BENCHMARK(BM_RankPooled1M)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
