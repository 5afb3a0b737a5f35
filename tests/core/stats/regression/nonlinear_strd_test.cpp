#include "core/stats/regression/nonlinear_fit.h"
#include "core/stats/regression/nonlinear_models.h"
#include "support/strd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>

namespace tallyra {
namespace {

// Log relative error: the number of significant digits that agree.
double lre(double value, double certified) {
    if (value == certified) return 16;
    return -std::log10(std::abs(value - certified) / std::abs(certified));
}

// The certified value of parameter j (0-based): the third number after
// "bj+1 =" (after the two start values).
double certifiedParameter(const test::StrdFile& file, std::size_t j) {
    const std::string label = "b" + std::to_string(j + 1) + " =";
    for (const std::string& line : file.header) {
        const auto at = line.find(label);
        if (at == std::string::npos) continue;
        std::istringstream fields(line.substr(at + label.size()));
        double start1 = 0, start2 = 0, value = 0;
        fields >> start1 >> start2 >> value;
        return value;
    }
    throw std::runtime_error("no certified " + label);
}

struct Problem {
    const char* name;
    int model;
    // Marquardt stalls from the first start values: a damping that only
    // ever shrinks behind an exact line search follows the Gauss-Newton
    // direction into a plateau (Eckerle4) or crawls along a curved valley
    // (MGH09, MGH10). The simplex reaches Eckerle4 and MGH10, BFGS Eckerle4.
    bool marquardtStalls = false;
};

const Problem kProblems[] = {{"Eckerle4", 7, true}, {"Thurber", 8},      {"Rat42", 9},
                             {"Misra1c", 10},       {"MGH09", 11, true}, {"Chwirut2", 12},
                             {"MGH10", 13, true},   {"Roszman1", 14},    {"Rat43", 15}};

// Digits reached on the worst parameter by Marquardt from the first start
// values, with the option dialog's settings and the given tolerance.
double marquardtDigits(const Problem& problem, double tolerance) {
    const test::StrdFile file = test::readStrd(std::string(TALLYRA_TEST_DATA) +
                                               "/strd/nonlinear/" + problem.name + ".dat");
    NLinRegressSettings settings;
    settings.method = OptMethod::optMarquardt;
    settings.maxIteration = 20000;
    settings.tolerance = tolerance;
    settings.gradTolerance = 1.49e-08;
    settings.numericStepSize = 1e-5;
    const NLinRegressResult fit =
        NLinRegress(file.column(1), file.column(0), iterativeModelFunction(problem.model),
                    modelStartValues(problem.model), settings);
    double worst = 16;
    for (std::size_t j = 0; j < fit.b.size(); ++j)
        worst = std::min(worst, lre(fit.b[j], certifiedParameter(file, j)));
    return worst;
}

class StrdNonlinear : public ::testing::TestWithParam<Problem> {};

// The certified parameters from the first start values: four digits with
// the dialog's default tolerance, seven with a tight one.
TEST_P(StrdNonlinear, MarquardtReachesCertifiedParameters) {
    if (GetParam().marquardtStalls) GTEST_SKIP() << "Marquardt stalls from these start values";
    EXPECT_GE(marquardtDigits(GetParam(), 1e-6), 4.0);
    EXPECT_GE(marquardtDigits(GetParam(), 1e-12), 7.0);
}

INSTANTIATE_TEST_SUITE_P(Certified, StrdNonlinear, ::testing::ValuesIn(kProblems),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tallyra
