/*
 * Checks AutoCov, ACF, PACF and defaultLagCount against reference sums worked in long double and
 * against hand values. AutoCov returns lags 0 to lags − 1 with an n divisor throughout. ACF scales
 * those by lag 0, and −1 asks for the default count. PACF takes correlations from lag 0 and
 * returns one value per lag from 1, so its result is one shorter than its input.
 */
#include "core/error.h"
#include "core/stats/timeseries/autocorrelation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace tallyra {
namespace {

// Direct sums in extended precision: the mean, then each lag's products.
std::vector<double> directAutoCov(const std::vector<double>& x, int lags) {
    // Every lag is divided by n rather than n − j; this is what makes c₁ for 1..5 equal 4/5.
    const auto n = static_cast<long double>(x.size());
    long double mean = 0;
    for (double v : x)
        mean += v;
    mean /= n;
    std::vector<double> c;
    for (int j = 0; j < lags; ++j) {
        long double s = 0;
        for (std::size_t t = 0; t + j < x.size(); ++t)
            s += (x[t] - mean) * (x[t + j] - mean);
        c.push_back(static_cast<double>(s / n));
    }
    return c;
}

// Durbin–Levinson written out with the full coefficient table.
std::vector<double> durbinLevinson(const std::vector<double>& rho) {
    const std::size_t L = rho.size();
    std::vector<std::vector<long double>> phi(L, std::vector<long double>(L, 0));
    std::vector<double> out;
    // v starts at rho[0], which is 1 for correlations. Each step shrinks it by 1 − φₖₖ², and φₖₖ
    // for lag k is stored at index k − 1.
    long double v = rho[0];
    for (std::size_t k = 1; k < L; ++k) {
        long double num = rho[k];
        for (std::size_t i = 1; i < k; ++i)
            num -= phi[k - 1][i] * rho[k - i];
        phi[k][k] = num / v;
        for (std::size_t i = 1; i < k; ++i)
            phi[k][i] = phi[k - 1][i] - phi[k][k] * phi[k - 1][k - i];
        v *= 1 - phi[k][k] * phi[k][k];
        out.push_back(static_cast<double>(phi[k][k]));
    }
    return out;
}

// An AR(1)-like series of 1,000 values on a large offset: a formula that
// sums raw squares loses every digit here.
std::vector<double> offsetSeries() {
    // A fixed seed makes the series repeatable. The coefficient 0.6 is what PACF should recover at
    // lag 1.
    std::mt19937_64 rng(12);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<double> x;
    double e = 0;
    for (int i = 0; i < 1000; ++i) {
        e = 0.6 * e + noise(rng);
        x.push_back(1e6 + e);
    }
    return x;
}

TEST(Autocorrelation, AgreesWithDirectSumsOnALargeOffset) {
    const std::vector<double> x = offsetSeries();
    const int lags = 51;
    const std::vector<double> c = AutoCov(x, lags);
    const std::vector<double> expected = directAutoCov(x, lags);
    ASSERT_EQ(c.size(), expected.size());
    for (int j = 0; j < lags; ++j)
        EXPECT_NEAR(c[j], expected[j], 1e-12 * expected[0]) << "lag " << j;

    const std::vector<double> rho = ACF(x, lags);
    std::vector<double> expectedRho;
    for (double v : expected)
        expectedRho.push_back(v / expected[0]);
    for (int j = 0; j < lags; ++j)
        EXPECT_NEAR(rho[j], expectedRho[j], 1e-12) << "lag " << j;

    const std::vector<double> pacf = PACF(rho);
    const std::vector<double> expectedPacf = durbinLevinson(expectedRho);
    ASSERT_EQ(pacf.size(), expectedPacf.size());
    for (std::size_t k = 0; k < pacf.size(); ++k)
        EXPECT_NEAR(pacf[k], expectedPacf[k], 1e-12) << "lag " << k + 1;
    EXPECT_NEAR(pacf[0], 0.6, 0.1); // the series' own coefficient
}

TEST(Autocorrelation, SmallSeriesByHand) {
    // x̄ = 3, deviations −2 −1 0 1 2: c₀ = 10/5, c₁ = 4/5, c₂ = −1/5, c₃ = −4/5.
    const std::vector<double> c = AutoCov({1, 2, 3, 4, 5}, 4);
    const std::vector<double> expected = {2.0, 0.8, -0.2, -0.8};
    ASSERT_EQ(c.size(), 4u);
    for (int j = 0; j < 4; ++j)
        EXPECT_DOUBLE_EQ(c[j], expected[j]);
    // c₁/c₀ = 0.8/2.
    EXPECT_DOUBLE_EQ(ACF({1, 2, 3, 4, 5}, 4)[1], 0.4);
    // Every lag up to n − 1, and the blocks of eight lags meet their tails.
    std::vector<double> long20;
    for (int i = 0; i < 20; ++i)
        long20.push_back(std::sin(i * 0.7) + i % 3);
    const std::vector<double> all = AutoCov(long20, 20);
    const std::vector<double> direct = directAutoCov(long20, 20);
    for (int j = 0; j < 20; ++j)
        EXPECT_NEAR(all[j], direct[j], 1e-14) << "lag " << j;
}

TEST(Autocorrelation, DefaultLagCount) {
    const struct {
        int n, lags;
    } cases[] = {{0, 0}, {1, 0}, {2, 4}, {9, 10}, {10, 10}, {11, 11}, {50, 17}, {100, 20},
                 {1000, 30}, {1'000'000, 60}};
    for (const auto& c : cases)
        EXPECT_EQ(defaultLagCount(c.n), c.lags) << "n = " << c.n;
}

// Up to n lags are allowed: three values take three, and a fourth throws. The default for three
// values is 5, which exceeds n and throws too. A constant series has c₀ = 0, so lag 1 is 0/0 =
// NaN.
TEST(Autocorrelation, LimitsAndEmptyInput) {
    EXPECT_TRUE(AutoCov({}, 5).empty());
    EXPECT_TRUE(ACF({}, -1).empty());
    EXPECT_TRUE(ACF({4.0}, -1).empty()); // one value: no default lags
    EXPECT_EQ(AutoCov({1, 2, 3}, 3).size(), 3u);
    EXPECT_THROW(AutoCov({1, 2, 3}, 4), Error);
    EXPECT_THROW(ACF({1, 2, 3}, -1), Error); // 5 default lags for 3 values
    EXPECT_TRUE(std::isnan(ACF({2, 2, 2}, 2)[1]));
}

// ρₖ = rᵏ is the correlation of an AR(1) process, so its partial correlation is r at lag 1 and
// zero after. A correlation list of length 0 or 1 leaves no lag to report.
TEST(Autocorrelation, PacfOfAGeometricSequence) {
    const double r = 0.7;
    std::vector<double> rho;
    for (int k = 0; k < 12; ++k)
        rho.push_back(std::pow(r, k));
    const std::vector<double> pacf = PACF(rho);
    ASSERT_EQ(pacf.size(), 11u);
    EXPECT_NEAR(pacf[0], r, 1e-15);
    for (std::size_t k = 1; k < pacf.size(); ++k)
        EXPECT_NEAR(pacf[k], 0.0, 1e-14) << "lag " << k + 1;
    EXPECT_TRUE(PACF({1.0}).empty());
    EXPECT_TRUE(PACF({}).empty());
}

} // namespace
} // namespace tallyra
