/*
 * Runs runHypothesisTest end to end on a fixed workbook and reads back what it records in a
 * RecordingContext: report paragraphs, dialog messages, warnings and charts. Columns are named as
 * "Cn:Name", and the option strings are checked in a fixed order before any data is read. Each
 * tested column or pair adds an eleven-paragraph block to the report. The return value tells the
 * caller to stop, to show the dialog again, or that the report was written. The last tests show
 * that registered commands parse their text into the same options and give the same report.
 */
#include "core/command/command.h"
#include "core/error.h"
#include "core/report/report_document.h"
#include "core/stats/tests/hypothesis_test_run.h"
#include "core/worksheet/workbook.h"
#include "support/recording_context.h"

#include <gtest/gtest.h>

namespace tallyra {
namespace {

using test::RecordingContext;
using K = TestKind;
using O = RunOutcome;
using Lines = std::vector<std::string>;

// C1 Weight: 7 values; C2 Single: one value; C3 Gap: empty first data cell;
// C4 Mixed: a text at row 4; C5 Ten and C6 Twelve: 10 and 12 values.
Workbook fixture() {
    // Row 1 holds the headers and data starts at row 2. Gap has its header and a value at row 3
    // but nothing at row 2. Mixed has numbers at rows 2–3 and text at row 4.
    Workbook b;
    auto column = [&b](int col, const char* name, const std::vector<double>& values) {
        b.setTextRC(1, col, name);
        for (std::size_t i = 0; i < values.size(); ++i)
            b.setNumberRC(static_cast<int>(i) + 2, col, values[i]);
    };
    column(1, "Weight", {5.1, 4.9, 5.6, 5.8, 6.0, 5.2, 4.7});
    column(2, "Single", {4.5});
    b.setTextRC(1, 3, "Gap");
    b.setNumberRC(3, 3, 1);
    column(4, "Mixed", {1, 2});
    b.setTextRC(4, 4, "x");
    column(5, "Ten", {12, 15, 9, 20, 14, 11, 18, 16, 10, 13});
    column(6, "Twelve", {10, 15, 11, 14, 14, 12, 12, 18, 7, 9, 13, 16});
    return b;
}

// The text of each report paragraph, or an empty list when the run never created a report
// document.
Lines lines(const RecordingContext& ctx) {
    Lines out;
    if (ctx.reportDocument())
        for (const auto& p : ctx.reportDocument()->paragraphs())
            out.push_back(p.text());
    return out;
}

// One report block as writeTestReport lays it out.
Lines block(const std::string& title, const std::string& caption, const std::string& interval,
            const std::string& result, const std::string& p) {
    // Eleven paragraphs per block, so paragraph k of block b (from 0) sits at index 11b + k. The
    // second block's interval, result and p value are at 15, 18 and 21, and the third block's
    // title is at 23.
    return {"", title, "", caption, interval, "", "Result:", result, "", "P Value:", p};
}

// The alternative defaults to "less than", which maps to a left-tailed test.
HypothesisTestOptions options(Lines vars, std::string alternative = "less than") {
    HypothesisTestOptions o;
    o.variables = std::move(vars);
    o.alternative = std::move(alternative);
    return o;
}

TEST(HypothesisTestRun, OneSampleTReportBlock) {
    Workbook book = fixture();
    RecordingContext ctx;
    HypothesisTestOptions o = options({"C1:Weight"}, "not equal");
    o.testMean = "5";
    // A clean run returns Reported, posts no messages and ends the report exactly once.
    EXPECT_EQ(runHypothesisTest(book, K::TTestOneSample, o, ctx), O::Reported);
    EXPECT_TRUE(ctx.messages.empty());
    EXPECT_EQ(lines(ctx), block("One Sample T Test: Weight", "95% Confidence Interval :",
                                "[ 4.8827 , 5.7744 ]", "Hypothesis not rejected.", "0.1214"));
    EXPECT_EQ(ctx.reportDocument()->reportEndCount(), 1);
}

// "less than" leaves the upper bound as INF and "greater than" the lower one as −INF. Chi-squared
// prints 0 as its open lower side. Three blocks make 33 paragraphs.
TEST(HypothesisTestRun, OneSidedIntervalsPrintTheirOpenSide) {
    Workbook book = fixture();
    RecordingContext ctx;
    HypothesisTestOptions z = options({"C1:Weight"}, "less than");
    z.sigma = "0.5";
    z.testMean = " 5 "; // blanks around a number are allowed
    runHypothesisTest(book, K::ZTest, z, ctx);
    HypothesisTestOptions t = options({"C1:Weight"}, "greater than");
    t.testMean = "5";
    runHypothesisTest(book, K::TTestOneSample, t, ctx);
    HypothesisTestOptions chi = options({"C1:Weight"}, "greater than");
    chi.sigma = "0.5";
    runHypothesisTest(book, K::ChiSquare, chi, ctx);
    const Lines text = lines(ctx);
    ASSERT_EQ(text.size(), 33u);
    EXPECT_EQ(Lines(text.begin(), text.begin() + 11),
              block("One Sample Z Test: Weight", "95% Confidence Interval :", "[ 4.9582 , INF ]",
                    "Hypothesis not rejected.", "0.9590"));
    EXPECT_EQ(text[15], "[ -INF , 5.6826 ]");
    EXPECT_EQ(text[18], "Hypothesis not rejected.");
    EXPECT_EQ(text[21], "0.0607");
    EXPECT_EQ(text[23], "Chi Squared Test: Weight");
    EXPECT_EQ(text[26].substr(0, 11), "[ 0.0000 , ");
}

// Without a confidence box the caption reads 95%. Undetermined bounds and p values print as NAN,
// and the result line becomes the fixed data-error text.
TEST(HypothesisTestRun, UndeterminedResultsPrintNan) {
    Workbook book = fixture();
    RecordingContext ctx;
    HypothesisTestOptions single = options({"C2:Single"});
    single.testMean = "3";
    runHypothesisTest(book, K::TTestOneSample, single, ctx);
    // Confidence 1 passes the dialog check and leaves alpha 0.
    HypothesisTestOptions certain = options({"C1:Weight"}, "not equal");
    certain.sigma = "1";
    certain.testMean = "5";
    certain.confidenceLevel = "1";
    runHypothesisTest(book, K::ZTest, certain, ctx);
    const Lines text = lines(ctx);
    ASSERT_EQ(text.size(), 22u);
    EXPECT_EQ(Lines(text.begin(), text.begin() + 11),
              block("One Sample T Test: Single", "95% Confidence Interval :", "[ NAN , NAN ]",
                    "Could not calculate the null hypothesis result.Data error!", "NAN"));
    EXPECT_EQ(Lines(text.begin() + 11, text.end()),
              block("One Sample Z Test: Weight", "100% Confidence Interval :", "[ NAN , NAN ]",
                    "Could not calculate the null hypothesis result.Data error!", "NAN"));
}

TEST(HypothesisTestRun, CaptionKeepsTheSinglePrecisionConfidence) {
    Workbook book = fixture();
    RecordingContext ctx;
    HypothesisTestOptions o = options({"C1:Weight"});
    o.testMean = "5";
    // The confidence is kept in single precision, so 0.999 prints as 99.9000015258789%.
    o.confidenceLevel = "0.999";
    runHypothesisTest(book, K::SignTestOneSample, o, ctx);
    const Lines text = lines(ctx);
    EXPECT_EQ(text[3], "99.9000015258789% Confidence Interval :");
    EXPECT_EQ(text[4], "[ NAN , NAN ]"); // the sign test computes no interval
}

// Each case fails one check and must stop with exactly that message and no report. The order in
// which the checks run can be read off the cases: variable references first, then sigma, test
// mean, confidence level and first data row. An empty box, "95%" and "1,5." count as null or
// error. Confidence 0, 1.01 and −0.5 are out of range, while 1 is accepted elsewhere. The
// two-sample kinds need exactly two references, and a bare "Twelve" is not a valid reference.
TEST(HypothesisTestRun, ValidationMessagesInOrder) {
    Workbook book = fixture();
    struct Case {
        K kind;
        Lines vars;
        const char* sigma;
        const char* mean;
        const char* confidence;
        const char* firstRow;
        const char* message;
    };
    const Case cases[] = {
        {K::ZTest, {}, "x", "x", "x", "x", "Input null or error."},
        {K::ZTest, {"C1:Weight", "Cx:bad"}, "x", "x", "x", "x", "Input null or error."},
        {K::ZTest, {"C1:Weight"}, "x", "x", "x", "x", "Sigma error."},
        {K::TTestOneSample, {"C1:Weight"}, "", "1,5.", "x", "x", "Mean error."},
        {K::ChiSquare, {"C1:Weight"}, "2", "", "", "x", "Confident level null or error."},
        {K::SignTestOneSample,
         {"C1:Weight"},
         "",
         "5",
         "95%",
         "x",
         "Confident level null or error."},
        {K::WilcoxonOneSample, {"C1:Weight"}, "", "5", "0", "x", "Confident level error."},
        {K::WilcoxonOneSample, {"C1:Weight"}, "", "5", "1.01", "x", "Confident level error."},
        {K::WilcoxonOneSample,
         {"C1:Weight"},
         "",
         "5",
         "0.9",
         "x",
         "'x' is not a valid integer value"},
        {K::FTest,
         {"C5:Ten"},
         "",
         "",
         "x",
         "x",
         "Input null or error.The number of variables must be two."},
        {K::TTestPooled,
         {"C5:Ten", "C6:Twelve", "C1:Weight"},
         "",
         "",
         "x",
         "x",
         "Input null or error.The number of variables must be two."},
        {K::TTestPaired, {"C5:Ten", "Twelve"}, "", "", "x", "x", "Input null or error."},
        // The two-sample dialogs have no Sigma or Test Mean to check.
        {K::SignTestPaired,
         {"C5:Ten", "C6:Twelve"},
         "x",
         "x",
         "x",
         "x",
         "Confident level null or error."},
        {K::WilcoxonPaired, {"C5:Ten", "C6:Twelve"}, "", "", "-0.5", "x", "Confident level error."},
    };
    for (const Case& c : cases) {
        RecordingContext ctx;
        HypothesisTestOptions o = options(c.vars);
        o.sigma = c.sigma;
        o.testMean = c.mean;
        o.confidenceLevel = c.confidence;
        o.firstDataRow = c.firstRow;
        EXPECT_EQ(runHypothesisTest(book, c.kind, o, ctx), O::Stopped) << c.message;
        EXPECT_EQ(ctx.messages, Lines{c.message});
        EXPECT_TRUE(lines(ctx).empty()) << c.message;
    }
}

// These faults surface only while the run proceeds, and none of these runs ends the report. Empty
// required boxes bring the dialog back. An empty first data cell gives "Data null or error!", and
// a text cell gives a warning and stops. Blocks written for earlier columns stay in the report.
TEST(HypothesisTestRun, DataAndRequiredBoxMessagesDuringTheRun) {
    Workbook book = fixture();
    struct Case {
        K kind;
        Lines vars;
        const char* sigma;
        const char* mean;
        O outcome;
        const char* message;
        const char* warning;
        std::size_t blocks;
    };
    const Case cases[] = {
        {K::ZTest,
         {"C1:Weight"},
         "",
         "5",
         O::ShowDialogAgain,
         "Sigma and Test Mean values needed.",
         nullptr,
         0},
        {K::ZTest,
         {"C1:Weight"},
         "1",
         "",
         O::ShowDialogAgain,
         "Sigma and Test Mean values needed.",
         nullptr,
         0},
        {K::TTestOneSample,
         {"C1:Weight"},
         "",
         "",
         O::ShowDialogAgain,
         "Test Mean value needed.",
         nullptr,
         0},
        {K::ChiSquare,
         {"C1:Weight"},
         "",
         "",
         O::ShowDialogAgain,
         "Sigma value needed.",
         nullptr,
         0},
        // The column is read before the boxes are checked.
        {K::ZTest, {"C3:Gap"}, "", "", O::ShowDialogAgain, "Data null or error!", nullptr, 0},
        // Blocks of earlier columns stay.
        {K::TTestOneSample,
         {"C1:Weight", "C5:Ten", "C3:Gap"},
         "",
         "5",
         O::ShowDialogAgain,
         "Data null or error!",
         nullptr,
         2},
        {K::TTestOneSample,
         {"C1:Weight", "C4:Mixed"},
         "",
         "5",
         O::Stopped,
         nullptr,
         "Invalid data type at row 4.",
         1},
        // Two samples: only the first column's empty cell brings the dialog back.
        {K::TTestPooled,
         {"C3:Gap", "C5:Ten"},
         "",
         "",
         O::ShowDialogAgain,
         "Data null or error!",
         nullptr,
         0},
        {K::TTestPooled,
         {"C5:Ten", "C3:Gap"},
         "",
         "",
         O::Stopped,
         "Data null or error!",
         nullptr,
         0},
        {K::FTest,
         {"C4:Mixed", "C5:Ten"},
         "",
         "",
         O::Stopped,
         nullptr,
         "Invalid data type at row 4.",
         0},
    };
    for (const Case& c : cases) {
        RecordingContext ctx;
        HypothesisTestOptions o = options(c.vars);
        o.sigma = c.sigma;
        o.testMean = c.mean;
        // The first variable labels the case in a failure message.
        EXPECT_EQ(runHypothesisTest(book, c.kind, o, ctx), c.outcome) << c.vars[0];
        EXPECT_EQ(ctx.messages, c.message ? Lines{c.message} : Lines{});
        EXPECT_EQ(ctx.warnings, c.warning ? Lines{c.warning} : Lines{});
        // Eleven paragraphs per finished block.
        EXPECT_EQ(lines(ctx).size(), 11 * c.blocks);
        if (ctx.reportDocument()) {
            EXPECT_EQ(ctx.reportDocument()->reportEndCount(), 0);
        }
    }
}

// The paired kinds reject 10 against 12 values and ask for the dialog again before writing
// anything. The pooled t and F kinds accept the same columns.
TEST(HypothesisTestRun, PairedTestsRefuseColumnsOfDifferentLengths) {
    Workbook book = fixture();
    for (K kind : {K::SignTestPaired, K::WilcoxonPaired, K::TTestPaired}) {
        RecordingContext ctx;
        EXPECT_EQ(runHypothesisTest(book, kind, options({"C5:Ten", "C6:Twelve"}), ctx),
                  O::ShowDialogAgain);
        EXPECT_EQ(ctx.messages,
                  Lines{"The following must be the same length: first sample and second sample."});
        EXPECT_TRUE(lines(ctx).empty());
    }
    RecordingContext ctx;
    EXPECT_EQ(runHypothesisTest(book, K::TTestPooled, options({"C5:Ten", "C6:Twelve"}), ctx),
              O::Reported);
    // The title follows the order of the variables. The default "less than" gives an interval open
    // above.
    EXPECT_EQ(runHypothesisTest(book, K::FTest, options({"C6:Twelve", "C5:Ten"}), ctx),
              O::Reported);
    const Lines text = lines(ctx);
    ASSERT_EQ(text.size(), 22u);
    EXPECT_EQ(text[1], "Two Sample Pooled T Test: Ten vs Twelve");
    EXPECT_EQ(text[12], "F Test: Twelve vs Ten");
    EXPECT_EQ(text[15], "[ 0.4489 , INF ]");
    EXPECT_EQ(text[21], "0.6647");
    EXPECT_TRUE(ctx.messages.empty());
}

// The same column twice makes every difference zero. The paired sign and t tests print the
// data-error result, while the paired Wilcoxon still writes its block under its own title.
TEST(HypothesisTestRun, TheSameColumnTwiceLeavesThePairedTestsUndetermined) {
    Workbook book = fixture();
    const std::pair<K, const char*> titles[] = {
        {K::SignTestPaired, "Two Sample Paired Sign Test: Ten vs Ten"},
        {K::TTestPaired, "Two Sample Paired T Test: Ten vs Ten"},
    };
    for (const auto& [kind, title] : titles) {
        RecordingContext ctx;
        runHypothesisTest(book, kind, options({"C5:Ten", "C5:Ten"}), ctx);
        const Lines text = lines(ctx);
        ASSERT_EQ(text.size(), 11u);
        EXPECT_EQ(text[1], title);
        EXPECT_EQ(text[7], "Could not calculate the null hypothesis result.Data error!");
    }
    RecordingContext ctx;
    runHypothesisTest(book, K::WilcoxonPaired, options({"C5:Ten", "C5:Ten"}, "not equal"), ctx);
    EXPECT_EQ(lines(ctx)[1], "Two Sample Paired Wilcoxon Rank Sum Test: Ten vs Ten");
}

// Confidence 1 gives alpha 0, which SignTest refuses, and a one-value column is too short for
// FTest. Both Errors pass out of the run carrying the routine's text, and neither leaves
// paragraphs or messages.
TEST(HypothesisTestRun, RoutineErrorsEndTheRunWithTheirText) {
    Workbook book = fixture();
    RecordingContext ctx;
    HypothesisTestOptions sign = options({"C1:Weight"});
    sign.testMean = "5";
    sign.confidenceLevel = "1";
    try {
        runHypothesisTest(book, K::SignTestOneSample, sign, ctx);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "SignTest :(alpha<=0) or (alpha>=1)");
    }
    try {
        runHypothesisTest(book, K::FTest, options({"C2:Single", "C1:Weight"}), ctx);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "FTest: (Data1.Length<2) or (Data2.Length<2)");
    }
    EXPECT_TRUE(lines(ctx).empty());
    EXPECT_TRUE(ctx.messages.empty());
    // Options the dialogs cannot hold are refused before anything happens.
    EXPECT_THROW(
        runHypothesisTest(book, K::TTestPooled, options({"C5:Ten", "C6:Twelve"}, "less"), ctx),
        Error);
}

