// Charts of a million points: building the chart description from the
// worksheet, the first render, and the frames of panning and zooming.

#include "core/analysis/context.h"
#include "core/charts/column_charts.h"
#include "core/charts/line_chart.h"
#include "core/worksheet/workbook.h"
#include "gui/charts/chart_renderer.h"

#include <benchmark/benchmark.h>

#include <qcustomplot.h>

#include <cmath>
#include <random>

namespace {

using namespace tallyra;

constexpr int kPoints = 1'000'000;

class QuietContext : public AnalysisContext {
public:
    void showMessage(const std::string&) override {}
    void showWarning(const std::string&) override {}
};

// A noisy wave: what a long measurement series looks like.
const std::vector<double>& values() {
    static const std::vector<double> v = [] {
        std::mt19937_64 random(7);
        std::normal_distribution<double> noise(0, 0.3);
        std::vector<double> out(kPoints);
        for (int i = 0; i < kPoints; ++i)
            out[static_cast<std::size_t>(i)] = std::sin(i * 1e-4) * 10 + noise(random);
        return out;
    }();
    return v;
}

// The worksheet the line chart reads (the analyses only read it).
Workbook& book() {
    static Workbook b;
    if (b.lastRow() == 0) {
        b.setTextRC(1, 1, "Signal");
        const auto& v = values();
        for (int i = 0; i < kPoints; ++i)
            b.setNumberRC(i + 2, 1, v[static_cast<std::size_t>(i)]);
    }
    return b;
}

ChartSpec pointChart() { return scatterChart("Signal", values()); }

ChartSpec lineChart() {
    QuietContext context;
    runLineChart(book(), {ChartInputMode::YAxis, {{"C1:Signal"}}, "2", std::nullopt}, context);
    return context.charts().at(0);
}

void BM_BuildPointChart1M(benchmark::State& state) {
    values(); // the column exists before the analysis runs
    for (auto _ : state) {
        ChartSpec chart = pointChart();
        benchmark::DoNotOptimize(chart.series[0].y.data());
    }
}
BENCHMARK(BM_BuildPointChart1M)->Unit(benchmark::kMillisecond)->UseRealTime();

// The line chart's Ok: the table check, counting and reading the column, the
// series.
void BM_BuildLineChart1M(benchmark::State& state) {
    Workbook& sheet = book();
    for (auto _ : state) {
        QuietContext context;
        runLineChart(sheet, {ChartInputMode::YAxis, {{"C1:Signal"}}, "2", std::nullopt}, context);
        benchmark::DoNotOptimize(context.charts().data());
    }
}
BENCHMARK(BM_BuildLineChart1M)->Unit(benchmark::kMillisecond)->UseRealTime();

// Render into a chart window's plot and draw the first frame.
void firstRender(benchmark::State& state, const ChartSpec& chart) {
    for (auto _ : state) {
        QCustomPlot plot;
        plot.resize(702, 520);
        renderChart(plot, chart);
        plot.replot(QCustomPlot::rpImmediateRefresh);
        benchmark::DoNotOptimize(plot.plottableCount());
    }
}

void BM_FirstRenderPointChart1M(benchmark::State& state) {
    static const ChartSpec chart = pointChart();
    firstRender(state, chart);
}
BENCHMARK(BM_FirstRenderPointChart1M)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirstRenderLineChart1M(benchmark::State& state) {
    static const ChartSpec chart = lineChart();
    firstRender(state, chart);
}
BENCHMARK(BM_FirstRenderLineChart1M)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame of panning (the view moves by 1 % of its width) or of zooming
// (the wheel's factor about the centre), the chart fully in view first.
void interaction(benchmark::State& state, const ChartSpec& chart, bool zoom) {
    QCustomPlot plot;
    plot.resize(702, 520);
    renderChart(plot, chart);
    plot.replot(QCustomPlot::rpImmediateRefresh);
    const QCPRange full = plot.xAxis->range();
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 50 == 0)
            plot.xAxis->setRange(full);
        if (zoom)
            plot.xAxis->scaleRange(0.85, plot.xAxis->range().center());
        else
            plot.xAxis->moveRange(plot.xAxis->range().size() * 0.01);
        plot.replot(QCustomPlot::rpImmediateRefresh);
    }
}

void BM_PanLineChart1M(benchmark::State& state) {
    static const ChartSpec chart = lineChart();
    interaction(state, chart, false);
}
BENCHMARK(BM_PanLineChart1M)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ZoomLineChart1M(benchmark::State& state) {
    static const ChartSpec chart = lineChart();
    interaction(state, chart, true);
}
BENCHMARK(BM_ZoomLineChart1M)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PanPointChart1M(benchmark::State& state) {
    static const ChartSpec chart = pointChart();
    interaction(state, chart, false);
}
BENCHMARK(BM_PanPointChart1M)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ZoomPointChart1M(benchmark::State& state) {
    static const ChartSpec chart = pointChart();
    interaction(state, chart, true);
}
BENCHMARK(BM_ZoomPointChart1M)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // Drawing needs an application; it runs on the offscreen platform.
    tallyra::ensureChartApplication();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
