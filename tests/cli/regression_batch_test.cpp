/*
 * Drives the regress and dummy-regress commands through tallyra-batch. The tests check that each
 * option shapes the report, and that invalid predictor choices end the run with code 1 and a
 * message.
 */
#include "support/batch_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tallyra {
namespace {

using test::TempDir;

using test::batch;
using test::BatchResult;

// Six rows of four columns: X, the response Y, weights W alternating 1 and 2, and a second
// predictor Z.
const char* kData = "X\tY\tW\tZ\n1\t3\t1\t1\n2\t4\t2\t0\n3\t5\t1\t4\n4\t6\t2\t9\n5\t8\t1\t3\n6\t9\t2\t1\n";

// Every option of the dialogs reaches the run: weights, intercept, alpha,
// format and the sections.
TEST(RegressionBatch, Regress) {
    TempDir dir;
    auto data = dir.write("d.txt", kData);
    // alpha=0.1 shows as a 90.00 % confidence interval. residuals=no and serial=no leave out the
    // Residuals section and the Durbin-Watson statistic.
    BatchResult r = batch({data.string(), "--run",
                           "regress response=Y predictors=X,Z use-weights=yes weights=W "
                           "weights-first-row=2 remove-intercept=no alpha=0.1 format=0.000 "
                           "coefficients=yes statistics=yes residuals=no descriptive=no "
                           "correlation=no serial=no"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("Multiple linear regression analysis:Y versus X,Z"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("90.00 % CI"), std::string::npos);
    EXPECT_NE(r.out.find("Variable 2\t"), std::string::npos);
    EXPECT_NE(r.out.find("R squared : \t0.9"), std::string::npos);
    EXPECT_EQ(r.out.find("Residuals\n"), std::string::npos);
    EXPECT_EQ(r.out.find("Durbin-Watson"), std::string::npos);

    // A refusal is a failed run with its message.
    r = batch({data.string(), "--run", "regress response=Y predictors=Y"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("predicators and response variable."), std::string::npos) << r.err;
}

TEST(RegressionBatch, DummyRegress) {
    TempDir dir;
    auto data = dir.write("d.txt", kData);
    // level=3 with the intercept removed gives dummy terms such as DV2 in the fitted equation.
    BatchResult r = batch({data.string(), "--run",
                           "dummy-regress response=Y level=3 predictors=X remove-intercept=yes "
                           "residuals=no serial=no"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("Dummy-variable regression analysis:Y versus X"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(" * DV2 + "), std::string::npos);
    EXPECT_NE(r.out.find("A column 2\t"), std::string::npos);

    // level=6 on six rows leaves more predictors than response values, so the run stops.
    r = batch({data.string(), "--run", "dummy-regress response=Y level=6 predictors=X"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("The number of predictors is larger than the length of response "
                         "variable."),
              std::string::npos);
}

} // namespace
} // namespace tallyra
