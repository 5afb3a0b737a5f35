/*
 * Tests storeResultSeries, which appends named numeric series as new columns after the last used
 * one, adds the run number to each name and rounds each value to the decimals of a report format
 * string, and StorageRunCounter, which supplies that run number. The cases cover rounding, values
 * too large to round, refusing a store that would not fit without writing any column, and when the
 * counter moves on.
 */
#include "core/error.h"
#include "core/worksheet/columns.h"
#include "core/worksheet/result_storage.h"
#include "core/worksheet/workbook.h"

#include "support/recording_context.h"

#include <gtest/gtest.h>

#include <limits>

namespace tallyra {
namespace {

TEST(ResultStorage, SeriesGoAfterTheLastColumnRoundedAsReported) {
    Workbook book;
    book.setTextRC(1, 1, "Sales");
    book.setNumberRC(2, 1, 10);
    // Run number 3, first data row 2, four decimals; column 1 is taken by Sales, so FITS3 lands in
    // column 2 and RESI3 in column 3, and 1.234567 becomes 1.2346.
    storeResultSeries(book, {{"FITS", {1.234567, 2.5}}, {"RESI", {-0.000049}}}, 3, 2, "0.0000");
    EXPECT_EQ(book.textRC(1, 2), "FITS3");
    EXPECT_EQ(book.numberRC(2, 2), 1.2346);
    EXPECT_EQ(book.numberRC(3, 2), 2.5);
    EXPECT_EQ(book.textRC(1, 3), "RESI3");
    // The comparison with 0.0 also holds if the stored zero is negative.
    EXPECT_EQ(book.numberRC(2, 3), 0.0); // -0.000049 prints 0.0000
}

// Rounding the largest doubles to the report's decimals would overflow;
// they are stored as the numbers they are, still readable as data.
TEST(ResultStorage, ValuesTheFormatCannotRoundStayNumbers) {
    const double big = std::numeric_limits<double>::max();
    const double inf = std::numeric_limits<double>::infinity();
    Workbook book;
    // Maximum, negated maximum, 1e300 and infinity must come back unchanged under a five-decimal
    // format.
    storeResultSeries(book, {{"FITS", {big, -big, 1e300, inf}}}, 1, 2, "0.00000");
    EXPECT_EQ(book.numberRC(2, 1), big);
    EXPECT_EQ(book.numberRC(3, 1), -big);
    EXPECT_EQ(book.numberRC(4, 1), 1e300);
    EXPECT_EQ(book.numberRC(5, 1), inf);
    for (int row = 2; row <= 5; ++row)
        EXPECT_EQ(book.typeRC(row, 1), kNumber) << row;
    test::RecordingContext ctx;
    // All four read back as numbers with no warning, so none was stored as text.
    EXPECT_EQ(readNumericColumn(&book, 1, 2, ctx).size(), 4u);
    EXPECT_TRUE(ctx.warnings.empty());
}

TEST(ResultStorage, AStorageRunThatCannotFitWritesNothing) {
    Workbook book;
    // Only column kMaxCols is free but two series need two columns; lastCol staying put shows the
    // first series was not written either.
    book.setNumberRC(1, kMaxCols - 1, 1);
    EXPECT_THROW(storeResultSeries(book, {{"A", {1}}, {"B", {2}}}, 1, 2, "0.00"), Error);
    EXPECT_EQ(book.lastCol(), kMaxCols - 1);
}

TEST(ResultStorage, RunNumberAdvancesWheneverTheStorageDialogExists) {
    // The counter starts at 1, stays there after a run without the dialog and advances after one
    // with it.
    StorageRunCounter counter;
    EXPECT_EQ(counter.current(), 1);
    counter.finishRun(false);
    EXPECT_EQ(counter.current(), 1);
    counter.finishRun(true); // opened once, nothing ticked: still advances
    EXPECT_EQ(counter.current(), 2);
}

} // namespace
} // namespace tallyra
