// Descriptive statistics of a large worksheet, from the file and alone.

#include "bench_data.h"
#include "cli/batch_runner.h"
#include "core/analysis/context.h"
#include "core/io/worksheet_file.h"
#include "core/stats/descriptive/describe.h"

#include <benchmark/benchmark.h>

#include <sstream>

namespace {

using namespace tallyra;

const char* const kAllColumns = "describe vars=C1,C2,C3,C4,C5,C6,C7,C8,C9,C10";

// The whole batch run: read the 100 MB text file, describe ten columns.
void BM_BatchDescribe10x1M(benchmark::State& state) {
    const std::string file = bigTextFile().string();
    for (auto _ : state) {
        std::ostringstream out, err;
        int code = runBatch({file, "--run", kAllColumns}, out, err);
        if (code != 0)
            state.SkipWithError(err.str().c_str());
    }
}
BENCHMARK(BM_BatchDescribe10x1M)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same from the CSV file: what pandas' read_csv plus describe is
// compared with.
void BM_BatchDescribeCsv10x1M(benchmark::State& state) {
    const std::string file = bigCsvFile().string();
    for (auto _ : state) {
        std::ostringstream out, err;
        int code = runBatch({file, "--run", kAllColumns}, out, err);
        if (code != 0)
            state.SkipWithError(err.str().c_str());
    }
}
BENCHMARK(BM_BatchDescribeCsv10x1M)->Unit(benchmark::kMillisecond)->UseRealTime();

class QuietContext : public AnalysisContext {
public:
    void showMessage(const std::string&) override {}
    void showWarning(const std::string&) override {}
};

// The statistics alone, on the sheet already in memory.
void BM_Describe10x1M(benchmark::State& state) {
    static Workbook book = readWorksheetFile(bigTextFile());
    DescribeOptions options;
    for (int c = 1; c <= 10; ++c)
        options.variables.push_back("C" + std::to_string(c) + ":");
    for (auto _ : state) {
        QuietContext context;
        runDescribe(book, options, context);
    }
}
BENCHMARK(BM_Describe10x1M)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
