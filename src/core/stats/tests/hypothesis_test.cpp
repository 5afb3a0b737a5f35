/*
 * Implements the input setters and the dispatch of TMtxHypothesisTest. Every setter goes through
 * one template that writes the field and, only when the value changed and AutoUpdate is on, reruns
 * Recalc. Recalc picks the statistics routine from the stored method and keeps its outcome. With
 * AutoUpdate off, which is the starting state, callers set all the inputs and then call Recalc
 * themselves.
 */
#include "core/stats/tests/hypothesis_test.h"

namespace tallyra {

// The comparison runs before the move, because a moved-from vector no longer holds the old samples
// to compare against.
template <class T> void TMtxHypothesisTest::set(T& field, T value) {
    // NaN never equals itself, so setting NaN always counts as a change.
    const bool changed = !(field == value);
    field = std::move(value);
    if (changed && autoUpdate_) Recalc();
}

void TMtxHypothesisTest::SetHypothesisMethod(THypothesisMethod value) {
    set(method_, value);
}
void TMtxHypothesisTest::SetHypothesisType(THypothesisType value) {
    set(type_, value);
}
void TMtxHypothesisTest::SetAlpha(double value) {
    set(alpha_, value);
}
void TMtxHypothesisTest::SetMean(double value) {
    set(mean_, value);
}
void TMtxHypothesisTest::SetSigma(double value) {
    set(sigma_, value);
}
void TMtxHypothesisTest::SetDataVec1(std::vector<double> values) {
    set(data1_, std::move(values));
}
void TMtxHypothesisTest::SetDataVec2(std::vector<double> values) {
    set(data2_, std::move(values));
}
// Turning AutoUpdate on does not recalculate, so results stay stale until the next changing setter
// or an explicit Recalc.
void TMtxHypothesisTest::SetAutoUpdate(bool value) {
    autoUpdate_ = value;
}

void TMtxHypothesisTest::Recalc() {
    // Each case passes only the inputs its routine uses. The bool given to tTest picks paired
    // (true) or pooled (false). A method value outside these ten cases leaves outcome_ untouched.
    switch (method_) {
    case THypothesisMethod::hmSignTest:
        outcome_ = SignTest(data1_, mean_, alpha_, type_);
        break;
    case THypothesisMethod::hmSignTestPaired:
        outcome_ = SignTest(data1_, data2_, alpha_, type_);
        break;
    case THypothesisMethod::hmWilcoxonSign:
        outcome_ = WilcoxonSign(data1_, mean_, alpha_, type_);
        break;
    case THypothesisMethod::hmWilcoxonSignPaired:
        outcome_ = WilcoxonSign(data1_, data2_, alpha_, type_);
        break;
    case THypothesisMethod::hmZTest:
        outcome_ = ZTest(data1_, mean_, sigma_, alpha_, type_);
        break;
    case THypothesisMethod::hmTTest1:
        outcome_ = tTest(data1_, mean_, alpha_, type_);
        break;
    case THypothesisMethod::hmTTest2Pooled:
        outcome_ = tTest(data1_, data2_, false, alpha_, type_);
        break;
    case THypothesisMethod::hmTTest2Paired:
        outcome_ = tTest(data1_, data2_, true, alpha_, type_);
        break;
    case THypothesisMethod::hmChiSquareTest:
        outcome_ = ChiSquareTest(data1_, sigma_, alpha_, type_);
        break;
    case THypothesisMethod::hmFTest:
        outcome_ = FTest(data1_, data2_, alpha_, type_);
        break;
    }
}

} // namespace tallyra
