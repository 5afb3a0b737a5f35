/*
 * Implements the hypothesis routines. Each public entry checks alpha, plus equal lengths or
 * minimum sizes where it takes two samples, then runs its computation inside withPrefix so that an
 * Error from an inner step comes back carrying the routine's name. The sign and Wilcoxon tests
 * reduce the data to a vector of differences, formed exactly on decimal input, then count signs or
 * rank magnitudes; the z, t, chi-squared and F tests work from Moments. decide maps each computed
 * p-value to the decision. TiedRanks and SignedRankCounts supply the Wilcoxon ranks and exact null
 * counts, and FullFactDesign builds a two-level design matrix from weights.
 */
#include "core/stats/tests/hypothesis_routines.h"

#include "core/error.h"
#include "core/numeric/sums.h"
#include "core/stats/distributions/distributions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>

namespace tallyra {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Below these counts of non-zero differences the p-value is exact.
constexpr int kSignTestExactBelow = 20;
constexpr int kWilcoxonExactBelow = 15;

// The interval is open, so 0 and 1 both fail, and a NaN alpha fails both comparisons.
bool alphaValid(double alpha) {
    return alpha > 0 && alpha < 1;
}

// Decision hrNan with the p-value and both bounds NaN, for input that cannot be tested.
HypothesisOutcome undetermined() {
    return {THypothesisResult::hrNan, kNaN, kNaN, kNaN};
}

// A p-value exactly equal to alpha rejects. NaN stays undetermined instead of falling through to
// not-reject.
THypothesisResult decide(double p, double alpha) {
    if (std::isnan(p)) return THypothesisResult::hrNan;
    return p <= alpha ? THypothesisResult::hrReject : THypothesisResult::hrNotReject;
}

HypothesisOutcome outcome(double p, double alpha, double lower, double upper) {
    // A one-sided interval whose computed bound is undefined is undefined.
    if (std::isnan(lower) || std::isnan(upper)) lower = upper = kNaN;
    return {decide(p, alpha), p, lower, upper};
}

// Doubling the smaller tail can pass 1; a discrete tail of 0.6 doubled to 1.2, for example, is
// clamped here. NaN passes through, since NaN > 1 is false.
double capAtOne(double p) {
    return p > 1 ? 1.0 : p;
}

// Runs a routine's computation, giving an error of its inner steps the
// routine's prefix.
template <class Compute> HypothesisOutcome withPrefix(const char* prefix, Compute compute) {
    try {
        return compute();
    } catch (const Error& e) {
        // The inner message is kept after the prefix: "tTest : " followed by the quantile's own
        // text.
        throw Error(prefix + std::string(e.what()));
    }
}

// The defaults describe empty data: count 0, mean NaN, and both the sum of squares and s at 0.
struct Moments {
    double n = 0;
    double mean = kNaN;
    double sumOfSquares = 0; // Σ(x − x̄)²
    double s = 0;            // sample standard deviation
};

Moments moments(std::span<const double> data) {
    Moments m;
    if (data.empty()) return m;
    MeanAndSumOfSquares ms = meanAndSumOfSquares(data);
    m.n = static_cast<double>(data.size());
    m.mean = ms.mean;
    m.sumOfSquares = ms.sumOfSquares;
    m.s = std::sqrt(ms.sumOfSquares / (m.n - 1)); // NaN for a single value
    return m;
}

// Standard normal CDF, upper tail and quantile, with mean 0 and deviation 1.
double Phi(double z) {
    return NormalCDF(z, 0, 1);
}
double PhiC(double z) {
    return NormalCDFC(z, 0, 1);
}
double PhiInv(double p) {
    return NormalCDFInv(p, 0, 1);
}

// aᵢ − bᵢ (b of one value is used for every i). Values typed as decimals are
// subtracted as scaled integers, so 1.1 − 1 and 1 − 0.9 give the same 0.1
// and tie when ranked.
std::vector<double> differences(std::span<const double> a, std::span<const double> b) {
    std::vector<double> all(a.begin(), a.end());
    all.insert(all.end(), b.begin(), b.end());
    // One scale covers both inputs, so both sides are multiplied by the same power of ten. For
    // example, 1.1 and 1 give scale 1 and factor 10, then llround gives 11 − 10 = 1, and 1/10 =
    // 0.1. A negative scale falls back to plain subtraction.
    const int scale = commonDecimalScale(all);
    const double factor = scale >= 0 ? std::pow(10.0, scale) : 1.0;
    std::vector<double> d(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // A single-value b is used for every element; otherwise b must hold at least a.size()
        // values.
        const double y = b.size() == 1 ? b[0] : b[i];
        if (scale >= 0)
            d[i] = static_cast<double>(std::llround(a[i] * factor) - std::llround(y * factor)) /
                   factor;
        else
            d[i] = a[i] - y;
    }
    return d;
}

std::vector<double> differencesFrom(std::span<const double> data, double centre) {
    // Wrapping the centre as a one-value span sends it through the single-value path of
    // differences.
    const double c[] = {centre};
    return differences(data, c);
}

bool anyNaN(const std::vector<double>& values) {
    return std::any_of(values.begin(), values.end(), [](double v) { return std::isnan(v); });
}

HypothesisOutcome signTestOfDifferences(const std::vector<double>& d, double alpha,
                                        THypothesisType type) {
    // A NaN difference can be neither counted as zero nor given a sign, so the whole outcome is
    // undetermined.
    if (anyNaN(d)) return undetermined();
    int nonZero = 0, positive = 0;
    for (double x : d) {
        // Zero differences land in neither count, which drops them; k⁻ is then n' − k⁺.
        nonZero += x != 0;
        positive += x > 0;
    }
    const double n = nonZero;
    const double kPlus = positive;
    const double kMinus = n - kPlus;
    double p;
    // The p-value is exact binomial below 20 non-zero differences: n' = 10 and k⁺ = 8, two-tailed,
    // give 2·P(X ≤ 2) = 2·56/1024 ≈ 0.109. The right tail takes the complement at k⁺ − 1 so that
    // k⁺ itself is included.
    if (nonZero < kSignTestExactBelow) {
        switch (type) {
        case THypothesisType::htLeftTailed:
            p = BinomCDF(kPlus, n, 0.5);
            break;
        case THypothesisType::htRightTailed:
            p = BinomCDFC(kPlus - 1, n, 0.5);
            break;
        default:
            p = 2 * BinomCDF(std::min(kPlus, kMinus), n, 0.5);
            break;
        }
    } else {
        // z = (k⁺ − n'/2)/(√n'/2), written as (2k⁺ − n')/√n'; n' = 25 and k⁺ = 18 give z = 2.2.
        const double z = (2 * kPlus - n) / std::sqrt(n);
        switch (type) {
        case THypothesisType::htLeftTailed:
            p = Phi(z);
            break;
        case THypothesisType::htRightTailed:
            p = PhiC(z);
            break;
        default: {
            // Continuity correction of one towards zero.
            const double D = kPlus - kMinus;
            // sgn moves D one step towards zero: D = 11 on n' = 25 gives |10|/5 = 2 and p = 2Φ(−2)
            // ≈ 0.046.
            const double sgn = (D > 0) - (D < 0);
            p = 2 * Phi(-std::fabs(D - sgn) / std::sqrt(n));
        }
        }
    }
    return outcome(capAtOne(p), alpha, kNaN, kNaN);
}

// Rounds halves to the even neighbour (2.5 → 2, 3.5 → 4, −2.5 → −2); all other values round as
// std::round does.
double roundHalfEven(double x) {
    const double r = std::round(x);
    if (std::fabs(x - std::trunc(x)) == 0.5) return 2 * std::round(x / 2);
    return r;
}

HypothesisOutcome wilcoxonOfDifferences(const std::vector<double>& all, double alpha,
                                        THypothesisType type) {
    if (anyNaN(all)) return undetermined();
    std::vector<double> d, magnitudes;
    // Zero differences are dropped before ranking, so n' counts only the non-zero ones.
    for (double x : all)
        if (x != 0) {
            d.push_back(x);
            magnitudes.push_back(std::fabs(x));
        }
    const int count = static_cast<int>(d.size());
    const double n = count;
    // Ranks come from the magnitudes while the signs stay in d. For example, d = {−1, 2, 2, 3}
    // gives ranks 1, 2.5, 2.5, 4, so W⁺ = 9, W⁻ = 1, T = 1 and μ = 5.
    const TiedRanksResult ranked = TiedRanks(magnitudes);
    double wPlus = 0, wMinus = 0;
    for (std::size_t i = 0; i < d.size(); ++i)
        (d[i] > 0 ? wPlus : wMinus) += ranked.ranks[i];
    const double T = std::min(wPlus, wMinus);
    const double mu = n * (n + 1) / 4;

    double p;
    if (count >= kWilcoxonExactBelow) {
        // Since tieAdjustment is Σ(t³ − t)/2, √24·(W − μ)/D equals W − μ divided by the
        // tie-adjusted standard deviation √((n'(n'+1)(2n'+1) − Σ(t³ − t)/2)/24).
        const double D = std::sqrt(n * (n + 1) * (2 * n + 1) - ranked.tieAdjustment);
        const double root24 = std::sqrt(24.0);
        switch (type) {
        case THypothesisType::htLeftTailed:
            p = Phi(root24 * (wPlus - mu) / D);
            break;
        case THypothesisType::htRightTailed:
            p = PhiC(root24 * (wPlus - mu) / D);
            break;
        default:
            p = 2 * Phi(root24 * (T - mu) / D);
            break;
        }
    } else {
        // counts[s] is the number of the 2^n' sign patterns with rank sum s. For n' = 3 the counts
        // are 1, 1, 1, 2, 1, 1, 1 for s = 0…6, so atMost(1) = 2/8 = 0.25. Mid-ranks can make W a
        // half-integer, and the s ≤ w and s ≥ w tests compare against it directly.
        const std::vector<double> counts = SignedRankCounts(count);
        const double total = std::ldexp(1.0, count);
        auto atMost = [&](double w) {
            double c = 0;
            for (std::size_t s = 0; s < counts.size() && static_cast<double>(s) <= w; ++s)
                c += counts[s];
            return c / total;
        };
        auto atLeast = [&](double w) {
            // Walks down from the largest sum and stops at the first s below w.
            double c = 0;
            for (std::size_t s = counts.size(); s-- > 0 && static_cast<double>(s) >= w;)
                c += counts[s];
            return c / total;
        };
        switch (type) {
        case THypothesisType::htLeftTailed:
            p = atMost(wPlus);
            break;
        case THypothesisType::htRightTailed:
            p = atLeast(wPlus);
            break;
        default:
            p = 2 * atMost(T);
            break;
        }
    }

    // The acceptance range of the statistic, the same for every alternative.
    const double sigma = std::sqrt(n * (n + 1) * (2 * n + 1) / 24);
    const double lower = roundHalfEven(PhiInv(alpha / 2) * sigma + mu - 0.5);
    const double upper = roundHalfEven(PhiInv(1 - alpha / 2) * sigma + mu + 0.5);
    // The bounds are returned as computed rather than through outcome, so they are never blanked.
    return {decide(capAtOne(p), alpha), capAtOne(p), lower, upper};
}

// se = s/√n and ν = n − 1, so s = 2 and n = 16 give se = 0.5 and ν = 15. One-sided bounds use the
// 1 − alpha quantile, while two-sided ones split alpha between the tails.
HypothesisOutcome oneSampleT(std::span<const double> data, double mean, double alpha,
                             THypothesisType type) {
    const Moments m = moments(data);
    const double se = m.s / std::sqrt(m.n);
    const double t = (m.mean - mean) / se;
    const double nu = m.n - 1;
    switch (type) {
    case THypothesisType::htLeftTailed: {
        const double h1 = StudentCDFInv(1 - alpha, nu) * se;
        return outcome(StudentCDF(t, nu), alpha, m.mean - h1, kInf);
    }
    case THypothesisType::htRightTailed: {
        const double h1 = StudentCDFInv(1 - alpha, nu) * se;
        return outcome(StudentCDFC(t, nu), alpha, -kInf, m.mean + h1);
    }
    default: {
        const double h2 = StudentCDFInv(1 - alpha / 2, nu) * se;
        const double p = 2 * std::min(StudentCDF(t, nu), StudentCDFC(t, nu));
        return outcome(p, alpha, m.mean - h2, m.mean + h2);
    }
    }
}

} // namespace

