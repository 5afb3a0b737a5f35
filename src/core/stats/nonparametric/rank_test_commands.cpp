#include "core/stats/nonparametric/rank_test_commands.h"

#include "core/command/command.h"
#include "core/stats/nonparametric/friedman.h"
#include "core/stats/nonparametric/kruskal_wallis.h"

namespace tallyra {

void registerRankTestCommands(CommandRegistry& registry) {
    using KW = KruskalWallisOptions;
    registry.add(CommandBinder<KW>("kruskal-wallis", "Kruskal - Wallis Test")
                     .column("response", &KW::response, "the response column")
                     .column("factor", &KW::factor, "the column of group levels")
                     .text("first-row", &KW::firstDataRow, "the first data row")
                     .list("graphs", &KW::graphs,
                           "charts of the response: scatter, histogram, timeseries, boxplot")
                     .build([](Workbook& book, const KW& options, AnalysisContext& context) {
                         runKruskalWallis(book, options, context);
                     }));
    using F = FriedmanOptions;
    registry.add(CommandBinder<F>("friedman", "Friedman")
                     .column("response", &F::response, "the response column")
                     .column("treatment", &F::rowFactor, "the treatment column")
                     .column("blocks", &F::columnFactor, "the block column")
                     .text("first-row", &F::firstDataRow, "the first data row")
                     .list("graphs", &F::graphs,
                           "charts of the response: scatter, histogram, timeseries, boxplot")
                     .build([](Workbook& book, const F& options, AnalysisContext& context) {
                         runFriedman(book, options, context);
                     }));
}

} // namespace tallyra
