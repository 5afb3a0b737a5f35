/*
 * Checks the descriptive statistics report, two tab-separated tables per run, on a fixture of
 * columns of 10, 3, 4 and 2 values plus one with an empty first cell. Statistics that are
 * undefined for a column print as stars. A column without data stops the run but keeps the rows
 * already written. Malformed column or row entries throw Error. The last case checks that the
 * command form produces the same lines as a direct call.
 */
#include "core/command/command.h"
#include "core/error.h"
#include "core/report/report_document.h"
#include "core/stats/descriptive/describe.h"
#include "core/worksheet/workbook.h"
#include "support/recording_context.h"

#include <gtest/gtest.h>

namespace tallyra {
namespace {

using test::RecordingContext;
using test::lines;

// Column A: Weight 1..10; B: 2, 4, 9; C: 1..4; D: 5, 7; E: empty first cell.
Workbook fixture() {
    Workbook b;
    b.setTextRC(1, 1, "Weight");
    for (int i = 1; i <= 10; ++i)
        b.setNumberRC(i + 1, 1, i);
    b.setTextRC(1, 2, "Three");
    for (double v : {2.0, 4.0, 9.0})
        b.setNumberRC(b.sheet().columnLength(2) + 1, 2, v);
    b.setTextRC(1, 3, "Four");
    for (int i = 1; i <= 4; ++i)
        b.setNumberRC(i + 1, 3, i);
    b.setTextRC(1, 4, "Two");
    b.setNumberRC(2, 4, 5);
    b.setNumberRC(3, 4, 7);
    b.setTextRC(1, 5, "Gap");
    // Row 2 of the Gap column is left empty, so the column has no value where the data is read
    // from.
    b.setNumberRC(3, 5, 1);
    return b;
}

TEST(Describe, ReportsBothTablesWithUndefinedCellsAsStars) {
    Workbook book = fixture();
    RecordingContext ctx;
    runDescribe(book, {{"C1:Weight", "C2:Three", "C3:Four", "C4:Two"}, "2", {}}, ctx);
    EXPECT_TRUE(ctx.messages.empty());
    // Weight is 1 to 10: the SD is 3.02765 and SEMean = 3.02765 / √10 = 0.95743. Three is 2, 4, 9:
    // deviations of −3, −1 and 4 give a variance of 26 / 2 = 13, an SD of 3.60555 and an SEMean of
    // 3.60555 / √3 = 2.08167. With two values, Two gets stars for all its shape statistics.
    EXPECT_EQ(lines(ctx),
              (std::vector<std::string>{
                  "",
                  "Descriptive Statistics",
                  "Variable\tN\tMean\tMedian\tTrMean\tStd.Dev.\tSEMean\tMin\tMax",
                  "Weight\t10.00000\t5.50000\t5.50000\t5.50000\t3.02765\t0.95743\t1.00000\t"
                  "10.00000\t",
                  "Three\t3.00000\t5.00000\t4.00000\t5.00000\t3.60555\t2.08167\t2.00000\t9.00000\t",
                  "Four\t4.00000\t2.50000\t2.50000\t2.50000\t1.29099\t0.64550\t1.00000\t4.00000\t",
                  "Two\t2.00000\t6.00000\t6.00000\t6.00000\t1.41421\t1.00000\t5.00000\t7.00000\t",
                  "Variable\tQ1\tQ3\tIQR\tKurtosis\tSkewness",
                  "Weight\t2.75000\t8.25000\t5.50000\t-1.20000\t0.00000\t",
                  "Three\t2.00000\t9.00000\t7.00000\t*\t1.15207\t",
                  "Four\t1.25000\t3.75000\t2.50000\t-1.20000\t0.00000\t",
                  "Two\t*\t*\t*\t*\t*\t",
              }));
    EXPECT_EQ(ctx.reportDocument()->reportEndCount(), 1);
}

TEST(Describe, StopsAtAColumnWithoutDataKeepingWhatWasWritten) {
    Workbook book = fixture();
    RecordingContext ctx;
    runDescribe(book, {{"C1:Weight", "C5:Gap", "C3:Four"}, "2", {}}, ctx);
    EXPECT_EQ(ctx.messages, std::vector<std::string>{"Data null or error!"});
    std::vector<std::string> text = lines(ctx);
    // Four lines means a blank, the title, the header and the Weight row. The run stopped at Gap
    // before writing Four, and the report was left without an end.
    ASSERT_EQ(text.size(), 4u);
    EXPECT_EQ(text[3].substr(0, 16), "Weight\t10.00000\t");
    EXPECT_EQ(ctx.reportDocument()->reportEndCount(), 0);
}

TEST(Describe, EmptySelectionLeavesOnlyTheEmptyLine) {
    Workbook book = fixture();
    RecordingContext ctx;
    runDescribe(book, {{}, "2", {}}, ctx);
    EXPECT_EQ(ctx.messages, std::vector<std::string>{"Please select one or more Variables"});
    // The opening blank line is written before the selection is checked.
    EXPECT_EQ(lines(ctx), std::vector<std::string>{""});
}

TEST(Describe, MalformedInputEndsWithTheConversionMessage) {
    Workbook book = fixture();
    RecordingContext ctx;
    // A bad column reference and a non-numeric start row both end in Error rather than a message.
    EXPECT_THROW(runDescribe(book, {{"Cx:oops"}, "2", {}}, ctx), Error);
    EXPECT_THROW(runDescribe(book, {{"C1:Weight"}, "two", {}}, ctx), Error);
}

TEST(Describe, SingleValueAndConstantColumns) {
    Workbook book;
    book.setTextRC(1, 1, "One");
    book.setNumberRC(2, 1, 4);
    book.setTextRC(1, 2, "Flat");
    for (int r = 2; r <= 6; ++r)
        book.setNumberRC(r, 2, 3);
    RecordingContext ctx;
    runDescribe(book, {{"C1:One", "C2:Flat"}, "2", {}}, ctx);
    std::vector<std::string> text = lines(ctx);
    // With one value, the standard deviation and SEMean print as stars, while the other statistics
    // equal the value.
    EXPECT_EQ(text[3], "One\t1.00000\t4.00000\t4.00000\t4.00000\t*\t*\t4.00000\t4.00000\t");
    EXPECT_EQ(text[6], "One\t*\t*\t*\t*\t*\t");
    // The constant column has Q1 = Q3 = 3 and an IQR of 0. Its kurtosis and skewness are undefined
    // because the SD is zero.
    EXPECT_EQ(text[7], "Flat\t3.00000\t3.00000\t0.00000\t*\t*\t");
}

TEST(Describe, TheCommandFormRunsTheSameReport) {
    Workbook book = fixture();
    RecordingContext viaCommand, direct;
    // C1 names the column by number and Four names it by header. Both must resolve to the columns
    // the direct call lists.
    commandRegistry().execute("describe vars=C1,Four first-row=2", book, viaCommand);
    runDescribe(book, {{"C1:Weight", "C3:Four"}, "2", {}}, direct);
    EXPECT_EQ(lines(viaCommand), lines(direct));
}

} // namespace
} // namespace tallyra