// Alpha is checked before the data are touched, so an invalid alpha throws even for empty data.
HypothesisOutcome SignTest(std::span<const double> data, double median, double alpha,
                           THypothesisType type) {
    if (!alphaValid(alpha)) throw Error("SignTest :(alpha<=0) or (alpha>=1)");
    return withPrefix("SignTest : ", [&] {
        return signTestOfDifferences(differencesFrom(data, median), alpha, type);
    });
}

HypothesisOutcome SignTest(std::span<const double> data1, std::span<const double> data2,
                           double alpha, THypothesisType type) {
    if (!alphaValid(alpha)) throw Error("SignTest :(alpha<=0) or (alpha>=1)");
    if (data1.size() != data2.size()) throw Error("SignTest: (Data1.Length <> Data2.Length)");
    return withPrefix("SignTest : ", [&] {
        return signTestOfDifferences(differences(data1, data2), alpha, type);
    });
}

HypothesisOutcome WilcoxonSign(std::span<const double> data, double median, double alpha,
                               THypothesisType type) {
    if (!alphaValid(alpha)) return undetermined();
    return withPrefix("WilcoxonSign : ", [&] {
        return wilcoxonOfDifferences(differencesFrom(data, median), alpha, type);
    });
}

HypothesisOutcome WilcoxonSign(std::span<const double> data1, std::span<const double> data2,
                               double alpha, THypothesisType type) {
    if (!alphaValid(alpha)) throw Error("WilcoxonSign :(alpha<=0) or (alpha>=1)");
    if (data1.size() != data2.size()) throw Error("WilcoxonSign: (Data1.Length <> Data2.Length)");
    return withPrefix("WilcoxonSign : ", [&] {
        return wilcoxonOfDifferences(differences(data1, data2), alpha, type);
    });
}

