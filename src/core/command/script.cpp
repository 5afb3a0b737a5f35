/*
 * Splits a script into numbered command lines, writes a session's history as script text, and runs
 * a script in order. parseScript feeds runScript, which prefixes any Error with the line number
 * that parseScript recorded. scriptText writes a header comment, worksheet comments and one
 * command per line, and parseScript drops those comments when the text is read back.
 */
#include "core/command/script.h"

#include "core/error.h"

namespace tallyra {

namespace {

std::string_view trimmed(std::string_view s) {
    // Only spaces and tabs are trimmed; parseScript has already cut off the line ends.
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

} // namespace

std::vector<ScriptCommand> parseScript(std::string_view text) {
    // Drops a UTF-8 byte-order mark, so the first command's name does not begin with those bytes.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::vector<ScriptCommand> commands;
    int lineNumber = 0;
    while (!text.empty()) {
        const auto end = text.find_first_of("\r\n");
        std::string_view line = text.substr(0, end);
        if (end == std::string_view::npos) {
            text = {};
        } else {
            const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
            text.remove_prefix(end + (crlf ? 2 : 1));
        }
        // Lines are counted before comments and blanks are skipped, so numbers match the text as
        // written.
        ++lineNumber;
        line = trimmed(line);
        if (line.empty() || line.front() == '#')
            continue;
        commands.push_back({lineNumber, std::string(line)});
    }
    return commands;
}

std::string CommandHistory::scriptText() const {
    std::string text = "# Tallyra script\n";
    // Starts null, so the first entry always gets a worksheet comment.
    const std::string* worksheet = nullptr;
    for (const HistoryEntry& entry : entries_) {
        // Compares file paths, so consecutive entries on unsaved worksheets (both empty) share one
        // comment.
        if (!worksheet || *worksheet != entry.worksheetFile) {
            worksheet = &entry.worksheetFile;
            text += "# worksheet: " +
                    (worksheet->empty() ? std::string("(not saved)") : *worksheet) + "\n";
        }
        text += entry.command + "\n";
    }
    return text;
}

void runScript(std::string_view text,
               const std::function<void(const std::string& command)>& runCommand) {
    for (const ScriptCommand& command : parseScript(text)) {
        try {
            runCommand(command.text);
        } catch (const Error& e) {
            throw Error("Line " + std::to_string(command.lineNumber) + ": " + e.what());
        }
    }
}

} // namespace tallyra
