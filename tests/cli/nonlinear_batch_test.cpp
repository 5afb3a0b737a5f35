#include "cli/batch_runner.h"
#include "support/strd.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace tallyra {
namespace {

using test::TempDir;

// A logistic growth curve with weights W.
const char* kData = "X\tY\tW\n9\t8.93\t1\n14\t10.8\t1\n21\t18.59\t1\n28\t22.33\t2\n42\t39.35\t1\n"
                    "57\t56.11\t1\n63\t61.73\t2\n70\t64.62\t1\n79\t67.08\t1\n";

int batch(std::vector<std::string> args, std::string& out, std::string& err) {
    std::ostringstream o, e;
    const int code = runBatch(args, o, e);
    out = o.str();
    err = e.str();
    return code;
}

// The model, the method and every option setting reach the run; the chart
// of the fitted data is exported.
TEST(NonlinearBatch, FitsAndReports) {
    TempDir dir;
    const auto data = dir.write("d.txt", kData);
    const auto charts = dir.file("charts");
    std::string out, err;
    EXPECT_EQ(batch({data.string(), "--run",
                     "nonlinear response=Y predictor=X model=9 method=marquardt use-weights=yes "
                     "weights=W format=0.00 tolerance=1e-10 grad-tolerance=1e-12 "
                     "max-iteration=500 step-size=1e-6 fitted-graph=yes",
                     "--charts", charts.string()},
                    out, err),
              0)
        << err;
    EXPECT_NE(out.find("Non-linear regression analysis : Y versus X"), std::string::npos) << out;
    EXPECT_NE(out.find("Rat42(Y = B[0] / (1.0 + Exp(B[1]-B[2]*X ))) test"), std::string::npos);
    EXPECT_NE(out.find("B[2] = 0.07"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::is_empty(charts));

    // The user model with its functions, powers and start values.
    EXPECT_EQ(batch({data.string(), "--run",
                     "nonlinear response=Y predictor=X model=16 method=marquardt function1=LOG "
                     "power1=^2 function2=SQRT a=1 b=1 c=0"},
                    out, err),
              0)
        << err;
    EXPECT_NE(out.find("*LOG(X^2)+"), std::string::npos) << out;
    EXPECT_NE(out.find("Coefficient standard errors"), std::string::npos) << out;

    // A refusal is a failed run with its message.
    EXPECT_EQ(batch({data.string(), "--run", "nonlinear response=Y predictor=X tolerance=abc"},
                    out, err),
              1);
    EXPECT_NE(err.find("Not a number or empty value in options."), std::string::npos) << err;
}

// Eckerle4 (model 7) from its second certified start, given on the command
// line, reaches the certified values with their standard errors; a fit
// stopped before convergence prints its coefficients, then the warning
// line, also on standard error, and the run exits 1.
TEST(NonlinearBatch, StartValuesAndTheConvergenceWarning) {
    TempDir dir;
    const test::StrdFile strd =
        test::readStrd(std::string(TALLYRA_TEST_DATA) + "/strd/nonlinear/Eckerle4.dat");
    std::ostringstream text;
    text.precision(17);
    text << "Y\tX\n";
    for (const auto& row : strd.rows) text << row[0] << '\t' << row[1] << '\n';
    const auto data = dir.write("eckerle4.txt", text.str());
    std::string out, err;
    EXPECT_EQ(batch({data.string(), "--run",
                     "nonlinear response=Y predictor=X model=7 method=marquardt options-set=yes "
                     "start=\"1.5, 5, 450\" format=0.000000 alpha=0.1"},
                    out, err),
              0)
        << err;
    EXPECT_NE(out.find("B[0] = 1.554383"), std::string::npos) << out;
    EXPECT_NE(out.find("B[2]\t451.541218\t0.046801\t"), std::string::npos) << out;
    EXPECT_NE(out.find("90.00 % CI"), std::string::npos) << out;
    EXPECT_NE(out.find("Residual sum of squares : \t0.001464"), std::string::npos) << out;

    EXPECT_EQ(batch({data.string(), "--run",
                     "nonlinear response=Y predictor=X model=7 method=simplex max-iteration=3"},
                    out, err),
              1);
    const std::string warning =
        "Warning : the fit did not converge (maximum iterations reached) after 4 iterations.";
    EXPECT_NE(out.find("B[2] = "), std::string::npos) << out;
    EXPECT_NE(out.find(warning), std::string::npos) << out;
    EXPECT_NE(err.find(warning), std::string::npos) << err;
    EXPECT_EQ(out.find("Coefficient standard errors"), std::string::npos) << out;

    // Start values that do not fit the model are refused.
    EXPECT_EQ(batch({data.string(), "--run", "nonlinear response=Y predictor=X model=7 start=1,2"},
                    out, err),
              1);
    EXPECT_NE(err.find("The model has 3 coefficients; 2 start values were given."),
              std::string::npos)
        << err;
}

} // namespace
} // namespace tallyra
