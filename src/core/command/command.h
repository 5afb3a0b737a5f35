#pragma once

#include "core/analysis/run_outcome.h"
#include "core/command/command_line.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tallyra {

class AnalysisContext;
class Workbook;

// One option of a command as the batch help lists it.
struct OptionInfo {
    std::string key;
    std::string help;
    std::string defaultRaw; // the raw text of the default value
};

// The runnable, scriptable form of an analysis: a name, its options and a
// function that decodes a command line and runs the analysis on a workbook.
// The run says how it ended, so a dialog that ran it knows whether to show
// itself again for a correction.
struct Command {
    std::string name;
    std::string summary;
    std::vector<OptionInfo> options;
    std::function<RunOutcome(Workbook&, const CommandLine&, AnalysisContext&)> run;
};

// Every command of the program, each registered once; the batch runner and
// the menus dispatch through it.
class CommandRegistry {
public:
    // Throws Error when the name is taken.
    void add(Command command);
    const Command* find(std::string_view name) const;
    const std::vector<Command>& all() const { return commands_; }

    // Parses and runs one command on the workbook. Throws Error naming an
    // unknown command or option.
    RunOutcome execute(std::string_view text, Workbook& book, AnalysisContext& context) const;
    // The same for a command already split into its options.
    RunOutcome execute(const CommandLine& line, Workbook& book, AnalysisContext& context) const;
    // The batch help text: each command, its summary and its options.
    std::string helpText() const;

private:
    std::vector<Command> commands_;
};

// The registry holding every analysis of the program.
const CommandRegistry& commandRegistry();

// Column lists in commands may name a column as the dialogs do (C3:Weight),
// by number alone (C3) or by its name in row 1 (Weight); each becomes the
// dialog's form, "C3:" + name. A reference with a name must agree with the
// worksheet (C3:Weight where column 3 is named Temp is refused), and a name
// must belong to exactly one column; both throw Error naming what the
// worksheet holds. An empty text, a column number outside the worksheet,
// and a number or a malformed reference that names no column stay as
// typed, for the analysis to take or report in its own words.
// A box that takes a number or a column (a subgroup size) keeps a text that
// names no column (Keep), for its own message.
enum class UnknownColumnName { Refuse, Keep };
std::string resolveColumnItem(const Workbook& book, const std::string& item,
                              UnknownColumnName unknown = UnknownColumnName::Refuse);

// Shared by the binders: the messages for bad options.
[[noreturn]] void throwUnknownOption(const std::string& command, std::string_view key);
bool parseFlag(const std::string& key, std::string_view text);

// Binds the fields of an analysis's options struct to command options, so
// that one table gives the parser, the defaults (a default-constructed
// Options) and the text form. Example:
//   CommandBinder<DescribeOptions>("describe", "Descriptive statistics")
//       .columns("vars", &DescribeOptions::variables, "columns to describe")
//       .text("first-row", &DescribeOptions::firstDataRow, "first data row")
//       .build(runDescribe);
// A family keeps its binder in one function, so that registering the command
// (binder.build(run)) and a dialog turning its options into the command it
// runs (binder.toCommandLine(options)) read the same table.
template <class Options>
class CommandBinder {
public:
    CommandBinder(std::string name, std::string summary) {
        command_.name = std::move(name);
        command_.summary = std::move(summary);
    }

    // A single text, kept as typed.
    CommandBinder& text(std::string key, std::string Options::*field, std::string help) {
        return bind(std::move(key), std::move(help),
                    [field](Options& o, std::string_view raw, const Workbook&) {
                        o.*field = unquoteValue(raw);
                    },
                    [field](const Options& o) { return quoteValue(o.*field); });
    }
    // A comma-separated list of texts.
    CommandBinder& list(std::string key, std::vector<std::string> Options::*field,
                        std::string help) {
        return bind(std::move(key), std::move(help),
                    [field](Options& o, std::string_view raw, const Workbook&) {
                        o.*field = splitListValue(raw);
                    },
                    [field](const Options& o) { return joinListValue(o.*field); });
    }
    // A comma-separated list of columns (see resolveColumnItem).
    CommandBinder& columns(std::string key, std::vector<std::string> Options::*field,
                           std::string help) {
        return bind(std::move(key), std::move(help),
                    [field](Options& o, std::string_view raw, const Workbook& book) {
                        o.*field = splitListValue(raw);
                        for (std::string& item : o.*field)
                            item = resolveColumnItem(book, item);
                    },
                    [field](const Options& o) { return joinListValue(o.*field); });
    }
    // One column (see resolveColumnItem).
    CommandBinder& column(std::string key, std::string Options::*field, std::string help) {
        return bind(std::move(key), std::move(help),
                    [field](Options& o, std::string_view raw, const Workbook& book) {
                        o.*field = resolveColumnItem(book, unquoteValue(raw));
                    },
                    [field](const Options& o) { return quoteValue(o.*field); });
    }
    // A yes/no switch: yes, no, true, false, on, off, 1, 0.
    CommandBinder& flag(std::string key, bool Options::*field, std::string help) {
        return bind(std::move(key), std::move(help),
                    [field, key](Options& o, std::string_view raw, const Workbook&) {
                        o.*field = parseFlag(key, unquoteValue(raw));
                    },
                    [field](const Options& o) { return std::string(o.*field ? "yes" : "no"); });
    }

    // The command running `run` with the options decoded from a command line.
    // `run(Workbook&, const Options&, AnalysisContext&)` returns a RunOutcome,
    // or nothing for a run that always ends with its report or a message.
    template <class Run>
    Command build(Run run) const {
        Command command = command_;
        auto fields = fields_;
        std::string name = command_.name;
        command.run = [fields, run, name](Workbook& book, const CommandLine& line,
                                          AnalysisContext& context) -> RunOutcome {
            Options options{};
            for (const auto& [key, raw] : line.values) {
                const Field* field = findField(fields, key);
                if (!field)
                    throwUnknownOption(name, key);
                field->set(options, raw, book);
            }
            if constexpr (std::is_void_v<std::invoke_result_t<Run&, Workbook&, const Options&,
                                                              AnalysisContext&>>) {
                run(book, options, context);
                return RunOutcome::Reported;
            } else {
                return run(book, options, context);
            }
        };
        return command;
    }

    // The command line that reproduces a run with these options.
    CommandLine toCommandLine(const Options& options) const {
        CommandLine line;
        line.name = command_.name;
        for (const Field& field : fields_)
            line.values.emplace_back(field.info.key, field.get(options));
        return line;
    }

private:
    struct Field {
        OptionInfo info;
        std::function<void(Options&, std::string_view, const Workbook&)> set;
        std::function<std::string(const Options&)> get;
    };

    template <class Set, class Get>
    CommandBinder& bind(std::string key, std::string help, Set set, Get get) {
        Field field{{std::move(key), std::move(help), get(Options{})}, set, get};
        command_.options.push_back(field.info);
        fields_.push_back(std::move(field));
        return *this;
    }

    static const Field* findField(const std::vector<Field>& fields, std::string_view key) {
        for (const Field& f : fields)
            if (f.info.key == key)
                return &f;
        return nullptr;
    }

    Command command_;
    std::vector<Field> fields_;
};

} // namespace tallyra
