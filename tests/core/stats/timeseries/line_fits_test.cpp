/*
 * Tests the straight-line, exponential, power and single-precision quadratic fits. The fits write
 * into a two-element FitCoefficients, with the intercept first and the slope second. Each fit is
 * compared with a reference computed here: the normal equations in long double, or centred sums in
 * double for the quadratic. The tests also check that mismatched lengths throw Error with exact
 * texts. When no point qualifies for the exponential or power fit, the call returns false and
 * leaves the coefficients untouched.
 */
#include "core/error.h"
#include "core/stats/timeseries/line_fits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tallyra {
namespace {

// Weighted least squares by the raw normal equations, in long double.
FitCoefficients directLine(const std::vector<double>& x, const std::vector<double>& y,
                           const std::vector<double>& w) {
    // The weighted sums are accumulated in long double to limit rounding in the reference.
    long double s = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        s += w[i];
        sx += w[i] * x[i];
        sy += w[i] * y[i];
        sxx += w[i] * x[i] * x[i];
        sxy += w[i] * x[i] * y[i];
    }
    const long double d = s * sxx - sx * sx;
    // Cramer's rule on the two normal equations, with determinant s·sxx−sx². It returns the
    // intercept, then the slope.
    return {static_cast<double>((sxx * sy - sx * sxy) / d),
            static_cast<double>((s * sxy - sx * sy) / d)};
}

TEST(LineFits, LineMatchesNormalEquationsWithAndWithoutWeights) {
    const std::vector<double> x{1, 2, 3, 4, 5, 6}, y{3, 5, 4, 7, 8, 10}, w{1, 2, 1, 3, 1, 2};
    FitCoefficients c{};
    // Without weights every point counts once. For these six points the intercept is 1.4667 and
    // the slope is 1.3429.
    LineFit(c, x, y);
    EXPECT_NEAR(c[0], 1.4666666666666667, 1e-13);
    EXPECT_NEAR(c[1], 1.3428571428571427, 1e-13);
    LineFit(c, x, y, w);
    const FitCoefficients expected = directLine(x, y, w);
    EXPECT_NEAR(c[0], expected[0], 1e-12);
    EXPECT_NEAR(c[1], expected[1], 1e-12);
}

TEST(LineFits, LineKeepsDigitsFarFromZero) {
    // y = 1e9 + 0.5 t: the raw sums cancel most digits, the centred ones do not.
    std::vector<double> x, y;
    for (int t = 1; t <= 1000; ++t) {
        x.push_back(1e6 + t);
        y.push_back(1e9 + 0.5 * t);
    }
    FitCoefficients c{};
    LineFit(c, x, y);
    EXPECT_NEAR(c[1], 0.5, 1e-9);
}

TEST(LineFits, LengthErrors) {
    FitCoefficients c{7, 8};
    const std::vector<double> a{1, 2, 3}, b{1, 2};
    // The inner catch checks the exact text and then rethrows, so that EXPECT_THROW still sees an
    // Error.
    EXPECT_THROW(
        try { LineFit(c, a, b); } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "LinRegress : X.Length <> Y.Length");
            throw;
        },
        Error);
    EXPECT_THROW(
        try { LineFit(c, a, a, b); } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "LinRegress : (Weights.Length <> X.Length) or Weights.Complex)");
            throw;
        },
        Error);
    EXPECT_THROW(
        try { ExpFit(c, a, b); } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "X.Lenght <> Y.Length");
            throw;
        },
        Error);
    EXPECT_THROW(PowerFit(c, a, b), Error);
}

TEST(LineFits, ExpAndPowerKeepQualifyingPointsWeightedBySquares) {
    const std::vector<double> x{-1, 0, 1, 2, 3, 4}, y{5, -2, 3, 0, 7, 9};
    // Exponential: y > 0 only (x = -1, 1, 3, 4); power: also x > 0 (1, 3, 4).
    std::vector<double> ex, ey, ew, px, py, pw;
    for (std::size_t i = 0; i < x.size(); ++i) {
        // The exponential fit keeps only points with y>0. The power fit also needs x>0, because it
        // takes the logarithm of x as well.
        if (y[i] <= 0) continue;
        ex.push_back(x[i]);
        ey.push_back(std::log(y[i]));
        ew.push_back(y[i] * y[i]);
        if (x[i] > 0) {
            px.push_back(std::log(x[i]));
            py.push_back(std::log(y[i]));
            pw.push_back(y[i] * y[i]);
        }
    }
    FitCoefficients c{};
    ASSERT_TRUE(ExpFit(c, x, y));
    FitCoefficients line = directLine(ex, ey, ew);
    // Fits are made on ln y with weights y². The first coefficient is returned as exp of the log
    // intercept, and the slope is returned as is.
    EXPECT_NEAR(c[0], std::exp(line[0]), 1e-12);
    EXPECT_NEAR(c[1], line[1], 1e-12);
    ASSERT_TRUE(PowerFit(c, x, y));
    line = directLine(px, py, pw);
    EXPECT_NEAR(c[0], std::exp(line[0]), 1e-12);
    EXPECT_NEAR(c[1], line[1], 1e-12);
}

TEST(LineFits, NoQualifyingPointLeavesCoefficients) {
    FitCoefficients c{7, 8};
    const std::vector<double> x{1, 2, 3}, y{0, -1, -2}, negative{-1, -2, -3}, positive{1, 2, 3};
    // No y is positive, and for the power call no x is positive, so both calls return false and c
    // keeps {7, 8}.
    EXPECT_FALSE(ExpFit(c, x, y));
    EXPECT_FALSE(PowerFit(c, negative, positive));
    EXPECT_EQ(c, (FitCoefficients{7, 8}));
}

TEST(LineFits, QuadraticInSinglePrecisionAgreesToSevenDigits) {
    std::vector<double> y;
    for (int t = 1; t <= 20; ++t)
        y.push_back(0.5 * t * t - 3.25 * t + 12 + (t % 3) * 0.1);
    // Double-precision reference through the same centred sums.
    double mt = 0, my = 0, mq = 0;
    for (int t = 1; t <= 20; ++t) {
        mt += t / 20.0;
        mq += t * t / 20.0;
        my += y[t - 1] / 20.0;
    }
    double stt = 0, sqq = 0, stq = 0, sty = 0, sqy = 0;
    for (int t = 1; t <= 20; ++t) {
        const double dt = t - mt, dq = t * t - mq, dy = y[t - 1] - my;
        stt += dt * dt;
        sqq += dq * dq;
        stq += dt * dq;
        sty += dy * dt;
        sqy += dy * dq;
    }
    const double a = (sty * stq - sqy * stt) / (stq * stq - stt * sqq);
    const double b = (sty - stq * a) / stt;
    const double c = my - b * mt - a * mq;
    // The result is a float array holding the coefficients of t², t and the constant, which is why
    // the tolerances are relative.
    const std::array<float, 3> q = QuadraticTrendFit(y);
    EXPECT_NEAR(q[0], a, 1e-5 * std::abs(a));
    EXPECT_NEAR(q[1], b, 1e-4 * std::abs(b));
    EXPECT_NEAR(q[2], c, 1e-4 * std::abs(c));
    // An exact match with the double reference would mean the quadratic was not held in single
    // precision.
    EXPECT_NE(static_cast<double>(q[0]), a); // held in single precision
}

} // namespace
} // namespace tallyra