TEST(HypothesisTestRun, ChartsOpenForEveryColumnAfterTheReport) {
    Workbook book = fixture();
    RecordingContext ctx;
    HypothesisTestOptions o = options({"C6:Twelve", "C5:Ten"});
    // Whatever order the graphs list uses, each column gets its scatter plot before its boxplot,
    // column by column, once the report is done.
    o.graphs = {"boxplot", "scatter"};
    runHypothesisTest(book, K::TTestPooled, o, ctx);
    std::vector<std::string> captions;
    for (const ChartSpec& chart : ctx.charts())
        captions.push_back(chart.caption);
    EXPECT_EQ(captions, (Lines{"Scatter plot of Twelve", "Boxplot of Twelve", "Scatter plot of Ten",
                               "Boxplot of Ten"}));
}

TEST(HypothesisTestRun, CommandsRunTheSameTests) {
    Workbook book = fixture();
    RecordingContext viaCommand, direct;
    // A column can be named by its header alone, and a quoted value may contain a blank. The
    // command report must match the direct call line for line.
    commandRegistry().execute("ttest vars=Weight mean=5 alternative=\"not equal\"", book,
                              viaCommand);
    HypothesisTestOptions o = options({"C1:Weight"}, "not equal");
    o.testMean = "5";
    runHypothesisTest(book, K::TTestOneSample, o, direct);
    EXPECT_EQ(lines(viaCommand), lines(direct));

    RecordingContext two;
    // Columns can also be given by number; confidence 0.9 sets the caption to 90%.
    commandRegistry().execute("ftest vars=C6,C5 confidence=0.9", book, two);
    EXPECT_EQ(lines(two)[1], "F Test: Twelve vs Ten");
    EXPECT_EQ(lines(two)[3], "90% Confidence Interval :");

    for (const char* name :
         {"ztest", "ttest", "signtest", "wilcoxon", "chisquare", "signtest-paired",
          "wilcoxon-paired", "ttest-pooled", "ttest-paired", "ftest"})
        EXPECT_NE(commandRegistry().find(name), nullptr) << name;
    // Only the boxes a dialog shows are options of its command.
    EXPECT_THROW(commandRegistry().execute("ttest vars=C1 sigma=1", book, direct), Error);
    EXPECT_THROW(commandRegistry().execute("ftest vars=C5,C6 mean=1", book, direct), Error);
}

} // namespace
} // namespace tallyra
