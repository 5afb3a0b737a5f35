#pragma once

#include "core/analysis/run_outcome.h"

#include <string>
#include <vector>

namespace tallyra {

class AnalysisContext;
class Workbook;

// "NonLinearReg" with its option, weight and graph dialogs: what they hold,
// texts as typed.
struct NonlinearRegressionOptions {
    std::string response;
    std::string predictor;
    std::string firstDataRow = "2";
    // False when the option dialog was never opened or was cancelled.
    bool optionsSet = true;
    bool useWeights = false;              // "Use weights ?  "
    std::string alpha = "0.05";           // "Alpha :": the level of the intervals
    std::string format = "0.0000";        // "Format String :"
    std::string gradTolerance = "1.49e-08";
    std::string maxIteration = "20000";
    std::string tolerance = "1.00e-06";
    std::string stepSize = "1.00e-05";    // "Numerical grad step size :"
    // simplex, marquardt, bfgs, dfp, conjgrad-fr or conjgrad-pr (the list's order).
    std::string method = "simplex";
    std::string model = "0";              // position in the model list, 0 … 16
    // The user model's items: function " " (none), "ZERO", "ABS", "EXP", ...;
    // power "^1" … "^5", "^[-1]".
    std::string function1 = " ";
    std::string power1 = "^1";
    std::string function2 = " ";
    std::string power2 = "^1";
    std::string a = "0", b = "0", c = "0"; // the user model's start values
    // Start values of every coefficient of an iterative model, separated by
    // commas or blanks; empty for the model's own (the boxes a, b, c for the
    // user model).
    std::string start;
    std::string weights;                   // the weight dialog's column
    std::string weightsFirstRow = "2";
    std::vector<std::string> graphs;       // charts of the response
    bool fittedGraph = false;              // "Data Fitted Graph"
};

// The method names of the option, in the list's order.
const std::vector<std::string>& nonlinearMethodNames();

// Checks the entries in the documented order, reads X and Y, fits the model
// (closed form for 0 … 6, iteratively otherwise), writes the report and
// opens the chosen charts. Input errors show their message and return
// ShowDialogAgain with nothing written; too few points for the model's
// coefficients, or none usable by a closed-form model, are refused the same
// way, as are start values that are not one number per coefficient. An
// iterative fit that fails the convergence test is reported with a warning
// line naming the reason, also passed to the context's resultWarning.
RunOutcome runNonlinearRegression(Workbook& book, const NonlinearRegressionOptions& options,
                                  AnalysisContext& context);

} // namespace tallyra
