#include "core/worksheet/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include <fast_float/fast_float.h>

namespace tallyra {

std::string shortestNumberText(double value) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    // Plain decimals for everyday magnitudes (1000000, not 1e+06), the
    // exponent form for very small and very large ones (1e-07).
    char buffer[400];
    double magnitude = std::abs(value);
    auto format = magnitude == 0.0 || (magnitude >= 1e-5 && magnitude < 1e15)
                      ? std::chars_format::fixed
                      : std::chars_format::general;
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    return std::string(buffer, result.ptr);
}

std::optional<double> parseNumberText(std::string_view text) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+')
        ++first;
    if (first == last)
        return std::nullopt;
    // Only digits, a point or a sign may start a number: this keeps "inf",
    // "nan" and hexadecimal forms as text.
    char c = *first == '-' && first + 1 != last ? first[1] : *first;
    if (!((c >= '0' && c <= '9') || c == '.'))
        return std::nullopt;
    double value = 0.0;
    auto result = fast_float::from_chars(first, last, value);
    if (result.ec == std::errc::result_out_of_range) {
        // Overflow or underflow: fall back to strtod's rounding (inf or 0).
        value = std::strtod(std::string(first, last).c_str(), nullptr);
        return value;
    }
    if (result.ec != std::errc() || result.ptr != last)
        return std::nullopt;
    return value;
}

} // namespace tallyra
