#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tallyra {

// A script is a text of commands, one per line, as tallyra-batch --run takes
// them. Blank lines and lines starting with '#' (after blanks) are comments.
// The History window writes the worksheet a command ran on as a comment
// ("# worksheet: <path>"), so a saved history says what it was run on.

// One command of a script and the line it stands on (from 1).
struct ScriptCommand {
    int lineNumber = 0;
    std::string text;
};

// The commands of a script text, comments and blank lines left out.
// Accepts \n, \r\n and \r line ends and a UTF-8 byte-order mark.
std::vector<ScriptCommand> parseScript(std::string_view text);

// A command run in this program session, the worksheet file it ran on
// (empty for a worksheet never saved) and the name `use sheet=` finds that
// worksheet by (empty where worksheets have no names). A run that failed is
// kept as a comment line ("# not run: ...") with its message: visible, never
// run again.
struct HistoryEntry {
    std::string command;
    std::string worksheetFile;
    std::string worksheetName;

    bool isComment() const { return !command.empty() && command[0] == '#'; }
};

// The commands run so far, in order.
class CommandHistory {
public:
    void add(HistoryEntry entry) { entries_.push_back(std::move(entry)); }
    void clear() { entries_.clear(); }
    const std::vector<HistoryEntry>& entries() const { return entries_; }

    // The history as a script: a header comment naming the worksheet file of
    // the first command, then each command on its line, with a comment
    // naming the worksheet before each command that ran on another one.
    std::string scriptText() const;

private:
    std::vector<HistoryEntry> entries_;
};

// Runs every command of a script in order through `runCommand` (which runs
// one command text, e.g. through the command registry). Stops at the first
// command that throws Error, rethrowing it prefixed with "Line <n>: ".
void runScript(std::string_view text,
               const std::function<void(const std::string& command)>& runCommand);

} // namespace tallyra
