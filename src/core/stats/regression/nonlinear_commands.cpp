/*
 * Defines the "nonlinear" command by binding each command-line option to a field of
 * NonlinearRegressionOptions, with its help text. One binder serves both directions. Registration
 * builds a command that fills the options and calls runNonlinearRegression, and toCommandLine
 * turns a filled options struct back into a command line. Because both paths go through
 * nonlinearBinder, an option added there is both accepted by the command and written by
 * toCommandLine.
 */
#include "core/stats/regression/nonlinear_commands.h"

#include "core/command/command.h"
#include "core/stats/regression/nonlinear_regression.h"

namespace tallyra {

namespace {

using Options = NonlinearRegressionOptions;

// A new binder is built on each call. Columns use column, booleans use flag and the chart list
// uses list. Numeric settings such as model, alpha, max-iteration and the start values go through
// text, the same binding as the format and method names.
CommandBinder<Options> nonlinearBinder() {
    return CommandBinder<Options>("nonlinear", "Non-linear regression")
        .column("response", &Options::response, "the response column Y")
        .column("predictor", &Options::predictor, "the predictor column X")
        .text("first-row", &Options::firstDataRow, "the first data row")
        .text("model", &Options::model,
              "the model's position in the list: 0-6 closed form, 7-15 fixed curves, 16 user")
        .text("method", &Options::method,
              "simplex, marquardt, bfgs, dfp, conjgrad-fr or conjgrad-pr")
        .flag("options-set", &Options::optionsSet, "the option settings have been made")
        .flag("use-weights", &Options::useWeights, "weighted sum of squares (iterative models)")
        .text("alpha", &Options::alpha, "1 - the level of the coefficients' confidence intervals")
        .text("format", &Options::format, "the number picture of the report")
        .text("grad-tolerance", &Options::gradTolerance, "the gradient tolerance")
        .text("max-iteration", &Options::maxIteration, "the iteration limit")
        .text("tolerance", &Options::tolerance, "the relative parameter tolerance")
        .text("step-size", &Options::stepSize, "the numerical derivative step size")
        .text("function1", &Options::function1, "user model: the first function (blank, ZERO, "
                                                "ABS, EXP, LOG, LOG2, LOG10, SIN, COS, SQRT, "
                                                "TAN, ArcCOS, ArcSIN, ArcTAN)")
        .text("power1", &Options::power1, "user model: the first power (^1 ... ^5, ^[-1])")
        .text("function2", &Options::function2, "user model: the second function")
        .text("power2", &Options::power2, "user model: the second power")
        .text("a", &Options::a, "user model: the start value of a")
        .text("b", &Options::b, "user model: the start value of b")
        .text("c", &Options::c, "user model: the start value of c")
        .text("start", &Options::start,
              "start values of all coefficients, e.g. \"1,10,500\" (default: the model's own)")
        .column("weights", &Options::weights, "the weight column")
        .text("weights-first-row", &Options::weightsFirstRow, "the first row of the weights")
        .list("graphs", &Options::graphs,
              "charts of the response: scatter, histogram, timeseries, boxplot")
        .flag("fitted-graph", &Options::fittedGraph, "the data with the fitted curve");
}

} // namespace

// The built command's action is runNonlinearRegression, so running "nonlinear" goes through the
// same entry point as the dialog.
void registerNonlinearCommands(CommandRegistry& registry) {
    registry.add(nonlinearBinder().build(runNonlinearRegression));
}

// Uses the same binder as registration, so every option name written here is one the registered
// command accepts.
CommandLine toCommandLine(const NonlinearRegressionOptions& options) {
    return nonlinearBinder().toCommandLine(options);
}

} // namespace tallyra
