#include "core/error.h"
#include "core/worksheet/result_storage.h"
#include "core/worksheet/workbook.h"

#include <gtest/gtest.h>

namespace tallyra {
namespace {

TEST(ResultStorage, SeriesGoAfterTheLastColumnRoundedAsReported) {
    Workbook book;
    book.setTextRC(1, 1, "Sales");
    book.setNumberRC(2, 1, 10);
    storeResultSeries(book, {{"FITS", {1.234567, 2.5}}, {"RESI", {-0.000049}}}, 3, 2, "0.0000");
    EXPECT_EQ(book.textRC(1, 2), "FITS3");
    EXPECT_EQ(book.numberRC(2, 2), 1.2346);
    EXPECT_EQ(book.numberRC(3, 2), 2.5);
    EXPECT_EQ(book.textRC(1, 3), "RESI3");
    EXPECT_EQ(book.numberRC(2, 3), 0.0); // -0.000049 prints 0.0000
}

TEST(ResultStorage, AStorageRunThatCannotFitWritesNothing) {
    Workbook book;
    book.setNumberRC(1, kMaxCols - 1, 1);
    EXPECT_THROW(storeResultSeries(book, {{"A", {1}}, {"B", {2}}}, 1, 2, "0.00"), Error);
    EXPECT_EQ(book.lastCol(), kMaxCols - 1);
}

TEST(ResultStorage, RunNumberAdvancesWheneverTheStorageDialogExists) {
    StorageRunCounter counter;
    EXPECT_EQ(counter.current(), 1);
    counter.finishRun(false);
    EXPECT_EQ(counter.current(), 1);
    counter.finishRun(true); // opened once, nothing ticked: still advances
    EXPECT_EQ(counter.current(), 2);
}

} // namespace
} // namespace tallyra
