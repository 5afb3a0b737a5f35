#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tallyra {

// Small helpers for the readers that look into XML parts themselves.

// The value of attribute `name` (with or without a namespace prefix) in the
// text of a start tag, or "" when it has none.
std::string xmlAttribute(std::string_view element, std::string_view name);

// Appends text with &, <, > and " written as entities.
void appendXmlEscaped(std::string& out, std::string_view text);

// Whether a cell shows one of the error values ("#DIV/0!", "#N/A", ...).
bool isErrorText(std::string_view s);

// Character data with its entity and character references resolved.
std::string unescapeXml(std::string_view s);

// "2024-03-05" or "2024-03-05T13:45:10.5" (a zone after it is ignored) as a
// serial day number counted from 1899-12-30; nullopt when it is no such date.
std::optional<double> isoDateSerial(std::string_view s);

} // namespace tallyra
