#include "cli/batch_runner.h"

#include "cli/console_context.h"
#include "core/command/command.h"
#include "core/error.h"
#include "core/io/worksheet_file.h"
#include "core/worksheet/columns.h"

#include <ostream>

namespace tallyra {

namespace {

const char* const kUsage =
    "Usage: tallyra-batch [options] FILE\n"
    "\n"
    "Opens the worksheet FILE (.xls or tab-separated .txt), runs the commands\n"
    "given with --run in order and prints their report. Without --run and\n"
    "--save it lists the columns as column references with the number of\n"
    "numeric and of filled rows from row 2.\n"
    "\n"
    "Options:\n"
    "  --run COMMAND  run an analysis, e.g. --run 'describe vars=C1,C2'; may be\n"
    "                 given several times. Columns are named C3:Weight, C3 or\n"
    "                 Weight; a value with blanks goes in double quotes.\n"
    "  --save OUT     after the runs, write the workbook to OUT in the format\n"
    "                 its extension names (.xls, .txt or .htm)\n"
    "  --help         show this text\n"
    "\n"
    "Messages go to standard error; the exit code is 0 when everything ran\n"
    "without a message, 1 otherwise.\n";

struct BatchOptions {
    std::string file;
    std::string saveTo;
    std::vector<std::string> runs;
    bool help = false;
};

// Throws Error naming the offending argument.
BatchOptions parseArguments(const std::vector<std::string>& args) {
    BatchOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size())
                throw Error("The option " + arg + " needs a value.");
            return args[++i];
        };
        if (arg == "--help" || arg == "-h")
            options.help = true;
        else if (arg == "--save")
            options.saveTo = value();
        else if (arg == "--run")
            options.runs.push_back(value());
        else if (arg.size() > 1 && arg[0] == '-')
            throw Error("Unknown option '" + arg + "'. Try --help.");
        else if (options.file.empty())
            options.file = arg;
        else
            throw Error("Only one worksheet file can be given; '" + arg + "' is a second one.");
    }
    if (!options.help && options.file.empty())
        throw Error("No worksheet file given. Try --help.");
    return options;
}

// A context that keeps quiet: the column listing counts without messages.
class SilentContext : public AnalysisContext {
public:
    void showMessage(const std::string&) override {}
    void showWarning(const std::string&) override {}
};

void listColumns(const Workbook& book, std::ostream& out) {
    SilentContext quiet;
    out << "Column\tNumeric rows\tFilled rows\n";
    const auto refs = listColumnRefs(&book);
    for (std::size_t i = 0; i < refs.size(); ++i) {
        int col = static_cast<int>(i) + 1;
        out << refs[i] << '\t' << countDataRows(&book, col, 2, quiet) << '\t'
            << countFilledRows(&book, col, 2, quiet) << '\n';
    }
}

} // namespace

int runBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        BatchOptions options = parseArguments(args);
        if (options.help) {
            out << kUsage;
            const std::string commands = commandRegistry().helpText();
            if (!commands.empty())
                out << "\nCommands:\n" << commands;
            return 0;
        }
        Workbook book = readWorksheetFile(options.file);
        ConsoleContext context(err);
        for (const std::string& run : options.runs)
            commandRegistry().execute(run, book, context);
        if (!options.saveTo.empty())
            writeWorksheetFile(book, options.saveTo, formatForPath(options.saveTo));
        else if (options.runs.empty())
            listColumns(book, out);
        return context.messageCount() > 0 ? 1 : 0;
    } catch (const Error& e) {
        err << "tallyra-batch: " << e.what() << '\n';
        return 1;
    } catch (const std::exception& e) {
        err << "tallyra-batch: unexpected failure: " << e.what() << '\n';
        return 2;
    }
}

} // namespace tallyra
