// The one list of the program's commands. Each analysis family registers
// its commands here, once; menus and the batch runner find them by name.
// It stands above the command machinery (core/command), which knows no
// analysis.

#include "core/charts/chart_commands.h"
#include "core/charts/plots3d_commands.h"
#include "core/command/command.h"
#include "core/commands/worksheet_commands.h"
#include "core/selection/select_range_commands.h"
#include "core/stats/anova/anova_commands.h"
#include "core/stats/descriptive/correlation.h"
#include "core/stats/descriptive/describe.h"
#include "core/stats/descriptive/goodness_of_fit.h"
#include "core/stats/distributions/distribution_calculator.h"
#include "core/stats/distributions/random_data.h"
#include "core/stats/doe/doe_commands.h"
#include "core/stats/nonparametric/rank_test_commands.h"
#include "core/stats/qc/qc_commands.h"
#include "core/stats/qc/qc_more_commands.h"
#include "core/stats/regression/regression_commands.h"
#include "core/stats/regression/nonlinear_commands.h"
#include "core/stats/tests/hypothesis_test_run.h"
#include "core/stats/timeseries/smoothing_commands.h"
#include "core/stats/timeseries/correlogram_commands.h"

namespace tallyra {

// The function-local static is built once, on the first call; C++ makes that initialization
// thread-safe, and later calls return the same registry.
const CommandRegistry& commandRegistry() {
    static const CommandRegistry registry = [] {
        CommandRegistry r;
        // The calls run in this order, which is the order all() lists commands in; the help index
        // sorts its own copy by name. add throws Error for a name already taken, so a name
        // registered twice makes the first call to commandRegistry throw.
        registerDescribeCommand(r);
        registerMatrixCommands(r);
        registerDistributionCalculatorCommand(r);
        registerRandomDataCommand(r);
        registerAnovaCommands(r);
        registerRankTestCommands(r);
        registerHypothesisTestCommands(r);
        registerQcMoreCommands(r);
        registerRegressionCommands(r);
        registerSmoothingCommands(r);
        registerDoeCommands(r);
        registerChartCommands(r);
        registerControlChartCommands(r);
        registerCorrelogramCommands(r);
        registerSelectRangeCommand(r);
        registerNonlinearCommands(r);
        registerPlot3DCommands(r);
        registerGoodnessOfFitCommand(r);
        registerWorksheetCommands(r);
        // The lambda's local registry becomes the static one, so commands cannot be added after
        // this point through the const reference.
        return r;
    }();
    return registry;
}

} // namespace tallyra
