#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tallyra {

// Small helpers shared by the report document readers and writers: report
// text is UTF-8, RTF speaks Windows-1252 bytes and UTF-16 code units.

// Appends code point `c` encoded as UTF-8 (invalid code points as U+FFFD).
void appendUtf8(std::string& out, char32_t c);

// Decodes the code point at `i` and advances past it; an invalid or truncated
// sequence gives U+FFFD and advances one byte.
char32_t nextUtf8(std::string_view text, std::size_t& i);

// Whether the whole text is well-formed UTF-8.
bool isValidUtf8(std::string_view text);

// The code point of a Windows-1252 byte (undefined bytes map to U+FFFD).
char32_t cp1252ToUnicode(unsigned char byte);

// The Windows-1252 byte of a code point, or -1 when it has none.
int unicodeToCp1252(char32_t c);

} // namespace tallyra
