/*
 * Maps each design-of-experiments options struct to a named command, in both directions. Each
 * binder function ties command keys to the fields of one options struct. registerDoeCommands
 * builds a command from that binder with the matching run function, and the toCommandLine
 * overloads use the same binder to turn a filled struct back into a command line. Because one
 * function serves both directions, a key changed in a binder changes the registered command and
 * the command lines the dialogs produce together.
 */
#include "core/stats/doe/doe_commands.h"

#include "core/command/command.h"
#include "core/stats/doe/factorial_analysis.h"
#include "core/stats/doe/factorial_plots.h"
#include "core/stats/doe/fractional_factorial.h"
#include "core/stats/doe/full_factorial.h"
#include "core/stats/doe/mixed_factorial_analysis.h"
#include "core/stats/doe/replicated_factorial_analysis.h"

namespace tallyra {

namespace {

using Full = FullFactorialOptions;
using Frac = FractionalFactorialOptions;
using Afe = FactorialAnalysisOptions;
using Mix = MixedFactorialAnalysisOptions;
using Rep = ReplicatedFactorialAnalysisOptions;
using Me = MainEffectsPlotOptions;
using Ip = InteractionPlotOptions;

// A fresh binder is built on each call, so registration and every toCommandLine call work from
// identical binders. As the help texts say, the general flag selects between the two-level keys
// (blocks, low, high) and the general-design keys (levels, values).
CommandBinder<Full> fullBinder() {
    return CommandBinder<Full>("full-factorial", "Full Factorial Design")
        .flag("general", &Full::general, "a general full factorial design (else 2-level)")
        .text("factors", &Full::factors, "the number of factors, 2 to 10")
        .text("replicates", &Full::replicates, "the number of replicates, 1 to 10")
        .text("blocks", &Full::blocks, "2-level: the number of blocks, a divisor of the runs")
        .list("names", &Full::names, "the factor names, one per factor")
        .list("low", &Full::lows, "2-level: the Low texts (default -1)")
        .list("high", &Full::highs, "2-level: the High texts (default 1)")
        .list("levels", &Full::levels, "general: the number of levels of each factor, 2 to 5")
        .list("values", &Full::levelValues,
              "general: each factor's level values, separated by blanks, quoted")
        .text("seed", &Full::seed, "the run-order generator's state to start from");
}

// The fraction stays text here; runFractionalFactorial turns it into p and refuses a fraction not
// offered for the factor count, so an unlisted value fails at run time rather than at binding.
CommandBinder<Frac> fracBinder() {
    return CommandBinder<Frac>("fractional-factorial", "2-level fraction factorial design")
        .text("factors", &Frac::factors, "the number of factors, 3 to 10")
        .text("replicates", &Frac::replicates, "the number of replicates, 1 to 10")
        .text("fraction", &Frac::fraction, "the fraction, 1/2, 1/4, ...")
        .list("names", &Frac::names, "the factor names, one per factor")
        .list("low", &Frac::lows, "the Low texts (default -1)")
        .list("high", &Frac::highs, "the High texts (default 1)")
        .text("seed", &Frac::seed, "the run-order generator's state to start from");
}

// The interaction-columns list is positional: runFactorialAnalysis reads it as the grid's rows, c
// per factor pair. An empty item therefore keeps every later entry on its own row.
CommandBinder<Afe> afeBinder() {
    return CommandBinder<Afe>("factorial-analysis",
                              "Analyze Factorial Design - Equal Level Size")
        .column("response", &Afe::response, "the response column")
        .columns("factors", &Afe::factors, "the factor columns, two or more")
        .text("first-row", &Afe::firstDataRow, "the first data row")
        .flag("interactions", &Afe::interactions, "calculate interactions")
        .columns("interaction-columns", &Afe::interactionColumns,
                 "the interaction columns, L-1 per pair of factors (A X B, A X C, ..., B X C, "
                 "...); an empty item leaves a cell empty");
}

// The mixture, replicates and main-effects binders share the response, factors and first-row keys.
// Only the command name and the options struct differ.
CommandBinder<Mix> mixBinder() {
    return CommandBinder<Mix>("mixed-factorial-analysis",
                              "Analyze Factorial Design - Mixture")
        .column("response", &Mix::response, "the response column")
        .columns("factors", &Mix::factors, "the factor columns")
        .text("first-row", &Mix::firstDataRow, "the first data row");
}

CommandBinder<Rep> repBinder() {
    return CommandBinder<Rep>("replicated-factorial-analysis",
                              "Analyze Factorial Design - Replicates")
        .column("response", &Rep::response, "the response column")
        .columns("factors", &Rep::factors, "the factor columns")
        .text("first-row", &Rep::firstDataRow, "the first data row");
}

CommandBinder<Me> meBinder() {
    return CommandBinder<Me>("main-effects-plot", "Main Effects Plot")
        .column("response", &Me::response, "the response column")
        .columns("factors", &Me::factors, "the factor columns")
        .text("first-row", &Me::firstDataRow, "the first data row");
}

// The two factors are separate single-column keys because their roles differ: the first gives one
// line per level and the second the horizontal axis. Swapping them exchanges lines and axis.
CommandBinder<Ip> ipBinder() {
    return CommandBinder<Ip>("interaction-plot", "Interaction Plot")
        .column("response", &Ip::response, "the response column")
        .column("first-factor", &Ip::rowFactor, "the first factor: one line per level")
        .column("second-factor", &Ip::columnFactor, "the second factor: the horizontal axis")
        .text("first-row", &Ip::firstDataRow, "the first data row");
}

} // namespace

// Seven commands are added, each binder paired with the run function that takes the same options
// struct.
void registerDoeCommands(CommandRegistry& registry) {
    registry.add(fullBinder().build(runFullFactorial));
    registry.add(fracBinder().build(runFractionalFactorial));
    registry.add(afeBinder().build(runFactorialAnalysis));
    registry.add(mixBinder().build(runMixedFactorialAnalysis));
    registry.add(repBinder().build(runReplicatedFactorialAnalysis));
    registry.add(meBinder().build(runMainEffectsPlot));
    registry.add(ipBinder().build(runInteractionPlot));
}

// Each overload rebuilds its binder, so the command line uses exactly the keys the registered
// command parses.
CommandLine toCommandLine(const FullFactorialOptions& o) { return fullBinder().toCommandLine(o); }
CommandLine toCommandLine(const FractionalFactorialOptions& o) {
    return fracBinder().toCommandLine(o);
}
CommandLine toCommandLine(const FactorialAnalysisOptions& o) {
    return afeBinder().toCommandLine(o);
}
CommandLine toCommandLine(const MixedFactorialAnalysisOptions& o) {
    return mixBinder().toCommandLine(o);
}
CommandLine toCommandLine(const ReplicatedFactorialAnalysisOptions& o) {
    return repBinder().toCommandLine(o);
}
CommandLine toCommandLine(const MainEffectsPlotOptions& o) { return meBinder().toCommandLine(o); }
CommandLine toCommandLine(const InteractionPlotOptions& o) { return ipBinder().toCommandLine(o); }

} // namespace tallyra
