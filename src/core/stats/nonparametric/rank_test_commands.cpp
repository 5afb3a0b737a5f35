/*
 * Binds the Kruskal–Wallis and Friedman option structs to named command arguments. Each binder is
 * built by a single function, so registration and toCommandLine share the same names and
 * descriptions. That keeps a command line made from dialog options readable by the command
 * registered for it.
 */
#include "core/stats/nonparametric/rank_test_commands.h"

#include "core/command/command.h"
#include "core/stats/nonparametric/friedman.h"
#include "core/stats/nonparametric/kruskal_wallis.h"

namespace tallyra {

namespace {

using KW = KruskalWallisOptions;
using F = FriedmanOptions;

CommandBinder<KW> kruskalWallisBinder() {
    return CommandBinder<KW>("kruskal-wallis", "Kruskal - Wallis Test")
        .column("response", &KW::response, "the response column")
        .column("factor", &KW::factor, "the column of group levels")
        .text("first-row", &KW::firstDataRow, "the first data row")
        .list("graphs", &KW::graphs,
              "charts of the response: scatter, histogram, timeseries, boxplot");
}

CommandBinder<F> friedmanBinder() {
    return CommandBinder<F>("friedman", "Friedman")
        .column("response", &F::response, "the response column")
        .column("treatment", &F::rowFactor, "the treatment column")
        .column("blocks", &F::columnFactor, "the block column")
        .text("first-row", &F::firstDataRow, "the first data row")
        .list("graphs", &F::graphs,
              "charts of the response: scatter, histogram, timeseries, boxplot");
}

} // namespace

void registerRankTestCommands(CommandRegistry& registry) {
    // build pairs each binder with its run function, which then receives the bound options.
    registry.add(kruskalWallisBinder().build(runKruskalWallis));
    registry.add(friedmanBinder().build(runFriedman));
}

CommandLine toCommandLine(const KruskalWallisOptions& options) {
    return kruskalWallisBinder().toCommandLine(options);
}

CommandLine toCommandLine(const FriedmanOptions& options) {
    return friedmanBinder().toCommandLine(options);
}

} // namespace tallyra