HypothesisOutcome ZTest(std::span<const double> data, double mean, double sigma, double alpha,
                        THypothesisType type) {
    if (!alphaValid(alpha)) return undetermined();
    return withPrefix("ZTest : ", [&] {
        const Moments m = moments(data);
        // se uses the given sigma, not s, so only the sample mean enters the statistic.
        const double se = sigma / std::sqrt(m.n);
        const double z = (m.mean - mean) / se;
        // The two-sided quantile for every alternative.
        const double u = PhiInv(1 - alpha / 2) * se;
        switch (type) {
        case THypothesisType::htLeftTailed:
            return outcome(Phi(z), alpha, m.mean - u, kInf);
        case THypothesisType::htRightTailed:
            return outcome(PhiC(z), alpha, -kInf, m.mean + u);
        default:
            return outcome(2 * std::min(Phi(z), PhiC(z)), alpha, m.mean - u, m.mean + u);
        }
    });
}

HypothesisOutcome tTest(std::span<const double> data, double mean, double alpha,
                        THypothesisType type) {
    if (!alphaValid(alpha)) return undetermined();
    return withPrefix("tTest : ", [&] { return oneSampleT(data, mean, alpha, type); });
}

HypothesisOutcome tTest(std::span<const double> data1, std::span<const double> data2, bool paired,
                        double alpha, THypothesisType type) {
    if (!alphaValid(alpha)) return undetermined();
    if (paired) {
        if (data1.size() != data2.size()) throw Error("tTest: Data1.Length <> Data2.Length");
        return withPrefix("tTest : ",
                          [&] { return oneSampleT(differences(data1, data2), 0, alpha, type); });
    }
    return withPrefix("tTest : ", [&] {
        const Moments m1 = moments(data1), m2 = moments(data2);
        const double d = m1.mean - m2.mean;
        const double nu = m1.n + m2.n - 2;
        // The pooled variance (SS₁ + SS₂)/ν is multiplied by 1/n₁ + 1/n₂. For example, SS₁ = 8,
        // SS₂ = 10 and n₁ = n₂ = 5 give ν = 8, 2.25·0.4 = 0.9 and se ≈ 0.949.
        const double se =
            std::sqrt((m1.sumOfSquares + m2.sumOfSquares) * (1 / m1.n + 1 / m2.n) / nu);
        const double t = d / se;
        // The half-width always uses the two-sided quantile, even for one-sided alternatives.
        const double h = StudentCDFInv(1 - alpha / 2, nu) * se;
        switch (type) {
        case THypothesisType::htLeftTailed:
            return outcome(StudentCDF(t, nu), alpha, d - h, kInf);
        case THypothesisType::htRightTailed:
            return outcome(StudentCDFC(t, nu), alpha, -kInf, d + h);
        default: {
            const double p = 2 * std::min(StudentCDF(t, nu), StudentCDFC(t, nu));
            return outcome(p, alpha, d - h, d + h);
        }
        }
    });
}

