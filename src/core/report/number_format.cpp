/*
 * Turns doubles into report text by way of a decimal digit string: toDecimal cuts a value to 15
 * significant digits, the rounding helpers round it half away from zero, and generalText or the
 * picture steps (splitSections, parsePicture, render) lay the digits out. formatNumber chooses the
 * positive, negative or zero section, rounds at the picture's last digit and can return the
 * rounded value as a double, which roundToReportFormat uses. Two process-wide atomics, the
 * full-precision switch and the default separator, steer the report entry points, and an atomic
 * counter tallies non-finite report numbers; chart numbers bypass both the switch and the counter.
 */
#include "core/report/number_format.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace tallyra {

namespace {

// Read with relaxed order by reportText, so a change affects only numbers formatted after it, with
// no ordering against other data.
std::atomic<bool> fullPrecision{false};
std::atomic<char> defaultSeparator{'.'};

// Significant digits a double holds reliably; longer shortest forms are cut
// back to this so that computed artefacts (2.6749999999999998) print as the
// decimal value they stand for.
constexpr int kSignificantDigits = 15;

// value = 0.d1d2d3... x 10^exponent; no leading or trailing zero digits, and
// no digits at all for zero.
struct Decimal {
    // Significant digits, most significant first: 0.0123 is "123" with exponent -1.
    std::string digits;
    int exponent = 0;
    bool negative = false;
    bool zero() const { return digits.empty(); }
};

void stripTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
}

// Keeps `keep` significant digits, rounding half away from zero.
void roundSignificant(Decimal& d, int keep) {
    // keep below zero means the value is under half a unit of the last kept place and becomes
    // zero; keep of 0 can still round up to a single '1'.
    if (static_cast<int>(d.digits.size()) <= keep) return;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    // The digits are already the decimal form, so the first dropped digit alone decides: 2.675
    // holds "2675" and keeping 3 sees '5' and gives 2.68.
    bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9')
            d.digits[i--] = '0';
        // Every kept digit was 9: 9.99 kept to 2 digits becomes "1" with exponent 2, which is 10.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        } else {
            ++d.digits[i];
        }
    }
    stripTrailingZeros(d);
}

// Rounds half away from zero keeping `decimals` digits after the point.
void roundDecimals(Decimal& d, int decimals) {
    if (d.zero()) return;
    // The kept count is the integer digits plus the decimals: 123.456 with 2 decimals keeps 5
    // digits, 123.46; 0.006 keeps 0 and rounds up to 0.01, while 0.0004 keeps -1 and becomes zero.
    roundSignificant(d, d.exponent + decimals);
}

Decimal toDecimal(double value) {
    Decimal d;
    // The sign is kept apart, so -0.0 comes back as a negative Decimal with no digits.
    d.negative = std::signbit(value);
    double magnitude = std::fabs(value);
    if (magnitude == 0) return d;
    char buffer[64];
    // Without a precision this gives the shortest round-trip digits, such as "1.2345e+03" for
    // 1234.5, which becomes digits "12345" with exponent 4, one above the printed exponent because
    // the point here stands before the first digit.
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    std::string_view text(buffer, result.ptr - buffer);
    std::size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.') d.digits += c;
    int exponent = 0;
    std::string_view exp = text.substr(e + 1);
    // from_chars does not accept a leading '+', so it is removed first.
    if (!exp.empty() && exp.front() == '+') exp.remove_prefix(1);
    std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
    d.exponent = exponent + 1;
    stripTrailingZeros(d);
    roundSignificant(d, kSignificantDigits);
    return d;
}

double toDouble(const Decimal& d) {
    if (d.zero()) return d.negative ? -0.0 : 0.0;
    std::string text = d.negative ? "-0." : "0.";
    text += d.digits;
    text += 'e';
    text += std::to_string(d.exponent);
    // strtod gives the double nearest the rounded decimal; it reads the point by the C locale, '.'
    // under the default locale.
    return std::strtod(text.c_str(), nullptr);
}

std::string nonFiniteText(double value) {
    if (std::isnan(value)) return "NAN";
    return value > 0 ? "INF" : "-INF";
}

