/*
 * Tests the replicated factorial analysis of variance, both through runReplicatedFactorialAnalysis
 * on a worksheet and through replicatedFactorialTable on plain level codes. The two-factor builder
 * has two replicates per cell, and its sums of squares are known exactly, so both the report lines
 * and the table fields can be checked against them. Layouts with unequal replicates or none must
 * be refused with one message. A design produced by the full-factorial command must be accepted as
 * it stands.
 */
#include "core/command/command.h"
#include "core/report/report_document.h"
#include "core/stats/distributions/distributions.h"
#include "core/stats/doe/replicated_factorial_analysis.h"
#include "core/worksheet/workbook.h"
#include "support/recording_context.h"

#include <gtest/gtest.h>

namespace tallyra {
namespace {

using test::RecordingContext;

// A (text levels) × B (numbers) with two replicates of each combination;
// sums of squares worked out by hand from the cell means:
// SS_A = 507/25, SS_B = 3488/75, SS_AB = 146/25, SS_error = 63/50.
Workbook twoByThree(double offset = 0) {
    // A has two levels and B has three, and each of the six cells is run twice in adjacent rows.
    const char* a[] = {"Low", "Low", "Low", "Low", "Low", "Low",
                       "High", "High", "High", "High", "High", "High"};
    const int b[] = {1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3};
    const double y[] = {12.1, 12.9, 14.0, 14.6, 15.2, 16.0, 13.5, 13.1, 16.8, 17.4, 20.1, 19.5};
    Workbook book;
    book.setTextRC(1, 1, "A");
    book.setTextRC(1, 2, "B");
    book.setTextRC(1, 3, "Y");
    for (int i = 0; i < 12; ++i) {
        book.setTextRC(i + 2, 1, a[i]);
        book.setNumberRC(i + 2, 2, b[i]);
        book.setNumberRC(i + 2, 3, y[i] + offset);
    }
    return book;
}

TEST(ReplicatedFactorialAnalysis, FullModelAgainstThePureError) {
    // The same table must appear when every response is raised by 1e8, so the sums of squares must
    // not lose digits to a large common mean.
    for (double offset : {0.0, 1e8}) {
        Workbook book = twoByThree(offset);
        RecordingContext ctx;
        ASSERT_EQ(runReplicatedFactorialAnalysis(book, {"C3:Y", {"C1:A", "C2:B"}}, ctx),
                  RunOutcome::Reported);
        const std::string report = ctx.reportDocument()->plainText();
        EXPECT_NE(report.find("Analysis of Variance for Y"), std::string::npos);
        // F for A X B is its mean square over the error's, 2.92 / 0.21 = 13.9048, where the error
        // mean square is 1.26 / 6 = 0.21.
        EXPECT_NE(report.find("A X B\t2\t5.8400\t2.9200\t13.9048\t"), std::string::npos) << report;
        EXPECT_NE(report.find("error\t6\t1.2600\t0.2100\t"), std::string::npos) << report;
        // The total is 20.28 + 46.5067 + 5.84 + 1.26 = 73.8867 on 12 − 1 = 11 degrees of freedom.
        EXPECT_NE(report.find("total\t11\t73.8867\t"), std::string::npos) << report;
    }
    // The numbers behind the table, to the digits the data allow.
    const std::vector<std::vector<int>> codes = {{0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1},
                                                 {0, 0, 1, 1, 2, 2, 0, 0, 1, 1, 2, 2}};
    const std::vector<double> y = {12.1, 12.9, 14.0, 14.6, 15.2, 16.0,
                                   13.5, 13.1, 16.8, 17.4, 20.1, 19.5};
    // The arguments are the responses, the codes per factor, the level counts per factor and the
    // factor names; effects come back as A, B, then A × B.
    const ReplicatedFactorialTable t = replicatedFactorialTable(y, codes, {2, 3}, {"A", "B"});
    ASSERT_EQ(t.effects.size(), 3u);
    EXPECT_NEAR(t.effects[0].SS, 507.0 / 25, 1e-11);
    EXPECT_NEAR(t.effects[1].SS, 3488.0 / 75, 1e-11);
    EXPECT_NEAR(t.effects[2].SS, 146.0 / 25, 1e-11);
    EXPECT_EQ(t.effects[2].df, 2);
    // The error degrees of freedom are 12 runs less 6 cell means, which is 6.
    EXPECT_NEAR(t.SSe, 63.0 / 50, 1e-11);
    EXPECT_EQ(t.dfe, 6);
    // F for A is SS_A over SSe/dfe, with (63/50) / 6 = 63/300.
    EXPECT_NEAR(t.effects[0].F, (507.0 / 25) / (63.0 / 300), 1e-9);
    // The p value must match FCDFC at the same F, with B's 3 − 1 = 2 and the error's 6 degrees of
    // freedom.
    EXPECT_DOUBLE_EQ(t.effects[1].p, FCDFC(t.effects[1].F, 2, 6));
}

TEST(ReplicatedFactorialAnalysis, RefusesLayoutsWithoutEqualReplicates) {
    Workbook unbalanced = twoByThree();
    unbalanced.setNumberRC(13, 2, 2); // the last High run moves from B = 3 to B = 2
    // This layout has a single factor whose two levels are each run once, so no cell has a
    // replicate.
    Workbook once;
    once.setTextRC(1, 1, "A");
    once.setTextRC(1, 2, "Y");
    for (int r = 2; r <= 3; ++r) {
        once.setNumberRC(r, 1, r);
        once.setNumberRC(r, 2, r * 1.5);
    }
    // Both layouts must be refused with the same single message and ShowDialogAgain.
    for (Workbook* book : {&unbalanced, &once}) {
        RecordingContext ctx;
        const std::string response = book == &once ? "C2:Y" : "C3:Y";
        const std::vector<std::string> factors =
            book == &once ? std::vector<std::string>{"C1:A"}
                          : std::vector<std::string>{"C1:A", "C2:B"};
        EXPECT_EQ(runReplicatedFactorialAnalysis(*book, {response, factors}, ctx),
                  RunOutcome::ShowDialogAgain);
        ASSERT_EQ(ctx.messages.size(), 1u);
        EXPECT_EQ(ctx.messages[0], "Every combination of the factors' levels must be run the "
                                   "same number of times, at least twice (the replicates).");
    }
}

// A design the program generates with replicates is analysed with them,
// with nothing added by hand.
TEST(ReplicatedFactorialAnalysis, AnalysesTheProgramsOwnReplicatedDesign) {
    Workbook book;
    RecordingContext ctx;
    commandRegistry().execute("full-factorial factors=2 replicates=2 names=P,Q seed=7", book, ctx);
    const int last = book.lastCol();
    book.setTextRC(1, last + 1, "Y");
    for (int r = 2; r <= book.lastRow(); ++r)
        book.setNumberRC(r, last + 1, 10 + r % 3 + 2 * book.numberRC(r, last));
    EXPECT_EQ(commandRegistry().execute("replicated-factorial-analysis response=Y factors=P,Q",
                                        book, ctx),
              RunOutcome::Reported);
    const std::string report = ctx.reportDocument()->plainText();
    // One degree of freedom for P X Q and four for error fit two two-level factors run twice:
    // eight runs in four cells leave 8 − 4 = 4.
    EXPECT_NE(report.find("P X Q\t1\t"), std::string::npos) << report;
    EXPECT_NE(report.find("error\t4\t"), std::string::npos) << report;
    EXPECT_TRUE(ctx.messages.empty());
}

} // namespace
} // namespace tallyra
