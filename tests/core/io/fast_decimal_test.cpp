/*
 * Checks scanShortDecimal, a quick parser for short plain decimals, against fast_float. Whatever
 * it accepts must give the same double with the same sign, and it must return null for text it
 * leaves to the general parser. scan pads the input as a read buffer would and reports how many
 * characters were used. A fixed table covers the edge cases, and a random run covers every shape
 * with up to seven digits on each side of the point.
 */
#include "core/io/fast_decimal.h"

#include <gtest/gtest.h>

#include <fast_float/fast_float.h>

#include <cmath>
#include <random>
#include <string>

namespace tallyra {
namespace {

// What the short path makes of `text` (padded, as in a read buffer): the
// value and the characters it used, or -1 when it leaves the text alone.
std::pair<double, int> scan(const std::string& text) {
    // The 32 commas give the short path room to read ahead and a separator to stop at; the last
    // check shows it declines when that room is missing.
    std::string buffer = text + std::string(32, ',');
    double value = 0.0;
    const char* end = scanShortDecimal(buffer.data(), buffer.data() + buffer.size(), value);
    return {value, end ? static_cast<int>(end - buffer.data()) : -1};
}

double general(const std::string& text) {
    double value = 0.0;
    fast_float::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

TEST(FastDecimal, AgreesWithTheGeneralParserOrDeclines) {
    struct Case {
        const char* text;
        int used; // -1: left to the general parser
    };
    // Seven digits on either side of the point are accepted and eight are declined, as are
    // exponents and a plus sign. Parsing stops at the first character that cannot continue the
    // number, e.g. "1.5.5" uses 3.
    const Case cases[] = {
        {"0", 1},          {"-0", 2},           {"7", 1},           {"-975.2345", 9},
        {".5", 2},         {"-.5", 3},          {"5.", 2},          {"1234567.1234567", 15},
        {"9999999.9999999", 15},                {"0.0000001", 9},   {"12345678", -1},
        {"1.12345678", -1}, {"1e5", -1},        {"2.5E-3", -1},     {"+1", -1},
        {"-", -1},         {".", -1},           {"-.", -1},         {"abc", -1},
        {"3.14;2", 4},     {"42\r\n", 2},       {"1.5.5", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto [value, used] = scan(c.text);
        EXPECT_EQ(used, c.used);
        if (used > 0) {
            double expected = general(std::string(c.text, static_cast<std::size_t>(used)));
            EXPECT_EQ(value, expected);
            // The sign is compared separately because -0.0 == 0.0 holds.
            EXPECT_EQ(std::signbit(value), std::signbit(expected));
        }
    }
    // Too close to the end of the buffer: declined.
    double value = 0.0;
    std::string shortBuffer = "12.5,";
    EXPECT_EQ(scanShortDecimal(shortBuffer.data(), shortBuffer.data() + shortBuffer.size(), value),
              nullptr);
}

TEST(FastDecimal, RandomDecimalsAreCorrectlyRounded) {
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<int> digits(0, 7);
    std::uniform_int_distribution<int> digit(0, 9);
    for (int i = 0; i < 200000; ++i) {
        std::string text = rng() % 2 ? "-" : "";
        int whole = digits(rng), fraction = digits(rng);
        // With no digits the text would be "-", "." or empty, all of which are declined, so at
        // least one digit is forced.
        if (whole + fraction == 0)
            whole = 1;
        for (int k = 0; k < whole; ++k)
            text += static_cast<char>('0' + digit(rng));
        // A trailing point with no fraction after it, such as "5.", is also produced.
        if (fraction > 0 || rng() % 2)
            text += '.';
        for (int k = 0; k < fraction; ++k)
            text += static_cast<char>('0' + digit(rng));
        auto [value, used] = scan(text);
        ASSERT_EQ(used, static_cast<int>(text.size())) << text;
        ASSERT_EQ(value, general(text)) << text;
    }
}

} // namespace
} // namespace tallyra