std::string generalText(double value, char separator, double* rounded) {
    if (!std::isfinite(value)) {
        if (rounded) *rounded = value;
        return nonFiniteText(value);
    }
    Decimal d = toDecimal(value);
    if (rounded) *rounded = toDouble(d);
    if (d.zero()) return "0";
    std::string out = d.negative ? "-" : "";
    int x = d.exponent;
    // Fixed form covers exponents -3 to 15 here, that is values from 0.0001 up to below 10^15;
    // otherwise scientific, with the exponent lowered by one for the d.ddd form, so 0.00001 gives
    // "1E-5" and 1.5e20 gives "1.5E20".
    if (x > kSignificantDigits || x < -3) {
        out += d.digits[0];
        if (d.digits.size() > 1) {
            out += separator;
            out += d.digits.substr(1);
        }
        out += 'E';
        out += std::to_string(x - 1);
    } else if (x <= 0) {
        // A value below 1 gets -x zeros after the point: 0.05 is "5" with exponent -1 and prints
        // "0.05".
        out += '0';
        out += separator;
        out.append(-x, '0');
        out += d.digits;
    } else {
        std::string digits = d.digits;
        // Integer digits the form does not hold are zeros: 1500 is "15" with exponent 4.
        if (static_cast<int>(digits.size()) < x) digits.append(x - digits.size(), '0');
        out += digits.substr(0, x);
        if (static_cast<int>(digits.size()) > x) {
            out += separator;
            out += digits.substr(x);
        }
    }
    return out;
}

// One section of a picture, split into tokens.
struct Token {
    enum Kind { Digit, Point, Literal, Exponent } kind;
    char ch = 0;             // '0' or '#' for Digit; 'E' or 'e' for Exponent
    std::string text;        // Literal
    bool alwaysSign = false; // Exponent: "E+" prints '+' for positive exponents
    int minDigits = 0;       // Exponent
};

struct Picture {
    std::vector<Token> tokens;
    bool grouping = false;
    bool scientific = false;
    int intPlaceholders = 0;
    // Integer placeholders from the first '0' on, all of which must print: "#,##0" gives 1, so
    // zero prints "0"; "#" gives 0, so zero prints nothing.
    int minIntDigits = 0;
    int maxDecimals = 0;
    // The position of the last '0' after the point: "0.0##" shows at least one and at most three
    // decimals.
    int minDecimals = 0;
};

Picture parsePicture(std::string_view s) {
    Picture p;
    bool afterPoint = false;
    bool seenIntZero = false;
    auto literal = [&](std::string_view text) {
        if (!p.tokens.empty() && p.tokens.back().kind == Token::Literal)
            p.tokens.back().text += text;
        else
            p.tokens.push_back({Token::Literal, 0, std::string(text)});
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        // After an exponent, digit, point and comma characters are literal text.
        if ((c == '0' || c == '#') && !p.scientific) {
            p.tokens.push_back(Token{Token::Digit, c, {}});
            if (afterPoint) {
                ++p.maxDecimals;
                if (c == '0') p.minDecimals = p.maxDecimals;
            } else {
                ++p.intPlaceholders;
                if (c == '0') seenIntZero = true;
                if (seenIntZero) ++p.minIntDigits;
            }
        } else if (c == '.' && !afterPoint && !p.scientific) {
            afterPoint = true;
            p.tokens.push_back(Token{Token::Point, 0, {}});
        } else if (c == ',' && !afterPoint && !p.scientific) {
            // A comma only switches grouping on; its position is not kept and groups are always
            // three digits.
            p.grouping = true;
        } else if ((c == 'E' || c == 'e') && !p.scientific && i + 1 < s.size() &&
                   (s[i + 1] == '+' || s[i + 1] == '-')) {
            Token t{Token::Exponent, c, {}};
            t.alwaysSign = s[i + 1] == '+';
            // Skips the E and its sign, counts the zeros that follow, and steps back one so the
            // loop's ++i lands on the next unread character.
            i += 2;
            while (i < s.size() && s[i] == '0') {
                ++t.minDigits;
                ++i;
            }
            --i;
            p.scientific = true;
            p.tokens.push_back(t);
        } else if (c == '\'' || c == '"') {
            std::size_t end = s.find(c, i + 1);
            // An unclosed quote takes the rest of the picture as literal text.
            if (end == std::string_view::npos) end = s.size();
            literal(s.substr(i + 1, end - i - 1));
            i = end;
        } else {
            literal(s.substr(i, 1));
        }
    }
    return p;
}

// Splits at ';' outside quotes.
std::vector<std::string_view> splitSections(std::string_view format) {
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    // There is always at least one section; an empty format gives one empty section.
    sections.push_back(format.substr(start));
    return sections;
}

bool hasPlaceholders(const Picture& p) {
    for (const Token& t : p.tokens)
        if (t.kind != Token::Literal) return true;
    return false;
}

