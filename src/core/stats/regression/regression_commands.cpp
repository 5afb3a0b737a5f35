/*
 * Defines the command forms of the multiple and dummy-variable regressions. Each binder names its
 * own response, predictor and first-row entries, then settings() appends the shared option,
 * weight, section and graph switches, so both commands accept the same companion options. The same
 * binder function is used both to register the runnable command and to turn options back into a
 * command line, so the two use one set of names.
 */
#include "core/stats/regression/regression_commands.h"

#include "core/command/command.h"
#include "core/stats/regression/dummy_regression.h"
#include "core/stats/regression/multiple_regression.h"

namespace tallyra {

namespace {

using Multiple = MultipleRegressionOptions;
using Dummy = DummyRegressionOptions;

// The options of the companion dialogs, the same for both commands.
template <class Options>
CommandBinder<Options>& settings(CommandBinder<Options>& binder) {
    // Binds by pointer to member, so any options type with these members works. The binder
    // returned is the one passed in, so the caller's chain continues on it.
    return binder.flag("use-weights", &Options::useWeights, "weighted least squares")
        .flag("remove-intercept", &Options::removeIntercept, "fit without a constant term")
        .text("alpha", &Options::alpha, "the significance level of the confidence limits")
        .text("format", &Options::format, "the number picture of the report")
        .column("weights", &Options::weights, "the weight column")
        .text("weights-first-row", &Options::weightsFirstRow, "the first row of the weights")
        .flag("coefficients", &Options::coefficients, "report the regression coefficients")
        .flag("statistics", &Options::statistics, "report the basic regression statistics")
        .flag("residuals", &Options::residuals, "report the residuals")
        .flag("descriptive", &Options::descriptive, "report the descriptive statistics")
        .flag("correlation", &Options::correlation, "report the correlation matrix")
        .flag("serial", &Options::serial, "report the serial correlation")
        .list("graphs", &Options::graphs,
              "charts of the response: scatter, histogram, timeseries, boxplot");
}

CommandBinder<Multiple> multipleBinder() {
    CommandBinder<Multiple> binder("regress", "Multiple Linear Regression");
    binder.column("response", &Multiple::response, "the response column")
        .columns("predictors", &Multiple::predictors, "the predictor columns")
        .text("first-row", &Multiple::firstDataRow, "the first data row");
    // The shared switches come after the command's own entries.
    return settings(binder);
}

CommandBinder<Dummy> dummyBinder() {
    CommandBinder<Dummy> binder("dummy-regress", "Dummy - Variable Regression");
    binder.column("response", &Dummy::response, "the response column")
        .columns("predictors", &Dummy::predictors, "the optional predictor columns")
        .text("first-row", &Dummy::firstDataRow, "the first data row")
        .text("level", &Dummy::level, "the number of seasons, 2 to 10");
    return settings(binder);
}

} // namespace

void registerRegressionCommands(CommandRegistry& registry) {
    // Each build ties a fresh binder to its run function.
    registry.add(multipleBinder().build(runMultipleRegression));
    registry.add(dummyBinder().build(runDummyRegression));
}

CommandLine toCommandLine(const MultipleRegressionOptions& options) {
    // A new binder per call, identical to the registered one, so the line uses the names and
    // switches the command accepts.
    return multipleBinder().toCommandLine(options);
}

CommandLine toCommandLine(const DummyRegressionOptions& options) {
    return dummyBinder().toCommandLine(options);
}

} // namespace tallyra
