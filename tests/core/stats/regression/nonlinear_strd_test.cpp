#include "core/stats/regression/nonlinear_fit.h"
#include "core/stats/regression/nonlinear_models.h"
#include "support/strd_nonlinear.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tallyra {
namespace {

// The option dialog's defaults.
NLinRegressSettings dialogDefaults(OptMethod method) {
    NLinRegressSettings settings;
    settings.method = method;
    settings.maxIteration = 20000;
    settings.tolerance = 1e-6;
    settings.gradTolerance = 1.49e-08;
    settings.numericStepSize = 1e-5;
    return settings;
}

test::CertifiedNonlinearProblem problem(const std::string& name) {
    return test::readCertifiedNonlinear(std::string(TALLYRA_TEST_DATA) + "/strd/nonlinear", name);
}

double worstDigits(const std::vector<double>& values, const std::vector<double>& certified) {
    double worst = 16;
    for (std::size_t j = 0; j < certified.size(); ++j)
        worst = std::min(worst, test::correctDigits(values.at(j), certified[j]));
    return worst;
}

struct Case {
    std::string name;
    int start;
};

std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (const std::string& name : test::certifiedNonlinearNames())
        for (int start = 0; start < 2; ++start) cases.push_back({name, start});
    return cases;
}

class CertifiedNonlinear : public ::testing::TestWithParam<Case> {};

// Marquardt at the dialog's defaults, finite-difference derivatives: every
// parameter to 6 digits, the residual sum of squares to 6 and the standard
// errors to 4, reported as converged. Lanczos1 fits its data to their last
// digit (certified RSS 1.4e-25): its residuals are rounding, so its RSS and
// standard errors, which scale with them, are held to their size only.
TEST_P(CertifiedNonlinear, MarquardtReachesTheCertifiedValues) {
    const test::CertifiedNonlinearProblem p = problem(GetParam().name);
    const NLinRegressResult fit = NLinRegress(p.x, p.y, p.model, p.start[GetParam().start],
                                              dialogDefaults(OptMethod::optMarquardt));
    EXPECT_GE(worstDigits(fit.b, p.certified), 6.0);
    EXPECT_TRUE(fit.check.converged);
    if (p.certifiedRss < 1e-20) {
        EXPECT_LT(fit.sumOfSquares, 1e-23);
        return;
    }
    EXPECT_GE(test::correctDigits(fit.sumOfSquares, p.certifiedRss), 6.0);
    ASSERT_EQ(fit.standardErrors.size(), p.certifiedSd.size());
    EXPECT_GE(worstDigits(fit.standardErrors, p.certifiedSd), 4.0);
}

INSTANTIATE_TEST_SUITE_P(BothStarts, CertifiedNonlinear, ::testing::ValuesIn(allCases()),
                         [](const auto& info) {
                             return info.param.name + "_start" + std::to_string(info.param.start + 1);
                         });

// The program's own curves of the model list (7 ... 15) from both starts.
TEST(CertifiedNonlinearBuiltIn, ModelListCurvesReachTheCertifiedValues) {
    const char* names[] = {"Eckerle4", "Thurber", "Rat42",    "Misra1c", "MGH09",
                           "Chwirut2", "MGH10",   "Roszman1", "Rat43"};
    for (int model = 7; model <= 15; ++model) {
        const test::CertifiedNonlinearProblem p = problem(names[model - 7]);
        EXPECT_EQ(modelStartValues(model), p.start[0]) << model;
        for (int start = 0; start < 2; ++start) {
            const NLinRegressResult fit =
                NLinRegress(p.x, p.y, iterativeModelFunction(model), p.start[start],
                            dialogDefaults(OptMethod::optMarquardt));
            EXPECT_GE(worstDigits(fit.b, p.certified), 6.0) << model << " start " << start + 1;
            EXPECT_TRUE(fit.check.converged) << model;
        }
    }
}

// The cases that defeat a damping that only shrinks: whatever the method,
// the fit is either right to 4 digits or fails the convergence test (and
// its report carries the warning line).
TEST(CertifiedNonlinearWarnings, NoMethodPassesAWrongFit) {
    for (const char* name : {"Eckerle4", "MGH09", "MGH10"}) {
        const test::CertifiedNonlinearProblem p = problem(name);
        for (int method = 0; method < 6; ++method) {
            const NLinRegressResult fit = NLinRegress(p.x, p.y, p.model, p.start[0],
                                                      dialogDefaults(static_cast<OptMethod>(method)));
            if (fit.check.converged) {
                EXPECT_GE(worstDigits(fit.b, p.certified), 4.0) << name << " method " << method;
            }
        }
    }
}

} // namespace
} // namespace tallyra