// Renders the rounded magnitude `d` with the picture; `minus` puts a '-' first.
std::string render(const Picture& p, const Decimal& d, int sciExponent, bool minus,
                   char separator) {
    // Integer digits and decimal digits of the number as shown.
    int intCount = p.scientific ? std::max(1, p.intPlaceholders) : std::max(0, d.exponent);
    std::string intDigits, fracDigits;
    if (p.scientific) {
        if (!d.zero()) {
            std::string digits = d.digits;
            if (static_cast<int>(digits.size()) < intCount)
                digits.append(intCount - digits.size(), '0');
            intDigits = digits.substr(0, intCount);
            fracDigits = digits.substr(intCount);
        }
    } else if (!d.zero()) {
        if (d.exponent > 0) {
            std::string digits = d.digits;
            if (static_cast<int>(digits.size()) < intCount)
                digits.append(intCount - digits.size(), '0');
            intDigits = digits.substr(0, intCount);
            fracDigits = digits.substr(intCount);
        } else {
            fracDigits = std::string(-d.exponent, '0') + d.digits;
        }
    }
    // Drop leading zeros of the integer part (a scientific mantissa of zero).
    std::size_t nz = intDigits.find_first_not_of('0');
    intDigits = nz == std::string::npos ? "" : intDigits.substr(nz);
    // Pads to the picture's required digits, so "00.0" prints 5 as "05.0".
    if (static_cast<int>(intDigits.size()) < p.minIntDigits)
        intDigits.insert(0, p.minIntDigits - intDigits.size(), '0');
    if (static_cast<int>(fracDigits.size()) < p.minDecimals)
        fracDigits.append(p.minDecimals - fracDigits.size(), '0');

    std::string out = minus ? "-" : "";
    int intLen = static_cast<int>(intDigits.size());
    int placeholder = 0; // integer placeholders seen so far
    int nextInt = 0;     // next integer digit to print
    int decimal = 0;     // decimal placeholders seen so far
    bool afterPoint = false;
    // The grouping mark is ',' unless the decimal separator is ',', in which case it is '.'.
    char thousands = separator == ',' ? '.' : ',';
    auto emitInt = [&](int upto) {
        for (; nextInt < upto; ++nextInt) {
            out += intDigits[nextInt];
            int fromRight = intLen - 1 - nextInt;
            // A mark follows a digit when the digits left to its right are a nonzero multiple of
            // three: 1234567 prints 1,234,567.
            if (p.grouping && fromRight > 0 && fromRight % 3 == 0) out += thousands;
        }
    };
    for (const Token& t : p.tokens) {
        switch (t.kind) {
        case Token::Digit:
            if (!afterPoint) {
                ++placeholder;
                // Digits are right-aligned to the placeholders; the first one
                // takes every extra leading digit.
                emitInt(std::max(0, intLen - (p.intPlaceholders - placeholder)));
            } else {
                // A '#' beyond the available decimals prints nothing; each '0' already has a digit
                // from the padding to minDecimals.
                if (decimal < static_cast<int>(fracDigits.size())) out += fracDigits[decimal];
                ++decimal;
            }
            break;
        case Token::Point:
            emitInt(intLen);
            afterPoint = true;
            // The separator is left out when no decimal digit follows, so "0.##" prints 5 as "5".
            if (!fracDigits.empty()) out += separator;
            break;
        case Token::Literal:
            out += t.text;
            break;
        case Token::Exponent: {
            emitInt(intLen);
            out += t.ch;
            int e = d.zero() ? 0 : sciExponent;
            if (e < 0)
                out += '-';
            else if (t.alwaysSign)
                out += '+';
            std::string digits = std::to_string(std::abs(e));
            if (static_cast<int>(digits.size()) < t.minDigits)
                digits.insert(0, t.minDigits - digits.size(), '0');
            out += digits;
            break;
        }
        }
    }
    // Prints any integer digits no placeholder took, so in a picture of literals only the number
    // follows the text.
    emitInt(intLen);
    return out;
}

// The picture's literal text before its first and after its last placeholder.
std::string fullPrecisionText(double value, std::string_view format, char separator) {
    char buffer[64];
    // The shortest round-trip form can be scientific, such as "1e+20"; only the '.' is replaced by
    // the separator.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string number(buffer, result.ptr);
    for (char& c : number)
        if (c == '.') c = separator;
    // Only the first section is used, whatever the sign; when it holds no placeholder, all its
    // text becomes the prefix.
    Picture p = parsePicture(splitSections(format).front());
    std::string prefix, suffix;
    std::size_t first = 0;
    while (first < p.tokens.size() && p.tokens[first].kind == Token::Literal)
        prefix += p.tokens[first++].text;
    if (first < p.tokens.size()) {
        std::size_t last = p.tokens.size();
        while (last > first && p.tokens[last - 1].kind == Token::Literal)
            --last;
        for (std::size_t i = last; i < p.tokens.size(); ++i)
            suffix += p.tokens[i].text;
    }
    return prefix + number + suffix;
}

