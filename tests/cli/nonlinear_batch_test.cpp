#include "cli/batch_runner.h"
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
                     "nonlinear response=Y predictor=X model=16 method=bfgs function1=LOG "
                     "power1=^2 function2=ZERO a=1 b=1 c=0"},
                    out, err),
              0)
        << err;
    EXPECT_NE(out.find("*LOG(X^2)+"), std::string::npos) << out;

    // A refusal is a failed run with its message.
    EXPECT_EQ(batch({data.string(), "--run", "nonlinear response=Y predictor=X tolerance=abc"},
                    out, err),
              1);
    EXPECT_NE(err.find("Not a number or empty value in options."), std::string::npos) << err;
}

} // namespace
} // namespace tallyra
