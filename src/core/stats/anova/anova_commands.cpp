#include "core/stats/anova/anova_commands.h"

#include "core/command/command.h"
#include "core/stats/anova/one_way_anova.h"
#include "core/stats/anova/two_way_anova.h"

namespace tallyra {

void registerAnovaCommands(CommandRegistry& registry) {
    using One = OneWayAnovaOptions;
    registry.add(CommandBinder<One>("oneway-anova", "One-Way Analysis of Variance")
                     .columns("vars", &One::variables, "the group columns, two or more")
                     .text("alpha", &One::alpha, "the significance level of F-critical")
                     .text("first-row", &One::firstDataRow, "the first data row")
                     .list("graphs", &One::graphs,
                           "charts per column: scatter, histogram, timeseries, boxplot")
                     .build(runOneWayAnova));
    using Two = TwoWayAnovaOptions;
    registry.add(CommandBinder<Two>("twoway-anova", "Two-Way Analysis of Variance")
                     .column("response", &Two::response, "the response column")
                     .column("row-factor", &Two::rowFactor, "the row factor column")
                     .column("column-factor", &Two::columnFactor, "the column factor column")
                     .text("first-row", &Two::firstDataRow, "the first data row")
                     .list("graphs", &Two::graphs,
                           "charts of the response: scatter, histogram, timeseries, boxplot")
                     .build([](Workbook& book, const Two& options, AnalysisContext& context) {
                         runTwoWayAnova(book, options, context);
                     }));
}

} // namespace tallyra
