#include "cli/batch_runner.h"

#include "cli/console_context.h"
#include "core/error.h"
#include "core/io/worksheet_file.h"
#include "core/worksheet/columns.h"

#include <ostream>

namespace tallyra {

namespace {

const char* const kUsage =
    "Usage: tallyra-batch [options] FILE\n"
    "\n"
    "Opens the worksheet FILE (.xls or tab-separated .txt) and, without options,\n"
    "lists its columns as column references with the number of numeric and of\n"
    "filled rows from row 2.\n"
    "\n"
    "Options:\n"
    "  --save OUT    write the workbook to OUT in the format its extension names\n"
    "                (.xls, .txt or .htm)\n"
    "  --help        show this text\n";

struct BatchOptions {
    std::string file;
    std::string saveTo;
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
            return 0;
        }
        Workbook book = readWorksheetFile(options.file);
        if (!options.saveTo.empty())
            writeWorksheetFile(book, options.saveTo, formatForPath(options.saveTo));
        else
            listColumns(book, out);
        return 0;
    } catch (const Error& e) {
        err << "tallyra-batch: " << e.what() << '\n';
        return 1;
    } catch (const std::exception& e) {
        err << "tallyra-batch: unexpected failure: " << e.what() << '\n';
        return 2;
    }
}

} // namespace tallyra
