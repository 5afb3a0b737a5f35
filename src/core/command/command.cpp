#include "core/command/command.h"

#include "core/analysis/context.h"
#include "core/error.h"
#include "core/worksheet/columns.h"
#include "core/worksheet/workbook.h"

#include <algorithm>
#include <cctype>

namespace tallyra {

void CommandRegistry::add(Command command) {
    if (find(command.name))
        throw Error("The command '" + command.name + "' is registered twice.");
    commands_.push_back(std::move(command));
}

const Command* CommandRegistry::find(std::string_view name) const {
    for (const Command& c : commands_)
        if (c.name == name)
            return &c;
    return nullptr;
}

RunOutcome CommandRegistry::execute(std::string_view text, Workbook& book,
                                    AnalysisContext& context) const {
    return execute(parseCommandLine(text), book, context);
}

RunOutcome CommandRegistry::execute(const CommandLine& line, Workbook& book,
                                    AnalysisContext& context) const {
    const Command* command = find(line.name);
    if (!command)
        throw Error("Unknown command '" + line.name + "'. Try --help for the list of commands.");
    context.clearDataWarnings();
    RunOutcome outcome;
    try {
        outcome = command->run(book, line, context);
    } catch (...) {
        context.clearDataWarnings();
        throw;
    }
    // Every analysis reads its columns through the same counting, so the
    // notes about data left unused are written here, once per run.
    context.writeDataWarnings();
    return outcome;
}

std::string CommandRegistry::helpText() const {
    std::string text;
    for (const Command& c : commands_) {
        text += "  " + c.name + "  " + c.summary + "\n";
        for (const OptionInfo& o : c.options) {
            text += "      " + o.key + "=";
            text += o.defaultRaw.empty() ? "..." : o.defaultRaw;
            text += "  " + o.help + "\n";
        }
    }
    return text;
}

void throwUnknownOption(const std::string& command, std::string_view key) {
    throw Error("The command '" + command + "' has no option '" + std::string(key) + "'.");
}

bool parseFlag(const std::string& key, std::string_view text) {
    std::string t(text);
    std::transform(t.begin(), t.end(), t.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (t == "yes" || t == "true" || t == "on" || t == "1")
        return true;
    if (t == "no" || t == "false" || t == "off" || t == "0")
        return false;
    throw Error("The option '" + key + "' takes yes or no, not '" + std::string(text) + "'.");
}

std::string resolveColumnItem(const Workbook& book, const std::string& item) {
    // C<number> without a colon: the dialog's form of that column.
    if (item.size() > 1 && (item[0] == 'C' || item[0] == 'c') &&
        std::all_of(item.begin() + 1, item.end(),
                    [](unsigned char c) { return std::isdigit(c); })) {
        try {
            return columnRef(book, parseColumnRef("C" + item.substr(1) + ":"));
        } catch (const Error&) {
            return item; // out of range: let the analysis report it
        }
    }
    if (item.find(':') != std::string::npos)
        return item;
    // A column name: the first column whose row 1 holds it.
    for (int col = 1, last = book.lastCol(); col <= last; ++col)
        if (book.typeRC(1, col) != 0 && book.textRC(1, col) == item)
            return columnRef(book, col);
    return item;
}

} // namespace tallyra