HypothesisOutcome ChiSquareTest(std::span<const double> data, double sigma, double alpha,
                                THypothesisType type) {
    if (!alphaValid(alpha)) return undetermined();
    return withPrefix("Chi2Test : ", [&] {
        const Moments m = moments(data);
        const double nu = m.n - 1;
        const double ss = m.sumOfSquares; // ν s²
        // χ² = SS/σ², since SS = ν s².
        const double chi2 = ss / (sigma * sigma);
        // A larger quantile gives a smaller bound, so the lower end uses 1 − alpha (or 1 −
        // alpha/2) and the upper end uses alpha (or alpha/2).
        auto bound = [&](double q) { return std::sqrt(ss / ChiSquareCDFInv(q, nu)); };
        switch (type) {
        case THypothesisType::htLeftTailed:
            return outcome(ChiSquareCDF(chi2, nu), alpha, bound(1 - alpha), kInf);
        case THypothesisType::htRightTailed:
            return outcome(ChiSquareCDFC(chi2, nu), alpha, 0, bound(alpha));
        default: {
            const double p = 2 * std::min(ChiSquareCDF(chi2, nu), ChiSquareCDFC(chi2, nu));
            return outcome(p, alpha, bound(1 - alpha / 2), bound(alpha / 2));
        }
        }
    });
}

