/*
 * Text helpers for readers that scan XML parts by hand: finding an attribute's value in the raw
 * text of a start tag, recognising spreadsheet error literals, escaping and resolving entities,
 * and turning ISO dates into serial day numbers counted from 1899-12-30. Each function works only
 * on its arguments and keeps no state between calls. xmlAttribute returns the value exactly as
 * written, so entity references in it are still unresolved until the text goes through
 * unescapeXml.
 */
#include "core/io/xml_text.h"

#include "core/report/text_encoding.h"

#include "core/worksheet/number_text.h"

#include <cctype>
#include <charconv>
#include <chrono>

namespace tallyra {

// Tries each occurrence of `name`. An occurrence counts only at the start of the text or after
// whitespace or a colon, so "id" is not found inside "sheetId" but is found in "r:id". The name
// must be followed directly by '=' and a quote. The value runs to the next quote of the same kind,
// so in `c r="A1" t='s'` the name "t" gives "s". An unclosed quote ends the search with "".
std::string xmlAttribute(std::string_view element, std::string_view name) {
    std::size_t at = 0;
    while ((at = element.find(name, at)) != std::string_view::npos) {
        bool start = at == 0 || element[at - 1] == ' ' || element[at - 1] == ':' ||
                     element[at - 1] == '\t' || element[at - 1] == '\n';
        std::size_t eq = at + name.size();
        if (start && eq + 1 < element.size() && element[eq] == '=' &&
            (element[eq + 1] == '"' || element[eq + 1] == '\'')) {
            std::size_t close = element.find(element[eq + 1], eq + 2);
            if (close == std::string_view::npos)
                return {};
            return std::string(element.substr(eq + 2, close - eq - 2));
        }
        // A rejected occurrence resumes the search just past the name, so later occurrences,
        // including ones inside values, are still tried.
        at = eq;
    }
    return {};
}

// The comparison is exact and case-sensitive, so "#n/a" or " #N/A" do not count as error text.
bool isErrorText(std::string_view s) {
    static const char* const kErrors[] = {"#NULL!", "#DIV/0!", "#VALUE!", "#REF!",
                                          "#NAME?", "#NUM!",   "#N/A",    "#GETTING_DATA"};
    for (const char* e : kErrors)
        if (s == e)
            return true;
    return false;
}

// Apostrophes pass through unchanged, so the result is fit for element text and for attribute
// values in double quotes.
void appendXmlEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out.push_back(c);
        }
    }
}

// Copies plain characters in one pass. At each '&' it looks for the next ';'. If there is none, or
// it lies more than 10 characters on, the '&' is kept as a literal and scanning goes on right
// after it. The five predefined names become their characters. Any other name is copied through
// whole, with its '&' and ';'.
std::string unescapeXml(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out.push_back(s[i]);
            continue;
        }
        std::size_t semi = s.find(';', i);
        if (semi == std::string_view::npos || semi - i > 10) {
            out.push_back('&');
            continue;
        }
        std::string_view name = s.substr(i + 1, semi - i - 1);
        if (name == "amp") out.push_back('&');
        else if (name == "lt") out.push_back('<');
        else if (name == "gt") out.push_back('>');
        else if (name == "quot") out.push_back('"');
        else if (name == "apos") out.push_back('\'');
        else if (name.size() > 1 && name[0] == '#') {
            // Both "&#65;" and "&#x41;" give 65. A digit that does not fit the base sets cp to
            // 0x110000, which is out of range. The same happens when cp already exceeds 0x10FFFF
            // before the next digit, which also keeps the multiplication from overflowing.
            bool hex = name[1] == 'x' || name[1] == 'X';
            unsigned long cp = 0;
            for (char c : name.substr(hex ? 2 : 1)) {
                int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                        : hex && std::isxdigit(static_cast<unsigned char>(c))
                            ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                            : -1;
                if (d < 0 || cp > 0x10FFFF) {
                    cp = 0x110000;
                    break;
                }
                cp = cp * (hex ? 16 : 10) + static_cast<unsigned long>(d);
            }
            // A zero value, a value past U+10FFFF and a lone surrogate, which UTF-8 cannot carry,
            // all become U+FFFD. "&#x;" has no digits, so cp stays 0 and it too becomes U+FFFD.
            if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                cp = 0xFFFD;
            appendUtf8(out, static_cast<char32_t>(cp));
        } else {
            out.append(s.substr(i, semi - i + 1));
        }
        // Resumes on the ';', which the loop's increment then steps past.
        i = semi;
    }
    return out;
}

namespace {

// An unsigned decimal number (digits and an optional fraction) at `at`.
std::optional<double> readClockNumber(std::string_view s, std::size_t& at) {
    // Takes the longest run of digits and dots and leaves `at` just past it. If there are no such
    // characters it returns nullopt with `at` unmoved. Whether a run such as "1.2.3" is a number
    // is left to parseNumberText.
    std::size_t start = at;
    while (at < s.size() && ((s[at] >= '0' && s[at] <= '9') || s[at] == '.'))
        ++at;
    if (at == start)
        return std::nullopt;
    return parseNumberText(s.substr(start, at - start));
}

} // namespace

// Reads year, month and day as non-negative integers separated by '-', and a leading '-' makes the
// year negative. Years above 32767 are refused before year() sees them. Month and day are capped
// at 255 before the unsigned conversion, so a value such as 300 fails date.ok() instead of being
// stored as something else.
std::optional<double> isoDateSerial(std::string_view s) {
    using namespace std::chrono;
    std::size_t at = 0;
    bool negative = !s.empty() && s[0] == '-';
    if (negative)
        ++at;
    int parts[3] = {0, 0, 0};
    for (int p = 0; p < 3; ++p) {
        if (p > 0 && (at >= s.size() || s[at++] != '-'))
            return std::nullopt;
        auto [ptr, ec] = std::from_chars(s.data() + at, s.data() + s.size(), parts[p]);
        if (ec != std::errc() || ptr == s.data() + at || parts[p] < 0)
            return std::nullopt;
        at = static_cast<std::size_t>(ptr - s.data());
    }
    if (parts[0] > 32767)
        return std::nullopt;
    year_month_day date{year(negative ? -parts[0] : parts[0]),
                        month(static_cast<unsigned>(std::min(parts[1], 255))),
                        day(static_cast<unsigned>(std::min(parts[2], 255)))};
    if (!date.ok())
        return std::nullopt;
    // Chrono's civil calendar counts the days, so 1900-01-01 gives 2 and 1899-12-29 gives -1.
    double serial = static_cast<double>((sys_days(date) - sys_days(1899y / December / 30)).count());
    // A 'T' requires all three clock parts. They add a fraction of a day: "T13:45:10.5" adds
    // (46800 + 2700 + 10.5) / 86400, about 0.573. Text after the date or the seconds, such as a
    // zone, is never read.
    if (at < s.size() && s[at] == 'T') {
        ++at;
        double clock[3] = {0, 0, 0};
        for (int p = 0; p < 3; ++p) {
            if (p > 0 && (at >= s.size() || s[at++] != ':'))
                return std::nullopt;
            auto v = readClockNumber(s, at);
            if (!v)
                return std::nullopt;
            clock[p] = *v;
        }
        serial += (clock[0] * 3600.0 + clock[1] * 60.0 + clock[2]) / 86400.0;
    }
    return serial;
}


} // namespace tallyra
