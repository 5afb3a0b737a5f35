// The chart types of the Graph menu: building the description from the
// worksheet and the first offscreen render, 100,000 points each (a pie of
// 1,000 slices, 10,000 arrows); and the SVG export of a 10,000-bar chart.

#include "core/analysis/context.h"
#include "core/charts/chart_types.h"
#include "core/worksheet/workbook.h"
#include "gui/charts/chart_export.h"
#include "gui/charts/chart_renderer.h"

#include <benchmark/benchmark.h>

#include <qcustomplot.h>

#include <cmath>
#include <map>
#include <filesystem>
#include <random>

namespace {

using namespace tallyra;

// Messages and warnings are dropped so that only the analysis and drawing are timed; the charts an
// analysis makes are still read back through charts().
class QuietContext : public AnalysisContext {
public:
    void showMessage(const std::string&) override {}
    void showWarning(const std::string&) override {}
};

// C1 Value (positive, noisy), C2 Position 1..n: one workbook per size.
Workbook& book(int n) {
    // One workbook per row count, kept for the whole run; books[n] adds an empty workbook on first
    // use, and a lastRow() of 0 is what marks it as not yet filled.
    static std::map<int, Workbook> books;
    Workbook& b = books[n];
    if (b.lastRow() == 0) {
        std::mt19937_64 random(11);
        std::uniform_real_distribution<double> noise(0, 5);
        b.setTextRC(1, 1, "Value");
        b.setTextRC(1, 2, "Position");
        for (int i = 0; i < n; ++i) {
            // 20 + 10·sin plus noise in [0, 5) always lies between 10 and 35, so no value is zero
            // or negative; the same seed makes the first rows equal for every size.
            b.setNumberRC(i + 2, 1, 20 + 10 * std::sin(i * 1e-3) + noise(random));
            b.setNumberRC(i + 2, 2, i + 1);
        }
    }
    return b;
}

// name becomes the benchmark's label; points is the row count, which selects the workbook.
struct KindCase {
    const char* name;
    ChartTypeSettings settings;
    int points;
};

// Every case draws circles; only the kind, bar style and stacking vary.
ChartTypeSettings settingsOf(ChartKind kind, BarStyle bar = BarStyle::Rectangle,
                             bool stack = false) {
    ChartTypeSettings s;
    s.kind = kind;
    s.barStyle = bar;
    s.stack = stack;
    s.shapeStyle = ShapeStyle::Circle;
    return s;
}

// The benchmark argument indexes this array; the pie and the arrows use fewer rows than the other
// kinds.
const KindCase kCases[] = {
    {"Line", settingsOf(ChartKind::Line), 100'000},
    {"HorizLine", settingsOf(ChartKind::HorizLine), 100'000},
    {"Area", settingsOf(ChartKind::Area), 100'000},
    {"Point", settingsOf(ChartKind::Point), 100'000},
    {"Bar", settingsOf(ChartKind::Bar), 100'000},
    {"Pyramid", settingsOf(ChartKind::Bar, BarStyle::Pyramid), 100'000},
    {"Cylinder", settingsOf(ChartKind::Bar, BarStyle::Cylinder), 100'000},
    {"CylinderStack", settingsOf(ChartKind::Bar, BarStyle::Cylinder, true), 100'000},
    {"HorizBar", settingsOf(ChartKind::HorizBar), 100'000},
    {"Pie", settingsOf(ChartKind::Pie), 1'000},
    {"Shapes", settingsOf(ChartKind::Shapes), 100'000},
    {"Stairs", settingsOf(ChartKind::Stairs), 100'000},
    {"Arrows", settingsOf(ChartKind::Arrows), 10'000},
};

ChartSpec describe(const KindCase& c) {
    QuietContext context;
    const ChartInput input{ChartInputMode::XAndY, {{"C1:Value", "C2:Position"}}, "2",
                           std::nullopt};
    // A copy, because the shared input is const: the pie alone reads the single value column in
    // YAxis mode.
    ChartInput in = input;
    if (c.settings.kind == ChartKind::Pie) {
        in.mode = ChartInputMode::YAxis;
        in.rows = {{"C1:Value"}};
    }
    // at(0) throws if the run made no chart.
    runChartType(book(c.points), in, c.settings, context);
    return context.charts().at(0);
}

// The chart type's Ok and the first frame of its window.
void BM_DescribeAndFirstRender(benchmark::State& state) {
    const KindCase& c = kCases[state.range(0)];
    state.SetLabel(c.name);
    // Filling the workbook here keeps data generation out of the timed loop.
    book(c.points);
    for (auto _ : state) {
        ChartSpec chart = describe(c);
        QCustomPlot plot;
        plot.resize(702, 520);
        renderChart(plot, chart);
        plot.replot(QCustomPlot::rpImmediateRefresh);
        benchmark::DoNotOptimize(plot.plottableCount());
    }
}
// The dense range covers every index of kCases, so a new case is measured without further changes.
BENCHMARK(BM_DescribeAndFirstRender)
    ->DenseRange(0, static_cast<int>(std::size(kCases)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SvgExportBars10k(benchmark::State& state) {
    // The chart is built once, outside the loop; only the export is timed, and each iteration
    // writes over the same file.
    const ChartSpec chart = describe({"Bar", settingsOf(ChartKind::Bar), 10'000});
    const auto path = std::filesystem::temp_directory_path() / "tallyra_bars_bench.svg";
    for (auto _ : state)
        exportChart(chart, path.string(), ChartFileFormat::Svg);
    // The size of the last written file becomes the bytes counter before the file is removed.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_SvgExportBars10k)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // Drawing needs an application; it runs on the offscreen platform.
    tallyra::ensureChartApplication();
    benchmark::Initialize(&argc, argv);
    // Unknown arguments end the program with 1 before any benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
