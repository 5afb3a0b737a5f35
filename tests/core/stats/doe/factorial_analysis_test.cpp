/*
 * Checks the analysis of variance for orthogonal-array layouts against sums of squares computed
 * independently, in long double, from group means. Tests build a Layout and write it with sheetOf,
 * response in column 1 and level columns after it. They run the analysis with a RecordingContext
 * and compare its report lines or messages. Named factors are tested; the other level columns act
 * as vacancy columns whose sums of squares make the error. Numeric tests repeat with 1e9 added to
 * every response, which leaves sums of squares unchanged and so catches cancellation; bad layouts
 * are refused with a dialog message.
 */
#include "core/report/number_format.h"
#include "core/report/report_document.h"
#include "core/stats/distributions/distributions.h"
#include "core/stats/doe/factorial_analysis.h"
#include "core/stats/doe/mixed_factorial_analysis.h"
#include "core/stats/doe/orthogonal_layout.h"
#include "core/worksheet/workbook.h"
#include "support/recording_context.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

namespace tallyra {
namespace {

using test::RecordingContext;
using test::lines;

// A layout: column 1 the response "Y", then the named level columns.
struct Layout {
    // Headers of the level columns, written from column 2 on.
    std::vector<std::string> names;
    std::vector<std::vector<int>> levels; // per column, one level per run (written as numbers)
    // sheetOf reads every level column for as many runs as y holds, so each must be at least that
    // long.
    std::vector<double> y;
};

// The offset goes only into the written responses, not into l.y, so referenceSS on the unshifted
// layout still gives the expected values.
Workbook sheetOf(const Layout& l, double offset = 0) {
    Workbook b;
    b.setTextRC(1, 1, "Y");
    for (std::size_t r = 0; r < l.y.size(); ++r) b.setNumberRC(int(r) + 2, 1, l.y[r] + offset);
    for (std::size_t c = 0; c < l.names.size(); ++c) {
        b.setTextRC(1, int(c) + 2, l.names[c]);
        for (std::size_t r = 0; r < l.y.size(); ++r)
            b.setNumberRC(int(r) + 2, int(c) + 2, l.levels[c][r]);
    }
    return b;
}

// The L8 array: columns A, B, AB, C, AC, BC, ABC at levels 1 and 2.
Layout l8() {
    Layout l;
    l.names = {"A", "B", "AB", "C", "AC", "BC", "D"};
    l.levels.resize(7);
    for (int r = 0; r < 8; ++r) {
        // a, b and c are the run number's three bits; XOR gives the product columns on 0/1 coding,
        // stored as levels 1 and 2, and the last product column is named D.
        const int a = r & 1, b = (r >> 1) & 1, c = (r >> 2) & 1;
        const int cols[] = {a, b, a ^ b, c, a ^ c, b ^ c, a ^ b ^ c};
        for (int j = 0; j < 7; ++j) l.levels[j].push_back(1 + cols[j]);
    }
    l.y = {10.1, 12.3, 9.8, 15.2, 11.0, 13.7, 10.4, 16.9};
    return l;
}

// The L9 array: columns at levels 1..3, i, j, i + j, i + 2j (mod 3).
Layout l9() {
    Layout l;
    l.names = {"A", "B", "C", "E"};
    l.levels.resize(4);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // In these 9 runs any two of the four columns meet every pair of levels exactly once.
            const int cols[] = {i, j, (i + j) % 3, (i + 2 * j) % 3};
            for (int c = 0; c < 4; ++c) l.levels[c].push_back(1 + cols[c]);
        }
    l.y = {20.5, 22.1, 19.4, 25.0, 24.2, 26.8, 18.3, 17.9, 21.6};
    return l;
}

// The independent sum of squares: group means in long double, Σ n (m_l − m)².
long double referenceSS(const Layout& l, std::size_t column) {
    // Grouped by level value; each group holds its response sum and run count.
    std::map<int, std::pair<long double, int>> groups;
    long double total = 0;
    for (std::size_t r = 0; r < l.y.size(); ++r) {
        auto& g = groups[l.levels[column][r]];
        g.first += l.y[r];
        g.second += 1;
        total += l.y[r];
    }
    const long double mean = total / l.y.size();
    long double ss = 0;
    for (const auto& [level, g] : groups) {
        const long double d = g.first / g.second - mean;
        // Weighted by run count, so groups of unequal size still give the between-group sum of
        // squares.
        ss += g.second * d * d;
    }
    return ss;
}

// Turns a layout column into the 0-based codes and level texts "1" up to its largest level that
// ColumnSumsOfSquares takes.
LayoutColumn columnOf(const Layout& l, std::size_t c) {
    LayoutColumn col{l.names[c], {}, {}};
    int maxLevel = 0;
    for (int v : l.levels[c]) {
        col.codes.push_back(v - 1);
        maxLevel = std::max(maxLevel, v);
    }
    for (int v = 1; v <= maxLevel; ++v) col.levels.push_back(std::to_string(v));
    return col;
}

TEST(FactorialAnalysis, ColumnSumsOfSquaresMatchGroupMeansAlsoWithAnOffset) {
    for (const Layout& l : {l8(), l9()})
        for (double offset : {0.0, 1e9}) {
            std::vector<double> y = l.y;
            for (double& v : y) v += offset;
            // Built from the shifted responses, yet each column must match the unshifted reference
            // to 1e-10 relative; at 1e9 each y² is about 1e18, so computing Σy² − (Σy)²/n in
            // double would not meet this.
            const ColumnSumsOfSquares ss(y);
            for (std::size_t c = 0; c < l.names.size(); ++c) {
                const double expected = static_cast<double>(referenceSS(l, c));
                EXPECT_NEAR(ss(columnOf(l, c)), expected, 1e-10 * std::max(1.0, expected))
                    << l.names[c] << " offset " << offset;
            }
        }
}

// The expected table of a layout, pooled and tested as documented, from the
// independent sums of squares.
std::vector<std::string> expectedReport(const Layout& l, const std::vector<std::size_t>& factors,
                                        const std::vector<std::size_t>& vacancies, int c) {
    // Numbers are formatted as the report does, with four decimals.
    auto n = [](double v) { return formatReportNumber(v, "0.0000"); };
    double sse = 0;
    // c is the degrees of freedom per column (1 for two levels, 2 for three), so the error has c
    // per vacancy column.
    for (auto v : vacancies) sse += static_cast<double>(referenceSS(l, v));
    const int dfe = c * static_cast<int>(vacancies.size());
    double ssp = sse;
    int dfp = dfe;
    for (auto f : factors) {
        const double ss = static_cast<double>(referenceSS(l, f));
        // A factor whose mean square is at most the error mean square joins the pooled error;
        // equality pools.
        if (ss / c <= sse / dfe) {
            ssp += ss;
            dfp += c;
        }
    }
    // The report opens with an empty line, the title and another empty line before the
    // tab-separated header.
    std::vector<std::string> out = {"", "Analysis of Variance for Y", "", "Source\tDF\tSS\tMS\tF\tP"};
    for (auto f : factors) {
        const double ss = static_cast<double>(referenceSS(l, f));
        std::string line = l.names[f] + "\t" + std::to_string(c) + "\t" + n(ss) + "\t" + n(ss / c) + "\t";
        // A factor is tested only when its sum of squares exceeds the whole error sum of squares,
        // and then against the pooled error; otherwise its line ends after the mean square.
        if (ss > sse) {
            const double F = (ss / c) / (ssp / dfp);
            line += n(F) + "\t" + n(FCDFC(F, c, dfp));
        }
        out.push_back(line);
    }
    // Error rows leave F and P empty but keep the trailing tab.
    out.push_back("error\t" + std::to_string(dfe) + "\t" + n(sse) + "\t" + n(sse / dfe) + "\t");
    out.push_back("error(adjusted)\t" + std::to_string(dfp) + "\t" + n(ssp) + "\t" + n(ssp / dfp) + "\t");
    return out;
}

TEST(FactorialAnalysis, L8AndL9TablesAgainstAnIndependentComputation) {
    for (double offset : {0.0, 1e9}) {
        {
            Workbook book = sheetOf(l8(), offset);
            RecordingContext ctx;
            // Factors sit in columns 2, 3, 5 and 8; the unnamed AB, AC and BC columns (indices 2,
            // 4, 5) form an error with 3 degrees of freedom.
            FactorialAnalysisOptions o{"C1:Y", {"C2:A", "C3:B", "C5:C", "C8:D"}};
            ASSERT_EQ(runFactorialAnalysis(book, o, ctx), RunOutcome::Reported);
            const auto expected = expectedReport(l8(), {0, 1, 3, 6}, {2, 4, 5}, 1);
            EXPECT_EQ(lines(ctx), expected);
        }
        {
            Workbook book = sheetOf(l9(), offset);
            RecordingContext ctx;
            // In L9 the fourth column, E, is the only vacancy, giving 2 error degrees of freedom.
            FactorialAnalysisOptions o{"C1:Y", {"C2:A", "C3:B", "C4:C"}};
            ASSERT_EQ(runFactorialAnalysis(book, o, ctx), RunOutcome::Reported);
            EXPECT_EQ(lines(ctx), expectedReport(l9(), {0, 1, 2}, {3}, 2));
        }
    }
}

TEST(FactorialAnalysis, PoolingAndTesting) {
    // error SS 6 on 3 DF (MSe 2): SS 1 is pooled; SS 4 (MS 4 > 2, SS < 6)
    // stays unpooled and untested; SS 9 is tested against the pooled error.
    FactorialTable t;
    t.factors = {{"P", 1, 1.0}, {"Q", 1, 4.0}, {"R", 1, 9.0}};
    // The interaction's SS 2 equals the error mean square and is pooled too, so SSp = 6 + 1 + 2 =
    // 9 on 3 + 1 + 1 = 5 degrees of freedom, and R's F is 9 / 1.8 = 5.
    t.interactions = {{"P X Q", 1, 2.0}};
    t.SSe = 6;
    t.dfe = 3;
    poolAndTest(t);
    EXPECT_EQ(t.dfp, 5);
    EXPECT_DOUBLE_EQ(t.SSp, 9.0);
    EXPECT_FALSE(t.factors[0].tested);
    EXPECT_FALSE(t.factors[1].tested);
    ASSERT_TRUE(t.factors[2].tested);
    EXPECT_DOUBLE_EQ(t.factors[2].F, 9.0 / (9.0 / 5));
    // Its SS 2 is below the error SS 6, so the interaction gets no test.
    EXPECT_FALSE(t.interactions[0].tested);
}

TEST(FactorialAnalysis, Interactions) {
    // L8: factors A and B, their interaction in the AB column.
    Workbook book = sheetOf(l8());
    RecordingContext ctx;
    // Interaction columns are passed apart from the factors; here the AB column (column 4) carries
    // the A X B row.
    FactorialAnalysisOptions o{"C1:Y", {"C2:A", "C3:B"}, "2", true, {"C4:AB"}};
    ASSERT_EQ(runFactorialAnalysis(book, o, ctx), RunOutcome::Reported);
    const auto report = lines(ctx);
    const Layout l = l8();
    const double ssAB = static_cast<double>(referenceSS(l, 2));
    ASSERT_GE(report.size(), 8u);
    // The prefix up to the tab after the SS field holds name, degrees of freedom and SS; the
    // interaction's SS must equal the AB column's.
    EXPECT_EQ(report[6].substr(0, report[6].find('\t', 10)),
              "A X B\t1\t" + formatReportNumber(ssAB, "0.0000"));
    // The error is the four remaining columns.
    EXPECT_EQ(report[7].substr(0, 8), "error\t4\t");

    // With the argument 2, each pair of the three factors has two rows, and the cells passed to
    // validateInteractionColumns line up with these rows.
    EXPECT_EQ(interactionRowNames({"C2:A", "C3:B", "C4:C"}, 2),
              (std::vector<std::string>{"A X B", "A X B", "A X C", "A X C", "B X C", "B X C"}));
    struct Case {
        std::vector<std::string> cells;
        std::string message;
    };
    const std::vector<std::string> factors = {"C2:A", "C3:B", "C4:C"};
    // A pair is declared only when all its cells are filled: one filled cell of a pair is "Not
    // enough", and an entry that is not a column reference is invalid.
    const std::vector<Case> cases = {
        {{}, "Specify some variables to interaction columns."},
        {{"", "", "C5:X", "C5:X"}, "Duplicated columns."},
        {{"C1:Y", "C6:Z"}, "Use different columns for each of the following:interaction columns and response."},
        {{"C3:B", "C6:Z"}, "Use different columns for each of the following:interaction columns and factors."},
        {{"C5:X"}, "Not enough columns of interaction."},
        {{"C5:X", "C6:Z", "", "C7:W"}, "Not enough columns of interaction."},
        {{"C5:X", "bad"}, "Invalid columns of interaction."},
    };
    for (const Case& c : cases) {
        RecordingContext check;
        EXPECT_FALSE(validateInteractionColumns(factors, "C1:Y", c.cells, 2, check));
        EXPECT_EQ(check.messages, std::vector<std::string>{c.message});
    }
    RecordingContext check;
    // Both cells of the second pair declare exactly one interaction, A X C.
    auto declared = validateInteractionColumns(factors, "C1:Y", {"", "", "C5:X", "C6:Z"}, 2, check);
    ASSERT_TRUE(declared);
    ASSERT_EQ(declared->size(), 1u);
    EXPECT_EQ((*declared)[0].name, "A X C");
}

TEST(FactorialAnalysis, RefusedLayouts) {
    struct Case {
        std::string name;
        std::function<void(Workbook&)> change;
        FactorialAnalysisOptions options;
        std::string message;
    };
    // Only A and B are factors, so columns 4 to 8 of L8 are the vacancy columns unless a case
    // changes them.
    const FactorialAnalysisOptions ab{"C1:Y", {"C2:A", "C3:B"}};
    const std::vector<Case> cases = {
        {"no vacancy column", [](Workbook& b) {
             // Headed RunOrder, StdOrder or Blocks, columns 4 to 8 no longer count as vacancies,
             // and none remains.
             for (int c = 4; c <= 8; ++c) b.setTextRC(1, c, c == 4 ? "RunOrder" : c == 5 ? "StdOrder" : "Blocks");
         }, ab, "Invalid response,factors and vacancy columns.\r\nToo few items."},
        {"no response", [](Workbook&) {}, {"", {"C2:A"}}, "Invalid response,factors and vacancy columns.\r\nToo few items."},
        {"not a column", [](Workbook&) {}, {"C1:Y", {"A"}}, "Invalid column of data input."},
        {"factor is response", [](Workbook&) {}, {"C1:Y", {"C1:Y", "C2:A"}},
         "Use different columns for each of the following:factors and response."},
        {"factor twice", [](Workbook&) {}, {"C1:Y", {"C2:A", "C2:A"}},
         "Duplicated items.Use 1 or more columns of equal length."},
        {"factor lengths", [](Workbook& b) { b.setNumberRC(10, 3, 1); }, ab,
         "The length of each factor must be the same."},
        {"vacancy lengths", [](Workbook& b) { b.sheet().clearRC(9, 5); }, ab,
         "The length of each vacancy column must be the same."},
        {"response length", [](Workbook& b) { b.sheet().clearRC(9, 1); }, ab,
         "The following must be the same length: factors,vacancy columns and response."},
        {"unequal level sizes", [](Workbook& b) { b.setNumberRC(2, 2, 2); }, ab,
         "The size of each level is not equal."},
        {"unequal level counts", [](Workbook& b) {
             // Column 8 gets 4 levels of 2 runs, while the factors have 2 levels of 4.
             for (int r = 2; r <= 9; ++r) b.setNumberRC(r, 8, 1 + (r - 2) / 2); // 4 levels of 2
         }, ab, "The level size of each factor is not equal."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh L8 sheet, so no change carries over.
        Workbook book = sheetOf(l8());
        c.change(book);
        RecordingContext ctx;
        EXPECT_EQ(runFactorialAnalysis(book, c.options, ctx), RunOutcome::ShowDialogAgain);
        ASSERT_FALSE(ctx.messages.empty());
        // The last recorded message must be the case's, and no report lines may be written.
        EXPECT_EQ(ctx.messages.back(), c.message);
        EXPECT_TRUE(lines(ctx).empty());
    }
}

TEST(FactorialAnalysis, LevelSizeAcrossColumnsAndSingleLevels) {
    // Three levels of 2 runs against two levels of 3 runs.
    Layout l;
    l.names = {"A", "B", "V"};
    l.levels = {{1, 1, 2, 2, 3, 3}, {1, 2, 1, 2, 1, 2}, {1, 1, 1, 2, 2, 2}};
    l.y = {1, 2, 3, 4, 5, 6};
    {
        Workbook book = sheetOf(l);
        RecordingContext ctx;
        // A has three levels of 2 runs and B two levels of 3, which this analysis refuses.
        EXPECT_EQ(runFactorialAnalysis(book, {"C1:Y", {"C2:A", "C3:B"}}, ctx),
                  RunOutcome::ShowDialogAgain);
        EXPECT_EQ(ctx.messages, std::vector<std::string>{"The level size of each factor is not equal."});
    }
    // A single-level column: one report line, no table.
    l.levels[1] = {1, 1, 1, 1, 1, 1};
    Workbook book = sheetOf(l);
    RecordingContext ctx;
    // B is listed first; with one level it stops the run with a report line but no dialog message.
    EXPECT_EQ(runFactorialAnalysis(book, {"C1:Y", {"C3:B", "C2:A"}}, ctx), RunOutcome::Stopped);
    EXPECT_TRUE(ctx.messages.empty());
    EXPECT_EQ(lines(ctx), (std::vector<std::string>{
                              "", "The column B has a single level: there is nothing to analyse."}));
}

TEST(MixedFactorialAnalysis, EachColumnHasItsOwnDegreesOfFreedom) {
    // 12 runs: A at 2 levels, B and C at 3, vacancy columns at 2 and 3.
    Layout l;
    l.names = {"A", "B", "C", "V2", "V3"};
    l.levels.resize(5);
    // A changes at run 6, B cycles every run, C every two runs, V2 alternates, and V3 follows (r +
    // r/3) mod 3, giving each of its levels 4 runs.
    for (int r = 0; r < 12; ++r) {
        l.levels[0].push_back(1 + r / 6);
        l.levels[1].push_back(1 + r % 3);
        l.levels[2].push_back(1 + (r / 2) % 3);
        l.levels[3].push_back(1 + r % 2);
        l.levels[4].push_back(1 + (r + r / 3) % 3);
    }
    l.y = {3.1, 4.7, 5.2, 2.8, 6.6, 5.9, 7.4, 8.1, 6.3, 9.0, 7.7, 8.8};
    for (double offset : {0.0, 1e9}) {
        Workbook book = sheetOf(l, offset);
        RecordingContext ctx;
        // Each column gets levels − 1 degrees of freedom: 1 for A, 2 for B and C, and 1 + 2 = 3
        // for the error from V2 and V3.
        ASSERT_EQ(runMixedFactorialAnalysis(book, {"C1:Y", {"C2:A", "C3:B", "C4:C"}}, ctx),
                  RunOutcome::Reported);
        auto n = [](long double v) { return formatReportNumber(double(v), "0.0000"); };
        const auto report = lines(ctx);
        // Four heading lines, three factor lines, the error line at index 7 and one line after it.
        ASSERT_EQ(report.size(), 9u);
        const int dfs[] = {1, 2, 2};
        for (int f = 0; f < 3; ++f)
            EXPECT_EQ(report[4 + f].substr(0, report[4 + f].find('\t', l.names[f].size() + 3)),
                      l.names[f] + "\t" + std::to_string(dfs[f]) + "\t" + n(referenceSS(l, f)));
        EXPECT_EQ(report[7], "error\t3\t" + n(referenceSS(l, 3) + referenceSS(l, 4)) + "\t" +
                                 n((referenceSS(l, 3) + referenceSS(l, 4)) / 3) + "\t");
    }
    // Unequal level sizes within a column.
    l.levels[1][0] = 2;
    Workbook book = sheetOf(l);
    RecordingContext ctx;
    EXPECT_EQ(runMixedFactorialAnalysis(book, {"C1:Y", {"C2:A", "C3:B"}}, ctx),
              RunOutcome::ShowDialogAgain);
    EXPECT_EQ(ctx.messages, std::vector<std::string>{"The size of each level is not equal."});
}

} // namespace
} // namespace tallyra