HypothesisOutcome FTest(std::span<const double> data1, std::span<const double> data2, double alpha,
                        THypothesisType type) {
    if (!alphaValid(alpha)) return undetermined();
    if (data1.size() < 2 || data2.size() < 2)
        throw Error("FTest: (Data1.Length<2) or (Data2.Length<2)");
    return withPrefix("FTest : ", [&] {
        const Moments m1 = moments(data1), m2 = moments(data2);
        // The second sample's variance is the numerator, so nu1 = n2 − 1 belongs with it.
        const double F = (m2.s * m2.s) / (m1.s * m1.s);
        const double nu1 = m2.n - 1, nu2 = m1.n - 1;
        // F / G⁻¹(q) bounds σ2²/σ1², since F·σ1²/σ2² follows G.
        auto bound = [&](double q) { return F / FCDFInv(q, nu1, nu2); };
        switch (type) {
        case THypothesisType::htLeftTailed:
            return outcome(FCDF(F, nu1, nu2), alpha, bound(1 - alpha), kInf);
        case THypothesisType::htRightTailed:
            return outcome(FCDFC(F, nu1, nu2), alpha, 0, bound(alpha));
        default: {
            const double p = 2 * std::min(FCDF(F, nu1, nu2), FCDFC(F, nu1, nu2));
            return outcome(p, alpha, bound(1 - alpha / 2), bound(alpha / 2));
        }
        }
    });
}

