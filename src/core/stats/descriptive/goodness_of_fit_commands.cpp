/*
 * Describes the "goodness-of-fit" command once: its option names, the fields of
 * GoodnessOfFitOptions they fill and their help texts. The same binder both registers
 * runGoodnessOfFit and turns dialog options back into a command line, so both directions use one
 * list of options.
 */
#include "core/command/command.h"
#include "core/stats/descriptive/goodness_of_fit.h"

namespace tallyra {

namespace {

using Gof = GoodnessOfFitOptions;

// Each call builds a fresh binder; the two callers below never share one.
CommandBinder<Gof> goodnessOfFitBinder() {
    return CommandBinder<Gof>("goodness-of-fit", "Goodness of Fit")
        .column("var", &Gof::variable, "the column to test")
        .text("first-row", &Gof::firstDataRow, "the first data row")
        .text("distribution", &Gof::distribution,
              "Normal, Beta, Exponential, Gamma, Rayleigh or Weibull")
        .text("intervals", &Gof::intervals, "the number of equal-width classes")
        .text("alpha", &Gof::alpha, "the significance level")
        .list("graphs", &Gof::graphs,
              "charts of the column: scatter, histogram, timeseries, boxplot");
}

} // namespace

void registerGoodnessOfFitCommand(CommandRegistry& registry) {
    registry.add(goodnessOfFitBinder().build(runGoodnessOfFit));
}

CommandLine toCommandLine(const GoodnessOfFitOptions& options) {
    return goodnessOfFitBinder().toCommandLine(options);
}

} // namespace tallyra
