#include "core/io/xml_text.h"

#include "core/report/text_encoding.h"

#include <cctype>

namespace tallyra {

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
        at = eq;
    }
    return {};
}

bool isErrorText(std::string_view s) {
    static const char* const kErrors[] = {"#NULL!", "#DIV/0!", "#VALUE!", "#REF!",
                                          "#NAME?", "#NUM!",   "#N/A",    "#GETTING_DATA"};
    for (const char* e : kErrors)
        if (s == e)
            return true;
    return false;
}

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
            if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                cp = 0xFFFD;
            appendUtf8(out, static_cast<char32_t>(cp));
        } else {
            out.append(s.substr(i, semi - i + 1));
        }
        i = semi;
    }
    return out;
}

} // namespace tallyra
