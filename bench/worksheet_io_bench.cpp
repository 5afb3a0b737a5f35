// Worksheet file and column access: the paths every analysis of a large
// worksheet goes through.

#include "core/analysis/context.h"
#include "core/error.h"
#include "core/io/worksheet_file.h"
#include "core/worksheet/columns.h"

#include "bench_data.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <random>

#include <sys/resource.h>

namespace {

using namespace tallyra;
namespace fs = std::filesystem;

// Swallows messages and warnings, so reading a column reports nothing during timing.
class QuietContext : public AnalysisContext {
public:
    void showMessage(const std::string&) override {}
    void showWarning(const std::string&) override {}
};

void BM_ReadText1Mx10(benchmark::State& state) {
    const fs::path& path = bigTextFile();
    for (auto _ : state) {
        Workbook book = readWorksheetFile(path);
        benchmark::DoNotOptimize(book.lastRow());
    }
    // Bytes per second are reckoned from the file's size on disk times the iterations.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(path)));
}
BENCHMARK(BM_ReadText1Mx10)->Unit(benchmark::kMillisecond)->UseRealTime();

// Peak resident memory of the process so far, in MiB: run one benchmark at a
// time (--benchmark_filter) to read it as that benchmark's peak.
void reportPeakMemory(benchmark::State& state) {
    // ru_maxrss is the peak of the whole process and is read as kilobytes, as Linux gives it;
    // dividing by 1024 yields MiB.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ReadCsv1Mx10(benchmark::State& state) {
    const fs::path& path = bigCsvFile();
    for (auto _ : state) {
        Workbook book = readWorksheetFile(path);
        benchmark::DoNotOptimize(book.lastRow());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(path)));
    reportPeakMemory(state);
}
BENCHMARK(BM_ReadCsv1Mx10)->Unit(benchmark::kMillisecond)->UseRealTime();

// The 1,000,000 x 10 sheet as .xlsx, written once.
const fs::path& bigXlsxFile() {
    // Made on the first call and kept; the file is written only when it is absent, so one left in
    // the temporary directory by an earlier run is read as it is.
    static const fs::path path = [] {
        fs::path p = fs::temp_directory_path() / "tallyra-bench-1Mx10.xlsx";
        if (!fs::exists(p))
            writeWorksheetFile(readWorksheetFile(bigTextFile()), p, FileFormat::Xlsx);
        return p;
    }();
    return path;
}

void BM_ReadXlsx1Mx10(benchmark::State& state) {
    const fs::path& path = bigXlsxFile();
    for (auto _ : state) {
        Workbook book = readWorksheetFile(path);
        benchmark::DoNotOptimize(book.lastRow());
    }
    reportPeakMemory(state);
}
// A single iteration times one read of the large file.
BENCHMARK(BM_ReadXlsx1Mx10)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The same sheet as .ods, written once by our own writer.
const fs::path& bigOdsFile() {
    static const fs::path path = [] {
        fs::path p = fs::temp_directory_path() / "tallyra-bench-1Mx10.ods";
        if (!fs::exists(p))
            writeWorksheetFile(readWorksheetFile(bigTextFile()), p, FileFormat::Ods);
        return p;
    }();
    return path;
}

void BM_ReadOds1Mx10(benchmark::State& state) {
    const fs::path& path = bigOdsFile();
    for (auto _ : state) {
        Workbook book = readWorksheetFile(path);
        benchmark::DoNotOptimize(book.lastRow());
    }
    reportPeakMemory(state);
}
BENCHMARK(BM_ReadOds1Mx10)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Row 1 holds the names Var1, Var2 ...; rows 2 to rows hold r × 0.001 + c, so r = 2, c = 3 gives
// 3.002. The row count includes the header, so there are rows − 1 values per column.
Workbook numericSheet(int rows, int cols) {
    Workbook book;
    for (int c = 1; c <= cols; ++c) {
        book.setTextRC(1, c, "Var" + std::to_string(c));
        for (int r = 2; r <= rows; ++r)
            book.setNumberRC(r, c, r * 0.001 + c);
    }
    return book;
}

// A full-height .xls sheet of 7 columns, numbers and texts each its own,
// written once by our own writer (bench/xls_vs_xlrd.sh reads one written by
// another program, beside xlrd).
const fs::path& bigXlsFile() {
    static const fs::path path = [] {
        fs::path p = fs::temp_directory_path() / "tallyra-bench-65535x7.ours.xls";
        if (!fs::exists(p)) {
            // Row 1 is the header, so there are 65,534 data rows; column 2 is then overwritten
            // with texts such as "w15838" for r = 2 (2 × 7919 = 15838), which makes that column
            // text and leaves the other six numbers.
            Workbook book = numericSheet(65535, 7);
            for (int r = 2; r <= 65535; ++r)
                book.setTextRC(r, 2, "w" + std::to_string(r * 7919 % 60000));
            writeWorksheetFile(book, p, FileFormat::Excel);
        }
        return p;
    }();
    return path;
}

void BM_ReadXls65535x7(benchmark::State& state) {
    const fs::path& path = bigXlsFile();
    for (auto _ : state) {
        Workbook book = readWorksheetFile(path);
        benchmark::DoNotOptimize(book.lastRow());
    }
}
BENCHMARK(BM_ReadXls65535x7)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadNumericColumn1M(benchmark::State& state) {
    // kRows + 1 rows give kRows numbers below the header; the sheet is built once, outside the
    // timed loop.
    static const Workbook book = numericSheet(kRows + 1, 1);
    QuietContext quiet;
    for (auto _ : state) {
        std::vector<double> values = readNumericColumn(&book, 1, 2, quiet);
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(BM_ReadNumericColumn1M)->Unit(benchmark::kMillisecond);

// Each iteration writes the same path again. On an Error the benchmark is skipped with its message
// and the loop stops; the file's size is then read with an error code, so no exception escapes,
// and the file is removed.
void writeBenchmark(benchmark::State& state, const Workbook& book, FileFormat format,
                    const char* name) {
    fs::path out = fs::temp_directory_path() / name;
    for (auto _ : state) {
        try {
            writeWorksheetFile(book, out, format);
        } catch (const Error& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
    std::error_code ec;
    state.counters["MB"] = static_cast<double>(fs::file_size(out, ec)) / 1e6;
    fs::remove(out, ec);
}

void BM_WriteText1Mx10(benchmark::State& state) {
    // The static book is read on the first call, before writeBenchmark starts its loop, so only
    // the writing is timed.
    static const Workbook book = readWorksheetFile(bigTextFile());
    writeBenchmark(state, book, FileFormat::Text, "tallyra-bench-out.txt");
}
BENCHMARK(BM_WriteText1Mx10)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteXls65536x10(benchmark::State& state) {
    // 65,536 rows including the header, with kCols columns.
    static const Workbook book = numericSheet(65536, kCols);
    writeBenchmark(state, book, FileFormat::Excel, "tallyra-bench-out.xls");
}
BENCHMARK(BM_WriteXls65536x10)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteXlsx1Mx10(benchmark::State& state) {
    static const Workbook book = readWorksheetFile(bigTextFile());
    writeBenchmark(state, book, FileFormat::Xlsx, "tallyra-bench-out.xlsx");
    // The peak is taken after the single write, so with this benchmark run alone it covers both
    // the source read and the write.
    reportPeakMemory(state);
}
BENCHMARK(BM_WriteXlsx1Mx10)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
