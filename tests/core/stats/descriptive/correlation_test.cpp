/*
 * Checks the covariance and Pearson correlation reports on a four-column fixture, and the messages
 * for selections that are refused. Each run writes to its own RecordingContext. Tables are
 * compared line by line, and refused runs must leave the report document empty.
 */
#include "core/report/report_document.h"
#include "core/stats/descriptive/correlation.h"
#include "core/worksheet/workbook.h"
#include "support/recording_context.h"

#include <gtest/gtest.h>

namespace tallyra {
namespace {

using test::RecordingContext;
using test::lines;

// A: 1 2 3 4, B: 2 4 6 8, C: 5 5 5 5, D: nine values.
Workbook fixture() {
    Workbook b;
    const char* names[] = {"A", "B", "C", "D"};
    for (int c = 1; c <= 4; ++c)
        b.setTextRC(1, c, names[c - 1]);
    for (int i = 1; i <= 4; ++i) {
        // B is exactly twice A, so their correlation is 1, and C is constant.
        b.setNumberRC(i + 1, 1, i);
        b.setNumberRC(i + 1, 2, 2 * i);
        b.setNumberRC(i + 1, 3, 5);
    }
    // D has nine values, so it differs in length from the four-value columns.
    for (int i = 1; i <= 9; ++i)
        b.setNumberRC(i + 1, 4, i);
    return b;
}

TEST(Correlation, CovarianceAndCorrelationTables) {
    Workbook book = fixture();
    RecordingContext cov;
    runCovariance(book, {{"C1:A", "C2:B"}, "2", {}}, cov);
    // Variances use n − 1: 1 to 4 gives 5/3 = 1.66667, B gives four times that (6.66667), and the
    // covariance is twice it (3.33333).
    EXPECT_EQ(lines(cov), (std::vector<std::string>{"", "Covariance: A, B", "", "\tA\tB\t",
                                                   "A\t1.66667\t3.33333", "B\t3.33333\t6.66667"}));
    RecordingContext cor;
    runCorrelation(book, {{"C1:A", "C2:B", "C3:C"}, "2", {}}, cor);
    // C has zero variance, so every correlation involving it except its diagonal is printed as a
    // star.
    EXPECT_EQ(lines(cor), (std::vector<std::string>{
                              "", "Correlations: A, B, C", "", "\tA\tB\tC\t",
                              "A\t1.00000\t1.00000\t*", "B\t1.00000\t1.00000\t*",
                              "C\t*\t*\t1.00000", "", "Cell Contents: Pearson correlation"}));
}

TEST(Correlation, TheSameColumnTwiceGivesIdenticalRows) {
    Workbook book = fixture();
    RecordingContext ctx;
    // The variance of 1 to 9 is 60 / 8 = 7.5, and choosing D twice gives two identical rows.
    runCovariance(book, {{"C4:D", "C4:D"}, "2", {}}, ctx);
    std::vector<std::string> text = lines(ctx);
    EXPECT_EQ(text[4], "D\t7.50000\t7.50000");
    EXPECT_EQ(text[5], text[4]);
}

TEST(Correlation, RefusedSelectionsWriteNothing) {
    Workbook book = fixture();
    const struct {
        std::vector<std::string> vars;
        std::vector<std::string> messages;
        std::vector<std::string> warnings;
    } cases[] = {
        {{}, {"Please select one or more Variables"}, {}},
        {{"C1:A"},
         {"Invalid variables.\r\nToo few items.\r\nUse 2 or more numeric columns of equal length."},
         {}},
        {{"C1:A", "C4:D"},
         {"Invalid variables.\r\nColumn lengths differ.\r\nUse 2 or more numeric columns of "
          "equal length."},
         {}},
        {{"C1:A", "C7:"},
         {"Data null or error!", "Invalid variables.\r\nColumn lengths differ.\r\nUse 2 or more "
                                 "numeric columns of equal length."},
         {}},
        {{"C7:", "C1:A"}, {"Data null or error!"}, {}},
    };
    for (const auto& c : cases) {
        RecordingContext ctx;
        runCorrelation(book, {c.vars, "2", {}}, ctx);
        EXPECT_EQ(ctx.messages, c.messages);
        // No refused selection writes anything to the report.
        EXPECT_TRUE(ctx.reportDocument()->empty());
    }
}

} // namespace
} // namespace tallyra