TiedRanksResult TiedRanks(std::span<const double> values) {
    // NaN sorts after every number, all NaNs alike, so the order stays strict.
    auto less = [](double a, double b) { return a < b || (!std::isnan(a) && std::isnan(b)); };
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t i, std::size_t j) { return less(values[i], values[j]); });
    TiedRanksResult r;
    r.ranks.resize(values.size());
    std::size_t start = 0;
    while (start < order.size()) {
        std::size_t end = start + 1;
        // The group extends while the next value is not greater, which under this strict order
        // means equal, or both NaN.
        while (end < order.size() && !less(values[order[start]], values[order[end]]))
            ++end;
        // The rank is the mean of positions start + 1 … end. For example, values {5, 3, 5} sort as
        // 3, 5, 5, so 3 gets rank 1 and both 5s get (2 + 3)/2 = 2.5, with a tie adjustment of (8 −
        // 2)/2 = 3; untied values add 0.
        const double rank = (static_cast<double>(start + 1) + static_cast<double>(end)) / 2;
        for (std::size_t k = start; k < end; ++k)
            r.ranks[order[k]] = rank;
        const double t = static_cast<double>(end - start);
        r.tieAdjustment += (t * t * t - t) / 2;
        start = end;
    }
    return r;
}

Eigen::MatrixXd FullFactDesign(int n, std::span<const double> weights) {
    if (n < 0 || weights.size() != static_cast<std::size_t>(n))
        throw Error("FullFactDesign : MulVec.Length <> n");
    // 2ⁿ rows, formed by shifting 1 left n times, so n must be small enough for the shift to fit
    // Eigen::Index.
    const Eigen::Index rows = Eigen::Index{1} << n;
    Eigen::MatrixXd m(rows, n);
    for (Eigen::Index r = 0; r < rows; ++r)
        for (int c = 0; c < n; ++c) {
            const int shift = n - 1 - c; // the last column alternates fastest
            // Column c reads bit n − 1 − c of the row number and takes the weight at that same bit
            // index. For example, n = 2 with weights {a, b} gives the rows (0, 0), (0, a), (b, 0),
            // (b, a).
            m(r, c) = ((r >> shift) & 1) ? weights[static_cast<std::size_t>(shift)] : 0.0;
        }
    return m;
}

// Counts subsets as a 0/1 knapsack, where adding rank k shifts every existing count up by k. s
// runs downward so that each count read at s − k predates rank k, which uses each rank at most
// once; k(k + 1)/2 is the largest sum reachable with ranks 1…k. For n = 3 this yields 1, 1, 1, 2,
// 1, 1, 1.
std::vector<double> SignedRankCounts(int n) {
    const int top = n * (n + 1) / 2;
    std::vector<double> counts(static_cast<std::size_t>(top) + 1, 0.0);
    counts[0] = 1;
    for (int k = 1; k <= n; ++k)
        for (int s = k * (k + 1) / 2; s >= k; --s)
            counts[static_cast<std::size_t>(s)] += counts[static_cast<std::size_t>(s - k)];
    return counts;
}

} // namespace tallyra
