#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tallyra {

class CommandRegistry;
struct Command;

// The user guide's pages are written by hand, except the reference of each
// command, which comes from the command registry so that it cannot drift
// from the program. A page asks for it with a marker:
//   <!-- commands: correlation covariance -->   those commands' references
//   <!-- command-index -->                      every command, linked to its page

// The reference section of one command: a heading carrying the anchor
// "command-<name>", its summary and a table of its options with their
// defaults, as the batch help lists them.
std::string commandReferenceHtml(const Command& command);

// The command names a page's markers give, in order, as written.
std::vector<std::string> commandsOfHelpPage(std::string_view page);

// The page with each marker replaced by its generated HTML. `pageOfCommand`
// maps command names to the page file documenting them, for the index; a
// command missing from it is listed without a link. Throws Error for an
// unknown command or an unterminated marker.
std::string expandHelpPage(std::string_view page, const CommandRegistry& registry,
                           const std::map<std::string, std::string>& pageOfCommand);

// Text made safe for HTML: & < > and " escaped.
std::string escapeHtml(std::string_view text);

} // namespace tallyra
