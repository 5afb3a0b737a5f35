/*
 * Checks the design-of-experiments commands through test::batch. Full and fractional factorial
 * designs are saved with --save and read back, and factorial analyses and plots run on the L8
 * layout that l8Text builds.
 */
#include "support/batch_run.h"
#include "core/io/worksheet_file.h"
#include "core/worksheet/workbook.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tallyra {
namespace {

using test::TempDir;

using test::batch;
using test::BatchResult;

// An L8 layout: Y, then columns A, B, AB, C, AC, BC, D at levels 1 and 2.
std::string l8Text() {
    // Each row number r from 0 to 7 gives bits a, b and c; the interaction columns are their
    // exclusive or, and each level is 1 + bit. For r = 3, a = b = 1 and c = 0, so the row is A=2,
    // B=2, AB=1, C=1, AC=2, BC=2, D=1.
    std::string text = "Y\tA\tB\tAB\tC\tAC\tBC\tD\n";
    const double y[] = {10.1, 12.3, 9.8, 15.2, 11.0, 13.7, 10.4, 16.9};
    for (int r = 0; r < 8; ++r) {
        const int a = r & 1, b = (r >> 1) & 1, c = (r >> 2) & 1;
        std::ostringstream line;
        // The stream's default precision of 6 prints each response exactly as listed, for example
        // 10.1.
        line << y[r];
        for (int v : {a, b, a ^ b, c, a ^ c, b ^ c, a ^ b ^ c}) line << '\t' << 1 + v;
        text += line.str() + "\n";
    }
    return text;
}

TEST(DoeBatch, FullFactorialIntoANewWorksheetWhenTheFileHoldsData) {
    TempDir dir;
    auto data = dir.write("d.txt", "Note\nkept\n");
    auto saved = dir.file("design.txt");
    // The data file already holds a column, so the design goes into a new worksheet and --save
    // writes that one, leaving the data file unchanged.
    BatchResult r = batch({data.string(), "--run",
                           "full-factorial factors=3 replicates=2 blocks=4 names=Temp,Time,Feed",
                           "--save", saved.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    const Workbook design = readWorksheetFile(saved);
    // 2^3 runs times 2 replicates gives 16 rows under the header, so lastRow is 17; Feed, the
    // third name, lands in column 6.
    EXPECT_EQ(design.textRC(1, 1), "RunOrder");
    EXPECT_EQ(design.textRC(1, 3), "Blocks");
    EXPECT_EQ(design.textRC(1, 6), "Feed");
    EXPECT_EQ(design.lastRow(), 17);
    EXPECT_EQ(TempDir::read(data), "Note\nkept\n");
}

TEST(DoeBatch, FractionalFactorialWithASeedIsReproducible) {
    TempDir dir;
    auto data = dir.write("d.txt", "X\n1\n");
    // The same seed must give byte-identical files; 6 factors at a quarter fraction is 2^6 / 4 =
    // 16 runs, so lastRow is 17.
    const std::string command =
        "fractional-factorial factors=6 fraction=1/4 names=A,B,C,D,E,F seed=2024";
    auto first = dir.file("a.txt"), second = dir.file("b.txt");
    ASSERT_EQ(batch({data.string(), "--run", command, "--save", first.string()}).code, 0);
    ASSERT_EQ(batch({data.string(), "--run", command, "--save", second.string()}).code, 0);
    EXPECT_EQ(TempDir::read(first), TempDir::read(second));
    EXPECT_EQ(readWorksheetFile(first).lastRow(), 17);
}

TEST(DoeBatch, Analyses) {
    TempDir dir;
    auto data = dir.write("l8.txt", l8Text());
    // Eight runs have 7 degrees of freedom, and four main effects of 1 each leave 3 for error.
    BatchResult r = batch({data.string(), "--run", "factorial-analysis response=Y factors=A,B,C,D"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("Analysis of Variance for Y"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("error\t3\t"), std::string::npos) << r.out;

    // Naming AB as the interaction column adds an A X B row with 1 degree of freedom.
    r = batch({data.string(), "--run",
               "factorial-analysis response=Y factors=A,B interactions=yes interaction-columns=AB"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("A X B\t1\t"), std::string::npos) << r.out;

    // Three main effects leave 7 - 3 = 4 degrees of freedom for error.
    r = batch({data.string(), "--run", "mixed-factorial-analysis response=Y factors=A,B,C"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("error\t4\t"), std::string::npos) << r.out;

    // A column used as both a factor and the response is refused.
    r = batch({data.string(), "--run", "factorial-analysis response=Y factors=A,Y"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("Use different columns for each of the following:factors and response."),
              std::string::npos);
}

TEST(DoeBatch, Plots) {
    TempDir dir;
    auto data = dir.write("l8.txt", l8Text());
    BatchResult r = batch({data.string(), "--run", "main-effects-plot response=Y factors=A,B,C"});
    EXPECT_EQ(r.code, 0) << r.err;
    r = batch({data.string(), "--run", "interaction-plot response=Y first-factor=A second-factor=B"});
    EXPECT_EQ(r.code, 0) << r.err;
    // Using the same factor as first and second factor is refused with exit code 1.
    r = batch({data.string(), "--run", "interaction-plot response=Y first-factor=A second-factor=A"});
    EXPECT_EQ(r.code, 1);
}

} // namespace
} // namespace tallyra