std::string formatNumber(double value, std::string_view format, char separator, double* rounded) {
    if (!std::isfinite(value)) {
        if (rounded) *rounded = value;
        return nonFiniteText(value);
    }
    if (format.empty()) return generalText(value, separator, rounded);

    std::vector<std::string_view> sections = splitSections(format);
    // -0.0 counts as non-negative.
    bool negative = std::signbit(value) && value != 0;
    std::size_t section = 0;
    // An empty or absent negative section falls back to the first section with a minus sign.
    if (negative && sections.size() >= 2 && !sections[1].empty()) section = 1;
    Picture p = parsePicture(sections[section]);

    Decimal d = toDecimal(value);
    if (!p.scientific && d.exponent > 18) return generalText(value, separator, rounded);
    int sciExponent = 0;
    if (p.scientific) {
        int intCount = std::max(1, p.intPlaceholders);
        // A scientific picture rounds to significant digits: "0.00E+00" keeps 3, so 12345 becomes
        // "123" with exponent 5 and prints 1.23E+04.
        roundSignificant(d, intCount + p.maxDecimals);
        sciExponent = d.exponent - intCount;
    } else {
        roundDecimals(d, p.maxDecimals);
    }
    // A value that rounds to zero comes back as +0.0, without its sign.
    if (rounded) *rounded = d.zero() ? 0.0 : toDouble(d);

    if (d.zero() && sections.size() >= 3 && !sections[2].empty()) {
        Picture zeroPicture = parsePicture(sections[2]);
        Decimal zero;
        // The zero section renders an empty Decimal, so it prints no sign and a zero exponent.
        return render(zeroPicture, zero, 0, false, separator);
    }
    // A number that rounds to zero prints without a sign; a negative section
    // prints the magnitude with its own literals.
    bool minus = negative && !d.zero() && section == 0;
    // A first section of literals only prints no minus sign.
    if (!hasPlaceholders(p) && section == 0) minus = false;
    return render(p, d, sciExponent, minus, separator);
}

} // namespace

namespace {
// Never reset in this code; reads use relaxed order, so the count is only a tally.
std::atomic<long> nonFiniteCount{0};
} // namespace

long nonFiniteReportNumbers() { return nonFiniteCount.load(std::memory_order_relaxed); }

namespace {

// A report number in its picture, or in full precision when that is on.
std::string reportText(double value, std::string_view format, char decimalSeparator) {
    // Full precision skips both the 15-digit cut and the picture's rounding.
    if (fullPrecision.load(std::memory_order_relaxed)) {
        if (!std::isfinite(value)) return nonFiniteText(value);
        return fullPrecisionText(value, format, decimalSeparator);
    }
    return formatNumber(value, format, decimalSeparator, nullptr);
}

} // namespace

std::string formatReportNumber(double value, std::string_view format, NonFiniteRule rule) {
    // Counted counts NaN and infinities, InfinityAllowed counts only NaN, and Allowed counts
    // nothing.
    const bool counted = rule == NonFiniteRule::Counted
                             ? !std::isfinite(value)
                             : rule == NonFiniteRule::InfinityAllowed && std::isnan(value);
    if (counted) ++nonFiniteCount;
    return reportText(value, format, reportDecimalSeparator());
}

std::string formatReportNumber(double value, std::string_view format, char decimalSeparator) {
    // This overload always counts NaN and infinities.
    if (!std::isfinite(value)) ++nonFiniteCount;
    return reportText(value, format, decimalSeparator);
}

std::string formatReportNumber(double value, std::string_view format) {
    return formatReportNumber(value, format, reportDecimalSeparator());
}

std::string formatChartNumber(double value, std::string_view format, char decimalSeparator) {
    // Neither counted nor affected by the full-precision switch.
    return formatNumber(value, format, decimalSeparator, nullptr);
}

std::string formatChartNumber(double value, std::string_view format) {
    return formatChartNumber(value, format, reportDecimalSeparator());
}

void setReportDecimalSeparator(char separator) {
    defaultSeparator = separator;
}
char reportDecimalSeparator() {
    return defaultSeparator;
}

void setFullPrecisionNumbers(bool on) {
    fullPrecision = on;
}
bool fullPrecisionNumbers() {
    return fullPrecision;
}

double roundToReportFormat(double value, std::string_view format) {
    double rounded = value;
    // The separator does not change the rounded value, so '.' is passed and the text is discarded;
    // non-finite values come back unchanged and an empty picture gives the 15-digit general value.
    formatNumber(value, format, '.', &rounded);
    // Rounding to the printed digits can carry a value next to the largest
    // double past it; such a value keeps its own digits, stored as a number.
    if (std::isfinite(value) && !std::isfinite(rounded))
        return value;
    return rounded;
}

std::string formatGeneralNumber(double value, char decimalSeparator) {
    return generalText(value, decimalSeparator, nullptr);
}

} // namespace tallyra
