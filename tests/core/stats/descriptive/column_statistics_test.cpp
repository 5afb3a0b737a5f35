/*
 * Checks describeColumn, which returns one column's summary statistics together with flags that
 * mark statistics undefined for that sample. Short vectors are checked against hand-worked values,
 * and small or constant samples against the flags. Long and tied columns are compared with a full
 * std::sort, and certified data sets with mean and standard deviation values read from files.
 * Quartiles follow the (N + 1)p position rule with linear interpolation between neighbours.
 */
#include "core/numeric/sums.h"
#include "core/stats/descriptive/column_statistics.h"
#include "support/strd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <numeric>

namespace tallyra {
namespace {

// Returns the consecutive values from through to, both included, as doubles. An example is
// range(1, 4) = {1, 2, 3, 4}.
std::vector<double> range(int from, int to) {
    std::vector<double> v(static_cast<std::size_t>(to - from + 1));
    std::iota(v.begin(), v.end(), static_cast<double>(from));
    return v;
}

TEST(DescribeColumn, WorkedExamples) {
    {
        auto v = range(1, 4);
        ColumnStatistics s = describeColumn(v);
        EXPECT_EQ(s.n, 4);
        EXPECT_EQ(s.mean, 2.5);
        EXPECT_EQ(s.median, 2.5);
        EXPECT_NEAR(s.stdDev, 1.2909944487358056, 1e-15);
        // For N = 4, Q1 sits at position 5 × 0.25 = 1.25, between 1 and 2, and Q3 at 3.75.
        EXPECT_EQ(s.q1, 1.25);
        EXPECT_EQ(s.q3, 3.75);
        EXPECT_EQ(s.iqr, 2.5);
        EXPECT_NEAR(s.skewness, 0.0, 1e-15);
        // -1.2 is the excess kurtosis of four equally spaced points.
        EXPECT_NEAR(s.kurtosis, -1.2, 1e-14);
        EXPECT_TRUE(s.hasKurtosis);
    }
    {
        std::vector<double> v = {9, 2, 4};
        ColumnStatistics s = describeColumn(v);
        // Sorted, the values are 2, 4, 9. Q1 sits at position 4 × 0.25 = 1 and Q3 at position 3,
        // so neither needs interpolation.
        EXPECT_EQ(s.q1, 2); // position 1
        EXPECT_EQ(s.q3, 9); // position 3, the last value
        EXPECT_TRUE(s.hasSkewness);
        // Skewness is defined at N = 3, while kurtosis is not.
        EXPECT_FALSE(s.hasKurtosis);
    }
    {
        auto v = range(1, 10);
        ColumnStatistics s = describeColumn(v);
        // With N = 10, Q1 sits at position 11 / 4 = 2.75 and Q3 at 33 / 4 = 8.25.
        EXPECT_EQ(s.q1, 2.75);
        EXPECT_EQ(s.q3, 8.25);
        EXPECT_EQ(s.trimmedMean, 5.5); // nothing trimmed up to N = 20
    }
    {
        auto v = range(1, 40);
        // Reversing the input checks that the statistics do not depend on input order.
        std::reverse(v.begin(), v.end());
        ColumnStatistics s = describeColumn(v);
        EXPECT_EQ(percentileOfSorted(range(1, 40), 0.025), 1.5);
        EXPECT_EQ(percentileOfSorted(range(1, 40), 0.975), 39.5);
        // The trimmed mean keeps values between the 2.5% and 97.5% percentiles (1.5 and 39.5).
        // That drops 1 and 40 and leaves the mean of 2 to 39.
        EXPECT_EQ(s.trimmedMean, 20.5); // the mean of 2..39
        EXPECT_EQ(s.median, 20.5);
        EXPECT_EQ(s.min, 1);
        EXPECT_EQ(s.max, 40);
    }
}

TEST(DescribeColumn, SmallAndConstantSamplesMarkUndefinedStatistics) {
    std::vector<double> one = {7};
    ColumnStatistics s1 = describeColumn(one);
    // A single value has no standard deviation and no quartiles, but its median and trimmed mean
    // are the value itself.
    EXPECT_FALSE(s1.hasStdDev);
    EXPECT_FALSE(s1.hasQuartiles);
    EXPECT_EQ(s1.median, 7);
    EXPECT_EQ(s1.trimmedMean, 7);

    std::vector<double> two = {1, 3};
    ColumnStatistics s2 = describeColumn(two);
    EXPECT_TRUE(s2.hasStdDev);
    EXPECT_FALSE(s2.hasQuartiles);
    EXPECT_FALSE(s2.hasSkewness);

    std::vector<double> flat(6, 5.0);
    ColumnStatistics s3 = describeColumn(flat);
    // A constant sample has a standard deviation of exactly 0, which leaves skewness and kurtosis
    // undefined. Quartiles are still reported.
    EXPECT_EQ(s3.stdDev, 0.0);
    EXPECT_FALSE(s3.hasSkewness);
    EXPECT_FALSE(s3.hasKurtosis);
    EXPECT_TRUE(s3.hasQuartiles);
}

TEST(DescribeColumn, OrderStatisticsMatchAFullSort) {
    // Ties and an unsorted order exercise the selection brackets.
    std::vector<double> v;
    for (int i = 0; i < 1001; ++i)
        v.push_back(static_cast<double>((i * 7919) % 211) * 0.5);
    std::vector<double> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    ColumnStatistics s = describeColumn(v);
    // For N = 1001, the median is at position 501, which is sorted[500] zero-based.
    EXPECT_EQ(s.median, sorted[500]);
    double pos = 1002 * 0.25; // 250.5
    // Position 250.5 falls between the 250th and 251st values, which are sorted[249] and
    // sorted[250].
    EXPECT_EQ(s.q1, sorted[249] + 0.5 * (sorted[250] - sorted[249]));
    pos = 3 * 1002 * 0.25; // 751.5
    EXPECT_EQ(s.q3, sorted[750] + 0.5 * (sorted[751] - sorted[750]));
    (void)pos;
}

// Long columns take the counting path; bunched values fall back to selection.
TEST(DescribeColumn, LongColumnsMatchAFullSort) {
    std::mt19937_64 rng(11);
    // Draws from 0 to 5000, scaled by 0.25, give many ties. Cauchy draws give extreme tails. The
    // third case is almost all 1.0 with rare huge outliers.
    std::uniform_int_distribution<int> ties(0, 5000);
    std::cauchy_distribution<double> heavy(0.0, 1.0);
    struct Case {
        const char* name;
        std::size_t n;
        std::function<double()> draw;
    };
    const Case cases[] = {
        {"ties, odd n", 400001, [&] { return ties(rng) * 0.25; }},
        {"heavy tails, even n", 300000, [&] { return heavy(rng); }},
        {"bunched", 300000, [&] { return rng() % 100 == 0 ? heavy(rng) * 1e6 : 1.0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> v(c.n);
        for (double& x : v)
            x = c.draw();
        const std::vector<double> original = v;
        std::vector<double> sorted = v;
        std::sort(sorted.begin(), sorted.end());
        ColumnStatistics s = describeColumn(v);
        // describeColumn works on its input without reordering the caller's vector.
        EXPECT_EQ(v, original); // the values are left as they were
        // Reads the sorted data at a 1-based position, interpolating linearly between neighbours
        // when the position has a fraction.
        auto at = [&](double position) { // x(position), interpolated, from 1
            auto l = static_cast<std::size_t>(position);
            double f = position - static_cast<double>(l);
            return f == 0.0 ? sorted[l - 1] : sorted[l - 1] + f * (sorted[l] - sorted[l - 1]);
        };
        const double N = static_cast<double>(c.n);
        EXPECT_EQ(s.median, at((N + 1) / 2));
        EXPECT_EQ(s.q1, at((N + 1) * 0.25));
        EXPECT_EQ(s.q3, at((3 * N + 3) * 0.25));
        double low = percentileOfSorted(sorted, 0.025), high = percentileOfSorted(sorted, 0.975);
        double sum = 0.0, kept = 0.0;
        for (double x : sorted)
            if (x >= low && x <= high) {
                sum += x;
                kept += 1.0;
            }
        // The reference trimmed mean keeps values inside the 2.5% to 97.5% percentiles of the
        // sorted data. The tolerance is relative, since Cauchy values can be huge.
        EXPECT_NEAR(s.trimmedMean, sum / kept, 1e-9 * std::max(1.0, std::abs(sum / kept)));
    }
}

// Mean and standard deviation of every certified univariate set, to at
// least 13 significant digits.
TEST(DescribeColumn, CertifiedUnivariateData) {
    for (const char* name : {"PiDigits", "Lottery", "Lew", "Mavro", "Michelso", "NumAcc1",
                             "NumAcc2", "NumAcc3", "NumAcc4"}) {
        test::StrdFile file =
            test::readStrd(std::string(TALLYRA_TEST_DATA) + "/strd/univariate/" + name + ".dat");
        // Each file's first column holds the sample. The two certified values are the mean and the
        // standard deviation with n − 1 in the denominator.
        std::vector<double> y = file.column(0);
        double certifiedMean = file.certified("ybar");
        double certifiedSd = file.certified("(denom. = n-1)");
        ColumnStatistics s = describeColumn(y);
        // Counts matching significant digits as −log10 of the relative error. When the certified
        // value is 0 it uses the absolute error instead.
        auto digits = [](double got, double want) {
            return want == 0 ? -std::log10(std::abs(got))
                             : -std::log10(std::abs(got - want) / std::abs(want));
        };
        EXPECT_GE(digits(s.mean, certifiedMean), 13.0) << name << " mean " << s.mean;
        EXPECT_GE(digits(s.stdDev, certifiedSd), 13.0) << name << " sd " << s.stdDev;
    }
}

} // namespace
} // namespace tallyra
