/*
 * Binds the options of the three correlation dialogs and of the time series plot to named
 * command-line options. It registers each command with its run function and turns filled options
 * back into command lines. Each binder is rebuilt by one function per command, so the option names
 * a command is registered with are the ones toCommandLine writes.
 */
#include "core/stats/timeseries/correlogram_commands.h"

#include "core/command/command.h"
#include "core/stats/timeseries/correlogram.h"
#include "core/stats/timeseries/time_series_plot.h"

namespace tallyra {

namespace {

using Acf = AutocorrelationOptions;
using Cov = AutocovarianceOptions;
using Pacf = PartialAutocorrelationOptions;
using Plot = TimeSeriesPlotOptions;

// The autocorrelation and autocovariance dialogs hold the same controls.
template <class Options>
CommandBinder<Options> lagBinder(std::string name, std::string summary, std::string storeHelp) {
    // AutocovarianceOptions inherits every field from AutocorrelationOptions, so these bindings
    // serve both. Only the name, summary and store help differ.
    return CommandBinder<Options>(std::move(name), std::move(summary))
        .column("var", &Options::variable, "the series column")
        .text("first-row", &Options::firstDataRow, "the first data row")
        .flag("number-of-lags", &Options::numberOfLags,
              "use the lags given by lags instead of the default number")
        .text("lags", &Options::lags, "the number of lags, a positive integer")
        .flag("store", &Options::store, std::move(storeHelp))
        .list("graphs", &Options::graphs,
              "charts of the series: scatter, histogram, timeseries, boxplot");
}

CommandBinder<Acf> acfBinder() {
    return lagBinder<Acf>("acf", "Autocorrelation",
                          "store the autocorrelations in a new column CORR<n>");
}

CommandBinder<Cov> autocovarianceBinder() {
    return lagBinder<Cov>("autocovariance", "Autocovariance",
                          "store the autocovariances in a new column COV<n>");
}

// There are no lag options, because the partial run always uses the default lag count.
CommandBinder<Pacf> pacfBinder() {
    return CommandBinder<Pacf>("pacf", "Partial autocorrelation")
        .column("var", &Pacf::variable, "the series column")
        .text("first-row", &Pacf::firstDataRow, "the first data row")
        .flag("store", &Pacf::store, "store the partial autocorrelations in a new column PACF<n>")
        .list("graphs", &Pacf::graphs,
              "charts of the series: scatter, histogram, timeseries, boxplot");
}

// There is no store or graphs option. The help texts give the label names and the ranges of day,
// month and year.
CommandBinder<Plot> plotBinder() {
    return CommandBinder<Plot>("tsplot", "Time Series Plot")
        .column("var", &Plot::variable, "the series column")
        .text("first-row", &Plot::firstDataRow, "the first data row")
        .flag("calendar", &Plot::calendar, "calendar labels instead of the index")
        .text("labels", &Plot::labels, "Day, Month, Year, \"Day Month\" or \"Day Month Year\"")
        .text("day", &Plot::day, "the start day, 1 to 31")
        .text("month", &Plot::month, "the start month, 1 to 12")
        .text("year", &Plot::year, "the start year, 1 or more");
}

} // namespace

// Each build pairs a binder with the run function its parsed options go to.
void registerCorrelogramCommands(CommandRegistry& registry) {
    registry.add(acfBinder().build(runAutocorrelation));
    registry.add(autocovarianceBinder().build(runAutocovariance));
    registry.add(pacfBinder().build(runPartialAutocorrelation));
    registry.add(plotBinder().build(runTimeSeriesPlot));
}

// Each call builds a fresh binder with the same option names that the registered command parses.
CommandLine toCommandLine(const AutocorrelationOptions& options) {
    return acfBinder().toCommandLine(options);
}

CommandLine toCommandLine(const AutocovarianceOptions& options) {
    return autocovarianceBinder().toCommandLine(options);
}

CommandLine toCommandLine(const PartialAutocorrelationOptions& options) {
    return pacfBinder().toCommandLine(options);
}

CommandLine toCommandLine(const TimeSeriesPlotOptions& options) {
    return plotBinder().toCommandLine(options);
}

} // namespace tallyra
