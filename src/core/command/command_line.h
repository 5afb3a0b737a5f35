#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tallyra {

// A command as text: a name and key=value options, e.g.
//   describe vars=C1,"C2:Net weight" first-row=2
// Double quotes protect blanks and commas inside a value; "" inside quotes
// is one quote. Values are kept as written (raw) and decoded by kind:
// unquoteValue for a single text, splitListValue for a comma-separated list.
struct CommandLine {
    std::string name;
    std::vector<std::pair<std::string, std::string>> values; // key, raw value, in order

    // The raw value of a key, or nullptr when it was not given.
    const std::string* find(std::string_view key) const;
};

// Splits a command text into its name and options. Throws Error naming the
// offending part for an empty command, a part without "=", an empty key, a
// key given twice or an unterminated quote.
CommandLine parseCommandLine(std::string_view text);

// The text form of a command; parseCommandLine reads it back unchanged.
std::string formatCommandLine(const CommandLine& command);

// A raw value as one text: quotes removed.
std::string unquoteValue(std::string_view raw);
// A raw value as a list: split at commas outside quotes, each item
// unquoted. An empty value gives no items.
std::vector<std::string> splitListValue(std::string_view raw);

// The raw forms that decode back to the given text or list.
std::string quoteValue(std::string_view text);
std::string joinListValue(const std::vector<std::string>& items);

} // namespace tallyra
