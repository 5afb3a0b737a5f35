// Control charts of many subgroups: computing the chart description from
// the worksheet, the first render, and frames of panning and zooming.

#include "core/analysis/context.h"
#include "core/stats/qc/variables_charts.h"
#include "core/worksheet/workbook.h"
#include "gui/charts/chart_renderer.h"

#include <benchmark/benchmark.h>

#include <qcustomplot.h>

#include <cmath>
#include <random>

namespace {

using namespace tallyra;

// Output is dropped; the charts stay readable through charts().
class QuietContext : public AnalysisContext {
public:
    void showMessage(const std::string&) override {}
    void showWarning(const std::string&) override {}
};

// Column 1: 100,000 subgroups of 5; column 2: a million individual values.
Workbook& book() {
    // Built once on the first call, by the lambda; both columns share one generator, so column 2's
    // values depend on column 1 being drawn first.
    static Workbook b = [] {
        Workbook w;
        std::mt19937_64 random(11);
        std::normal_distribution<double> noise(50, 2);
        w.setTextRC(1, 1, "Diameter");
        w.setTextRC(1, 2, "Reading");
        // 500,000 values read in subgroups of 5 give the 100,000 subgroups.
        for (int i = 0; i < 500'000; ++i)
            w.setNumberRC(i + 2, 1, noise(random));
        // A slow sine drift of amplitude 1 on top of the noise.
        for (int i = 0; i < 1'000'000; ++i)
            w.setNumberRC(i + 2, 2, noise(random) + std::sin(i * 1e-4));
        return w;
    }();
    return b;
}

XbarChartOptions subgroupsOf5() {
    XbarChartOptions o;
    o.data = "C1:Diameter";
    o.subgroupSize = "5";
    return o;
}

XbarChartOptions individuals() {
    XbarChartOptions o;
    o.data = "C2:Reading";
    // A subgroup size of 1 gives the individuals chart of column 2.
    o.subgroupSize = "1";
    return o;
}

ChartSpec xbarChart(const XbarChartOptions& options) {
    QuietContext context;
    runXbarChart(book(), options, context);
    // at(0) throws if no chart was made.
    return context.charts().at(0);
}

void BM_BuildXbarChart100kSubgroups(benchmark::State& state) {
    // The first call builds the sheet, keeping that work out of the timing.
    book();
    for (auto _ : state) {
        QuietContext context;
        runXbarChart(book(), subgroupsOf5(), context);
        benchmark::DoNotOptimize(context.charts().data());
    }
}
BENCHMARK(BM_BuildXbarChart100kSubgroups)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildRChart100kSubgroups(benchmark::State& state) {
    book();
    RChartOptions options;
    options.data = "C1:Diameter";
    options.subgroupSize = "5";
    for (auto _ : state) {
        QuietContext context;
        runRChart(book(), options, context);
        benchmark::DoNotOptimize(context.charts().data());
    }
}
BENCHMARK(BM_BuildRChart100kSubgroups)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildIndividualsChart1M(benchmark::State& state) {
    book();
    for (auto _ : state) {
        QuietContext context;
        runXbarChart(book(), individuals(), context);
        benchmark::DoNotOptimize(context.charts().data());
    }
}
BENCHMARK(BM_BuildIndividualsChart1M)->Unit(benchmark::kMillisecond)->UseRealTime();

// A fresh 702 × 520 plot each iteration; the immediate replot makes the drawing happen inside the
// timed loop.
void firstRender(benchmark::State& state, const ChartSpec& chart) {
    for (auto _ : state) {
        QCustomPlot plot;
        plot.resize(702, 520);
        renderChart(plot, chart);
        plot.replot(QCustomPlot::rpImmediateRefresh);
        benchmark::DoNotOptimize(plot.plottableCount());
    }
}

void BM_FirstRenderXbarChart100kSubgroups(benchmark::State& state) {
    // The static chart is computed once, on the first call, before any timing starts.
    static const ChartSpec chart = xbarChart(subgroupsOf5());
    firstRender(state, chart);
}
BENCHMARK(BM_FirstRenderXbarChart100kSubgroups)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirstRenderIndividualsChart1M(benchmark::State& state) {
    static const ChartSpec chart = xbarChart(individuals());
    firstRender(state, chart);
}
BENCHMARK(BM_FirstRenderIndividualsChart1M)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame of panning (1 % of the view) or zooming (the wheel's factor).
void interaction(benchmark::State& state, const ChartSpec& chart, bool zoom) {
    QCustomPlot plot;
    plot.resize(702, 520);
    renderChart(plot, chart);
    plot.replot(QCustomPlot::rpImmediateRefresh);
    // The x range after the first render, the whole chart in view, to which the view returns.
    const QCPRange full = plot.xAxis->range();
    int frame = 0;
    for (auto _ : state) {
        // Resetting every 50th frame bounds the drift: at most 50 zooms in a row leave about
        // 0.85^50 ≈ 0.0003 of the full width, and 50 pans move the view by half its width.
        if (++frame % 50 == 0)
            plot.xAxis->setRange(full);
        if (zoom)
            plot.xAxis->scaleRange(0.85, plot.xAxis->range().center());
        else
            plot.xAxis->moveRange(plot.xAxis->range().size() * 0.01);
        plot.replot(QCustomPlot::rpImmediateRefresh);
    }
}

void BM_PanIndividualsChart1M(benchmark::State& state) {
    // Each benchmark has its own static chart, computed on its first call.
    static const ChartSpec chart = xbarChart(individuals());
    interaction(state, chart, false);
}
BENCHMARK(BM_PanIndividualsChart1M)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ZoomIndividualsChart1M(benchmark::State& state) {
    static const ChartSpec chart = xbarChart(individuals());
    interaction(state, chart, true);
}
BENCHMARK(BM_ZoomIndividualsChart1M)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PanXbarChart100kSubgroups(benchmark::State& state) {
    static const ChartSpec chart = xbarChart(subgroupsOf5());
    interaction(state, chart, false);
}
BENCHMARK(BM_PanXbarChart100kSubgroups)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // The chart application must exist before any plot is created.
    tallyra::ensureChartApplication();
    benchmark::Initialize(&argc, argv);
    // Unknown arguments end the program with 1 before any benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
