/*
 * Checks goodness-of-fit through test::batch. A Gamma fit writes its report and exports its plot,
 * while a Beta fit on the same data is refused with no report and no chart.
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

TEST(GoodnessOfFitBatch, ReportsAndDrawsOrRefusesBeforeDrawing) {
    TempDir dir;
    std::string text = "Wait\n";
    for (int i = 1; i <= 50; ++i)
        text += std::to_string(0.5 + (i * 37 % 50) / 10.0) + "\n";
    auto data = dir.write("d.txt", text);
    auto charts = dir.file("charts");
    BatchResult r = batch({data.string(), "--run",
                           "goodness-of-fit var=Wait distribution=Gamma intervals=6 alpha=0.01",
                           "--charts", charts.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("Chi-Squared Goodness-of-Fit test : Wait\n\nHo: Distribution fits the "
                         "data\nHa: Distribution does not fit the data\n\nTested significance : "),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\nAlpha : 0.01\n"), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::exists(charts / "01-Goodness_of_Fit_plot_for_Wait.png"));

    auto refusedCharts = dir.file("refused");
    // Values up to 5.4 fall outside the Beta range of 0 to 1, so the fit is refused before
    // anything is drawn.
    r = batch({data.string(), "--run", "goodness-of-fit var=Wait distribution=Beta", "--charts",
               refusedCharts.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("Beta fit: every value must lie strictly between 0 and 1."),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(std::filesystem::exists(refusedCharts / "01-Goodness_of_Fit_plot_for_Wait.png"));
}

} // namespace
} // namespace tallyra
