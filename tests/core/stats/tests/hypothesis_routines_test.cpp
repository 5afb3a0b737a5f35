/*
 * Checks the free hypothesis-test routines and the rank and design helpers against counts and
 * formulas worked by hand, then checks that TMtxHypothesisTest hands its settings to those same
 * routines. Each routine returns a HypothesisOutcome holding a result, a significance and interval
 * bounds. The tests fix which bad inputs give an undetermined outcome (hrNan and NaN numbers) and
 * which throw Error with an exact message. The object runs nothing until Recalc unless AutoUpdate
 * is on, and a routine's Error leaves its earlier results in place.
 */
#include "core/error.h"
#include "core/stats/tests/hypothesis_routines.h"
#include "core/stats/tests/hypothesis_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace tallyra {
namespace {

using H = THypothesisType;
using R = THypothesisResult;
using Vec = std::vector<double>;

// The open side of a one-sided interval for the location tests; the variance tests use 0 for an
// open lower side instead.
constexpr double kInf = std::numeric_limits<double>::infinity();

// An undetermined outcome has hrNan and NaN in every numeric field, interval included; `what`
// names the routine in a failure message.
void expectUndetermined(const HypothesisOutcome& o, const std::string& what) {
    EXPECT_EQ(o.result, R::hrNan) << what;
    EXPECT_TRUE(std::isnan(o.significance)) << what;
    EXPECT_TRUE(std::isnan(o.lower)) << what;
    EXPECT_TRUE(std::isnan(o.upper)) << what;
}

// Returns the message of a tallyra Error thrown by f, or "(no error)" when f returns normally; any
// other exception type escapes and fails the test.
std::string errorText(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

// The trailing 0 equals the test median, so it is dropped and n = 10. All ten are positive:
// right-tailed P(X ≥ 10) under Binomial(10, ½) is 1/1024, left-tailed P(X ≤ 10) is 1, and
// two-tailed doubles the smaller tail to 2/1024 ≈ 0.002 < 0.05, so the null is rejected.
TEST(SignTest, TenPositiveNoNegativeWithAZeroDroppedIsExact) {
    const Vec ten = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0};
    EXPECT_EQ(SignTest(ten, 0, 0.05, H::htLeftTailed).significance, 1.0);
    EXPECT_EQ(SignTest(ten, 0, 0.05, H::htRightTailed).significance, 1.0 / 1024);
    const HypothesisOutcome two = SignTest(ten, 0, 0.05, H::htTwoTailed);
    EXPECT_EQ(two.significance, 2.0 / 1024);
    EXPECT_EQ(two.result, R::hrReject);
    // No interval for the sign test.
    EXPECT_TRUE(std::isnan(two.lower) && std::isnan(two.upper));
}

// Three of six positive gives a tail P(X ≥ 3) = 42/64; doubled it would be 84/64, so it is capped
// at 1. Ten of twenty behaves the same way.
TEST(SignTest, TwoTailedPValuesAreCappedAtOne) {
    const Vec balanced = {1, -1, 2, -2, 3, -3};
    EXPECT_EQ(SignTest(balanced, 0, 0.05, H::htTwoTailed).significance, 1.0);
    Vec twenty;
    for (int i = 1; i <= 10; ++i) {
        twenty.push_back(i);
        twenty.push_back(-i);
    }
    EXPECT_EQ(SignTest(twenty, 0, 0.05, H::htTwoTailed).significance, 1.0);
}

// Every difference is zero, so no signs are left to count. The one-sample and the paired forms
// both give an undetermined outcome rather than throwing.
TEST(SignTest, NoNonZeroDifferenceIsUndetermined) {
    const Vec same = {4, 4, 4};
    for (H type : {H::htLeftTailed, H::htTwoTailed, H::htRightTailed}) {
        HypothesisOutcome o = SignTest(same, 4, 0.05, type);
        expectUndetermined(o, "one sample");
        expectUndetermined(SignTest(same, same, 0.05, type), "paired");
    }
}

TEST(WilcoxonSign, NoNonZeroDifferenceGivesOneAndAnIntervalRoundedHalfToEven) {
    // n' = 0: μ = σ = 0, so the bounds are round(−0.5) and round(0.5), both 0.
    const HypothesisOutcome o = WilcoxonSign(Vec{3, 3, 3}, 3, 0.05, H::htTwoTailed);
    // Unlike the sign test, Wilcoxon reports p = 1 and does not reject when n' = 0.
    EXPECT_EQ(o.significance, 1.0);
    EXPECT_EQ(o.result, R::hrNotReject);
    EXPECT_EQ(o.lower, 0.0);
    EXPECT_EQ(o.upper, 0.0);
}

TEST(WilcoxonSign, DecimalDataTieAsTheirDecimalsDo) {
    // 1.1 − 1 and 1 − 0.9 differ in binary arithmetic; as decimals they tie,
    // so the test equals the one on the same data times ten.
    const Vec decimals = {1.1, 0.9, 1.3, 0.7, 1.4, 1.2, 0.8, 1.5,
                          1.6, 0.6, 1.7, 1.8, 2.0, 0.2, 2.1};
    // The same data scaled to integers, where every difference from 10 is exact; the rounding
    // keeps products such as 1.1 · 10 from landing just off 11.
    Vec tenfold;
    for (double v : decimals)
        tenfold.push_back(std::round(v * 10));
    for (H type : {H::htLeftTailed, H::htTwoTailed, H::htRightTailed}) {
        EXPECT_EQ(WilcoxonSign(decimals, 1, 0.05, type).significance,
                  WilcoxonSign(tenfold, 10, 0.05, type).significance);
    }
    // Paired differences too: 6.0 − 6.8 and 4.9 − 5.7 tie.
    const Vec x = {6.0, 4.9, 5.0, 7.1}, y = {6.8, 5.7, 4.1, 7.0};
    // x and y times ten written as exact integers, so their differences tie wherever the decimal
    // ones do.
    const Vec dx = {60, 49, 50, 71}, dy = {68, 57, 41, 70};
    EXPECT_EQ(WilcoxonSign(x, y, 0.05, H::htLeftTailed).significance,
              WilcoxonSign(dx, dy, 0.05, H::htLeftTailed).significance);
}

TEST(HypothesisRoutines, AlphaOutsideTheOpenIntervalIsUndeterminedOrAnError) {
    const Vec x = {1, 2, 3, 4}, y = {2, 3, 5, 8};
    // Zero, one, a negative value and NaN all lie outside (0, 1). Z, t, chi-squared, F and the
    // one-sample Wilcoxon give an undetermined outcome for each of them. Both sign tests and the
    // paired Wilcoxon throw instead.
    for (double alpha : {0.0, 1.0, -0.5, std::nan("")}) {
        for (H type : {H::htLeftTailed, H::htTwoTailed, H::htRightTailed}) {
            expectUndetermined(ZTest(x, 2, 1, alpha, type), "Z");
            expectUndetermined(tTest(x, 2, alpha, type), "t");
            expectUndetermined(tTest(x, y, false, alpha, type), "pooled");
            expectUndetermined(tTest(x, y, true, alpha, type), "paired t");
            expectUndetermined(ChiSquareTest(x, 1, alpha, type), "chi-squared");
            expectUndetermined(FTest(x, y, alpha, type), "F");
            expectUndetermined(WilcoxonSign(x, 2, alpha, type), "Wilcoxon");
            EXPECT_EQ(errorText([&] { SignTest(x, 2, alpha, type); }),
                      "SignTest :(alpha<=0) or (alpha>=1)");
            EXPECT_EQ(errorText([&] { SignTest(x, y, alpha, type); }),
                      "SignTest :(alpha<=0) or (alpha>=1)");
            EXPECT_EQ(errorText([&] { WilcoxonSign(x, y, alpha, type); }),
                      "WilcoxonSign :(alpha<=0) or (alpha>=1)");
        }
    }
}

// The paired sign, Wilcoxon and t forms throw on unequal lengths. F throws when either sample, in
// either position, has fewer than two values.
TEST(HypothesisRoutines, PairedFormsRefuseDifferentLengthsAndFNeedsTwoValuesEach) {
    const Vec ten(10, 1.0), twelve(12, 2.0);
    EXPECT_EQ(errorText([&] { SignTest(ten, twelve, 0.05, H::htTwoTailed); }),
              "SignTest: (Data1.Length <> Data2.Length)");
    EXPECT_EQ(errorText([&] { WilcoxonSign(ten, twelve, 0.05, H::htTwoTailed); }),
              "WilcoxonSign: (Data1.Length <> Data2.Length)");
    EXPECT_EQ(errorText([&] { tTest(ten, twelve, true, 0.05, H::htTwoTailed); }),
              "tTest: Data1.Length <> Data2.Length");
    EXPECT_EQ(errorText([&] { FTest(Vec{1}, twelve, 0.05, H::htTwoTailed); }),
              "FTest: (Data1.Length<2) or (Data2.Length<2)");
    EXPECT_EQ(errorText([&] { FTest(twelve, Vec{1}, 0.05, H::htTwoTailed); }),
              "FTest: (Data1.Length<2) or (Data2.Length<2)");
    // Unpaired forms take different lengths.
    EXPECT_NO_THROW(tTest(ten, twelve, false, 0.05, H::htTwoTailed));
}

TEST(HypothesisRoutines, ASingleValueLeavesTheTTestUndeterminedOnEverySide) {
    // One value leaves no n − 1 for a sample variance, so no tail can be computed.
    for (H type : {H::htLeftTailed, H::htTwoTailed, H::htRightTailed})
        expectUndetermined(tTest(Vec{4.5}, 3, 0.05, type), "single value");
}

TEST(HypothesisRoutines, APooledSampleOfOneValueAddsNoSpread) {
    const Vec one = {7}, five = {1, 2, 3, 4, 5};
    // The difference of means is 7 − 3 = 4. The five values add (−2)² + (−1)² + 0 + 1 + 2² = 10
    // and the lone value adds 0, but it still counts towards 1 + 5 − 2 = 4 degrees of freedom. p ≈
    // 0.082 > 0.05, so the null is not rejected.
    const HypothesisOutcome o = tTest(one, five, false, 0.05, H::htTwoTailed);
    // se² = (0 + 10)/4 · (1 + 1/5) = 3, t = 4/√3 on 4 degrees of freedom.
    EXPECT_NEAR(o.significance, 0.0820862798347339, 1e-13);
    EXPECT_EQ(o.result, R::hrNotReject);
}

TEST(HypothesisRoutines, ZTestWithSigmaZero) {
    const Vec x = {1, 2, 3};
    // The mean 2 differs from 1, so z = 1/0 is infinite: p is 0 and the null is rejected.
    EXPECT_EQ(ZTest(x, 1, 0, 0.05, H::htTwoTailed).significance, 0.0); // z infinite
    EXPECT_EQ(ZTest(x, 1, 0, 0.05, H::htTwoTailed).result, R::hrReject);
    // With the test mean equal to the data mean, z = 0/0 and the result is undetermined. The
    // interval is still mean ± quantile · 0 = [2, 2].
    const HypothesisOutcome undefined = ZTest(x, 2, 0, 0.05, H::htTwoTailed); // z = 0/0
    EXPECT_EQ(undefined.result, R::hrNan);
    EXPECT_TRUE(std::isnan(undefined.significance));
    EXPECT_EQ(undefined.lower, 2.0); // a zero-width interval at the mean
    EXPECT_EQ(undefined.upper, 2.0);
}

// Left-tailed tests leave the upper bound infinite. Right-tailed tests leave the lower bound at −∞
// for means, but at 0 for chi-squared and F, whose variance and ratio cannot be negative.
TEST(HypothesisRoutines, OneSidedIntervalsHaveOneOpenSide) {
    const Vec x = {4.1, 5.2, 4.8, 5.9, 5.0}, y = {3.0, 6.1, 5.5, 4.0, 7.2, 5.1};
    EXPECT_EQ(ZTest(x, 5, 1, 0.05, H::htLeftTailed).upper, kInf);
    EXPECT_EQ(ZTest(x, 5, 1, 0.05, H::htRightTailed).lower, -kInf);
    EXPECT_EQ(tTest(x, 5, 0.05, H::htLeftTailed).upper, kInf);
    EXPECT_EQ(tTest(x, 5, 0.05, H::htRightTailed).lower, -kInf);
    EXPECT_EQ(tTest(x, y, false, 0.05, H::htLeftTailed).upper, kInf);
    EXPECT_EQ(tTest(x, y, false, 0.05, H::htRightTailed).lower, -kInf);
    EXPECT_EQ(ChiSquareTest(x, 1, 0.05, H::htLeftTailed).upper, kInf);
    EXPECT_EQ(ChiSquareTest(x, 1, 0.05, H::htRightTailed).lower, 0.0);
    EXPECT_EQ(FTest(x, y, 0.05, H::htLeftTailed).upper, kInf);
    EXPECT_EQ(FTest(x, y, 0.05, H::htRightTailed).lower, 0.0);
}

TEST(FTest, TheIntervalForTheVarianceRatioHoldsTheEstimateWhateverTheLengths) {
    // F = s2²/s1²; an interval for σ2²/σ1² must hold F itself, on every side.
    const Vec small = {4.1, 5.2, 4.8, 5.9, 5.0};
    const Vec large = {3.0, 6.1, 5.5, 4.0, 7.2, 5.1, 2.2, 6.6, 4.4};
    for (auto [a, b] : {std::pair{small, large}, std::pair{large, small}}) {
        // Sample variance with an n − 1 divisor; the mean is built from x/n terms.
        auto variance = [](const Vec& v) {
            double m = 0, s = 0;
            for (double x : v)
                m += x / v.size();
            for (double x : v)
                s += (x - m) * (x - m);
            return s / (v.size() - 1);
        };
        // The ratio in the routine's own order, second sample over first.
        const double F = variance(b) / variance(a);
        for (H type : {H::htLeftTailed, H::htTwoTailed, H::htRightTailed}) {
            const HypothesisOutcome o = FTest(a, b, 0.05, type);
            EXPECT_LT(o.lower, F);
            EXPECT_GT(o.upper, F);
        }
        // Swapping the samples inverts F and the interval.
        const HypothesisOutcome ab = FTest(a, b, 0.05, H::htTwoTailed);
        const HypothesisOutcome ba = FTest(b, a, 0.05, H::htTwoTailed);
        // The tolerance is relative to the bound, since the bounds vary widely with the sample
        // sizes.
        EXPECT_NEAR(ab.lower, 1 / ba.upper, 1e-12 * ab.lower);
        EXPECT_NEAR(ab.upper, 1 / ba.lower, 1e-12 * ab.upper);
        EXPECT_NEAR(ab.significance, ba.significance, 1e-14);
    }
}

TEST(TiedRanks, MidRanksInTheOrderOfTheValuesAndTheTieAdjustment) {
    // Ranks stay in input order and ties share their mid-rank: the three 3s fill ranks 3–5 and get
    // 4, and the two 5s fill 6–7 and get 6.5. The adjustment adds (t³ − t)/2 for each tie group:
    // (27 − 3)/2 + (8 − 2)/2 = 15.
    const TiedRanksResult r = TiedRanks(Vec{3, 1, 3, 3, 2, 5, 5});
    EXPECT_EQ(r.ranks, (Vec{4, 1, 4, 4, 2, 6.5, 6.5}));
    EXPECT_EQ(r.tieAdjustment, (27.0 - 3) / 2 + (8.0 - 2) / 2);
    // One group of four: the mid-rank is 2.5 and the adjustment is (64 − 4)/2 = 30.
    const TiedRanksResult all = TiedRanks(Vec{2, 2, 2, 2});
    EXPECT_EQ(all.ranks, (Vec{2.5, 2.5, 2.5, 2.5}));
    EXPECT_EQ(all.tieAdjustment, 30.0);
    EXPECT_TRUE(TiedRanks(Vec{}).ranks.empty());
}

TEST(WilcoxonSign, TiesLowerTheVarianceOfTheNormalApproximation) {
    // Fifteen equal magnitudes, four negative: W⁺ = 11·8 = 88, μ = 60,
    // 24σ² = 15·16·31 − (15³ − 15)/2 = 5760.
    Vec x(15, 2.0);
    for (int i = 0; i < 4; ++i)
        x[i] = -2;
    // The normal approximation with no continuity correction: the right tail is 0.5·erfc(z/√2),
    // with z = (88 − 60)/√240 ≈ 1.81.
    const HypothesisOutcome o = WilcoxonSign(x, 0, 0.05, H::htRightTailed);
    EXPECT_NEAR(o.significance,
                0.5 * std::erfc((88 - 60) * std::sqrt(24.0 / 5760) / std::sqrt(2.0)), 1e-15);
}

TEST(FullFactDesign, BuildsTheSignPatternsAndCountsTheirSums) {
    // 2³ = 8 rows, one per sign pattern. The first column is the most significant bit, so row 1
    // (binary 001) holds only the last weight.
    const Eigen::MatrixXd m = FullFactDesign(3, Vec{1, 2, 3});
    Eigen::MatrixXd expected(8, 3);
    expected << 0, 0, 0, //
        0, 0, 1,         //
        0, 2, 0,         //
        0, 2, 1,         //
        3, 0, 0,         //
        3, 0, 1,         //
        3, 2, 0,         //
        3, 2, 1;
    EXPECT_EQ(m, expected);
    // A weight list whose length is not n throws.
    EXPECT_EQ(errorText([] {
                  FullFactDesign(3, Vec{1, 2});
              }),
              "FullFactDesign : MulVec.Length <> n");
    // n = 0 still gives one row, the empty pattern.
    EXPECT_EQ(FullFactDesign(0, Vec{}).rows(), 1);

    // The counted distribution equals the row sums of the full matrix.
    for (int n = 0; n <= 10; ++n) {
        Vec weights;
        for (int w = 1; w <= n; ++w)
            weights.push_back(w);
        const Eigen::VectorXd sums = FullFactDesign(n, weights).rowwise().sum();
        // The largest sum 1 + … + n is n(n + 1)/2, so there are that many slots plus one for 0;
        // for n = 10 that is 56 slots.
        Vec histogram(n * (n + 1) / 2 + 1, 0.0);
        for (Eigen::Index r = 0; r < sums.size(); ++r)
            histogram[static_cast<std::size_t>(sums[r])] += 1;
        EXPECT_EQ(SignedRankCounts(n), histogram) << n;
    }
}

TEST(TMtxHypothesisTest, DefaultsRecalcAndAutoUpdate) {
    // The defaults are a two-tailed Z test at alpha 0.05 with mean and sigma 0. No result exists
    // before the first computation.
    TMtxHypothesisTest t;
    EXPECT_EQ(t.HypothesisMethod(), THypothesisMethod::hmZTest);
    EXPECT_EQ(t.HypothesisType(), H::htTwoTailed);
    EXPECT_EQ(t.Alpha(), 0.05);
    EXPECT_EQ(t.Mean(), 0.0);
    EXPECT_EQ(t.Sigma(), 0.0);
    EXPECT_FALSE(t.AutoUpdate());
    EXPECT_EQ(t.Result(), R::hrNan);

    const Vec x = {4.1, 5.2, 4.8, 5.9, 5.0}, y = {3.0, 6.1, 5.5, 4.0, 7.2};
    t.SetDataVec1(x);
    t.SetDataVec2(y);
    t.SetHypothesisMethod(THypothesisMethod::hmTTest2Paired);
    EXPECT_EQ(t.Result(), R::hrNan); // nothing runs until Recalc
    t.Recalc();
    EXPECT_EQ(t.Significance(), tTest(x, y, true, 0.05, H::htTwoTailed).significance);

    // With AutoUpdate a changed input recomputes at once.
    t.SetAutoUpdate(true);
    t.SetHypothesisMethod(THypothesisMethod::hmWilcoxonSign);
    t.SetMean(4);
    EXPECT_EQ(t.Significance(), WilcoxonSign(x, 4, 0.05, H::htTwoTailed).significance);
    t.SetHypothesisType(H::htLeftTailed);
    EXPECT_EQ(t.Significance(), WilcoxonSign(x, 4, 0.05, H::htLeftTailed).significance);
    EXPECT_EQ(t.ConfidenceInterval().first, WilcoxonSign(x, 4, 0.05, H::htLeftTailed).lower);

    // A routine's error leaves the previous results.
    const double before = t.Significance();
    t.SetAutoUpdate(false);
    t.SetHypothesisMethod(THypothesisMethod::hmSignTest);
    t.SetAlpha(0);
    EXPECT_THROW(t.Recalc(), Error);
    EXPECT_EQ(t.Significance(), before);
}

// Each method should give the same significance as its routine run directly with the same inputs.
// Sigma 0.7 feeds Z and chi-squared, mean 5 feeds the one-sample forms, and the second vector
// feeds the two-sample forms.
TEST(TMtxHypothesisTest, EachMethodRunsItsRoutine) {
    using HM = THypothesisMethod;
    const Vec x = {4.1, 5.2, 4.8, 5.9, 5.0, 6.3}, y = {3.0, 6.1, 5.5, 4.0, 7.2, 5.1};
    const std::map<HM, double> expected = {
        {HM::hmSignTest, SignTest(x, 5, 0.1, H::htRightTailed).significance},
        {HM::hmSignTestPaired, SignTest(x, y, 0.1, H::htRightTailed).significance},
        {HM::hmWilcoxonSign, WilcoxonSign(x, 5, 0.1, H::htRightTailed).significance},
        {HM::hmWilcoxonSignPaired, WilcoxonSign(x, y, 0.1, H::htRightTailed).significance},
        {HM::hmZTest, ZTest(x, 5, 0.7, 0.1, H::htRightTailed).significance},
        {HM::hmTTest1, tTest(x, 5, 0.1, H::htRightTailed).significance},
        {HM::hmTTest2Pooled, tTest(x, y, false, 0.1, H::htRightTailed).significance},
        {HM::hmTTest2Paired, tTest(x, y, true, 0.1, H::htRightTailed).significance},
        {HM::hmChiSquareTest, ChiSquareTest(x, 0.7, 0.1, H::htRightTailed).significance},
        {HM::hmFTest, FTest(x, y, 0.1, H::htRightTailed).significance},
    };
    for (const auto& [method, p] : expected) {
        TMtxHypothesisTest t;
        t.SetDataVec1(x);
        t.SetDataVec2(y);
        t.SetMean(5);
        t.SetSigma(0.7);
        t.SetAlpha(0.1);
        t.SetHypothesisType(H::htRightTailed);
        t.SetHypothesisMethod(method);
        t.Recalc();
        EXPECT_EQ(t.Significance(), p) << static_cast<int>(method);
    }
}

} // namespace
} // namespace tallyra
