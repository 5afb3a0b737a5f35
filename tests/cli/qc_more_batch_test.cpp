/*
 * Exercises the capability, Pareto and probability-plot commands of tallyra-batch on one generated
 * sheet. Each test checks report lines and chart file names, and checks that refused input ends
 * the run with code 1 and its message.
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

// Diameters with their batch IDs, defect labels, and a frequency table.
std::string data() {
    // Twelve rows: Batch is A for rows 0..5 and B after. Defect fills only the first six rows, and
    // Cause and Count only the first three, so later cells are empty.
    std::string text = "Diameter\tBatch\tDefect\tCause\tCount\n";
    const char* defects[] = {"Scratch", "Dent", "Scratch", "Crack", "Dent", "Scratch"};
    const char* causes[] = {"Heat", "Tool", "Dust"};
    const int counts[] = {4, 9, 4};
    for (int i = 0; i < 12; ++i) {
        // std::to_string prints six decimals; for example, i = 4 gives 10 + 0.4 - 0.07 = 10.33,
        // written as 10.330000.
        text += std::to_string(10 + 0.1 * (i % 5) - 0.07 * (i % 3)) + "\t" +
                (i < 6 ? "A" : "B") + "\t" + (i < 6 ? defects[i] : "") + "\t" +
                (i < 3 ? causes[i] : "") + "\t" + (i < 3 ? std::to_string(counts[i]) : "") +
                "\n";
    }
    return text;
}

TEST(QcMoreBatch, Capability) {
    TempDir dir;
    auto file = dir.write("d.txt", data());
    // mean and sigma are given, so the report shows them rather than estimates; Cp = (10.5 - 9.8)
    // / (6 × 0.2) = 0.7 / 1.2 = 0.5833.
    BatchResult r = batch({file.string(), "--run",
                           "capability data=Diameter subgroup=C2 lsl=9.8 usl=10.5 mean=10.1 "
                           "sigma=0.2 first-row=2 intervals=4",
                           "--charts", dir.file("charts").string(), "--chart-format", "svg"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("Process Capability Analysis:Diameter"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Mean\t10.1000"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("StDev(Within)\t0.2000"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Cp\t0.5833"), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::exists(dir.file("charts") / "01-CAPA___Diameter.svg"));

    // Without lsl or usl the command is refused and the run fails with code 1.
    r = batch({file.string(), "--run", "capability data=C1 subgroup=3"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("You didn't specify any lower or upper specification limit."),
              std::string::npos);
}

TEST(QcMoreBatch, Pareto) {
    TempDir dir;
    auto file = dir.write("d.txt", data());
    // Each command runs in its own batch, so both chart files are numbered 01 and differ only by
    // column name.
    for (const char* command : {"pareto data=Defect", "pareto table=yes labels=Cause "
                                                       "frequencies=Count first-row=2"}) {
        BatchResult r = batch({file.string(), "--run", command, "--charts",
                               dir.file("charts").string(), "--chart-format", "svg"});
        EXPECT_EQ(r.code, 0) << r.err;
    }
    EXPECT_TRUE(std::filesystem::exists(dir.file("charts") / "01-Pareto_Chart__Defect.svg"));
    EXPECT_TRUE(std::filesystem::exists(dir.file("charts") / "01-Pareto_Chart__Cause.svg"));
    // A labels column and a frequencies column that name the same column, C4, are refused.
    BatchResult r = batch({file.string(), "--run", "pareto table=yes labels=C4 frequencies=C4"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("Label and frenquencies can not be the same column!"),
              std::string::npos);
}

TEST(QcMoreBatch, ProbabilityPlots) {
    TempDir dir;
    auto file = dir.write("d.txt", data());
    // Both plots read Diameter (C1 is that column), so the two files share a name and differ only
    // by their run numbers, 01 and 02.
    BatchResult r = batch({file.string(), "--run", "normal-plot var=Diameter first-row=2", "--run",
                           "weibull-plot var=C1", "--charts", dir.file("charts").string(),
                           "--chart-format", "svg"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(
        std::filesystem::exists(dir.file("charts") / "01-Probability_Plot__Diameter.svg"));
    EXPECT_TRUE(
        std::filesystem::exists(dir.file("charts") / "02-Probability_Plot__Diameter.svg"));
    // C2 is the Batch column of texts, so the first data row, row 2, fails the numeric check.
    r = batch({file.string(), "--run", "weibull-plot var=C2"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("Invalid data type at row 2."), std::string::npos) << r.err;
}

} // namespace
} // namespace tallyra
