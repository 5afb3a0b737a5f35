// Multiple linear regression on a large sheet: 9 predictors by 1,000,000
// rows, the fit and report without the residuals; the residuals section of
// such a fit on its own; and the engine alone.

#include "core/analysis/context.h"
#include "core/report/report_document.h"
#include "core/stats/regression/mtx_mul_lin_reg.h"
#include "core/stats/regression/multiple_regression.h"
#include "core/stats/regression/regression_report.h"
#include "core/worksheet/workbook.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#ifdef TALLYRA_BENCH_SESSION
#include "gui/session/session.h"

#include <QApplication>
#endif

namespace {

using namespace tallyra;

constexpr int kRows = 1'000'000;
constexpr int kPredictors = 9;

class QuietContext : public AnalysisContext {
  public:
    void showMessage(const std::string&) override {}
    void showWarning(const std::string&) override {}
};

// Predictors with four decimals (as typed data are) and a response that is
// a linear combination of them plus noise.
Workbook& regressionSheet() {
    static Workbook book = [] {
        Workbook b;
        std::mt19937_64 rng(42);
        std::uniform_real_distribution<double> value(-100.0, 100.0);
        std::normal_distribution<double> noise(0.0, 5.0);
        b.setTextRC(1, 1, "Y");
        for (int c = 0; c < kPredictors; ++c)
            b.setTextRC(1, c + 2, "X" + std::to_string(c + 1));
        for (int r = 0; r < kRows; ++r) {
            double y = 3.0;
            for (int c = 0; c < kPredictors; ++c) {
                const double x = std::round(value(rng) * 10000.0) / 10000.0;
                b.setNumberRC(r + 2, c + 2, x);
                y += (c + 1) * 0.5 * x;
            }
            b.setNumberRC(r + 2, 1, std::round((y + noise(rng)) * 10000.0) / 10000.0);
        }
        return b;
    }();
    return book;
}

MultipleRegressionOptions options() {
    MultipleRegressionOptions o;
    o.response = "C1:Y";
    for (int c = 0; c < kPredictors; ++c)
        o.predictors.push_back("C" + std::to_string(c + 2) + ":X" + std::to_string(c + 1));
    return o;
}

// The run as the command does it: reading the columns, the fit, the
// coefficient, statistics, descriptive, correlation and serial sections.
void BM_Regress9x1M(benchmark::State& state) {
    Workbook& book = regressionSheet();
    MultipleRegressionOptions o = options();
    o.residuals = false;
    for (auto _ : state) {
        QuietContext context;
        benchmark::DoNotOptimize(runMultipleRegression(book, o, context));
    }
}
BENCHMARK(BM_Regress9x1M)->Unit(benchmark::kMillisecond);

TMtxMulLinReg& fitted() {
    static TMtxMulLinReg reg = [] {
        Workbook& book = regressionSheet();
        TMtxMulLinReg r;
        std::vector<double> y = book.sheet().numbers(1, 2, kRows);
        r.Y = Eigen::Map<Eigen::VectorXd>(y.data(), kRows);
        r.A.resize(kRows, kPredictors);
        for (int c = 0; c < kPredictors; ++c) {
            std::vector<double> x = book.sheet().numbers(c + 2, 2, kRows);
            r.A.col(c) = Eigen::Map<Eigen::VectorXd>(x.data(), kRows);
        }
        r.Recalc();
        return r;
    }();
    return reg;
}

// The engine alone: QR, refinement, statistics.
void BM_Recalc9x1M(benchmark::State& state) {
    TMtxMulLinReg reg = fitted();
    for (auto _ : state) {
        reg.Recalc();
        benchmark::DoNotOptimize(reg.RegressStatistics().rSquared);
    }
    state.counters["double"] = reg.Precision() == LeastSquaresPrecision::Double;
}
BENCHMARK(BM_Recalc9x1M)->Unit(benchmark::kMillisecond);

// The residuals section of the 1,000,000-row fit: three million formatted
// numbers through the report writer.
void BM_ResidualsSection1M(benchmark::State& state) {
    const TMtxMulLinReg& reg = fitted();
    RegressionSections only{false, false, true, false, false, false};
    for (auto _ : state) {
        ReportDocument document;
        writeRegressionReport(document, reg, {"title", {}, "0.00000"}, only);
        benchmark::DoNotOptimize(document.paragraphs().size());
    }
}
BENCHMARK(BM_ResidualsSection1M)->Unit(benchmark::kMillisecond);

#ifdef TALLYRA_BENCH_SESSION

// The same section appended to a shown session window: the lines are
// gathered into one edit that ends with the report, until the session has
// been brought to the front and the events are processed.
void BM_ResidualsSectionToSession1M(benchmark::State& state) {
    const TMtxMulLinReg& reg = fitted();
    RegressionSections only{false, false, true, false, false, false};
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<TSession>();
        session->resize(800, 600);
        session->show();
        QApplication::processEvents();
        state.ResumeTiming();
        writeRegressionReport(*session, reg, {"title", {}, "0.00000"}, only);
        session->showReportEnd();
        QApplication::processEvents();
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ResidualsSectionToSession1M)->Unit(benchmark::kMillisecond)->Iterations(1);

#endif

} // namespace

int main(int argc, char** argv) {
#ifdef TALLYRA_BENCH_SESSION
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
