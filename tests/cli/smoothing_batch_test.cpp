/*
 * Runs a seasonal decomposition of eight sales values from the command line. It checks the report,
 * the chart files and the columns added to the saved worksheet.
 */
#include "cli/batch_runner.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace tallyra {
namespace {

using test::TempDir;

// A smoothing command from the command line: report, chart files and the
// stored columns in the saved worksheet.
TEST(SmoothingBatch, DecompositionReportsDrawsAndStores) {
    TempDir dir;
    auto data = dir.write("d.txt", "Sales\n10\n20\n15\n30\n12\n24\n18\n35\n");
    auto charts = dir.file("charts");
    auto saved = dir.file("out.txt");
    std::ostringstream out, err;
    // season=4 over eight values gives two full seasons. Forecasts start after row 8, and
    // store=fits,forecasts asks for two new columns in the saved sheet.
    const int code = runBatch({data.string(), "--run",
                               "decomposition var=Sales season=4 forecasts=yes forecast-count=2 "
                               "forecast-origin=8 storage=yes store=fits,forecasts",
                               "--charts", charts.string(), "--save", saved.string()},
                              out, err);
    EXPECT_EQ(code, 0) << err.str();
    EXPECT_NE(out.str().find("Time Series Decomposition:Sales"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("2\t10\t"), std::string::npos) << out.str();
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(charts))
        ++files;
    // This one command writes four chart files.
    EXPECT_EQ(files, 4);
    const std::string sheet = TempDir::read(saved);
    // The stored columns follow the data in the order asked, fits then forecasts, named FITS1 and
    // FORE1.
    EXPECT_EQ(sheet.substr(0, sheet.find('\n')), "Sales\tFITS1\tFORE1");
}

} // namespace
} // namespace tallyra
