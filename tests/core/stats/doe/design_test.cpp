/*
 * Checks the design-of-experiments code: the run-order generator, two-level full and fractional
 * factorials, general full factorials and the text commands. A design is written into a Workbook,
 * with the header in row 1, RunOrder in column 1 and StdOrder in column 2. Tests read rows back
 * keyed by standard order, so they can check content apart from the random shuffle. The run order
 * comes from one shared generator state, so tests that compare orders set it with setRunOrderState
 * first. Refusals show up as ShowDialogAgain with one recorded message, or as a thrown Error; in
 * the checked cases nothing is written.
 */
#include "core/command/command.h"
#include "core/error.h"
#include "core/stats/doe/design_sheet.h"
#include "core/stats/doe/fractional_factorial.h"
#include "core/stats/doe/full_factorial.h"
#include "core/stats/doe/run_order.h"
#include "core/worksheet/workbook.h"
#include "support/recording_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace tallyra {
namespace {

using test::RecordingContext;

// The rows of a written design, keyed by standard order: each row's cell
// texts from column 1 on.
std::map<int, std::vector<std::string>> byStdOrder(const Workbook& b) {
    std::map<int, std::vector<std::string>> rows;
    // Every row below the header is read; a repeated StdOrder would overwrite an earlier row, so
    // the map's size also shows the standard orders are distinct.
    for (int r = 2; r <= b.lastRow(); ++r) {
        std::vector<std::string> cells;
        // Index 0 is column 1 (RunOrder). In full factorials index 2 is Blocks and the factors
        // start at 3; fractional designs have no Blocks column, so their factors start at 2.
        for (int c = 1; c <= b.lastCol(); ++c) cells.push_back(b.textRC(r, c));
        rows[static_cast<int>(b.numberRC(r, 2))] = cells;
    }
    return rows;
}

std::vector<std::string> header(const Workbook& b) {
    std::vector<std::string> h;
    for (int c = 1; c <= b.lastCol(); ++c) h.push_back(b.textRC(1, c));
    return h;
}

// Options are strings, as a dialog holds them; one name per factor is given, because a different
// count is refused with "Please reset factors."
FullFactorialOptions twoLevel(int k, int m, int blocks) {
    FullFactorialOptions o;
    o.factors = std::to_string(k);
    o.replicates = std::to_string(m);
    o.blocks = std::to_string(blocks);
    for (int j = 0; j < k; ++j) o.names.push_back(factorLetter(j));
    return o;
}

TEST(RunOrder, IsTheRuntimeGeneratorFromStateOne) {
    setRunOrderState(1);
    // 1 × 22695477 + 1 = 22695478, whose bits 16 to 30 are 346; the next
    // state is 22695478 × 22695477 + 1 mod 2³², and so on.
    std::vector<int> draws;
    for (int i = 0; i < 5; ++i) draws.push_back(drawRunOrderNumber());
    // The first value follows the arithmetic above; the rest pin the generator's later states.
    EXPECT_EQ(draws, (std::vector<int>{346, 130, 10982, 1090, 11656}));

    setRunOrderState(1);
    const std::vector<int> first = randomRunOrder(8);
    setRunOrderState(1);
    EXPECT_EQ(randomRunOrder(8), first); // the same order after every start
    std::vector<int> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    // Sorted, the order holds each of 1 to 8 once, so it is a permutation of the run numbers.
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(FullFactorial, TwoLevelThreeFactorsInStandardOrder) {
    Workbook book;
    RecordingContext ctx;
    // Setting the state before the run fixes the StdOrder permutation compared at the end.
    setRunOrderState(1);
    ASSERT_EQ(runFullFactorial(book, twoLevel(3, 1, 1), ctx), RunOutcome::Reported);
    EXPECT_EQ(header(book), (std::vector<std::string>{"RunOrder", "StdOrder", "Blocks", "A", "B", "C"}));
    EXPECT_EQ(book.lastRow(), 9);
    // RunOrder is simply the row sequence 1 to 8; the shuffle lives in the StdOrder column.
    for (int r = 2; r <= 9; ++r) EXPECT_EQ(book.numberRC(r, 1), r - 1);
    const auto rows = byStdOrder(book);
    // Standard order varies the first factor fastest: A flips every run, B every two, C every
    // four, written −1 for low and 1 for high.
    const char* a[] = {"-1", "1", "-1", "1", "-1", "1", "-1", "1"};
    const char* b[] = {"-1", "-1", "1", "1", "-1", "-1", "1", "1"};
    const char* c[] = {"-1", "-1", "-1", "-1", "1", "1", "1", "1"};
    for (int s = 1; s <= 8; ++s) {
        // With one block, every run has 1 in Blocks.
        EXPECT_EQ(rows.at(s)[2], "1");
        EXPECT_EQ(rows.at(s)[3], a[s - 1]);
        EXPECT_EQ(rows.at(s)[4], b[s - 1]);
        EXPECT_EQ(rows.at(s)[5], c[s - 1]);
    }
    // The run order is the generator's permutation from state 1.
    setRunOrderState(1);
    const std::vector<int> order = randomRunOrder(8);
    for (int r = 2; r <= 9; ++r) EXPECT_EQ(book.numberRC(r, 2), order[r - 2]);
}

TEST(FullFactorial, BlocksFollowTheStandardOrder) {
    EXPECT_EQ(blockChoices(2, 2), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(blockChoices(2, 1), (std::vector<int>{1, 2}));
    EXPECT_EQ(blockChoices(3, 3), (std::vector<int>{1, 2, 3, 4, 6, 8, 12}));
    Workbook book;
    RecordingContext ctx;
    // 2 factors with 2 replicates give 8 runs. Split into 2 blocks, standard orders 1 to 4 fall in
    // block 1 and 5 to 8 in block 2, so each replicate fills one block.
    ASSERT_EQ(runFullFactorial(book, twoLevel(2, 2, 2), ctx), RunOutcome::Reported);
    for (const auto& [s, row] : byStdOrder(book)) EXPECT_EQ(row[2], s <= 4 ? "1" : "2") << s;
    // Replicate 2 repeats the pattern of replicate 1.
    const auto rows = byStdOrder(book);
    // Index 3 is factor A; standard order s + 4 repeats s.
    for (int s = 1; s <= 4; ++s) EXPECT_EQ(rows.at(s + 4)[3], rows.at(s)[3]);
}

TEST(FullFactorial, GeneralDesignLastFactorFastest) {
    FullFactorialOptions o;
    o.general = true;
    o.names = {"Mat", "Temp"};
    o.levels = {"2", "3"};
    // Values split on spaces or commas with surrounding spaces dropped, so "10, 20 ,30" gives
    // three values.
    o.levelValues = {"x y", "10, 20 ,30"};
    Workbook book;
    RecordingContext ctx;
    ASSERT_EQ(runFullFactorial(book, o, ctx), RunOutcome::Reported);
    // 2 × 3 = 6 runs; unlike the two-level designs, the last factor varies fastest, so Temp cycles
    // 10, 20, 30 within each Mat value.
    const auto rows = byStdOrder(book);
    ASSERT_EQ(rows.size(), 6u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"x", "10"}, {"x", "20"}, {"x", "30"}, {"y", "10"}, {"y", "20"}, {"y", "30"}};
    for (int s = 1; s <= 6; ++s) {
        EXPECT_EQ(rows.at(s)[2], "1");
        EXPECT_EQ(std::make_pair(rows.at(s)[3], rows.at(s)[4]), expected[s - 1]);
    }
    // Column 4 is Mat and column 5 Temp, after RunOrder, StdOrder and Blocks.
    EXPECT_EQ(book.typeRC(2, 4), 2); // "x" stays text
    EXPECT_EQ(book.typeRC(2, 5), 1); // "10" becomes a number
}

TEST(FullFactorial, FactorChecks) {
    struct Case {
        std::vector<std::string> levels, values;
        std::string message;
    };
    // Each case breaks one rule: a level count outside 2 to 5 (6, 1 or empty), a count that is not
    // a number, or a value list whose length differs from its count.
    const std::vector<Case> cases = {
        {{"6", "2"}, {"a b c d e f", "a b"}, "The number of levels must be an integer between 2 and 5."},
        {{"2", "1"}, {"a b", "a"}, "The number of levels must be an integer between 2 and 5."},
        {{"2", ""}, {"a b", ""}, "The number of levels must be an integer between 2 and 5."},
        {{"2", "x"}, {"a b", "a b"}, "Input number error."},
        {{"3", "2"}, {"a b", "a b"}, "Number of values does not equal the number of levels specified."},
        {{"2", "3"}, {"a,b", "a,,b , c d"}, "Number of values does not equal the number of levels specified."},
    };
    for (const Case& c : cases) {
        FullFactorialOptions o;
        o.general = true;
        o.names = {"A", "B"};
        o.levels = c.levels;
        o.levelValues = c.values;
        Workbook book;
        RecordingContext ctx;
        // A refused entry sends the dialog back with exactly one message and writes nothing.
        EXPECT_EQ(runFullFactorial(book, o, ctx), RunOutcome::ShowDialogAgain);
        EXPECT_EQ(ctx.messages, std::vector<std::string>{c.message});
        EXPECT_TRUE(book.isEmpty());
    }
    // Factors set up for another number of factors (or never).
    for (int names : {0, 2}) {
        // Three factors with no names, or with names for only two, must be set up again; nothing
        // is written and no new workbook is opened.
        FullFactorialOptions o = twoLevel(3, 1, 1);
        o.names.resize(static_cast<std::size_t>(names));
        Workbook book;
        RecordingContext ctx;
        EXPECT_EQ(runFullFactorial(book, o, ctx), RunOutcome::ShowDialogAgain);
        EXPECT_EQ(ctx.messages, std::vector<std::string>{"Please reset factors."});
        EXPECT_TRUE(book.isEmpty() && ctx.newWorkbooks().empty());
    }
}

TEST(FullFactorial, RunCountBeyondTheRowsIsRefusedBeforeWriting) {
    // The header takes row 1, so 100 rows hold at most 99 runs: 99 fits and gives nothing, 100
    // gets the message.
    EXPECT_FALSE(designSizeProblem(99, 100));
    EXPECT_EQ(designSizeProblem(100, 100),
              "The design has 100 runs; a worksheet holds 99 runs below its header row.");
    // 9765625 × 10 × 1024 = 100000000000 runs against 2³⁰ rows, with the product formed in long
    // long.
    EXPECT_TRUE(designSizeProblem(9'765'625LL * 10 * 1024, 1LL << 30)); // far beyond any sheet
}

TEST(FullFactorial, NonEmptyWorksheetGetsANewOne) {
    Workbook book;
    // Any existing cell makes the sheet non-empty, so the design goes to a new workbook from the
    // context instead of overwriting.
    book.setTextRC(1, 1, "Typed");
    book.setNumberRC(2, 1, 42);
    RecordingContext ctx;
    ASSERT_EQ(runFullFactorial(book, twoLevel(2, 1, 1), ctx), RunOutcome::Reported);
    EXPECT_EQ(book.lastCol(), 1); // the user's data untouched
    EXPECT_EQ(book.numberRC(2, 1), 42);
    ASSERT_EQ(ctx.newWorkbooks().size(), 1u);
    EXPECT_EQ(ctx.newWorkbooks()[0]->textRC(1, 1), "RunOrder");
    // The header plus 2² = 4 runs makes 5 rows.
    EXPECT_EQ(ctx.newWorkbooks()[0]->lastRow(), 5);
}

// Every column balanced (as many Lows as Highs) and every pair of columns
// orthogonal (each of the four combinations equally often).
void expectBalancedAndOrthogonal(const FactorialDesign& d) {
    // Settings are stored run by run, k per run, each 0 for low or 1 for high; 2 × first + second
    // maps a pair of settings to one of the four counts.
    const int k = d.factorCount();
    for (int i = 0; i < k; ++i) {
        std::int64_t highs = 0;
        for (std::int64_t r = 0; r < d.runs; ++r) highs += d.settings[r * k + i];
        // Balanced: highs are exactly half the runs.
        EXPECT_EQ(2 * highs, d.runs) << "column " << i;
        for (int j = i + 1; j < k; ++j) {
            std::int64_t counts[4] = {};
            for (std::int64_t r = 0; r < d.runs; ++r)
                ++counts[2 * d.settings[r * k + i] + d.settings[r * k + j]];
            // Orthogonal: each combination takes a quarter of the runs; with 8 runs each count is
            // 2.
            for (auto count : counts) EXPECT_EQ(4 * count, d.runs) << i << "," << j;
        }
    }
}

TEST(Designs, EveryTwoLevelDesignIsBalancedAndOrthogonal) {
    for (int k = 2; k <= 10; ++k) {
        // Factors are completed from an empty list, so every one has default settings.
        TwoLevelFactors f = completeTwoLevelFactors({}, k);
        expectBalancedAndOrthogonal(twoLevelFullFactorial(f, 2, 1));
    }
    for (int k = 3; k <= 10; ++k)
        for (int p : fractionChoices(k)) {
            SCOPED_TRACE("k=" + std::to_string(k) + " p=" + std::to_string(p));
            expectBalancedAndOrthogonal(fractionalFactorial(completeTwoLevelFactors({}, k), p, 1));
        }
}

TEST(FractionalFactorial, FractionLists) {
    EXPECT_EQ(fractionChoices(3), std::vector<int>{1});
    EXPECT_EQ(fractionChoices(4), std::vector<int>{1});
    // Seven factors are offered fractions up to p = 4, that is 1/16.
    EXPECT_EQ(fractionChoices(7), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(fractionChoices(10), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // The item text holds the fraction 1/2^p, the run count 2^(k − p) and the design name, split
    // by double tabs: k = 3, p = 1 gives 1/2 and 4 runs; k = 10, p = 6 gives 1/64 and 16 runs.
    EXPECT_EQ(fractionItemText(3, 1), "1/2 fraction\t\t4\t\t2**(3-1)");
    EXPECT_EQ(fractionItemText(10, 6), "1/64 fraction\t\t16\t\t2**(10-6)");
}

TEST(FractionalFactorial, GeneratorsAreTheDefaultOnes) {
    // The generated factors as letters of the base factors, as the design
    // table lists them.
    const std::map<std::pair<int, int>, std::vector<std::string>> table = {
        {{3, 1}, {"AB"}}, {{4, 1}, {"ABC"}}, {{5, 1}, {"ABCD"}}, {{5, 2}, {"AB", "BC"}},
        {{6, 1}, {"ABCDE"}}, {{6, 2}, {"ABC", "BCD"}}, {{6, 3}, {"AB", "BC", "CA"}},
        {{7, 1}, {"ABCDEF"}}, {{7, 2}, {"ABCD", "BCDE"}}, {{7, 3}, {"ABC", "BCD", "CDA"}},
        {{7, 4}, {"AB", "BC", "CA", "ABC"}}, {{8, 1}, {"ABCDEFG"}},
        {{8, 2}, {"ABCDE", "BCDEF"}}, {{8, 3}, {"ABCD", "BCDE", "CDEA"}},
        {{8, 4}, {"ABC", "BCD", "CDA", "DAB"}}, {{9, 1}, {"ABCDEFGH"}},
        {{9, 2}, {"ABCDEF", "BCDEFG"}}, {{9, 3}, {"ABCDE", "BCDEF", "CDEFA"}},
        {{9, 4}, {"ABCD", "BCDE", "CDEA", "DEAB"}},
        {{9, 5}, {"ABC", "BCD", "CDA", "DAB", "ABCD"}}, {{10, 1}, {"ABCDEFGHI"}},
        {{10, 2}, {"ABCDEFG", "BCDEFGH"}}, {{10, 3}, {"ABCDEF", "BCDEFG", "CDEFGA"}},
        {{10, 4}, {"ABCDE", "BCDEF", "CDEFA", "DEFAB"}},
        {{10, 5}, {"ABCD", "BCDE", "CDEA", "DEAB", "EABC"}},
        {{10, 6}, {"ABC", "BCD", "CDA", "DAB", "AB", "ABCD"}},
    };
    // Each checked (k, p) must be in the table or table.at throws, so reaching the table's size
    // shows the lists offer exactly its 26 designs.
    std::size_t seen = 0;
    for (int k = 3; k <= 10; ++k)
        for (int p : fractionChoices(k)) {
            std::vector<std::string> got;
            for (const auto& g : defaultGenerators(k, p)) {
                std::string letters;
                // Each generator is a list of base factor indices; as letters, {0, 1} becomes AB.
                for (int base : g) letters += factorLetter(base);
                got.push_back(letters);
            }
            EXPECT_EQ(got, table.at({k, p})) << k << "/" << p;
            ++seen;
        }
    EXPECT_EQ(seen, table.size()); // the lists offer exactly the table's designs
}

TEST(FractionalFactorial, SignRuleAndDefiningRelation) {
    // 2^(7-4): D = AB, E = BC, F = CA, G = ABC on the written "-1"/"1" texts.
    FractionalFactorialOptions o;
    o.factors = "7";
    // A 1/16 fraction takes 7 factors down to 2^(7−4) = 8 runs.
    o.fraction = "1/16";
    o.names = {"A", "B", "C", "D", "E", "F", "G"};
    Workbook book;
    RecordingContext ctx;
    ASSERT_EQ(runFractionalFactorial(book, o, ctx), RunOutcome::Reported);
    EXPECT_EQ(header(book), (std::vector<std::string>{"RunOrder", "StdOrder", "A", "B", "C", "D",
                                                      "E", "F", "G"}));
    const auto rows = byStdOrder(book);
    ASSERT_EQ(rows.size(), 8u);
    // Any text other than "1" counts as −1, matching the written default low and high texts.
    auto sign = [](const std::string& t) { return t == "1" ? 1 : -1; };
    for (const auto& [s, row] : rows) {
        // With no Blocks column, row[2] to row[4] are the base factors A, B, C, and row[5] to
        // row[8] the generated D to G.
        const int a = sign(row[2]), b = sign(row[3]), c = sign(row[4]);
        EXPECT_EQ(sign(row[5]), a * b);
        EXPECT_EQ(sign(row[6]), b * c);
        EXPECT_EQ(sign(row[7]), c * a);
        EXPECT_EQ(sign(row[8]), a * b * c);
    }
}

TEST(FractionalFactorial, ReplicatesRepeatThePattern) {
    FractionalFactorialOptions o;
    o.factors = "5";
    o.replicates = "2";
    o.fraction = "1/4";
    o.names = {"P", "Q", "R", "S", "T"};
    o.lows = {"lo", "", "", "", ""}; // an empty cell takes the row's defaults
    o.highs = {"hi", "", "", "", ""};
    Workbook book;
    RecordingContext ctx;
    ASSERT_EQ(runFractionalFactorial(book, o, ctx), RunOutcome::Reported);
    const auto rows = byStdOrder(book);
    // 2^(5−2) = 8 runs, twice.
    ASSERT_EQ(rows.size(), 16u);
    // Replicate 2 (standard orders 9 to 16) repeats replicate 1 column by column for all five
    // factors.
    for (int s = 1; s <= 8; ++s)
        for (int c = 2; c < 7; ++c) EXPECT_EQ(rows.at(s + 8)[c], rows.at(s)[c]);
    // P varies fastest, so standard order 1 has P low and 2 has P high, in the entered texts.
    EXPECT_EQ(rows.at(1)[2], "lo");
    EXPECT_EQ(rows.at(2)[2], "hi");
    EXPECT_EQ(header(book)[2], "P");
}

TEST(FractionalFactorial, RefusedEntries) {
    FractionalFactorialOptions o;
    o.factors = "4";
    o.names = {"A", "B", "C"}; // set up for 3 factors
    Workbook book;
    RecordingContext ctx;
    // Names for three factors against four declared send the dialog back.
    EXPECT_EQ(runFractionalFactorial(book, o, ctx), RunOutcome::ShowDialogAgain);
    EXPECT_EQ(ctx.messages, std::vector<std::string>{"Please reset factors."});
    o.names.push_back("D");
    o.fraction = "1/4"; // would have 4 runs for 4 factors: not offered
    // A fraction outside the offered list throws an Error instead of returning to the dialog.
    EXPECT_THROW(runFractionalFactorial(book, o, ctx), Error);
    // Neither refusal writes anything.
    EXPECT_TRUE(book.isEmpty());
}

TEST(DesignCommands, SeedReproducesARunOrder) {
    Workbook first, second;
    RecordingContext ctx;
    const std::string command =
        "fractional-factorial factors=4 names=A,B,C,D low=lo,lo,lo,lo high=hi,hi,hi,hi seed=77";
    // The registry parses the text; seed=77 sets the run-order state before the order is drawn.
    commandRegistry().execute(command, first, ctx);
    drawRunOrderNumber(); // the shared state moves on ...
    commandRegistry().execute(command, second, ctx); // ... and the seed sets it back
    // With no fraction given, four factors produce 8 runs below the header.
    ASSERT_EQ(first.lastRow(), 9);
    for (int r = 2; r <= 9; ++r) EXPECT_EQ(first.numberRC(r, 2), second.numberRC(r, 2));
    setRunOrderState(77);
    const std::vector<int> order = randomRunOrder(8);
    // The StdOrder column equals the permutation drawn from state 77.
    for (int r = 2; r <= 9; ++r) EXPECT_EQ(first.numberRC(r, 2), order[r - 2]);

    Workbook general;
    // Quoted values keep their spaces and commas inside one entry; 2 × 3 runs, twice, plus the
    // header make 13 rows.
    commandRegistry().execute("full-factorial general=yes factors=2 names=M,T levels=2,3 "
                              "values=\"x y\",\"10,20,30\" replicates=2",
                              general, ctx);
    EXPECT_EQ(general.lastRow(), 13);
    EXPECT_EQ(header(general), (std::vector<std::string>{"RunOrder", "StdOrder", "Blocks", "M", "T"}));
    // A seed that is not a number throws rather than returning to a dialog.
    EXPECT_THROW(commandRegistry().execute("full-factorial seed=x names=A,B", general, ctx), Error);
    // None of the commands recorded a dialog message.
    EXPECT_TRUE(ctx.messages.empty());
}

} // namespace
} // namespace tallyra
