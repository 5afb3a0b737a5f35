// Contour and surface plots of 100,000 data rows on a 300 × 300 grid:
// building the grid, the first render of the contour (bands, lines), and
// the frames of turning the surface (where a display with OpenGL exists).

#include "core/charts/grid_chart.h"
#include "core/charts/plots3d.h"
#include "gui/charts/chart_renderer.h"
#include "gui/charts/surface_renderer.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QtDataVisualization/Q3DCamera>
#include <QtDataVisualization/Q3DScene>
#include <QtDataVisualization/Q3DSurface>

#include <qcustomplot.h>

#include <cmath>

namespace {

using namespace tallyra;

constexpr int kRows = 100'000;
constexpr int kSide = 300;

// Every grid point once, then 10,000 repeats of the first ones.
const PlotData& data() {
    static const PlotData d = [] {
        PlotData p;
        p.xName = "X";
        p.yName = "Y";
        p.zName = "Z";
        for (int i = 0; i < kRows; ++i) {
            const double x = (i % kSide) * 0.1, y = ((i / kSide) % kSide) * 0.1;
            p.x.push_back(x);
            p.y.push_back(y);
            p.z.push_back(std::sin(x) * std::cos(y) * 10 + x);
        }
        return p;
    }();
    return d;
}

void BM_BuildGrid100k(benchmark::State& state) {
    const PlotData& d = data();
    for (auto _ : state) {
        GridChart grid = buildValueGrid(d.x, d.y, d.z, d.xName, d.yName, GridRowOrder::Descending);
        benchmark::DoNotOptimize(grid.cells.data());
    }
}
BENCHMARK(BM_BuildGrid100k)->Unit(benchmark::kMillisecond)->UseRealTime();

// Render into a chart window's plot and draw the first frame as a picture.
void firstRender(benchmark::State& state, ContourStyle style, int smoothing) {
    const ChartSpec chart = contourChart(data(), style, smoothing);
    for (auto _ : state) {
        QCustomPlot plot;
        plot.resize(702, 520);
        renderChart(plot, chart);
        plot.replot(QCustomPlot::rpImmediateRefresh);
        QPixmap picture = plot.toPixmap(702, 520);
        benchmark::DoNotOptimize(picture.cacheKey());
    }
}

void BM_FirstRenderContourBands(benchmark::State& state) {
    firstRender(state, ContourStyle::Bands, 0);
}
BENCHMARK(BM_FirstRenderContourBands)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirstRenderContourLines(benchmark::State& state) {
    firstRender(state, ContourStyle::Lines, 0);
}
BENCHMARK(BM_FirstRenderContourLines)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirstRenderContourLinesSmoothed4(benchmark::State& state) {
    firstRender(state, ContourStyle::Lines, 4);
}
BENCHMARK(BM_FirstRenderContourLinesSmoothed4)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame of turning the surface by 2 degrees; frames per second are
// 1000 / the time per frame.
void BM_SurfaceFrame(benchmark::State& state) {
    Q3DSurface graph;
    graph.resize(702, 520);
    showSurface(graph, surfaceChart(data()));
    Q3DCamera* camera = graph.scene()->activeCamera();
    float angle = 0;
    for (auto _ : state) {
        angle += 2;
        camera->setXRotation(angle);
        QImage frame = graph.renderToImage(0, QSize(702, 520));
        benchmark::DoNotOptimize(frame.bits());
    }
}

// The surface shown in a window and turned by a timer for six seconds:
// the frames per second the graph itself counts.
void BM_SurfaceTurnFps(benchmark::State& state) {
    Q3DSurface graph;
    graph.resize(702, 520);
    showSurface(graph, surfaceChart(data()));
    graph.setMeasureFps(true);
    graph.show();
    Q3DCamera* camera = graph.scene()->activeCamera();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        float angle = 0;
        while (clock.elapsed() < 6000) {
            camera->setXRotation(angle += 1);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        state.counters["fps"] = graph.currentFps();
    }
}

} // namespace

int main(int argc, char** argv) {
    // With a display the surface can be drawn through OpenGL; without one
    // only the contour runs, offscreen.
    if (qEnvironmentVariableIsSet("DISPLAY"))
        new QApplication(argc, argv);
    else
        tallyra::ensureChartApplication();
    if (tallyra::openGLAvailable())
        benchmark::RegisterBenchmark("BM_SurfaceFrame", BM_SurfaceFrame)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    if (tallyra::openGLAvailable())
        benchmark::RegisterBenchmark("BM_SurfaceTurnFps", BM_SurfaceTurnFps)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
