#include "core/command/command.h"

#include "core/analysis/context.h"
#include "core/error.h"
#include "core/worksheet/columns.h"
#include "core/report/number_format.h"
#include "core/report/report_writer.h"
#include "core/worksheet/number_text.h"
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
    context.runStarting();
    const long nonFiniteBefore = nonFiniteReportNumbers();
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
    // Numbers the data could not give are printed as NAN or INF; the run
    // says so once, and the batch runner exits 1.
    if (const long count = nonFiniteReportNumbers() - nonFiniteBefore; count > 0) {
        const std::string warning =
            "Warning : " + std::to_string(count) + (count == 1 ? " result" : " results") +
            " of this run could not be computed from these data (shown as NAN or INF).";
        context.report().addReportLine(warning);
        context.resultWarning(warning);
    }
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

std::string resolveColumnItem(const Workbook& book, const std::string& item,
                              UnknownColumnName unknown) {
    // "C" + digits, then either nothing (a bare number) or ":" and the name
    // the column must have.
    std::size_t digitsEnd = 1;
    while (digitsEnd < item.size() && std::isdigit(static_cast<unsigned char>(item[digitsEnd])))
        ++digitsEnd;
    const bool numbered = item.size() > 1 && (item[0] == 'C' || item[0] == 'c') && digitsEnd > 1 &&
                          (digitsEnd == item.size() || item[digitsEnd] == ':');
    if (numbered) {
        int col = 0;
        try {
            col = parseColumnRef("C" + item.substr(1, digitsEnd - 1) + ":");
        } catch (const Error&) {
            return item; // out of range: let the analysis report it
        }
        const std::string actual = book.textRC(1, col);
        if (digitsEnd == item.size() || digitsEnd + 1 == item.size())
            return columnRef(book, col);
        // A reference replayed on another worksheet must not read whatever
        // column now has its number.
        const std::string named = item.substr(digitsEnd + 1);
        if (named != actual)
            throw Error("Column C" + std::to_string(col) +
                        (actual.empty() ? " has no name" : " is named \"" + actual + "\"") +
                        " in this worksheet, not \"" + named + "\".");
        return columnRef(book, col);
    }
    if (item.empty())
        return item;
    // A column name: the one column whose row 1 holds it.
    std::vector<int> found;
    for (int col = 1, last = book.lastCol(); col <= last; ++col)
        if (book.typeRC(1, col) != 0 && book.textRC(1, col) == item)
            found.push_back(col);
    // A number (a subgroup size where a column may also stand) and a
    // malformed reference (Cx:Weight) are left to the analysis, which
    // reports them in its own words.
    if (found.empty() && (unknown == UnknownColumnName::Keep || parseNumberText(item) ||
                          item.find(':') != std::string::npos))
        return item;
    if (found.empty())
        throw Error("No column is named \"" + item + "\" in this worksheet.");
    if (found.size() > 1) {
        std::string list;
        for (int col : found) list += (list.empty() ? "C" : ", C") + std::to_string(col);
        throw Error(std::to_string(found.size()) + " columns are named \"" + item +
                    "\" in this worksheet (" + list + "); name one by its number, as in C" +
                    std::to_string(found.front()) + ":" + item + ".");
    }
    return columnRef(book, found.front());
}

} // namespace tallyra
