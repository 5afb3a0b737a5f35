/*
 * Runs the time-series commands acf, autocovariance, pacf and tsplot through test::batch on the
 * twelve values 1 to 12. Each test checks reported numbers, stored columns or exported charts,
 * then a refused option, which exits 1 with its message.
 */
#include "support/batch_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace tallyra {
namespace {

using test::TempDir;

using test::batch;
using test::BatchResult;

const char* const kData = "Sales\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n";

TEST(CorrelogramBatch, Acf) {
    TempDir dir;
    auto data = dir.write("d.txt", kData);
    auto saved = dir.file("out.txt");
    BatchResult r = batch({data.string(), "--run",
                           "acf var=Sales number-of-lags=yes lags=2 store=yes", "--save",
                           saved.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    // With mean 6.5, the squared deviations sum to 143. The lag 1 cross products sum to 107.25 and
    // the lag 2 ones to 72.5, so the values are 107.25/143 = 0.75 and 72.5/143 = 0.5070.
    EXPECT_NE(r.out.find("Autocorrelation Function:Sales\n\nACF of Sales\n1\t0.7500\n2\t0.5070\n"),
              std::string::npos)
        << r.out;
    // store=yes adds column CORR1 with the two values written at their own precision; rows below
    // lag 2 leave it empty.
    EXPECT_NE(TempDir::read(saved).find("Sales\tCORR1\n1\t0.75\n2\t0.507\n3\n"),
              std::string::npos)
        << TempDir::read(saved);

    // A refused lag count writes no report at all.
    r = batch({data.string(), "--run", "acf var=Sales number-of-lags=yes lags=0"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("The number of lags must be 1 or more."), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

TEST(CorrelogramBatch, Autocovariance) {
    TempDir dir;
    auto data = dir.write("d.txt", kData);
    BatchResult r = batch({data.string(), "--run", "autocovariance var=C1 number-of-lags=yes lags=2"});
    EXPECT_EQ(r.code, 0) << r.err;
    // Autocovariance divides the same sums by 12: 143/12 = 11.9167 at lag 0 and 107.25/12 = 8.9375
    // at lag 1.
    EXPECT_NE(r.out.find("AutoCov of Sales\n0\t11.9167\n1\t8.9375\n"), std::string::npos) << r.out;
    r = batch({data.string(), "--run", "autocovariance var=C1 number-of-lags=yes lags=x"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("Not a number or empty value in lags."), std::string::npos) << r.err;
}

TEST(CorrelogramBatch, Pacf) {
    TempDir dir;
    auto data = dir.write("d.txt", kData);
    auto charts = dir.file("charts");
    BatchResult r = batch({data.string(), "--run", "pacf var=Sales store=yes graphs=boxplot",
                           "--charts", charts.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("Partial autocovariance Function:Sales"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n10\t"), std::string::npos) << r.out; // 11 default lags
    // The boxplot is the first chart exported, hence the 01- at the start of its name.
    EXPECT_TRUE(std::filesystem::exists(charts / "01-Boxplot_of_Sales.png"));

    auto shortData = dir.write("s.txt", "Sales\n1\n2\n3\n");
    r = batch({shortData.string(), "--run", "pacf var=Sales"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("The length of data is too small."), std::string::npos) << r.err;
}

TEST(CorrelogramBatch, TimeSeriesPlotDrawsIntoTheChartsFolder) {
    TempDir dir;
    auto data = dir.write("d.txt", kData);
    auto charts = dir.file("charts");
    BatchResult r = batch({data.string(), "--run",
                           "tsplot var=Sales calendar=yes labels=\"Day Month Year\" day=30 "
                           "month=12 year=2023",
                           "--charts", charts.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // The plot writes no report text, so its only output is the PNG file; a size over 1000 bytes
    // shows it holds a drawing.
    EXPECT_GT(std::filesystem::file_size(charts / "01-Time_Series_Plot__Sales.png"), 1000u);

    // month=13 lies outside 1 to 12, so the run is refused.
    r = batch({data.string(), "--run", "tsplot var=Sales calendar=yes labels=Month month=13"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("Invalid value for month!Use a single integer constant >=1 and <=12."),
              std::string::npos)
        << r.err;
}

} // namespace
} // namespace tallyra
