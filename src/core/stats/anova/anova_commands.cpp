/*
 * Describes the one-way and two-way analysis-of-variance commands once each, as binders from
 * option names to option fields. Each binder is used twice: to register its command with its run
 * function, and to turn a filled options struct back into a command line. Both paths rebuild the
 * binder from the same function, so renaming an option there changes the parser and the writer
 * together.
 */
#include "core/stats/anova/anova_commands.h"

#include "core/command/command.h"
#include "core/stats/anova/one_way_anova.h"
#include "core/stats/anova/two_way_anova.h"

namespace tallyra {

namespace {

using One = OneWayAnovaOptions;
using Two = TwoWayAnovaOptions;

// Alpha and the first row stay as typed text; runOneWayAnova converts and checks them.
CommandBinder<One> oneWayBinder() {
    return CommandBinder<One>("oneway-anova", "One-Way Analysis of Variance")
        .columns("vars", &One::variables, "the group columns, two or more")
        .text("alpha", &One::alpha, "the significance level of F-critical")
        .text("first-row", &One::firstDataRow, "the first data row")
        .list("graphs", &One::graphs,
              "charts per column: scatter, histogram, timeseries, boxplot");
}

// The response and the two factors are each bound as one column to their own field.
CommandBinder<Two> twoWayBinder() {
    return CommandBinder<Two>("twoway-anova", "Two-Way Analysis of Variance")
        .column("response", &Two::response, "the response column")
        .column("row-factor", &Two::rowFactor, "the row factor column")
        .column("column-factor", &Two::columnFactor, "the column factor column")
        .text("first-row", &Two::firstDataRow, "the first data row")
        .list("graphs", &Two::graphs,
              "charts of the response: scatter, histogram, timeseries, boxplot");
}

} // namespace

void registerAnovaCommands(CommandRegistry& registry) {
    registry.add(oneWayBinder().build(runOneWayAnova));
    registry.add(twoWayBinder().build(runTwoWayAnova));
}

CommandLine toCommandLine(const OneWayAnovaOptions& options) {
    return oneWayBinder().toCommandLine(options);
}

CommandLine toCommandLine(const TwoWayAnovaOptions& options) {
    return twoWayBinder().toCommandLine(options);
}

} // namespace tallyra
