/*
 * Converts between Unicode code points and UTF-8 bytes, and between code points and Windows-1252
 * bytes. nextUtf8 decodes one code point at a time, and isValidUtf8 walks a whole text with it,
 * telling a literal U+FFFD from one that stands for a rejected sequence. appendUtf8 does the
 * reverse of nextUtf8. The two Windows-1252 functions share one lookup table for the bytes where
 * that code page differs from Latin-1.
 */
#include "core/report/text_encoding.h"

namespace tallyra {

namespace {

// Windows-1252 bytes 0x80-0x9F; 0xFFFD where the code page defines nothing.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

} // namespace

void appendUtf8(std::string& out, char32_t c) {
    // Surrogates and values past U+10FFFF are written as U+FFFD, so every branch below emits a
    // well-formed sequence.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // Three bytes cover U+0800 to U+FFFF; U+20AC gives 0xE2, 0x82, 0xAC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char32_t nextUtf8(std::string_view text, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    // Requires i < text.size(), because the first byte is read without a bounds check.
    unsigned char b = byte(i);
    if (b < 0x80) {
        ++i;
        return b;
    }
    // The lead byte sets the length: 0xC2-0xDF gives two bytes, 0xE0-0xEF three and 0xF0-0xF4
    // four. Bytes 0x80-0xC1 (continuation bytes and overlong two-byte leads) get 0. The ladder
    // gives 0xF5-0xFF three, but the b > 0xF4 test turns them away.
    int length = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
    if (length == 0 || b > 0xF4 || i + length > text.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the lead byte's payload bits: the mask is 0x1F for two bytes, 0x0F for three and 0x07
    // for four.
    char32_t c = b & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) {
        unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80) {
            // Advancing one byte only lets the next call start at the byte that broke the
            // sequence.
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10FFFF)) ||
        (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += length;
    return c;
}

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t before = i;
        // nextUtf8 also returns 0xFFFD for a literal U+FFFD, so the bytes it consumed decide which
        // case this is.
        if (nextUtf8(text, i) == 0xFFFD) {
            // A literal U+FFFD is fine; a replaced invalid sequence is not.
            if (i - before != 3 || text.substr(before, 3) != "\xEF\xBF\xBD") return false;
        }
    }
    return true;
}

char32_t cp1252ToUnicode(unsigned char byte) {
    // Only 0x80-0x9F differ from Latin-1; every other byte is its own code point.
    if (byte >= 0x80 && byte < 0xA0) return kCp1252High[byte - 0x80];
    return byte;
}

int unicodeToCp1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    // A linear search of the same table, from code point back to byte. The 0xFFFD test stops
    // undefined slots from matching a literal U+FFFD, which therefore gets -1.
    for (int k = 0; k < 32; ++k)
        if (kCp1252High[k] == c && c != 0xFFFD) return 0x80 + k;
    return -1;
}

} // namespace tallyra
