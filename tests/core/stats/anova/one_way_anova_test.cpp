/*
 * Runs the one-way ANOVA on a small workbook and checks its report lines, the refusals that show a
 * message or warning and write nothing, the option errors that throw Error, and the oneway-anova
 * batch command with its charts. RecordingContext collects every message, warning, report line and
 * chart for comparison.
 */
#include "core/command/command.h"
#include "core/error.h"
#include "core/report/report_document.h"
#include "core/stats/anova/one_way_anova.h"
#include "core/worksheet/workbook.h"
#include "support/recording_context.h"

#include <gtest/gtest.h>

namespace tallyra {
namespace {

using test::RecordingContext;
using test::lines;

// X: 1..5; Y: 3, 4, 5, 6, 8; Z: six values; W: a text in row 4.
Workbook fixture() {
    Workbook b;
    const char* names[] = {"X", "Y", "Z", "W"};
    for (int c = 1; c <= 4; ++c)
        b.setTextRC(1, c, names[c - 1]);
    const double y[] = {3, 4, 5, 6, 8};
    for (int i = 0; i < 5; ++i) {
        b.setNumberRC(i + 2, 1, i + 1);
        b.setNumberRC(i + 2, 2, y[i]);
        b.setNumberRC(i + 2, 4, i);
    }
    // Z gets six values against X's five, so pairing X with Z gives columns of unequal length for
    // the third refusal case.
    for (int i = 0; i < 6; ++i)
        b.setNumberRC(i + 2, 3, 10 - i);
    b.setTextRC(4, 4, "n/a");
    return b;
}

TEST(OneWayAnova, Report) {
    Workbook book = fixture();
    RecordingContext ctx;
    // Variables are given as "C<column>:<name>" and alpha as text, which is converted when the run
    // starts.
    runOneWayAnova(book, {{"C1:X", "C2:Y"}, "0.05", "2", {}}, ctx);
    EXPECT_TRUE(ctx.messages.empty());
    EXPECT_EQ(lines(ctx), (std::vector<std::string>{
                              "",
                              "One-Way ANOVA:X,Y",
                              "",
                              "Source\tSum Sqr.\tDeg. Free.\tMean Sqr.\tProb.\tF-ratio\tF-critical",
                              "Between grp.\t12.1000\t1\t12.1000\t0.0836\t3.9032\t5.3177",
                              "Within grp.\t24.8000\t8\t3.1000\t\t\t",
                              "Total\t36.9000\t9\t\t\t\t",
                          }));
    // A whole run closes exactly one report.
    EXPECT_EQ(ctx.reportDocument()->reportEndCount(), 1);
}

TEST(OneWayAnova, RefusalsWriteNothing) {
    const struct {
        OneWayAnovaOptions options;
        std::vector<std::string> messages;
        std::vector<std::string> warnings;
    } cases[] = {
        {{{"C1:X", "C2:Y"}, "", "2", {}}, {"Alpha value needed."}, {}},
        {{{"C1:X"}, "0.05", "2", {}}, {"Please select two or more Variables"}, {}},
        {{{"C1:X", "C3:Z"}, "0.05", "2", {}},
         {"lack of asymmetry or null values in the selected range.Null value is not supported "
          "in this version."},
         {}},
        {{{"C1:X", "C4:W"}, "0.05", "2", {}}, {}, {"Invalid data type at row 4."}},
        {{{"C1:X", "C2:Y"}, "0.05", "8", {}}, {"Data null or error!"}, {}},
    };
    // Each case runs on a fresh fixture, and no refusal may leave report lines behind.
    for (const auto& c : cases) {
        Workbook book = fixture();
        RecordingContext ctx;
        runOneWayAnova(book, c.options, ctx);
        EXPECT_EQ(ctx.messages, c.messages);
        EXPECT_EQ(ctx.warnings, c.warnings);
        EXPECT_TRUE(lines(ctx).empty());
    }
}

TEST(OneWayAnova, ConversionErrorsThrow) {
    Workbook book = fixture();
    RecordingContext ctx;
    // Unparsable alpha text and a non-numeric column reference throw, unlike an empty alpha, which
    // only shows a message.
    EXPECT_THROW(runOneWayAnova(book, {{"C1:X", "C2:Y"}, "abc", "2", {}}, ctx), Error);
    EXPECT_THROW(runOneWayAnova(book, {{"C1:X", "Cy:Y"}, "0.05", "2", {}}, ctx), Error);
}

TEST(OneWayAnova, BatchCommand) {
    Workbook book = fixture();
    RecordingContext ctx;
    // Variables may be named ("X") or given by column ("C2").
    commandRegistry().execute("oneway-anova vars=X,C2 alpha=0.01 graphs=boxplot,scatter", book,
                              ctx);
    ASSERT_EQ(lines(ctx).size(), 7u);
    // The seven lines are blank, title, blank, header and three rows, so index 4 is Between. Only
    // the critical value changes from the 0.05 run: 11.2586 against 5.3177.
    EXPECT_EQ(lines(ctx)[4], "Between grp.\t12.1000\t1\t12.1000\t0.0836\t3.9032\t11.2586");
    // The charts of every group column, after the report.
    ASSERT_EQ(ctx.charts().size(), 4u);
    EXPECT_EQ(ctx.charts()[0].caption, "Scatter plot of X");
    EXPECT_EQ(ctx.charts()[3].caption, "Boxplot of Y");
}

} // namespace
} // namespace tallyra
