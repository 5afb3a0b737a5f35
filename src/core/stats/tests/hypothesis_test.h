#pragma once

#include "core/stats/tests/hypothesis_routines.h"

#include <limits>
#include <utility>
#include <vector>

namespace tallyra {

// The engine of the ten classical tests: the inputs of one test, the routine
// of the chosen method run by Recalc, and its results. It reads no worksheet
// and writes no report; each test dialog's run owns one.
class TMtxHypothesisTest {
  public:
    // Inputs. With AutoUpdate on, a setter that changes a value runs Recalc.
    THypothesisMethod HypothesisMethod() const { return method_; }
    void SetHypothesisMethod(THypothesisMethod value);
    THypothesisType HypothesisType() const { return type_; }
    void SetHypothesisType(THypothesisType value);
    double Alpha() const { return alpha_; }
    void SetAlpha(double value);
    // The hypothesised mean, or median for the sign and Wilcoxon tests.
    double Mean() const { return mean_; }
    void SetMean(double value);
    // The known standard deviation of the Z test, the hypothesised one of the
    // chi-squared test.
    double Sigma() const { return sigma_; }
    void SetSigma(double value);
    // The samples; the setters copy the values.
    const std::vector<double>& DataVec1() const { return data1_; }
    void SetDataVec1(std::vector<double> values);
    const std::vector<double>& DataVec2() const { return data2_; }
    void SetDataVec2(std::vector<double> values);
    bool AutoUpdate() const { return autoUpdate_; }
    void SetAutoUpdate(bool value);

    // Runs the routine of HypothesisMethod on the inputs (see
    // hypothesis_routines.h for each method's data, parameter and errors) and
    // stores its results. An Error of the routine leaves the previous results.
    void Recalc();

    // Results of the last Recalc (undetermined and NaN before the first).
    THypothesisResult Result() const { return outcome_.result; }
    double Significance() const { return outcome_.significance; }
    // Lower then upper bound; either may be infinite. Both NaN for the sign
    // tests, which compute no interval.
    std::pair<double, double> ConfidenceInterval() const {
        return {outcome_.lower, outcome_.upper};
    }

  private:
    template <class T> void set(T& field, T value);

    THypothesisMethod method_ = THypothesisMethod::hmZTest;
    THypothesisType type_ = THypothesisType::htTwoTailed;
    double alpha_ = 0.05;
    double mean_ = 0;
    double sigma_ = 0;
    std::vector<double> data1_, data2_;
    bool autoUpdate_ = false;
    static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    HypothesisOutcome outcome_ = {THypothesisResult::hrNan, kNaN, kNaN, kNaN};
};

} // namespace tallyra
