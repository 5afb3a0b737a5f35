#pragma once

#include <string_view>

namespace tallyra {

// Control words written in ignorable destinations ({\*\word}): word
// processors skip them, and readRtf uses them to read our own documents back
// exactly as they were written.

// A tab after a table row's last filled cell: the line ended with it, but a
// word processor would show it as an empty cell.
inline constexpr std::string_view kRtfTrailingTabWord = "tallyratab";

// A paragraph written only to keep two tables apart, or to close a table
// before a section break; it is not report text.
inline constexpr std::string_view kRtfTableGapWord = "tallyragap";

} // namespace tallyra
