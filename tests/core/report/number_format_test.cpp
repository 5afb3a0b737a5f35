/*
 * Tests the report number formatter against picture strings: the 0 and # digit places, thousands
 * commas, optional decimals, exponents, semicolon-separated sections, quoted literals, and the
 * empty picture that selects the general format. Further tests cover the decimal separator, both
 * as an argument and as a global default, and a global full-precision switch. They also check
 * roundToReportFormat, which reads back the number a picture shows, and the general-format
 * fallback for values too large for a picture. Tests that change a global setting restore the
 * default before they end.
 */
#include "core/report/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tallyra {
namespace {

// NaN and the infinities print as NAN and INF, with a sign for negative infinity, in pictures and
// in the general format alike.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Rounding is half away from zero on the decimal value, so 2.675 and 1.005 round up although their
// binary values lie just below the half.
TEST(ReportNumbers, PicturesTheAnalysesUse) {
    const struct {
        double value;
        const char* format;
        const char* text;
    } cases[] = {
        {3.14159265, "0.00000", "3.14159"},
        {10, "0.00000", "10.00000"},
        {-2.5, "0.0000", "-2.5000"},
        {0.000005, "0.00000", "0.00001"}, // half away from zero on the decimal value
        {-0.000005, "0.00000", "-0.00001"},
        {2.675, "0.00", "2.68"}, // binary 2.67499999... still rounds up
        {1.005, "0.00", "1.01"},
        {0.0005, "0.000", "0.001"},
        {0.00049999, "0.000", "0.000"},
        {-0.004, "0.00", "0.00"},       // rounds to zero: no minus sign
        {9.99999, "0.0000", "10.0000"}, // carry into a new integer digit
        {0.25, "0.0", "0.3"},
        {1234567.891, "0.00", "1234567.89"},
        {0.5, "0", "1"},
        {-0.5, "0", "-1"},
        {2.5, "#", "3"},
        {7, "#", "7"},
        {0, "#", ""}, // degrees of freedom of zero print nothing
        {-3, "#", "-3"},
        {95, "0.00 %", "95.00 %"}, // literal, not scaled
        {0.95, "0.00 %", "0.95 %"},
        {12.5, "0.0\" kg\"", "12.5 kg"},
        {1234567.5, "#,##0.00", "1,234,567.50"},
        {0.5, "#.00", ".50"},
        {1.5, "0.0#", "1.5"},
        {1.25, "0.0#", "1.25"},
        {12345, "0.00E+00", "1.23E+04"},
        {0.00012345, "0.00E+00", "1.23E-04"},
        {-12345, "0.00E-0", "-1.23E4"},
        {-5, "0.0;(0.0)", "(5.0)"},
        {0, "0.0;(0.0);zero", "zero"},
        {0.2, "", "0.2"}, // no picture: general format
        {kNaN, "0.00000", "NAN"},
        {kInf, "0.00000", "INF"},
        {-kInf, "#", "-INF"},
    };
    // The value and picture are streamed so a failure names its case.
    for (const auto& c : cases)
        EXPECT_EQ(formatReportNumber(c.value, c.format, '.'), c.text)
            << c.value << " with " << c.format;
}

// The separator argument also swaps the grouping mark: 1234.5 under #,##0.0 with ',' prints
// 1.234,5.
TEST(ReportNumbers, DecimalSeparatorIsAParameter) {
    EXPECT_EQ(formatReportNumber(3.5, "0.00", ','), "3,50");
    EXPECT_EQ(formatReportNumber(1234.5, "#,##0.0", ','), "1.234,5");
    EXPECT_EQ(formatGeneralNumber(0.25, ','), "0,25");

    // Without the argument the global separator applies; it is reset to '.' so later tests see the
    // default.
    setReportDecimalSeparator(',');
    EXPECT_EQ(formatReportNumber(1.5, "0.0"), "1,5");
    setReportDecimalSeparator('.');
    EXPECT_EQ(formatReportNumber(1.5, "0.0"), "1.5");
}

// Trailing zeros are dropped, and exponent form starts at 1E15 and below 0.0001; 0.1f widened to a
// double prints its own 15 digits, 0.100000001490116.
TEST(ReportNumbers, GeneralFormatHasUpTo15SignificantDigits) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {95, "95"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {123456789012345, "123456789012345"},
        {1e15, "1E15"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {-2.5e-7, "-2.5E-7"},
        {1.5e20, "1.5E20"},
        {0, "0"},
        {static_cast<double>(0.1f), "0.100000001490116"},
        {kNaN, "NAN"},
        {-kInf, "-INF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatGeneralNumber(c.value), c.text) << c.value;
}

// With the switch on, a value prints with as many digits as the double needs (1/3 gives sixteen
// threes, while 0.1 stays 0.1) and a picture's literal suffix is kept. roundToReportFormat still
// rounds to the picture's five decimals.
TEST(ReportNumbers, FullPrecisionSwitchLeavesStoredRoundingAlone) {
    setFullPrecisionNumbers(true);
    EXPECT_EQ(formatReportNumber(1.0 / 3, "0.00000", '.'), "0.3333333333333333");
    EXPECT_EQ(formatReportNumber(0.1, "0.0000", '.'), "0.1");
    EXPECT_EQ(formatReportNumber(95, "0.00 %", '.'), "95 %");
    EXPECT_EQ(formatReportNumber(-kInf, "0.00", '.'), "-INF");
    EXPECT_DOUBLE_EQ(roundToReportFormat(1.0 / 3, "0.00000"), 0.33333);
    // Switched off again so that later tests see the pictures' rounding.
    setFullPrecisionNumbers(false);
    EXPECT_EQ(formatReportNumber(1.0 / 3, "0.00000", '.'), "0.33333");
}

// 12345 under 0.00E+00 shows 1.23E+04 and reads back as 12300; the parenthesised second section
// still yields a negative -5.6; NaN and infinity pass through unchanged.
TEST(ReportNumbers, RoundToFormatReadsBackWhatThePictureShows) {
    EXPECT_EQ(roundToReportFormat(2.675, "0.00"), 2.68);
    EXPECT_EQ(roundToReportFormat(-1.23456, "0.000"), -1.235);
    EXPECT_EQ(roundToReportFormat(95.004, "0.00 %"), 95.0);
    EXPECT_EQ(roundToReportFormat(-5.55, "0.0;(0.0)"), -5.6);
    EXPECT_EQ(roundToReportFormat(0, "#"), 0.0);
    EXPECT_EQ(roundToReportFormat(12345, "0.00E+00"), 12300.0);
    EXPECT_TRUE(std::isnan(roundToReportFormat(kNaN, "0.00")));
    EXPECT_EQ(roundToReportFormat(kInf, "0.00"), kInf);
}

TEST(ReportNumbers, HugeValuesFallBackToGeneralFormat) {
    // Under a picture, 1e300 prints in the general format; the 18-digit integer keeps 15
    // significant digits padded with zeros, and the smallest subnormal rounds to plain zero.
    EXPECT_EQ(formatReportNumber(1e300, "0.00000", '.'), "1E300");
    EXPECT_EQ(formatReportNumber(123456789012345678.0, "0", '.'), "123456789012346000");
    EXPECT_EQ(formatReportNumber(5e-324, "0.00000", '.'), "0.00000");
}

} // namespace
} // namespace tallyra
