#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tallyra {

// The shortest text that reads back as the same double ("10", "2.5",
// "1000000", "1e-07"): plain decimals from 1e-5 up to 1e15, the exponent form
// beyond. NaN and infinities print as "NAN", "INF" and "-INF".
std::string shortestNumberText(double value);

// Parses the whole text as a decimal number with '.' as the decimal point
// (an optional leading '+' or '-', digits, fraction, exponent). Anything else,
// including surrounding spaces and words such as "inf" or "nan", gives nullopt.
std::optional<double> parseNumberText(std::string_view text);

} // namespace tallyra
