/*
 * Builds command binders for capability analysis, the Pareto chart and the normal and Weibull
 * probability plots. It registers each binder with its run function and turns dialog options back
 * into command lines. Each binder maps named arguments onto fields of an options struct. The same
 * binder function serves both registration, through build with a run function, and the reverse
 * conversion, through toCommandLine, so a command's argument names and fields match in both
 * directions. The binders are rebuilt on every call rather than stored.
 */
#include "core/stats/qc/qc_more_commands.h"

#include "core/command/command.h"
#include "core/stats/qc/capability.h"
#include "core/stats/qc/pareto.h"
#include "core/stats/qc/probability_plot.h"

namespace tallyra {

namespace {

using Pareto = ParetoOptions;
using Plot = ProbabilityPlotOptions;

// The "table" flag chooses between the raw "data" column and the "labels"/"frequencies" pair, yet
// all three columns are bound whatever the flag holds.
CommandBinder<Pareto> paretoBinder() {
    return CommandBinder<Pareto>("pareto", "Pareto Chart")
        .flag("table", &Pareto::table, "chart a label/frequency table instead of raw labels")
        .column("data", &Pareto::data, "the column of raw defect labels")
        .column("labels", &Pareto::labels, "the label column of the table")
        .column("frequencies", &Pareto::frequencies, "the frequency column of the table")
        .text("first-row", &Pareto::firstDataRow, "the first data row");
}

// Shared by the normal and Weibull plots, which differ only in command name and summary, so a
// change here changes both commands.
CommandBinder<Plot> plotBinder(const char* name, const char* summary) {
    return CommandBinder<Plot>(name, summary)
        .column("var", &Plot::variable, "the data column")
        .text("first-row", &Plot::firstDataRow, "the first data row");
}

using Capa = CapabilityOptions;

// Every value here, the numeric ones included, is bound as text and parsed by the run function;
// "subgroup" accepts either an integer or a column.
CommandBinder<Capa> capabilityBinder() {
    return CommandBinder<Capa>("capability", "Capability Analysis (Normal Distribution)")
        .column("data", &Capa::data, "the data column")
        .text("subgroup", &Capa::subgroupSize, "the subgroup size, or an ID column")
        .text("lsl", &Capa::lowerLimit, "LSL, the lower tolerance limit (may be empty)")
        .text("usl", &Capa::upperLimit, "USL, the upper tolerance limit (may be empty)")
        .text("mean", &Capa::historicalMean, "a historical mean (optional)")
        .text("sigma", &Capa::historicalSigma, "a historical sigma (optional)")
        .text("first-row", &Capa::firstDataRow, "the first data row")
        .text("intervals", &Capa::intervals, "the histogram's number of intervals; empty: automatic");
}

CommandBinder<Plot> normalBinder() { return plotBinder("normal-plot", "Probability Plot -  Normal"); }
CommandBinder<Plot> weibullBinder() {
    return plotBinder("weibull-plot", "Probability Plot -  Weibull");
}

} // namespace

void registerQcMoreCommands(CommandRegistry& registry) {
    // Each registration pairs a binder with its run function; the converters below call the same
    // binder functions, so the command names they produce match the registered ones.
    registry.add(capabilityBinder().build(runCapability));
    registry.add(paretoBinder().build(runPareto));
    registry.add(normalBinder().build(runNormalPlot));
    registry.add(weibullBinder().build(runWeibullPlot));
}

CommandLine toCommandLine(const ParetoOptions& options) {
    return paretoBinder().toCommandLine(options);
}

CommandLine toCommandLine(const CapabilityOptions& options) {
    return capabilityBinder().toCommandLine(options);
}

// Both plots take the same options type, so their converters need distinct names rather than
// toCommandLine overloads.
CommandLine toNormalPlotCommand(const ProbabilityPlotOptions& options) {
    return normalBinder().toCommandLine(options);
}

CommandLine toWeibullPlotCommand(const ProbabilityPlotOptions& options) {
    return weibullBinder().toCommandLine(options);
}

} // namespace tallyra
