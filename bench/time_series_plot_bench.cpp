// The time series plot of a million values: building the chart, its first
// render with index or calendar labels, and the frames of panning.

#include "core/analysis/context.h"
#include "core/stats/timeseries/time_series_plot.h"
#include "core/worksheet/workbook.h"
#include "gui/charts/chart_renderer.h"

#include <benchmark/benchmark.h>

#include <qcustomplot.h>

#include <cmath>

namespace {

using namespace tallyra;

constexpr int kValues = 1'000'000;

class QuietContext : public AnalysisContext {
public:
    void showMessage(const std::string&) override {}
    void showWarning(const std::string&) override {}
};

Workbook& book() {
    static Workbook b = [] {
        Workbook w;
        w.setTextRC(1, 1, "Level");
        for (int i = 0; i < kValues; ++i)
            w.setNumberRC(i + 2, 1, std::sin(i * 1e-4) * 10 + (i % 7) * 0.1);
        return w;
    }();
    return b;
}

TimeSeriesPlotOptions options(bool calendar) {
    return {"C1:Level", "2", calendar, "Day Month Year", "1", "1", "2000"};
}

ChartSpec chartOf(bool calendar) {
    QuietContext context;
    runTimeSeriesPlot(book(), options(calendar), context);
    return context.charts().at(0);
}

// The tsplot command: reading the column, the series and its labels.
void BM_BuildTimeSeriesPlot1M(benchmark::State& state) {
    book();
    for (auto _ : state) {
        QuietContext context;
        runTimeSeriesPlot(book(), options(state.range(0) != 0), context);
        benchmark::DoNotOptimize(context.charts().data());
    }
}
BENCHMARK(BM_BuildTimeSeriesPlot1M)->ArgName("calendar")->Arg(0)->Arg(1)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// Render into a chart window's plot and draw the first frame.
void BM_FirstRenderTimeSeriesPlot1M(benchmark::State& state) {
    const ChartSpec chart = chartOf(state.range(0) != 0);
    for (auto _ : state) {
        QCustomPlot plot;
        plot.resize(702, 520);
        renderChart(plot, chart);
        plot.replot(QCustomPlot::rpImmediateRefresh);
        benchmark::DoNotOptimize(plot.plottableCount());
    }
}
BENCHMARK(BM_FirstRenderTimeSeriesPlot1M)->ArgName("calendar")->Arg(0)->Arg(1)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame of panning by 1 % of the view, the whole series in view.
void BM_PanTimeSeriesPlot1M(benchmark::State& state) {
    const ChartSpec chart = chartOf(state.range(0) != 0);
    QCustomPlot plot;
    plot.resize(702, 520);
    renderChart(plot, chart);
    plot.replot(QCustomPlot::rpImmediateRefresh);
    for (auto _ : state) {
        plot.xAxis->moveRange(plot.xAxis->range().size() * 0.01);
        plot.replot(QCustomPlot::rpImmediateRefresh);
    }
}
BENCHMARK(BM_PanTimeSeriesPlot1M)->ArgName("calendar")->Arg(0)->Arg(1)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    tallyra::ensureChartApplication();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
