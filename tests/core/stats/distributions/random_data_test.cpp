/*
 * Tests sampling random numbers into named worksheet columns. runRandomData takes dialog-style
 * string options, validates them in a fixed order and either fills each named column or reports
 * exactly one message through the context, writing nothing. Other tests cover splitStorageList,
 * which parses storage lists, and drawRandomSample with a seeded RandomSource, using sample means
 * to check parameter order. The last test drives the same feature through the registered "random"
 * command with seeds. Each test builds a fresh fixture workbook and a RecordingContext that
 * collects messages.
 */
#include "core/command/command.h"
#include "core/error.h"
#include "core/report/report_document.h"
#include "core/stats/distributions/random_data.h"
#include "core/stats/distributions/random_source.h"
#include "core/worksheet/cell.h"
#include "core/worksheet/workbook.h"
#include "support/recording_context.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tallyra {
namespace {

using test::RecordingContext;
using R = RandomDistribution;

// Columns a, "my data", b (row 12 of b holds 100), and c with a value in row 2.
Workbook fixture() {
    // Row 1 holds the column names that storage lists refer to, so data rows start at 2.
    Workbook b;
    b.setTextRC(1, 1, "a");
    b.setTextRC(1, 2, "my data");
    b.setTextRC(1, 3, "b");
    b.setNumberRC(12, 3, 100);
    b.setTextRC(1, 4, "c");
    // Checked after every failed run to prove nothing was written.
    b.setNumberRC(2, 4, 1);
    return b;
}

// Parameters are strings as typed into the dialog's boxes. Boxes not given stay empty strings.
RandomDataOptions options(R distribution, std::string storage, std::string rows,
                          std::array<std::string, 3> parameters) {
    RandomDataOptions o;
    o.distribution = distribution;
    o.storage = std::move(storage);
    o.rows = std::move(rows);
    o.parameters = std::move(parameters);
    return o;
}

// Besides collecting the values, each cell is checked to hold a number.
std::vector<double> column(const Workbook& book, int col, int firstRow, int count) {
    std::vector<double> values;
    for (int r = firstRow; r < firstRow + count; ++r) {
        EXPECT_EQ(book.typeRC(r, col), kNumber) << "row " << r;
        values.push_back(book.numberRC(r, col));
    }
    return values;
}

// True when v is within 1e-11 of a multiple of 1e-5: 3.14159 passes, 3.141592 does not, since
// 314159.2 is 0.2 off.
bool fiveDecimals(double v) {
    return std::fabs(v * 1e5 - std::round(v * 1e5)) < 1e-6;
}

TEST(RandomData, FillsEveryNamedColumnWithItsOwnSample) {
    Workbook book = fixture();
    RecordingContext ctx;
    // The quoted name selects the column whose header contains a blank.
    runRandomData(book, options(R::Normal, "a 'my data'", "10", {"5", "2"}), ctx);
    EXPECT_TRUE(ctx.messages.empty());
    EXPECT_EQ(ctx.reportDocument(), nullptr); // nothing goes to the report
    const std::vector<double> a = column(book, 1, 2, 10);
    const std::vector<double> b = column(book, 2, 2, 10);
    // Two columns sharing one sample would compare equal, so each column gets its own draw.
    EXPECT_NE(a, b);
    for (double v : a)
        EXPECT_TRUE(fiveDecimals(v)) << v;
    // Ten rows from row 2 end at row 11, so row 12 stays empty.
    EXPECT_EQ(book.typeRC(12, 1), kEmpty);
    // Writing into existing columns must not add new ones.
    EXPECT_EQ(book.lastCol(), 4);

    // Another first row; the cells below the sample stay.
    RandomDataOptions o = options(R::UniformDiscrete, "b", "10", {"6"});
    // With first row 3, the ten values fill rows 3 to 12, leaving row 2 and row 13 empty.
    o.firstDataRow = "3";
    runRandomData(book, o, ctx);
    EXPECT_EQ(book.typeRC(2, 3), kEmpty);
    for (double v : column(book, 3, 3, 10))
        EXPECT_TRUE(v == std::floor(v) && v >= 1 && v <= 6) << v;
    EXPECT_EQ(book.typeRC(13, 3), kEmpty);
}

TEST(RandomData, StorageLists) {
    using V = std::vector<std::string>;
    // A trailing blank and an end of text both end a name. Quotes keep blanks inside a name, and
    // '' yields one empty name.
    EXPECT_EQ(splitStorageList("a b "), (V{"a", "b"}));
    EXPECT_EQ(splitStorageList("a b"), (V{"a", "b"})); // a final name counts without a blank
    EXPECT_EQ(splitStorageList("  'my data'  x\n'y' "), (V{"my data", "x", "y"}));
    EXPECT_EQ(splitStorageList("'' "), V{""});
    EXPECT_TRUE(splitStorageList("   ").empty());
}

struct CheckCase {
    const char* what;
    RandomDataOptions options;
    const char* message;
};

// Each case runs on a fresh fixture and must produce exactly one message. The order shows in the
// cases: rows "0" passes the format check, so a bad parameter is reported first, while the
// hypergeometric checks rows before its boxes. An unknown second name or a generator refusal still
// leaves the first column untouched.
TEST(RandomData, ChecksInTheDialogsOrderAndWritesNothingOnAFailure) {
    const char* noStorage = "Invalid storage column(s) for samples.\r\nToo few items.\r\n"
                            "Use 1 or more nontext columns.";
    const char* noRows = "Invalid number of rows.\r\nUse a single numeric constant > 0.";
    const std::vector<CheckCase> cases = {
        {"no storage", options(R::Normal, "  ", "x", {"x", "x"}), noStorage},
        {"rows not an integer", options(R::Normal, "a", "2.5", {"x", "x"}),
         "Number of rows null or error!"},
        {"rows empty", options(R::Normal, "a", "", {"0", "1"}), "Number of rows null or error!"},
        {"parameters before rows", options(R::Normal, "a", "0", {"0", "x"}),
         "Parameters null or error!"},
        {"one parameter", options(R::Exponential, "a", "0", {""}), "Parameter null or error!"},
        {"probability box", options(R::Binomial, "a", "5", {"3", "1.5"}),
         "Parameters null or error!"},
        {"Rayleigh's scale is a probability box", options(R::Rayleigh, "a", "5", {"2"}),
         "Parameter null or error!"},
        {"rows 0", options(R::Normal, "a", "0", {"0", "1"}), noRows},
        {"hypergeometric: rows before parameters",
         options(R::Hypergeometric, "a", "-1", {"x", "x", "x"}), noRows},
        {"hypergeometric boxes", options(R::Hypergeometric, "a", "5", {"10", "x", "2"}),
         "Parameters null or error!"},
        {"hypergeometric successes", options(R::Hypergeometric, "a", "5", {"10", "11", "2"}),
         "Population size must be >= number of successes in the population."},
        {"hypergeometric sample", options(R::Hypergeometric, "a", "5", {"10", "3", "12"}),
         "Population size must be >= sample size."},
        {"unknown storage name after a good one", options(R::Normal, "a zz", "5", {"0", "1"}),
         "Storage column 'zz' does not exist.\r\nName columns of the active worksheet by the "
         "text in their first row."},
        {"the generator's own refusal", options(R::Geometric, "a", "5", {"1"}),
         "RandomGeometric: (p < 0 ) or (p >= 1)"},
        {"the generator's own refusal, two columns", options(R::Normal, "a c", "5", {"0", "-1"}),
         "RandomNormal: sigma < 0"},
        {"beyond the worksheet", options(R::Normal, "a", "1073741824", {"0", "1"}),
         "Too many rows: the sample would end at row 1073741825, beyond the worksheet's last "
         "row 1073741824."},
    };
    for (const CheckCase& c : cases) {
        Workbook book = fixture();
        RecordingContext ctx;
        runRandomData(book, c.options, ctx);
        EXPECT_EQ(ctx.messages, std::vector<std::string>{c.message}) << c.what;
        // Column a row 2 stays empty, and column c keeps its 1.
        EXPECT_EQ(book.typeRC(2, 1), kEmpty) << c.what;
        EXPECT_EQ(book.numberRC(2, 4), 1) << c.what;
    }

    Workbook book = fixture();
    RecordingContext ctx;
    RandomDataOptions badRow = options(R::Normal, "a", "5", {"0", "1"});
    badRow.firstDataRow = "0";
    // A first row of 0 throws Error instead of producing a message.
    EXPECT_THROW(runRandomData(book, badRow, ctx), Error);
}

TEST(RandomData, ParametersReachTheGeneratorsInTheDialogsOrder) {
    // Seed 7 makes every sample mean below reproducible.
    RandomSource source(7);
    // Builds the plan directly, skipping string parsing, and averages 40000 draws.
    const auto mean = [&source](R distribution, std::array<double, 3> parameters) {
        RandomDataPlan plan;
        plan.distribution = distribution;
        plan.parameters = parameters;
        const std::vector<double> x = drawRandomSample(plan, 40000, source);
        double sum = 0;
        for (double v : x)
            sum += v;
        return sum / static_cast<double>(x.size());
    };
    // Weibull: shape 1, scale factor 2 is exponential with mean 1/2.
    EXPECT_NEAR(mean(R::Weibull, {1, 2}), 0.5, 0.02);
    EXPECT_NEAR(mean(R::Uniform, {2, 4}), 3, 0.02);
    // Mean exp(0 + 0.5²/2) = exp(0.125), so the first box is the log-mean and the second the
    // log-sigma.
    EXPECT_NEAR(mean(R::LogNormal, {0, 0.5}), std::exp(0.125), 0.02);
    EXPECT_NEAR(mean(R::Binomial, {10, 0.2}), 2, 0.03);
    // Mean 10 · 20/50 = 4 holds only with the order population, successes, sample size.
    EXPECT_NEAR(mean(R::Hypergeometric, {50, 20, 10}), 4, 0.03);
    EXPECT_NEAR(mean(R::Gamma, {2, 3}), 6, 0.1);
    // The F mean is d2/(d2 - 2) = 10/8 for a denominator of 10 degrees of freedom.
    EXPECT_NEAR(mean(R::F, {5, 10}), 10.0 / 8.0, 0.05);
}

TEST(RandomData, IntegerBoxesAreTruncated) {
    Workbook book = fixture();
    RecordingContext ctx;
    // A trial count of "2.9" becomes 2. In 200 draws with p = 0.5, a 2 is all but certain, and no
    // value may exceed 2.
    runRandomData(book, options(R::Binomial, "a", "200", {"2.9", "0.5"}), ctx);
    ASSERT_TRUE(ctx.messages.empty());
    double largest = 0;
    for (double v : column(book, 1, 2, 200))
        largest = std::max(largest, v);
    EXPECT_EQ(largest, 2);
}

TEST(RandomData, CommandWithASeedRepeatsItsSample) {
    const CommandRegistry& registry = commandRegistry();
    RecordingContext ctx;
    Workbook first = fixture(), second = fixture(), third = fixture();
    // The same seed run twice must give identical columns. Within one run, the two columns must
    // still differ.
    const std::string command =
        "random dist=normal rows=10 p1=0 p2=1 store=\"a 'my data'\" first-row=2 seed=42";
    registry.execute(command, first, ctx);
    registry.execute(command, second, ctx);
    registry.execute("random dist=normal rows=10 p1=0 p2=1 store=a seed=43", third, ctx);
    EXPECT_TRUE(ctx.messages.empty());
    EXPECT_EQ(column(first, 1, 2, 10), column(second, 1, 2, 10));
    EXPECT_EQ(column(first, 2, 2, 10), column(second, 2, 2, 10));
    EXPECT_NE(column(first, 1, 2, 10), column(first, 2, 2, 10));
    // A different seed must change the sample.
    EXPECT_NE(column(first, 1, 2, 10), column(third, 1, 2, 10));

    registry.execute("random dist=hypergeometric rows=3 p1=10 p2=4 p3=3 store=c", first, ctx);
    EXPECT_TRUE(ctx.messages.empty());
    // A sample of 3 from the hypergeometric can only hold 0 to 3 successes.
    for (double v : column(first, 4, 2, 3))
        EXPECT_TRUE(v >= 0 && v <= 3) << v;

    // These command lines throw Error instead of reporting a message, unlike the dialog checks.
    for (const char* bad : {"random dist=cauchy rows=3 store=a", "random rows=3 store=a seed=x",
                            "random dist=poisson rows=3 p1=2 p2=1 store=a"})
        EXPECT_THROW(registry.execute(bad, first, ctx), Error) << bad;
}

} // namespace
} // namespace tallyra
