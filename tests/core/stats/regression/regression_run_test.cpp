/*
 * Drives runMultipleRegression and runDummyRegression over the small workbook that fixture()
 * builds, and also checks seasonalDummies directly. Each test starts from a fresh workbook and
 * RecordingContext, edits a copy of the options, runs once, then reads back the report paragraphs
 * through lines() along with the context's messages, warnings and charts. Refusals are expected to
 * return ShowDialogAgain with exactly one message or warning and an empty report. Conversion and
 * solver errors are expected to throw Error before any paragraph is written.
 */
#include "core/error.h"
#include "core/report/report_document.h"
#include "core/stats/regression/dummy_regression.h"
#include "core/stats/regression/multiple_regression.h"
#include "core/worksheet/workbook.h"
#include "support/recording_context.h"

#include <gtest/gtest.h>

namespace tallyra {
namespace {

using test::RecordingContext;
using Lines = std::vector<std::string>;

// X: 1..5; Y: 3, 4, 5, 6, 8; Z: six values; T: a text in row 4;
// W: weights; N: a negative weight; O: zero weights; Q: 2·X.
Workbook fixture() {
    // Row 1 holds the column names and data start in row 2, so observation i lands in row i + 2 of
    // its column.
    Workbook b;
    const char* names[] = {"X", "Y", "Z", "T", "W", "N", "O", "Q"};
    for (int c = 1; c <= 8; ++c)
        b.setTextRC(1, c, names[c - 1]);
    // Only five Y values exist, so each column filled in this loop spans rows 2 to 6.
    const double y[] = {3, 4, 5, 6, 8};
    for (int i = 0; i < 5; ++i) {
        b.setNumberRC(i + 2, 1, i + 1);
        b.setNumberRC(i + 2, 2, y[i]);
        b.setNumberRC(i + 2, 4, i);
        // W alternates 1, 2, 1, 2, 1, which gives the weighted-fit test unequal but positive
        // weights.
        b.setNumberRC(i + 2, 5, 1 + i % 2);
        // N is −1 only at i == 3 (row 5) and 1 elsewhere, so the weights are rejected for their
        // sign and not for their length.
        b.setNumberRC(i + 2, 6, i == 3 ? -1 : 1);
        b.setNumberRC(i + 2, 7, 0);
        // Q is exactly twice X, so a design that holds both columns is rank deficient; the
        // solver-error case relies on this.
        b.setNumberRC(i + 2, 8, 2 * (i + 1));
    }
    // Z gets six rows (10, 9, 6, 1, −6, −15), one more than Y, which triggers the equal-length
    // refusal.
    for (int i = 0; i < 6; ++i)
        b.setNumberRC(i + 2, 3, 10 - i * i);
    // Row 4 of T is overwritten with text after the loop stored a number there; the text-cell case
    // expects a warning naming row 4.
    b.setTextRC(4, 4, "n/a");
    return b;
}

// Returns no lines when the context holds no report document, so refusal tests get an empty list
// whether the document was never made or was left empty.
Lines lines(const RecordingContext& ctx) {
    Lines out;
    if (ctx.reportDocument())
        for (const auto& p : ctx.reportDocument()->paragraphs())
            out.push_back(p.text());
    return out;
}

// The baseline run regresses Y on X with every other option at its default; each test edits a copy
// of this.
MultipleRegressionOptions simple() {
    MultipleRegressionOptions o;
    o.response = "C2:Y";
    o.predictors = {"C1:X"};
    return o;
}

// Y on X by hand: b = (1.6, 1.2), residuals 0.2, 0, −0.2, −0.4, 0.4,
// SSE 0.4, s² = 0.4/3, SST 14.8, R² = 14.4/14.8, F = 108, r₁ = −0.2.
TEST(MultipleRegression, ReportsTheSixSections) {
    Workbook book = fixture();
    RecordingContext ctx;
    EXPECT_EQ(runMultipleRegression(book, simple(), ctx), RunOutcome::Reported);
    EXPECT_TRUE(ctx.messages.empty());
    // The serial lags follow from the residuals: lag 2 is (0.2·−0.2 + 0·−0.4 + −0.2·0.4)/0.4 =
    // −0.3. Only four lags exist for five residuals. The standard error of the slope is
    // √(0.1333/10) = 0.11547, adjusted R² is 1 − (0.4/14.8)·4/3, and 2.4 equals 2(1 − r₁).
    EXPECT_EQ(lines(ctx),
              (Lines{"",
                     "Multiple linear regression analysis:Y versus X",
                     "",
                     "Y = 1.60000 + 1.20000 * X",
                     "",
                     "Regression coefficients",
                     "Independent\tRegression\tStandard\tT Value\tP Value\tLower\tUpper",
                     "variable\tcoefficient\tdeviation\tHo: B=0\t\t95.00 % CI\t95.00 % CI",
                     "Variable 0\t1.60000\t0.38297\t4.17786\t0.02498\t0.38122\t2.81878",
                     "Variable 1\t1.20000\t0.11547\t10.39230\t0.00190\t0.83252\t1.56748",
                     "",
                     "Residuals",
                     "Actual\tPredicted\tResidual",
                     "3.00000\t2.80000\t0.20000",
                     "4.00000\t4.00000\t0.00000",
                     "5.00000\t5.20000\t-0.20000",
                     "6.00000\t6.40000\t-0.40000",
                     "8.00000\t7.60000\t0.40000",
                     "",
                     "Basic regression statistics",
                     "Residuals variance : \t0.13333",
                     "R squared : \t0.97297",
                     "Adjusted R squared :\t0.96396",
                     "F value : \t108.00000",
                     "Probability of F : \t0.00190",
                     "",
                     "Descriptive Statistics",
                     "Variable\tMean\tStd.Dev.\tMin\tMax",
                     "A column 0\t3.00000\t1.58114\t1.00000\t5.00000",
                     "Y column\t5.20000\t1.92354\t3.00000\t8.00000",
                     "",
                     "Correlation matrix",
                     "1.00000\t0.98639",
                     "0.98639\t1.00000",
                     "",
                     "Serial correlation (up to 10th lag)",
                     "Lag\tCorrelation",
                     "1\t-0.20000",
                     "2\t-0.30000",
                     "3\t-0.20000",
                     "4\t0.20000",
                     "",
                     "Durbin-Watson value : 2.40000"}));
    // A run with no graphs requested closes the report once and produces no chart.
    EXPECT_EQ(ctx.reportDocument()->reportEndCount(), 1);
    EXPECT_TRUE(ctx.charts().empty());
}

// Without a constant: k = p coefficients, row 0 the first predictor, the
// equation without a constant; alpha 0.1 heads the limits 90.00 % CI; the
// format of the option dialog; only the chosen sections.
TEST(MultipleRegression, OptionsShapeTheReport) {
    Workbook book = fixture();
    RecordingContext ctx;
    MultipleRegressionOptions o = simple();
    o.removeIntercept = true;
    o.alpha = "0.1";
    o.format = "0.0000";
    // With five sections turned off, only the equation block and the coefficient table remain.
    o.residuals = o.descriptive = o.correlation = o.serial = o.statistics = false;
    runMultipleRegression(book, o, ctx);
    const Lines out = lines(ctx);
    // Ten lines are expected: blank, title, blank, equation, blank, table heading, two header
    // rows, the single coefficient row, and a closing blank.
    ASSERT_EQ(out.size(), 10u);
    // b = Σxy/Σx² = 90/55
    EXPECT_EQ(out[3], "Y = 1.6364 * X");
    EXPECT_EQ(out[7], "variable\tcoefficient\tdeviation\tHo: B=0\t\t90.00 % CI\t90.00 % CI");
    // The 18 characters are "Variable 0", a tab, the four-decimal "1.6364" from the 0.0000 format,
    // and a tab; the columns after it are not compared.
    EXPECT_EQ(out[8].substr(0, 18), "Variable 0\t1.6364\t");
    EXPECT_EQ(out[9], "");
}

// A saturated fit (n = k) prints the fixed statistics, and with one
// observation the serial section has no lag and no Durbin-Watson line.
TEST(MultipleRegression, OneObservationWithoutConstant) {
    // A single row with X = 2 and Y = 5, fitted without a constant, gives b = 5/2 and n = k = 1.
    Workbook book;
    book.setTextRC(1, 1, "X");
    book.setTextRC(1, 2, "Y");
    book.setNumberRC(2, 1, 2);
    book.setNumberRC(2, 2, 5);
    RecordingContext ctx;
    MultipleRegressionOptions o = simple();
    o.removeIntercept = true;
    // Basic statistics and serial correlation stay on, so the expected text shows their degenerate
    // forms.
    o.coefficients = o.residuals = o.descriptive = o.correlation = false;
    runMultipleRegression(book, o, ctx);
    EXPECT_EQ(lines(ctx), (Lines{"", "Multiple linear regression analysis:Y versus X", "",
                                 "Y = 2.50000 * X", "", "Basic regression statistics",
                                 "Residuals variance : \t0.00000", "R squared : \t1.00000",
                                 "Adjusted R squared :\t0.00000", "F value : \t0.00000",
                                 "Probability of F : \t1.00000", "",
                                 "Serial correlation (up to 10th lag)", "Lag\tCorrelation"}));
}

// Weighted statistics centre on the weighted mean: R² stays within [0, 1].
TEST(MultipleRegression, WeightsFromTheirOwnColumn) {
    // The weights column keeps its default first row, so its five values line up with Y.
    Workbook book = fixture();
    RecordingContext ctx;
    MultipleRegressionOptions o = simple();
    o.useWeights = true;
    o.weights = "C5:W";
    o.coefficients = o.residuals = o.descriptive = o.correlation = o.serial = false;
    runMultipleRegression(book, o, ctx);
    const Lines out = lines(ctx);
    ASSERT_GE(out.size(), 8u);
    // out[7] is the R squared line, after the blank, title, blank, equation, blank, heading and
    // variance lines; its value is parsed from the text after the tab.
    const double r2 = std::stod(out[7].substr(out[7].find('\t') + 1));
    EXPECT_GT(r2, 0.9);
    EXPECT_LE(r2, 1.0);
}

// Every refusal shows its message, writes nothing and asks for the dialog.
TEST(MultipleRegression, RefusalsWriteNothing) {
    // Each case edits simple(); an empty message or warning string means that list must stay
    // empty.
    struct Case {
        const char* label;
        void (*edit)(MultipleRegressionOptions&);
        std::string message, warning;
    };
    // In the shorter-weights case, starting W at row 3 leaves four weights against five responses.
    // The empty-first-cell case starts every column at row 9, which the fixture never fills.
    const std::vector<Case> cases{
        {"no response", [](auto& o) { o.response.clear(); },
         "Invalid response and predictors variable.\r\nToo few items.", ""},
        {"no predictors", [](auto& o) { o.predictors.clear(); },
         "Invalid response and predictors variable.\r\nToo few items.", ""},
        {"response as predictor", [](auto& o) { o.predictors = {"C1:X", "C2:Y"}; },
         "Use different columns for each of the following:predicators and response variable.",
         ""},
        {"duplicate", [](auto& o) { o.predictors = {"C1:X", "C1:X"}; },
         "Duplicated items.Use 1 or more distinct numeric columns of equal length.", ""},
        {"text cell", [](auto& o) { o.predictors = {"C4:T"}; }, "",
         "Invalid data type at row 4."},
        {"longer predictor", [](auto& o) { o.predictors = {"C3:Z"}; },
         "The following must be the same length:predictors and response variable.", ""},
        {"empty first cell", [](auto& o) { o.firstDataRow = "9"; }, "Data null or error!", ""},
        {"weights without column", [](auto& o) { o.useWeights = true; },
         "Please input value of weight.", ""},
        {"weights shorter", [](auto& o) { o.useWeights = true; o.weights = "C5:W"; o.weightsFirstRow = "3"; },
         "The following must be the same length:weight variable and response variable.", ""},
        {"negative weight", [](auto& o) { o.useWeights = true; o.weights = "C6:N"; },
         "Value of weight must be positive or zero.", ""},
        {"all weights zero", [](auto& o) { o.useWeights = true; o.weights = "C7:O"; },
         "All weights are zero.", ""},
    };
    for (const Case& c : cases) {
        Workbook book = fixture();
        RecordingContext ctx;
        MultipleRegressionOptions o = simple();
        c.edit(o);
        EXPECT_EQ(runMultipleRegression(book, o, ctx), RunOutcome::ShowDialogAgain) << c.label;
        // The whole message list is compared, so a second message or a missing one fails the case.
        EXPECT_EQ(ctx.messages, c.message.empty() ? Lines{} : Lines{c.message}) << c.label;
        EXPECT_EQ(ctx.warnings, c.warning.empty() ? Lines{} : Lines{c.warning}) << c.label;
        // No report paragraph may exist after any refusal.
        EXPECT_TRUE(lines(ctx).empty()) << c.label;
    }
}

// Errors of conversion and of the solver end the run before any report line.
TEST(MultipleRegression, ErrorsThrowBeforeTheReport) {
    // Each pair is an option edit and the exact what() text of the Error it must raise; X with Q
    // fails because Q = 2·X.
    const std::vector<std::pair<void (*)(MultipleRegressionOptions&), std::string>> cases{
        {[](auto& o) { o.alpha = "abc"; }, "'abc' is not a valid floating point value"},
        {[](auto& o) { o.predictors = {"C1:X", "C8:Q"}; },
         "MulLinRegress : Q is a linear combination of the columns before it; the design is not "
         "of full column rank."},
    };
    for (const auto& [edit, message] : cases) {
        Workbook book = fixture();
        RecordingContext ctx;
        MultipleRegressionOptions o = simple();
        edit(o);
        try {
            runMultipleRegression(book, o, ctx);
            // This records a failure only when the run returns normally; the catch below compares
            // the message instead.
            ADD_FAILURE() << message;
        } catch (const Error& e) {
            EXPECT_EQ(e.what(), message);
        }
        // Even a thrown run must leave no report paragraph behind.
        EXPECT_TRUE(lines(ctx).empty());
    }
}

// The graphs are requested as boxplot then scatter, yet the captions come out scatter first, so
// chart order does not follow the option list.
TEST(MultipleRegression, ChartsOfTheResponse) {
    Workbook book = fixture();
    RecordingContext ctx;
    MultipleRegressionOptions o = simple();
    o.graphs = {"boxplot", "scatter"};
    runMultipleRegression(book, o, ctx);
    ASSERT_EQ(ctx.charts().size(), 2u);
    EXPECT_EQ(ctx.charts()[0].caption, "Scatter plot of Y");
    EXPECT_EQ(ctx.charts()[1].caption, "Boxplot of Y");
}

TEST(SeasonalDummies, LevelsCycleFromTheReference) {
    // With 10 rows and 4 levels, the matrix has 3 columns. Rows 0, 4 and 8 are the all-zero
    // reference level, and the checked cells fit row i carrying its 1 in column (i mod 4) − 1.
    // That leaves 10 − 3 = 7 ones in total.
    const Eigen::MatrixXd dv = seasonalDummies(10, 4);
    ASSERT_EQ(dv.cols(), 3);
    for (Eigen::Index i : {0, 4, 8})
        EXPECT_EQ(dv.row(i).sum(), 0) << i;
    EXPECT_EQ(dv(1, 0), 1);
    EXPECT_EQ(dv(6, 1), 1);
    EXPECT_EQ(dv(7, 2), 1);
    EXPECT_EQ(dv.sum(), 7);
}

// L = 2 without predictors: b0 the mean of the odd observations, b1 the
// difference of the even ones' mean: (3 + 5 + 8)/3 and (4 + 6)/2 − 16/3.
TEST(DummyRegression, TwoLevelsWithoutPredictors) {
    // With the level left at its default, one dummy DV1 is built; 16/3 = 5.33333 and 5 − 16/3 =
    // −0.33333.
    Workbook book = fixture();
    RecordingContext ctx;
    DummyRegressionOptions o;
    o.response = "C2:Y";
    o.residuals = o.descriptive = o.correlation = o.serial = o.statistics = false;
    EXPECT_EQ(runDummyRegression(book, o, ctx), RunOutcome::Reported);
    const Lines out = lines(ctx);
    ASSERT_GE(out.size(), 10u);
    EXPECT_EQ(out[1], "Dummy-variable regression analysis:Y");
    EXPECT_EQ(out[3], "Y = 5.33333 + -0.33333 * DV1");
    // out[9] is the second coefficient row, after the table heading, the two header rows and the
    // Variable 0 row.
    EXPECT_EQ(out[9].substr(0, 19), "Variable 1\t-0.33333");
}

TEST(DummyRegression, PredictorsFollowTheDummies) {
    Workbook book = fixture();
    RecordingContext ctx;
    DummyRegressionOptions o;
    o.response = "C2:Y";
    o.predictors = {"C1:X"};
    // Three levels give the dummies DV1 and DV2, and without a constant both come before X in the
    // equation.
    o.level = "3";
    o.removeIntercept = true;
    o.coefficients = o.residuals = o.correlation = o.serial = o.statistics = false;
    runDummyRegression(book, o, ctx);
    const Lines out = lines(ctx);
    // Only the equation and the descriptive table are on; the table's rows are three design
    // columns numbered 0 to 2, then Y, then a closing blank.
    ASSERT_EQ(out.size(), 12u);
    EXPECT_EQ(out[1], "Dummy-variable regression analysis:Y versus X");
    EXPECT_EQ(out[3].substr(0, 4), "Y = ");
    EXPECT_NE(out[3].find(" * DV1 + "), std::string::npos);
    EXPECT_NE(out[3].find(" * DV2 + "), std::string::npos);
    EXPECT_EQ(out[3].substr(out[3].size() - 4), " * X");
    EXPECT_EQ(out[7].substr(0, 11), "A column 0\t");
    EXPECT_EQ(out[9].substr(0, 11), "A column 2\t");
    EXPECT_EQ(out[10].substr(0, 9), "Y column\t");
}

TEST(DummyRegression, Refusals) {
    struct Case {
        const char* label;
        void (*edit)(DummyRegressionOptions&);
        std::string message;
    };
    const std::vector<Case> cases{
        {"no response", [](auto& o) { o.response.clear(); },
         "Invalid response variable.\r\nToo few items."},
        {"response as predictor", [](auto& o) { o.predictors = {"C2:Y"}; },
         "Use different columns for each of the following:predicators and response variable."},
        {"n = L + p - 1", [](auto& o) { o.level = "5"; o.predictors = {"C1:X"}; },
         "The number of predictors is larger than the length of response variable."},
        {"longer predictor", [](auto& o) { o.predictors = {"C3:Z"}; },
         "The following must be the same length:predictors and response variable."},
        {"weights without column", [](auto& o) { o.useWeights = true; },
         "Please input value of weight."},
    };
    for (const Case& c : cases) {
        Workbook book = fixture();
        RecordingContext ctx;
        DummyRegressionOptions o;
        o.response = "C2:Y";
        c.edit(o);
        EXPECT_EQ(runDummyRegression(book, o, ctx), RunOutcome::ShowDialogAgain) << c.label;
        // Every dummy refusal here expects exactly one message.
        EXPECT_EQ(ctx.messages, Lines{c.message}) << c.label;
        EXPECT_TRUE(lines(ctx).empty()) << c.label;
    }
    // n = L + p is accepted: a saturated fit.
    Workbook book = fixture();
    RecordingContext ctx;
    DummyRegressionOptions o;
    o.response = "C2:Y";
    o.level = "4";
    o.predictors = {"C1:X"};
    EXPECT_EQ(runDummyRegression(book, o, ctx), RunOutcome::Reported);
}

} // namespace
} // namespace tallyra
