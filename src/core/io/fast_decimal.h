#pragma once

// The short plain decimals that fill most data files ("-975.2345", "12",
// ".5") read eight digits at a time, without a branch per character. The
// value is exact: a mantissa below 2^53 divided by a power of ten up to 10^22
// is one correctly rounded operation. Everything else (exponents, long
// mantissas, the last bytes of the buffer) is left to the caller's general
// parser, which gives the same value.

#include <bit>
#include <cstdint>
#include <cstring>

namespace tallyra {

namespace fast_decimal_detail {

inline std::uint64_t load8(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    if constexpr (std::endian::native == std::endian::big)
        w = __builtin_bswap64(w);
    return w;
}

// How many of the eight characters in `w` (first character in the low byte)
// are digits before the first other one.
inline int leadingDigits(std::uint64_t w) {
    // A byte is a digit when its high nibble is 3 and adding 6 keeps it 3.
    // Carries only cross into later bytes, which lie past the first non-digit.
    std::uint64_t high = (w & 0xF0F0F0F0F0F0F0F0u) ^ 0x3030303030303030u;
    std::uint64_t over = ((w + 0x0606060606060606u) & 0xF0F0F0F0F0F0F0F0u) ^ 0x3030303030303030u;
    std::uint64_t other = high | over;
    return other == 0 ? 8 : std::countr_zero(other) / 8;
}

// The value of the first `n` digits (1..8) in `w`.
inline std::uint32_t digitsValue(std::uint64_t w, int n) {
    w -= 0x3030303030303030u;
    // Keep the n digits and move them to the top: the zero bytes below act
    // as leading zeros.
    w <<= 8 * (8 - n);
    w = w * 10 + (w >> 8);
    w = (((w & 0x000000FF000000FFu) * (100 + (1000000ull << 32))) +
         (((w >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32)))) >>
        32;
    return static_cast<std::uint32_t>(w);
}

} // namespace fast_decimal_detail

// Reads [-]digits[.digits] at p (at least one digit, at most eight on each
// side of the point) and returns the first character after it, or null when
// the text needs the general parser: more digits, an exponent, a leading '+',
// or fewer than 24 bytes left before `end`.
[[gnu::always_inline]] inline const char* scanShortDecimal(const char* p, const char* end,
                                                           double& value) {
    using namespace fast_decimal_detail;
    if (end - p < 24)
        return nullptr;
    const bool negative = *p == '-';
    p += negative;
    std::uint64_t w = load8(p);
    const int whole = leadingDigits(w);
    if (whole == 8)
        return nullptr;
    std::uint64_t mantissa = whole ? digitsValue(w, whole) : 0;
    p += whole;
    int fraction = 0;
    if (*p == '.') {
        ++p;
        w = load8(p);
        fraction = leadingDigits(w);
        if (fraction == 8)
            return nullptr;
        if (fraction) {
            static constexpr std::uint64_t kScale[8] = {1, 10, 100, 1000, 10000, 100000,
                                                        1000000, 10000000};
            mantissa = mantissa * kScale[fraction] + digitsValue(w, fraction);
            p += fraction;
        }
    }
    if (whole + fraction == 0 || *p == 'e' || *p == 'E')
        return nullptr;
    static constexpr double kPower[8] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
    // Fifteen digits at most: the mantissa is below 2^53 and exact.
    // The sign is a factor (exact): signs in data are random, and a branch
    // on them would be mispredicted half the time.
    static constexpr double kSign[2] = {1.0, -1.0};
    value = static_cast<double>(static_cast<std::int64_t>(mantissa)) / kPower[fraction] *
            kSign[negative];
    return p;
}

} // namespace tallyra
