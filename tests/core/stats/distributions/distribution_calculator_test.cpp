/*
 * Drives the distribution calculator end to end. Options name a distribution, a mode, a column or
 * a constant input, two parameter boxes and an optional storage column. runDistributionCalculator
 * validates them, writes a titled two-column table to the RecordingContext's report, and may store
 * the results, rounded to five decimals, back into the workbook. The tests cover the order of the
 * checks and the rule that a failed check leaves report and workbook untouched. They also cover
 * how evaluateDistribution maps each distribution and mode onto the distributions.h functions,
 * column-name quoting and lookup, and the text command front end. Every test builds its own
 * fixture and context.
 */
#include "core/command/command.h"
#include "core/error.h"
#include "core/report/report_document.h"
#include "core/stats/distributions/distribution_calculator.h"
#include "core/stats/distributions/distributions.h"
#include "core/worksheet/workbook.h"
#include "support/recording_context.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace tallyra {
namespace {

using test::RecordingContext;
using test::lines;
using D = CalculatorDistribution;
using M = CalculatorMode;

// x: 0, 1, 2; p: 0.5, 0.975, 1.2; out: five 9s; "my data": 0.1, 0.2; gap: row 2
// empty; mixed: 1, 2, then text; keep: 7.
Workbook fixture() {
    Workbook b;
    // Writes the header in row 1 and the values from row 2 down; rows and columns are 1-based.
    auto column = [&b](int col, const char* name, std::vector<double> values) {
        b.setTextRC(1, col, name);
        for (std::size_t i = 0; i < values.size(); ++i)
            b.setNumberRC(static_cast<int>(i) + 2, col, values[i]);
    };
    column(1, "x", {0, 1, 2});
    column(2, "p", {0.5, 0.975, 1.2});
    column(3, "out", {9, 9, 9, 9, 9});
    column(4, "my data", {0.1, 0.2});
    column(5, "gap", {});
    // Leaves row 2 of "gap" empty with a number below it, the case that gives "Data null or
    // error!".
    b.setNumberRC(3, 5, 1);
    column(6, "mixed", {1, 2});
    // Text at row 4 after two numbers, so the warning names row 4.
    b.setTextRC(4, 6, "a");
    column(7, "keep", {7});
    return b;
}

// Sets only distribution, parameters and column names; mode and input stay at their defaults.
DistributionCalculatorOptions normalOnColumn(std::string column, std::string storage = "") {
    DistributionCalculatorOptions o;
    o.distribution = D::Normal;
    o.firstParameter = "0";
    o.secondParameter = "1";
    o.inputColumn = std::move(column);
    o.columnStorage = std::move(storage);
    return o;
}

// The second box defaults to empty for one-parameter distributions.
DistributionCalculatorOptions onConstant(D distribution, M mode, std::string constant,
                                         std::string first, std::string second = "") {
    DistributionCalculatorOptions o;
    o.distribution = distribution;
    o.mode = mode;
    o.input = CalculatorInput::Constant;
    o.constant = std::move(constant);
    o.firstParameter = std::move(first);
    o.secondParameter = std::move(second);
    return o;
}

TEST(DistributionCalculator, ReportsTheTwoColumnTable) {
    Workbook book = fixture();
    RecordingContext ctx;
    // The standard normal density at 0 is about 0.39894, shown in the report with four decimals as
    // 0.3989.
    runDistributionCalculator(book, onConstant(D::Normal, M::Density, "0", "0", "1"), ctx);
    EXPECT_EQ(lines(ctx), (std::vector<std::string>{"", "Probability Density Function: Normal", "",
                                                    "x\tf(x)", "0.0000\t0.3989"}));
    EXPECT_TRUE(ctx.messages.empty());
    // Exactly one report end per run.
    EXPECT_EQ(ctx.reportDocument()->reportEndCount(), 1);
    // The header is a plain line: it keeps the title's attributes, no blue.
    const TextStyle& header = ctx.reportDocument()->paragraphs()[3].runs.at(0).style;
    EXPECT_TRUE(header.bold && header.underline);
    EXPECT_EQ(header.color, kBlack);
}

TEST(DistributionCalculator, ColumnModesAndStorageRoundedToFiveDecimals) {
    Workbook book = fixture();
    RecordingContext ctx;
    DistributionCalculatorOptions o = normalOnColumn("x", "out");
    o.mode = M::Cumulative;
    runDistributionCalculator(book, o, ctx);
    EXPECT_EQ(lines(ctx), (std::vector<std::string>{"", "Cumulative Distribution Function: Normal",
                                                    "", "x\tP(X <= x)", "0.0000\t0.5000",
                                                    "1.0000\t0.8413", "2.0000\t0.9772"}));
    // Rows 2-4 overwritten with five decimals; the rows below stay.
    EXPECT_EQ(book.numberRC(2, 3), 0.5);
    // Φ(1) = 0.841344… rounds to 0.84134 and Φ(2) = 0.977249… rounds to 0.97725; only three inputs
    // exist, so only three rows change.
    EXPECT_EQ(book.numberRC(3, 3), 0.84134);
    EXPECT_EQ(book.numberRC(4, 3), 0.97725);
    EXPECT_EQ(book.numberRC(5, 3), 9);
    EXPECT_EQ(book.numberRC(6, 3), 9);

    RecordingContext inverse;
    // The same quoted column is both input and storage, so the results replace the inputs in
    // place.
    o = normalOnColumn("'my data'", "'my data'");
    o.mode = M::Inverse;
    runDistributionCalculator(book, o, inverse);
    EXPECT_EQ(lines(inverse),
              (std::vector<std::string>{"", "Inverse Cumulative Distribution Function: Normal", "",
                                        "P( X <= x )\tx", "0.1000\t-1.2816", "0.2000\t-0.8416"}));
    EXPECT_EQ(book.numberRC(2, 4), -1.28155);
    EXPECT_EQ(book.numberRC(3, 4), -0.84162);
}

// Each case runs on a fresh fixture; the first failing check's message is
// the only one, and nothing is reported or stored.
struct CheckCase {
    // Labels the case in failure output; messages are the expected errors, and warnings are the
    // expected warnings.
    const char* what;
    std::function<DistributionCalculatorOptions()> options;
    std::vector<std::string> messages;
    std::vector<std::string> warnings = {};
};

TEST(DistributionCalculator, ChecksInTheDialogsOrder) {
    // Every case expects exactly one message or warning, since validation stops at the first
    // failure.
    const std::vector<CheckCase> cases = {
        {"empty input column", [] { return normalOnColumn(""); }, {"Input column null or error!"}},
        {"unknown input column",
         [] { return normalOnColumn("y"); },
         {"Input column null or error!"}},
        {"names match exactly",
         [] { return normalOnColumn("X"); },
         {"Input column null or error!"}},
        {"empty first cell", [] { return normalOnColumn("gap"); }, {"Data null or error!"}},
        {"text in the column",
         [] { return normalOnColumn("mixed"); },
         {},
         {"Invalid data type at row 4."}},
        {"unknown storage",
         [] {
             // The bad second parameter is never reached: the storage check comes first.
             auto o = normalOnColumn("x", "nowhere");
             o.secondParameter = "bad";
             return o;
         },
         {"Output column does not exist."}},
        {"column: storage before bounds",
         [] {
             // Column "p" holds 1.2, outside [0, 1] for the inverse, but the missing storage
             // column is reported first; the constant cases below show the opposite order.
             auto o = normalOnColumn("p", "nowhere");
             o.mode = M::Inverse;
             return o;
         },
         {"Output column does not exist."}},
        {"column out of bounds",
         [] {
             auto o = normalOnColumn("p", "out");
             o.mode = M::Inverse;
             return o;
         },
         {"Value out of bounds."}},
        {"constant not a number",
         [] { return onConstant(D::Normal, M::Density, "1,5", "x"); },
         {"Data null or error."}},
        {"constant empty",
         [] { return onConstant(D::Normal, M::Density, "", "0", "1"); },
         {"Data null or error."}},
        {"constant: bounds before storage",
         [] {
             auto o = onConstant(D::Normal, M::Inverse, "-0.1", "0", "1");
             o.constantStorage = "nowhere";
             return o;
         },
         {"Value out of bounds."}},
        {"constant storage",
         [] {
             auto o = onConstant(D::Normal, M::Inverse, "0.5", "0", "1");
             o.constantStorage = "nowhere";
             return o;
         },
         {"Output column does not exist."}},
        {"second box",
         [] { return onConstant(D::Normal, M::Density, "1", "1", "x"); },
         {"Parameter null or error."}},
        {"first box",
         [] { return onConstant(D::Normal, M::Density, "1", "a", "1"); },
         {"Parameter null or error."}},
        {"integer box refuses a fraction",
         [] { return onConstant(D::Binomial, M::Density, "1", "10.5", "0.5"); },
         {"Parameter null or error."}},
        {"probability box refuses 1.5",
         [] { return onConstant(D::Binomial, M::Density, "1", "10", "1.5"); },
         {"Parameter null or error."}},
        {"geometric checks only its probability",
         [] { return onConstant(D::Geometric, M::Density, "1", "", "1.5"); },
         {"Parameter null or error."}},
        {"whole degrees of freedom",
         [] { return onConstant(D::T, M::Density, "1", "2.5"); },
         {"Parameter null or error."}},
    };
    // Row 2 of "out" still holding 9 shows nothing was stored, even for a case whose only
    // complaint is a warning.
    for (const CheckCase& c : cases) {
        Workbook book = fixture();
        RecordingContext ctx;
        runDistributionCalculator(book, c.options(), ctx);
        EXPECT_EQ(ctx.messages, c.messages) << c.what;
        EXPECT_EQ(ctx.warnings, c.warnings) << c.what;
        EXPECT_TRUE(lines(ctx).empty()) << c.what;
        EXPECT_EQ(book.numberRC(2, 3), 9) << c.what;
    }
}

TEST(DistributionCalculator, GeometricReadsItsProbabilityBoxAndOtherBoxesAreIgnored) {
    Workbook book = fixture();
    RecordingContext ctx;
    // The geometric density at 0 with p 0.3 is 0.3, and the chi-square CDF with one degree of
    // freedom at 3.84 is about 0.95.
    runDistributionCalculator(book, onConstant(D::Geometric, M::Density, "0", "junk", "0.3"), ctx);
    runDistributionCalculator(book, onConstant(D::ChiSquare, M::Cumulative, "3.84", "1", "junk"),
                              ctx);
    EXPECT_TRUE(ctx.messages.empty());
    std::vector<std::string> text = lines(ctx);
    // Two successful runs of five lines each; rows 4 and 9 hold the values.
    ASSERT_EQ(text.size(), 10u);
    EXPECT_EQ(text[4], "0.0000\t0.3000");
    EXPECT_EQ(text[9], "3.8400\t0.9500");
}

// Only the storage box beside the chosen input counts: a stale name in the
// other, disabled box neither overwrites its column nor stops the run.
TEST(DistributionCalculator, TheOtherInputsStorageBoxIsIgnored) {
    Workbook book = fixture();
    RecordingContext ctx;
    // Column input with stray constant fields: neither "keep" nor the missing "nowhere" is
    // consulted.
    DistributionCalculatorOptions o = normalOnColumn("x");
    o.constant = "5";
    o.constantStorage = "keep";
    runDistributionCalculator(book, o, ctx);
    o.constantStorage = "nowhere";
    runDistributionCalculator(book, o, ctx);

    // Constant input with stray column fields, so the column storage "keep" is ignored.
    DistributionCalculatorOptions c = onConstant(D::Normal, M::Density, "0", "0", "1");
    c.inputColumn = "x";
    c.columnStorage = "keep";
    runDistributionCalculator(book, c, ctx);
    c.constantStorage = "out";
    runDistributionCalculator(book, c, ctx);

    EXPECT_TRUE(ctx.messages.empty());
    // All four runs succeed.
    EXPECT_EQ(ctx.reportDocument()->reportEndCount(), 4);
    EXPECT_EQ(book.numberRC(2, 7), 7);
    EXPECT_EQ(book.numberRC(2, 3), 0.39894); // the constant's own storage
    // The single constant result fills row 2 only, so row 3 keeps its 9.
    EXPECT_EQ(book.numberRC(3, 3), 9);
}

TEST(DistributionCalculator, NanAndInfiniteResultsAreReportedAndStoredAsTheyAre) {
    Workbook book = fixture();
    RecordingContext ctx;
    DistributionCalculatorOptions o = normalOnColumn("x", "out");
    o.secondParameter = "0"; // sigma 0 is not refused: the functions give NaN
    runDistributionCalculator(book, o, ctx);
    o = normalOnColumn("p", "keep");
    o.mode = M::Inverse;
    book.setNumberRC(4, 2, 1); // p = 0.5, 0.975, 1
    runDistributionCalculator(book, o, ctx);
    EXPECT_TRUE(ctx.messages.empty());
    std::vector<std::string> text = lines(ctx);
    // NaN and infinity are printed as NAN and INF, and Φ⁻¹(1) gives the infinite last row.
    EXPECT_EQ(text[4], "0.0000\tNAN");
    EXPECT_EQ(text.back(), "1.0000\tINF");
    EXPECT_TRUE(std::isnan(book.numberRC(2, 3)));
    // NaN is stored as a number cell, not text or empty.
    EXPECT_EQ(book.typeRC(2, 3), kNumber);
    EXPECT_EQ(book.numberRC(4, 7), INFINITY);
}

TEST(DistributionCalculator, AFunctionsErrorEndsTheRunBeforeAnythingIsWritten) {
    Workbook book = fixture();
    RecordingContext ctx;
    // Exponential with parameter 0 makes the function throw; the storage column is set to show
    // nothing is written first.
    DistributionCalculatorOptions o = onConstant(D::Exponential, M::Density, "1", "0");
    o.constantStorage = "out";
    EXPECT_THROW(
        {
            try {
                runDistributionCalculator(book, o, ctx);
            } catch (const Error& e) {
                EXPECT_STREQ(e.what(), "mu <= 0");
                // Rethrown after its text is checked, so EXPECT_THROW still sees the Error.
                throw;
            }
        },
        Error);
    EXPECT_TRUE(lines(ctx).empty());
    EXPECT_EQ(book.numberRC(2, 3), 9);
}

// Every distribution reaches its own functions with the boxes in the
// functions' order, in all three modes.
TEST(DistributionCalculator, EachDistributionCallsItsFunctions) {
    struct Case {
        D distribution;
        double first, second, x;
        // Expected functions per mode, applied to the same inputs as the calculator.
        std::function<double(double)> pdf, cdf, inv;
    };
    const std::vector<Case> cases = {
        {D::Beta, 2, 3, 0.3, [](double x) { return BetaPDF(x, 2, 3); },
         [](double x) { return BetaCDF(x, 2, 3); }, [](double p) { return BetaCDFInv(p, 2, 3); }},
        {D::Binomial, 10, 0.3, 0.3, [](double x) { return BinomPDF(x, 10, 0.3); },
         [](double x) { return BinomCDF(x, 10, 0.3); },
         [](double p) { return BinomCDFInv(p, 10, 0.3); }},
        {D::Cauchy, 2, 1, 0.3, [](double x) { return CauchyPDF(x, 2, 1); },
         [](double x) { return CauchyCDF(x, 2, 1); },
         [](double p) { return CauchyCDFInv(p, 2, 1); }},
        {D::ChiSquare, 3, 0, 0.3, [](double x) { return ChiSquarePDF(x, 3); },
         [](double x) { return ChiSquareCDF(x, 3); },
         [](double p) { return ChiSquareCDFInv(p, 3); }},
        {D::Exponential, 2, 0, 0.3, [](double x) { return ExpPDF(x, 2); },
         [](double x) { return ExpCDF(x, 2); }, [](double p) { return ExpCDFInv(p, 2); }},
        {D::F, 3, 10, 0.3, [](double x) { return FPDF(x, 3, 10); },
         [](double x) { return FCDF(x, 3, 10); }, [](double p) { return FCDFInv(p, 3, 10); }},
        {D::Gamma, 2, 3, 0.3, [](double x) { return GammaPDF(x, 2, 3); },
         [](double x) { return GammaCDF(x, 2, 3); }, [](double p) { return GammaCDFInv(p, 2, 3); }},
        {D::Geometric, 0, 0.3, 0.3, [](double x) { return GeometricPDF(x, 0.3); },
         [](double x) { return GeometricCDF(x, 0.3); },
         [](double p) { return GeometricCDFInv(p, 0.3); }},
        {D::Normal, 1, 2, 0.3, [](double x) { return NormalPDF(x, 1, 2); },
         [](double x) { return NormalCDF(x, 1, 2); },
         [](double p) { return NormalCDFInv(p, 1, 2); }},
        {D::Poisson, 3, 0, 0.3, [](double x) { return PoissonPDF(x, 3); },
         [](double x) { return PoissonCDF(x, 3); }, [](double p) { return PoissonCDFInv(p, 3); }},
        {D::T, 4, 0, 0.3, [](double x) { return StudentPDF(x, 4); },
         [](double x) { return StudentCDF(x, 4); }, [](double p) { return StudentCDFInv(p, 4); }},
        {D::Weibull, 2, 3, 0.3, [](double x) { return WeibullPDF(x, 2, 3); },
         [](double x) { return WeibullCDF(x, 2, 3); },
         [](double p) { return WeibullCDFInv(p, 2, 3); }},
    };
    // Equal results, NaN included (a Poisson density at 0.3 is NaN).
    const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    for (const Case& c : cases) {
        // 1.0 is a value at which every family gives a non-NaN result in all three modes, unlike
        // 0.3 for the discrete ones.
        const std::vector<double> x = {c.x, 1.0};
        const auto name = calculatorDistribution(c.distribution).reportName;
        for (auto [mode, f] : {std::tuple{M::Density, c.pdf}, std::tuple{M::Cumulative, c.cdf},
                               std::tuple{M::Inverse, c.inv}}) {
            const std::vector<double> out =
                evaluateDistribution(c.distribution, mode, x, c.first, c.second);
            ASSERT_EQ(out.size(), 2u);
            EXPECT_PRED2(same, out[0], f(c.x)) << name;
            EXPECT_PRED2(same, out[1], f(1.0)) << name;
            EXPECT_FALSE(std::isnan(out[1])) << name;
        }
    }
}

TEST(DistributionCalculator, ColumnNames) {
    Workbook book = fixture();
    EXPECT_EQ(findColumnByName(book, unquoteColumnName("'my data'")), 4);
    EXPECT_EQ(findColumnByName(book, unquoteColumnName("x")), 1);
    // Lookup returns the 1-based column, or 0 when no header matches.
    EXPECT_EQ(findColumnByName(book, ""), 0);
    // A lone quote is not a quoted name and is kept as it stands.
    EXPECT_EQ(unquoteColumnName("'"), "'");
    EXPECT_EQ(quoteColumnName("my data"), "'my data'");
    EXPECT_EQ(quoteColumnName("x"), "x");
    // The first of two equal names wins.
    book.setTextRC(1, 8, "x");
    EXPECT_EQ(findColumnByName(book, "x"), 1);
}

TEST(DistributionCalculator, Command) {
    Workbook book = fixture();
    RecordingContext ctx;
    const CommandRegistry& registry = commandRegistry();
    // Options are key=value words; the geometric run uses the default density mode, and its store
    // name is in double quotes.
    registry.execute("distribution dist=normal mode=cdf p1=0 p2=1 constant=1.96", book, ctx);
    registry.execute("distribution dist=geometric p1=0.3 column=x store=\"my data\"", book, ctx);
    registry.execute("distribution dist=weibull mode=inv p1=2 p2=3 column=p", book, ctx);
    // The third command, an inverse on "p", hits 1.2 and only adds this message, with no report
    // lines.
    EXPECT_EQ(ctx.messages, std::vector<std::string>{"Value out of bounds."});
    std::vector<std::string> text = lines(ctx);
    // Five lines from the constant run and seven from the three-row column run.
    ASSERT_EQ(text.size(), 12u);
    EXPECT_EQ(text[1], "Cumulative Distribution Function: Normal");
    EXPECT_EQ(text[4], "1.9600\t0.9750");
    EXPECT_EQ(text[6], "Probability Density Function: Geometric");
    EXPECT_EQ(text[10], "1.0000\t0.2100");
    // Geometric densities 0.3, 0.21 and 0.147 for x = 0, 1 and 2 fill rows 2 to 4 of "my data",
    // beyond its original two values.
    EXPECT_EQ(book.numberRC(2, 4), 0.3);
    EXPECT_EQ(book.numberRC(3, 4), 0.21);
    EXPECT_EQ(book.numberRC(4, 4), 0.147);

    // An unknown distribution, an unknown mode, both column and constant, and a second parameter
    // for t: each throws an Error rather than posting a message.
    for (const char* bad :
         {"distribution dist=lognormal constant=1", "distribution mode=quantile constant=1",
          "distribution p1=0 p2=1 column=x constant=1", "distribution dist=t p1=3 p2=1 constant=1"})
        EXPECT_THROW(registry.execute(bad, book, ctx), Error) << bad;
}

} // namespace
} // namespace tallyra
