#include "core/io/number_format.h"

#include <cctype>

namespace tallyra {

bool isDateFormat(int id, std::string_view code) {
    if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
        (id >= 50 && id <= 58))
        return true;
    bool quoted = false, bracket = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
        if (quoted) {
            quoted = c != '"';
        } else if (bracket) {
            // [h], [mm] and [ss] are elapsed times; [Red] and [$-409] are not.
            if (c == ']')
                bracket = false;
            else if ((c == 'h' || c == 'm' || c == 's') && code[i - 1] == '[' &&
                     i + 1 < code.size() && (code[i + 1] == ']' || std::tolower(code[i + 1]) == c))
                return true;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '[') {
            bracket = true;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i; // the next character is shown as it is, or is padding
        } else if (c == 'd' || c == 'm' || c == 'y' || c == 'h' || c == 's') {
            return true;
        }
    }
    return false;
}

} // namespace tallyra
