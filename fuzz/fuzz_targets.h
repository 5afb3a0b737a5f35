#pragma once

// The readers under fuzzing, each fed one input. Inputs a reader refuses with
// an Error are fine; anything else escaping (another exception, a crash, a
// sanitizer report) is a finding.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tallyra::fuzz {

// Runs the named target ("text", "csv", "xls", "xlsx", "ods", "ods_content"
// (the bytes as an .ods content part), "rtf", "command") on the bytes. Returns false for an unknown name.
bool runTarget(std::string_view target, const std::uint8_t* data, std::size_t size);

} // namespace tallyra::fuzz
