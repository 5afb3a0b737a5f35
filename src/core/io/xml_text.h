#pragma once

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

} // namespace tallyra
