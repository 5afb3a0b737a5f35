#include "core/report/report_document.h"
#include "core/stats/regression/nonlinear_models.h"
#include "core/stats/regression/nonlinear_regression.h"
#include "core/worksheet/workbook.h"
#include "support/recording_context.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tallyra {
namespace {

using test::RecordingContext;
using Lines = std::vector<std::string>;

// X: 1..6; L: 2 + 3·ln X; P: X² − 2X + 5; E: 2·e^(0.3X); W: weights;
// N: a negative weight; S: three values; Z: −1 everywhere.
Workbook fixture() {
    Workbook b;
    const char* names[] = {"X", "L", "P", "E", "W", "N", "S", "Z"};
    for (int c = 1; c <= 8; ++c) b.setTextRC(1, c, names[c - 1]);
    for (int i = 0; i < 6; ++i) {
        const double x = i + 1;
        b.setNumberRC(i + 2, 1, x);
        b.setNumberRC(i + 2, 2, 2 + 3 * std::log(x));
        b.setNumberRC(i + 2, 3, x * x - 2 * x + 5);
        b.setNumberRC(i + 2, 4, 2 * std::exp(0.3 * x));
        b.setNumberRC(i + 2, 5, 1 + i % 2);
        b.setNumberRC(i + 2, 6, i == 3 ? -1 : 1);
        b.setNumberRC(i + 2, 8, -1);
    }
    for (int i = 0; i < 3; ++i) b.setNumberRC(i + 2, 7, i);
    return b;
}

Lines lines(const RecordingContext& ctx) {
    Lines out;
    if (ctx.reportDocument())
        for (const auto& p : ctx.reportDocument()->paragraphs()) out.push_back(p.text());
    return out;
}

NonlinearRegressionOptions options(const char* response, const char* model) {
    NonlinearRegressionOptions o;
    o.response = response;
    o.predictor = "C1:X";
    o.model = model;
    return o;
}

// Closed-form fits of exact curves: the report line by line.
TEST(NonlinearRegression, ClosedFormReports) {
    struct Case {
        const char* response;
        const char* model;
        Lines report;
    };
    const Case cases[] = {
        {"C2:L", "4",
         {"", "Non-linear regression analysis : L versus X", "",
          "logarithm equation(Y = a + blnX) test",
          "The regression equation is :  Y = 2.0000+3.0000lnX", "a = 2.0000", "b = 3.0000"}},
        {"C3:P", "6",
         {"", "Non-linear regression analysis : P versus X", "",
          "parabola(Y = a * X^2 + b * X + c) test",
          "The regression equation is :  Y = 1.0000*X^2 +-2.0000*X+5.0000", "a = 1.0000",
          "b = -2.0000", "c = 5.0000"}},
        {"C4:E", "0",
         {"", "Non-linear regression analysis : E versus X", "",
          "simple exponential equation1(Y = a * Exp[b*X]) test",
          "The regression equation is :  Y = 2.0000* e^(0.3000*X)", "a = 2.0000",
          "b = 0.3000"}},
    };
    for (const Case& c : cases) {
        Workbook book = fixture();
        RecordingContext ctx;
        EXPECT_EQ(runNonlinearRegression(book, options(c.response, c.model), ctx),
                  RunOutcome::Reported);
        EXPECT_TRUE(ctx.messages.empty()) << c.model;
        EXPECT_EQ(lines(ctx), c.report) << c.model;
    }
}

// Every method fits the user model a + b·ln X + c·√X to exact data
// 2 + 3·ln X from the default start 0, 0, 0.
TEST(NonlinearRegression, EveryMethodFitsTheUserModel) {
    for (const char* method : {"simplex", "marquardt", "bfgs", "dfp", "conjgrad-fr", "conjgrad-pr"}) {
        Workbook book = fixture();
        RecordingContext ctx;
        NonlinearRegressionOptions o = options("C2:L", "16");
        o.method = method;
        o.function1 = "LOG";
        o.function2 = "SQRT"; // start values left at 0
        o.tolerance = "1e-10";
        o.format = "0.000";
        EXPECT_EQ(runNonlinearRegression(book, o, ctx), RunOutcome::Reported);
        const Lines report = lines(ctx);
        ASSERT_GE(report.size(), 8u) << method;
        EXPECT_EQ(report[3], "User Define test");
        EXPECT_EQ(report[4], "The regression equation is :  Y = 2.000+3.000*LOG(X^1)+0.000*SQRT(X^1)")
            << method;
        // Marquardt reaches the rounding level of a fit through exact data
        // and adds the standard errors; the other methods stop short of it
        // and say so.
        if (std::string(method) == "marquardt") {
            ASSERT_EQ(report.size(), 18u) << report.back();
            EXPECT_EQ(report[9], "Coefficient standard errors");
            EXPECT_EQ(report[17], "Degrees of freedom : \t3");
        } else if (report.size() != 18u) {
            ASSERT_EQ(report.size(), 9u) << method;
            EXPECT_EQ(report[8].rfind("Warning : the fit did not converge (relative offset ", 0), 0u)
                << method;
        }
    }
}

// A stop that is no convergence still reports the coefficients, then one
// warning line with the reason and the iteration count.
TEST(NonlinearRegression, FailedStopsAreNamed) {
    struct Case {
        const char* function2;
        const char* maxIteration;
        const char* warning;
    };
    const Case cases[] = {
        // c multiplies the constant 0: the damped system is singular at once.
        {"ZERO", "20000", "Warning : the fit did not converge (singular matrix) after 34 iterations."},
        {"SQRT", "1",
         "Warning : the fit did not converge (maximum iterations reached) after 2 iterations."},
    };
    for (const Case& c : cases) {
        Workbook book = fixture();
        RecordingContext ctx;
        NonlinearRegressionOptions o = options("C4:E", "16");
        o.method = "marquardt";
        o.function1 = "EXP";
        o.function2 = c.function2;
        o.maxIteration = c.maxIteration;
        o.a = "1";
        o.b = "1";
        o.c = "1";
        EXPECT_EQ(runNonlinearRegression(book, o, ctx), RunOutcome::Reported);
        const Lines report = lines(ctx);
        ASSERT_EQ(report.size(), 9u);
        EXPECT_EQ(report[7].substr(0, 4), "c = ");
        EXPECT_EQ(report[8], c.warning);
    }
}

// The refusals, in the order of the checks: a message, the dialog again and
// no report.
TEST(NonlinearRegression, RefusesBadInput) {
    struct Case {
        const char* name;
        void (*change)(NonlinearRegressionOptions&);
        const char* message;
    };
    const Case cases[] = {
        {"same column", [](auto& o) { o.predictor = "C2:L"; },
         "Use different columns for each of the following:predicators and response variable."},
        {"options never set", [](auto& o) { o.optionsSet = false; o.tolerance = "x"; },
         "Please reset options."},
        {"no weight column", [](auto& o) { o.useWeights = true; }, "Please input value of weight."},
        {"short weights", [](auto& o) { o.useWeights = true, o.weights = "C7:S"; },
         "The following must be the same length:weight variable and response variable."},
        {"negative weight", [](auto& o) { o.useWeights = true, o.weights = "C6:N"; },
         "Value of weight must be positive or zero."},
        {"unreadable option", [](auto& o) { o.stepSize = "1e-5x"; },
         "Not a number or empty value in options."},
        {"lengths differ", [](auto& o) { o.predictor = "C7:S"; },
         "Invalid variables.\r\nColumn lengths differ.\r\nUse 2 or more numeric columns of "
         "equal length."},
        {"fewer points than coefficients", [](auto& o) { o.model = "8"; },
         "There are fewer data points than coefficients of the model."},
        {"no usable point", [](auto& o) { o.response = "C8:Z", o.model = "0"; },
         "No data point can be used with this model."},
        {"no usable point, power", [](auto& o) { o.response = "C8:Z", o.model = "2"; },
         "No data point can be used with this model."},
    };
    for (const Case& c : cases) {
        Workbook book = fixture();
        // Six points are too few only for Thurber's seven coefficients.
        for (int r = 2; r <= 7; ++r) book.setNumberRC(r, 9, r);
        RecordingContext ctx;
        NonlinearRegressionOptions o = options("C2:L", "4");
        c.change(o);
        EXPECT_EQ(runNonlinearRegression(book, o, ctx), RunOutcome::ShowDialogAgain) << c.name;
        EXPECT_EQ(ctx.messages, Lines{c.message}) << c.name;
        EXPECT_TRUE(lines(ctx).empty()) << c.name;
    }
}

// Model 0 fits only the points with y > 0; model 1 keeps every point.
TEST(NonlinearRegression, ExponentialDropsOnlyNonPositiveResponses) {
    const std::vector<double> x{1, 2, 3, 4}, y{2 * std::exp(0.3), -5, 2 * std::exp(0.9),
                                               2 * std::exp(1.2)};
    const auto fit = closedFormFit(0, x, y);
    ASSERT_TRUE(fit);
    EXPECT_NEAR((*fit)[0], 2, 1e-9);
    EXPECT_NEAR((*fit)[1], 0.3, 1e-9);
    const auto kept = closedFormFit(1, x, y);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(std::isnan((*kept)[0]) || std::isnan((*kept)[1]));
}

// A zero weight takes the point out of an iterative fit.
TEST(NonlinearRegression, ZeroWeightIgnoresThePoint) {
    Workbook book = fixture();
    book.setNumberRC(5, 2, 100); // an outlier in L at X = 4
    for (int r = 2; r <= 7; ++r) book.setNumberRC(r, 5, r == 5 ? 0 : 1);
    RecordingContext ctx;
    NonlinearRegressionOptions o = options("C2:L", "16");
    o.method = "marquardt";
    o.function1 = "LOG";
    o.function2 = "SQRT";
    o.tolerance = "1e-10";
    o.useWeights = true;
    o.weights = "C5:W";
    EXPECT_EQ(runNonlinearRegression(book, o, ctx), RunOutcome::Reported);
    EXPECT_EQ(lines(ctx)[4],
              "The regression equation is :  Y = 2.0000+3.0000*LOG(X^1)+0.0000*SQRT(X^1)");
}

// The user model with no functions and powers ^1 is the line a + (b + c)·x:
// the fit finds the line, and says that b and c cannot be told apart.
TEST(NonlinearRegression, UserModelStraightLine) {
    Workbook book;
    book.setTextRC(1, 1, "X");
    book.setTextRC(1, 2, "Y");
    for (int i = 0; i < 5; ++i) {
        book.setNumberRC(i + 2, 1, i);
        book.setNumberRC(i + 2, 2, 1 + 2 * i);
    }
    for (const char* method : {"marquardt", "bfgs"}) {
        RecordingContext ctx;
        NonlinearRegressionOptions o;
        o.response = "C2:Y";
        o.predictor = "C1:X";
        o.model = "16";
        o.method = method;
        o.tolerance = "1e-12";
        o.format = "0.000000";
        EXPECT_EQ(runNonlinearRegression(book, o, ctx), RunOutcome::Reported);
        const Lines report = lines(ctx);
        ASSERT_EQ(report.size(), 9u) << method;
        EXPECT_EQ(report[5], "a = 1.000000") << method;
        EXPECT_EQ(report[8].rfind("Warning : the fit did not converge (singular matrix)", 0), 0u)
            << method;
        EXPECT_EQ(ctx.resultWarnings(), Lines{report[8]});
        const double b = std::stod(report[6].substr(4)), c = std::stod(report[7].substr(4));
        EXPECT_NEAR(b + c, 2, 1e-5) << method;
    }
}

// With "Data Fitted Graph" the data and the curve open in one chart window;
// the single-column charts are those of the response.
TEST(NonlinearRegression, DataFittedGraph) {
    Workbook book = fixture();
    RecordingContext ctx;
    NonlinearRegressionOptions o = options("C2:L", "4");
    o.graphs = {"histogram"};
    o.fittedGraph = true;
    EXPECT_EQ(runNonlinearRegression(book, o, ctx), RunOutcome::Reported);
    ASSERT_EQ(ctx.charts().size(), 2u);
    EXPECT_EQ(ctx.charts()[0].caption, "Histogram of L");
    const ChartSpec& chart = ctx.charts()[1];
    EXPECT_EQ(chart.caption, "Data Fitted Graph of L");
    EXPECT_EQ(chart.left.title, "L");
    EXPECT_EQ(chart.bottom.title, "X");
    EXPECT_EQ(chart.left.labelSize, 20);
    ASSERT_EQ(chart.series.size(), 2u);
    EXPECT_EQ(chart.series[0].title, "Data");
    EXPECT_EQ(chart.series[0].kind, SeriesKind::Point);
    EXPECT_EQ(chart.series[0].marker, MarkerStyle::Cross);
    EXPECT_EQ(chart.series[1].title, "Fitted Values");
    EXPECT_EQ(chart.series[1].pen.style, PenStyle::Dash);
    EXPECT_NEAR(chart.series[1].y[5], 2 + 3 * std::log(6.0), 1e-5);
}

} // namespace
} // namespace tallyra
