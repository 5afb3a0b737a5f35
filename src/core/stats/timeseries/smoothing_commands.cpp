/*
 * Binds each smoothing command's options struct to named command-line arguments and registers the
 * commands with their run functions. Each binder factory lists the series column and first row,
 * then the command's own parameters, then the forecast, storage and graph arguments that all six
 * commands share. Registration and toCommandLine both call the same factories. That way the
 * command a dialog emits uses exactly the argument names the registered command accepts.
 */
#include "core/stats/timeseries/smoothing_commands.h"

#include "core/command/command.h"
#include "core/stats/timeseries/decomposition.h"
#include "core/stats/timeseries/exponential_smoothing.h"
#include "core/stats/timeseries/moving_average.h"
#include "core/stats/timeseries/trend.h"
#include "core/stats/timeseries/winters.h"

namespace tallyra {

namespace {

// The options every smoothing command shares, bound the same way.
template <class Options>
CommandBinder<Options>& forecastAndStorage(CommandBinder<Options>& binder, const char* items) {
    // Options must have members named forecasts, forecastCount, forecastOrigin, storage, store and
    // graphs, or the template fails to compile. items only goes into the description text of the
    // store argument.
    return binder.flag("forecasts", &Options::forecasts, "Generate forecasts")
        .text("forecast-count", &Options::forecastCount, "Number of forecasts")
        .text("forecast-origin", &Options::forecastOrigin, "Starting from origin")
        .flag("storage", &Options::storage,
              "the storage dialog exists (stored columns, run counter)")
        .list("store", &Options::store, std::string("stored series: ") + items)
        .list("graphs", &Options::graphs,
              "charts of the series: scatter, histogram, timeseries, boxplot");
}

CommandBinder<TrendOptions> trendBinder() {
    // Built directly rather than through seriesBinder, but it spells out the same var and
    // first-row arguments.
    CommandBinder<TrendOptions> b("trend", "Trend Analysis");
    b.column("var", &TrendOptions::variable, "the series column")
        .text("first-row", &TrendOptions::firstDataRow, "the first data row")
        .text("model", &TrendOptions::model, "linear, quadratic, power or exponential");
    return forecastAndStorage(b, "fits, residuals, forecasts");
}

template <class Options>
CommandBinder<Options> seriesBinder(const char* name, const char* summary) {
    CommandBinder<Options> b(name, summary);
    // var is bound through column(), while first-row is kept as typed text.
    b.column("var", &Options::variable, "the series column")
        .text("first-row", &Options::firstDataRow, "the first data row");
    return b;
}

CommandBinder<MovingAverageOptions> movingAverageBinder() {
    auto b = seriesBinder<MovingAverageOptions>("moving-average", "Moving Average");
    // The length stays text here; checkMovingAverageOptions parses it when the command runs.
    b.text("length", &MovingAverageOptions::length, "MA length");
    return forecastAndStorage(b, "averages, fits, residuals, forecasts");
}

CommandBinder<SingleExpOptions> singleExpBinder() {
    auto b = seriesBinder<SingleExpOptions>("single-exp", "Single Exponential Smoothing");
    // The ranges named in these help texts are descriptions only; the binder stores the text as
    // typed.
    b.text("weight", &SingleExpOptions::weight, "the smoothing weight, 0 <= weight < 2")
        .text("initial", &SingleExpOptions::initialCount,
              "the number of first observations averaged for the initial smoothed value");
    return forecastAndStorage(b, "smoothed, fits, residuals, forecasts");
}

CommandBinder<DoubleExpOptions> doubleExpBinder() {
    auto b = seriesBinder<DoubleExpOptions>("double-exp", "Double Exponential Smoothing");
    b.text("level", &DoubleExpOptions::levelWeight, "the weight for level, 0 < weight <= 1")
        .text("trend", &DoubleExpOptions::trendWeight, "the weight for trend, 0 < weight <= 1");
    return forecastAndStorage(b, "smoothed, level, trend, fits, residuals, forecasts");
}

CommandBinder<WintersOptions> wintersBinder() {
    auto b = seriesBinder<WintersOptions>("winters", "Winters' Method (Multiplicative Version)");
    // All four Winters parameters are bound as text and parsed only when the run starts.
    b.text("season", &WintersOptions::seasonLength, "the seasonal length, 2 or more")
        .text("level", &WintersOptions::levelWeight, "the weight for level, 0 to 1")
        .text("trend", &WintersOptions::trendWeight, "the weight for trend, 0 to 1")
        .text("seasonal", &WintersOptions::seasonalWeight, "the weight for seasonals, 0 to 1");
    return forecastAndStorage(b, "smoothed, level, trend, seasonal, fits, residuals, forecasts");
}

CommandBinder<DecompositionOptions> decompositionBinder() {
    auto b =
        seriesBinder<DecompositionOptions>("decomposition", "Decomposition, trend plus seasonal");
    b.text("season", &DecompositionOptions::seasonLength, "the seasonal length, 2 or more");
    return forecastAndStorage(
        b, "trend-line, detrended, seasonals, adjusted, fits, residuals, forecasts");
}

} // namespace

void registerSmoothingCommands(CommandRegistry& registry) {
    // Each entry pairs a binder with the run function its options feed.
    registry.add(trendBinder().build(runTrend));
    registry.add(movingAverageBinder().build(runMovingAverage));
    registry.add(singleExpBinder().build(runSingleExp));
    registry.add(doubleExpBinder().build(runDoubleExp));
    registry.add(wintersBinder().build(runWinters));
    registry.add(decompositionBinder().build(runDecomposition));
}

CommandLine toCommandLine(const TrendOptions& options) {
    // A fresh binder comes from the same factory that registration uses, so the emitted arguments
    // match the registered command.
    return trendBinder().toCommandLine(options);
}

} // namespace tallyra

namespace tallyra {

// This second namespace block continues the same toCommandLine overload set for the other five
// options types.
CommandLine toCommandLine(const MovingAverageOptions& options) {
    return movingAverageBinder().toCommandLine(options);
}

CommandLine toCommandLine(const SingleExpOptions& options) {
    return singleExpBinder().toCommandLine(options);
}

CommandLine toCommandLine(const DoubleExpOptions& options) {
    return doubleExpBinder().toCommandLine(options);
}

CommandLine toCommandLine(const WintersOptions& options) {
    return wintersBinder().toCommandLine(options);
}

CommandLine toCommandLine(const DecompositionOptions& options) {
    return decompositionBinder().toCommandLine(options);
}

} // namespace tallyra
