#pragma once

#include <span>
#include <vector>

#include <Eigen/Core>

// The statistics routines behind the ten classical tests of the "Hypothesis
// test" menu. Each takes the data, the hypothesised value where there is
// one, the significance level alpha and the alternative hypothesis, and
// returns the decision, the p-value and a confidence interval.
//
// Conventions shared by the routines:
// - n is the length of the data, s the sample standard deviation (divisor
//   n − 1; NaN for a single value, 0 for no value); means and sums of squares
//   are computed exactly on decimal data (numeric/sums.h);
// - p ≤ alpha rejects, p > alpha does not, a NaN p-value is undetermined;
// - one-sided intervals have one infinite bound: left-tailed tests give
//   [lower, +∞), right-tailed ones (−∞, upper] (or [0, upper] for the
//   variance tests); when the computed bound is NaN the interval is
//   undefined and both bounds are NaN;
// - NaN and infinities flow through the arithmetic, nothing traps;
// - an error of an inner step (a quantile that does not converge) is raised
//   again as Error with the routine's prefix ("tTest : ", "ZTest : ",
//   "Chi2Test : ", "FTest : ", "SignTest : ", "WilcoxonSign : ").

namespace tallyra {

// The method of a test; the numeric values are the order shown.
enum class THypothesisMethod {
    hmSignTest,
    hmSignTestPaired,
    hmWilcoxonSign,
    hmWilcoxonSignPaired,
    hmZTest,
    hmTTest1,
    hmTTest2Pooled,
    hmTTest2Paired,
    hmChiSquareTest,
    hmFTest,
};

// The alternative hypothesis.
enum class THypothesisType { htTwoTailed, htRightTailed, htLeftTailed };

// The decision.
enum class THypothesisResult { hrNotReject, hrReject, hrNan };

// What a routine returns: the decision, the p-value and the two interval
// bounds (lower, upper; either may be infinite, both NaN when none is
// computed).
struct HypothesisOutcome {
    THypothesisResult result = THypothesisResult::hrNan;
    double significance = 0;
    double lower = 0;
    double upper = 0;
};

// Sign test of H0: population median = `median`. Differences x − median that
// are exactly 0 are dropped; with n' left and k⁺ of them positive, the
// p-value is exact binomial (n' < 20: left P(X ≤ k⁺), right P(X ≥ k⁺), two
// 2·P(X ≤ min(k⁺, k⁻))) or normal (n' ≥ 20, the two-tailed form with a
// continuity correction of one towards zero), capped at 1. With no non-zero
// difference the p-value is NaN. No interval is computed: both bounds NaN.
// Throws Error("SignTest :(alpha<=0) or (alpha>=1)") for alpha outside (0, 1).
HypothesisOutcome SignTest(std::span<const double> data, double median, double alpha,
                           THypothesisType type);
// The paired form: the one-sample test of data1ᵢ − data2ᵢ with median 0.
// Throws the alpha error, then Error("SignTest: (Data1.Length <> Data2.Length)").
HypothesisOutcome SignTest(std::span<const double> data1, std::span<const double> data2,
                           double alpha, THypothesisType type);

// Wilcoxon signed-rank test of H0: population median = `median`. The
// non-zero differences are ranked by absolute value (TiedRanks); W⁺ is the
// sum of the ranks of the positive ones. Below 15 non-zero differences the
// p-value is exact, from the distribution of the sums of all subsets of the
// ranks 1..n' (left P(W ≤ W⁺), right P(W ≥ W⁺), two 2·P(W ≤ min(W⁺, W⁻)));
// from 15 on it is normal with the tie-adjusted variance. Capped at 1.
// The interval is the acceptance range of the statistic, not one for the
// median: round(Φ⁻¹(alpha/2)σ + μ − 0.5) and round(Φ⁻¹(1 − alpha/2)σ + μ +
// 0.5), halves to even, with μ = n'(n'+1)/4 and σ² = n'(n'+1)(2n'+1)/24.
// Differences of data typed as decimals are formed exactly, so that values
// equally far from the median tie. Alpha outside (0, 1) gives hrNan with NaN
// p-value and bounds.
HypothesisOutcome WilcoxonSign(std::span<const double> data, double median, double alpha,
                               THypothesisType type);
// The paired form on data1ᵢ − data2ᵢ with median 0. Throws
// Error("WilcoxonSign :(alpha<=0) or (alpha>=1)") for alpha outside (0, 1),
// then Error("WilcoxonSign: (Data1.Length <> Data2.Length)").
HypothesisOutcome WilcoxonSign(std::span<const double> data1, std::span<const double> data2,
                               double alpha, THypothesisType type);

// Z test of H0: population mean = `mean` with known standard deviation
// `sigma`: z = (x̄ − mean)/(sigma/√n). The interval half-width is
// Φ⁻¹(1 − alpha/2)·sigma/√n for every alternative. Alpha outside (0, 1)
// gives hrNan with NaN p-value and bounds.
HypothesisOutcome ZTest(std::span<const double> data, double mean, double sigma, double alpha,
                        THypothesisType type);

// One-sample t test of H0: population mean = `mean`, ν = n − 1; one-sided
// intervals use the quantile 1 − alpha, two-sided ones 1 − alpha/2. Alpha
// outside (0, 1) gives hrNan with NaN p-value and bounds.
HypothesisOutcome tTest(std::span<const double> data, double mean, double alpha,
                        THypothesisType type);
// Two-sample t test of H0: equal means. Paired: the one-sample test of
// data1ᵢ − data2ᵢ with mean 0 (throws Error("tTest: Data1.Length <>
// Data2.Length") after the alpha check). Not paired: the pooled test on
// x̄1 − x̄2 with ν = n1 + n2 − 2 and the pooled sums of squares (a sample of
// one value adds none), interval half-width t⁻¹(1 − alpha/2)·se for every
// alternative (the open side infinite).
HypothesisOutcome tTest(std::span<const double> data1, std::span<const double> data2, bool paired,
                        double alpha, THypothesisType type);

// Chi-squared test of H0: population standard deviation = `sigma`:
// χ² = ν s²/sigma², ν = n − 1. The interval is for the standard deviation;
// the right-tailed one starts at 0. Alpha outside (0, 1) gives hrNan with NaN
// p-value and bounds.
HypothesisOutcome ChiSquareTest(std::span<const double> data, double sigma, double alpha,
                                THypothesisType type);

// F test of H0: equal variances. F = s2²/s1², G the F distribution with
// n2 − 1 and n1 − 1 degrees of freedom. The interval is for σ2²/σ1²:
// two-tailed [F/G⁻¹(1 − alpha/2), F/G⁻¹(alpha/2)], left-tailed
// [F/G⁻¹(1 − alpha), +∞), right-tailed [0, F/G⁻¹(alpha)]. Alpha outside
// (0, 1) gives hrNan with NaN p-value and bounds; otherwise throws
// Error("FTest: (Data1.Length<2) or (Data2.Length<2)").
HypothesisOutcome FTest(std::span<const double> data1, std::span<const double> data2, double alpha,
                        THypothesisType type);

// Ranks with mid-ranks for ties, in the order of the values, and the tie
// adjustment Σ(t³ − t)/2 over the groups of t equal values.
struct TiedRanksResult {
    std::vector<double> ranks;
    double tieAdjustment = 0;
};

// Ranks `values` ascending from 1 (a stable sort); each group of equal values
// gets the mean of its positions.
TiedRanksResult TiedRanks(std::span<const double> values);

// The two-level full factorial matrix of n columns: 2ⁿ rows of 0 and 1,
// column j (from 1 at the left) in alternating blocks of 2ⁿ⁻ʲ zeros and
// ones, so the last column alternates fastest; the rightmost column is then
// multiplied by weights[0], the next to the left by weights[1], and so on.
// Throws Error("FullFactDesign : MulVec.Length <> n") when weights does not
// have n values.
Eigen::MatrixXd FullFactDesign(int n, std::span<const double> weights);

// The number of subsets of the ranks 1..n with each sum s = 0..n(n+1)/2: the
// row sums of FullFactDesign(n, {1, ..., n}) counted by value, without
// building the 2ⁿ rows. Exact for n up to 52.
std::vector<double> SignedRankCounts(int n);

} // namespace tallyra
