/*
 * Runs the tallyra-batch command line from start to exit code. parseArguments turns the arguments
 * into BatchOptions, and runBatch checks the report name and chart format before any work, then
 * opens FILE in a Workbench. It runs each --run command and --script file in order against
 * whichever worksheet is active at that moment, through a ConsoleContext that counts every
 * message. Afterwards it writes the report and the charts, then saves the workbook or lists its
 * columns. The chart image writer is either the one passed to linkChartImageWriter or one loaded
 * with dlopen on first use and kept in a static for later calls.
 */
#include "cli/batch_runner.h"

#include "cli/console_context.h"
#include "core/charts/chart_json.h"
#include "core/command/command.h"
#include "core/command/script.h"
#include "core/workspace/workbench.h"
#include "core/error.h"
#include "core/io/csv_file.h"
#include "core/io/worksheet_file.h"
#include "core/report/number_format.h"
#include "core/report/report_files.h"
#include "core/worksheet/columns.h"

#include "core/charts/chart_file_format.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <ostream>

namespace tallyra {

namespace {

// Printed for --help, followed by the command registry's help text when that is not empty.
const char* const kUsage =
    "Usage: tallyra-batch [options] FILE\n"
    "       tallyra-batch [options] --script SCRIPT\n"
    "\n"
    "Opens the worksheet FILE (.xls, .xlsx, .ods, .csv or tab-separated .txt),\n"
    "runs the commands\n"
    "given with --run in order and prints their report. Without --run and\n"
    "--save it lists the columns as column references with the number of\n"
    "numeric and of filled rows from row 2. Commands run on the active\n"
    "worksheet: 'open file=PATH' opens another (a relative path from the\n"
    "script's folder), a design writes a new one, and 'use sheet=NAME' makes\n"
    "an open one active by its caption (WorkSheet2) or file name; a script\n"
    "that opens its own worksheets needs no FILE.\n"
    "\n"
    "Options:\n"
    "  --run COMMAND  run an analysis, e.g. --run 'describe vars=C1,C2'; may be\n"
    "                 given several times. Columns are named C3:Weight, C3 or\n"
    "                 Weight; a value with blanks goes in double quotes. In\n"
    "                 C3:Weight must be the name of column 3 and a name must\n"
    "                 belong to one column, or the run is refused.\n"
    "  --script FILE  run the commands of a script file (one per line, '#'\n"
    "                 starts a comment), e.g. a history saved by the program;\n"
    "                 runs and scripts are taken in the order given\n"
    "  --report FILE  write the report to FILE as text, rich text or HTML by\n"
    "                 its extension (.txt, .rtf, .htm) instead of printing it\n"
    "  --full-precision  print every number of the report in its shortest\n"
    "                 round-trip form instead of its picture (the texts of\n"
    "                 charts, such as CL = 0.0586, keep their picture)\n"
    "  --save OUT     after the runs, write the workbook to OUT in the format\n"
    "                 its extension names (.xls, .xlsx, .ods, .csv, .txt or .htm)\n"
    "  --csv-delimiter SEP  read a CSV FILE with SEP (comma, semicolon, tab, ','\n"
    "                 or ';') between fields instead of the one found in it\n"
    "  --charts DIR   write each chart the runs draw into the folder DIR, named\n"
    "                 by its number and caption (01-Histogram_of_Weight.png)\n"
    "  --chart-format FMT  png (the default), jpg, pdf, svg, or json for the\n"
    "                 chart's description (axes, series data, control limits)\n"
    "  --help         show this text\n"
    "\n"
    "Messages go to standard error; the exit code is 0 when everything ran\n"
    "without a message or a warning, 1 otherwise: a refused run, a fit that did\n"
    "not converge, values a column left unused, results the data could not\n"
    "give (NAN or INF), a worksheet file with parts that could not be read as\n"
    "meant (a formula without its stored result, a missing sheet part).\n";

struct BatchOptions {
    std::string file;
    std::string saveTo;
    // The commands in order: a command text, or a script file's path.
    struct Step {
        // When true, `text` is the path of a script file rather than a command.
        bool script = false;
        std::string text;
    };
    std::vector<Step> runs;
    std::string reportTo;
    std::string chartsTo;
    std::string chartFormat = "png";
    bool fullPrecision = false;
    bool help = false;
    // Zero leaves the separator to be found in the CSV file.
    char csvSeparator = 0;
};

// Throws Error naming the offending argument.
BatchOptions parseArguments(const std::vector<std::string>& args) {
    // Options may come in any order; the only positional argument is FILE.
    BatchOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument by advancing `i`, so the loop skips it: for ["--run",
        // "describe", "x.csv"], "describe" is consumed at i = 1 and "x.csv" becomes FILE.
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
            options.runs.push_back({false, value()});
        else if (arg == "--script")
            options.runs.push_back({true, value()});
        else if (arg == "--report")
            options.reportTo = value();
        else if (arg == "--charts")
            options.chartsTo = value();
        else if (arg == "--chart-format")
            options.chartFormat = value();
        else if (arg == "--csv-delimiter")
            options.csvSeparator = parseCsvSeparator(value());
        else if (arg == "--full-precision")
            options.fullPrecision = true;
        else if (arg.size() > 1 && arg[0] == '-')
            throw Error("Unknown option '" + arg + "'. Try --help.");
        else if (options.file.empty())
            options.file = arg;
        else
            throw Error("Only one worksheet file can be given; '" + arg + "' is a second one.");
    }
    // A script that opens its own worksheets needs no FILE.
    if (!options.help && options.file.empty() && options.runs.empty())
        throw Error("No worksheet file given. Try --help.");
    // With --help, missing FILE and runs are not checked, because runBatch prints the help and
    // stops.
    return options;
}

std::string readScriptFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A failure to open and a read error both give the same message.
    if (!in)
        throw Error("The script '" + path + "' could not be read.");
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        throw Error("The script '" + path + "' could not be read.");
    return text;
}

// A context that keeps quiet: the column listing counts without messages.
class SilentContext : public AnalysisContext {
public:
    // Nothing is printed and nothing is counted, so the column listing cannot change the exit
    // code.
    void showMessage(const std::string&) override {}
    void showWarning(const std::string&) override {}
};

ReportFileFormat reportFormatFor(const std::string& path) {
    // formatForPath settles .txt and .htm; every worksheet format falls through to the extension
    // check below.
    switch (formatForPath(path)) {
    case FileFormat::Text: return ReportFileFormat::Text;
    case FileFormat::Html: return ReportFileFormat::Html;
    case FileFormat::Excel:
    case FileFormat::Csv:
    case FileFormat::Xlsx:
    case FileFormat::Ods: break;
    }
    // The extension is compared in lower case, so "Report.RTF" gives Rtf while "out.csv" is
    // refused.
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext != ".rtf")
        throw Error("The report file '" + path + "' must end in .txt, .rtf or .htm.");
    return ReportFileFormat::Rtf;
}

// Sets full-precision numbers for the run and back afterwards.
class FullPrecisionScope {
public:
    // Keeps the process-wide flag as it was, so the destructor restores it on a normal return or
    // when an exception is thrown.
    explicit FullPrecisionScope(bool on) : previous_(fullPrecisionNumbers()) {
        setFullPrecisionNumbers(on);
    }
    ~FullPrecisionScope() { setFullPrecisionNumbers(previous_); }

private:
    bool previous_;
};

void listColumns(const Workbook& book, std::ostream& out) {
    SilentContext quiet;
    out << "Column\tNumeric rows\tFilled rows\n";
    // The column is the reference's index plus one, and counting starts at row 2, so the header
    // row is not counted.
    const auto refs = listColumnRefs(&book);
    for (std::size_t i = 0; i < refs.size(); ++i) {
        int col = static_cast<int>(i) + 1;
        out << refs[i] << '\t' << countDataRows(&book, col, 2, quiet) << '\t'
            << countFilledRows(&book, col, 2, quiet) << '\n';
    }
}

// The report written so far, to the file or as plain text to `out`; what a
// failed run wrote before it stopped is kept, as in the session window.
void writeReportOut(const AnalysisContext& context, const std::string& path,
                    ReportFileFormat format, std::ostream& out) {
    const ReportDocument* report = context.reportDocument();
    // There is no report when no run has written one, for example when the runs list is empty.
    if (!report)
        return;
    if (path.empty())
        writeReportText(*report, out);
    else
        saveReportFile(*report, format, path);
}

// A file name made of the chart's number and its caption.
std::string chartFileName(std::size_t number, const std::string& caption) {
    // Numbers below 10 get a leading zero: chart 3 becomes "03-" and chart 12 becomes "12-". Any
    // character other than a letter, digit, '-' or '.' becomes '_', so "Histogram of Weight"
    // becomes "Histogram_of_Weight".
    std::string name = (number < 10 ? "0" : "") + std::to_string(number) + "-";
    for (unsigned char c : caption)
        name += std::isalnum(c) || c == '-' || c == '.' ? static_cast<char>(c) : '_';
    return name;
}

// Set by linkChartImageWriter. When set, it takes precedence over any module.
ChartImageWriter linkedWriter = nullptr;

// The chart writer: the one linked in, or else the one of the chart module
// beside this program or in its installed library folder (loaded on first
// use, so runs that draw no image do not pay for the display libraries).
ChartImageWriter chartImageWriter() {
    // Cached after the first successful load, so the module is opened at most once per process.
    static ChartImageWriter loaded = nullptr;
    if (linkedWriter)
        return linkedWriter;
    if (loaded)
        return loaded;
    std::error_code ec;
    // The module is looked up relative to the program's own file, not the working directory.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (self.empty())
        throw Error("Chart images cannot be written: this program's folder is unknown.");
    const std::filesystem::path beside = self.parent_path() / TALLYRA_CHART_MODULE;
    const std::filesystem::path installed =
        self.parent_path() / TALLYRA_INSTALLED_MODULE_DIR / TALLYRA_CHART_MODULE;
    // The module beside the program is preferred; the installed path is used only when no such
    // file exists.
    const std::filesystem::path module =
        std::filesystem::exists(beside, ec) ? beside : installed.lexically_normal();
    // RTLD_NOW resolves all of the module's symbols while loading, so a missing dependency fails
    // here with dlerror's reason instead of at the first chart.
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        throw Error("Chart images cannot be written: the chart module '" + module.string() +
                    "' could not be loaded (" + (why ? why : "unknown reason") +
                    "). --chart-format json needs no module.");
    }
    // The exported symbol is a variable that holds the writer, so dlsym returns its address and it
    // is dereferenced; both a missing symbol and a null writer are refused.
    auto* writer = static_cast<const ChartImageWriter*>(dlsym(handle, "tallyraChartImageWriter"));
    if (!writer || !*writer)
        throw Error("Chart images cannot be written: '" + module.string() +
                    "' is not a chart module of this program.");
    loaded = *writer;
    return loaded;
}

// True when the charts are to be written as their JSON description.
bool isJsonFormat(std::string name) {
    // The comparison ignores case, so "JSON" and "Json" also choose JSON.
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name == "json";
}

// Writes each chart's description as JSON, through a temporary file.
void writeJsonCharts(const std::vector<ChartSpec>& charts, const std::string& folder) {
    for (std::size_t i = 0; i < charts.size(); ++i) {
        const std::filesystem::path path =
            std::filesystem::path(folder) / (chartFileName(i + 1, charts[i].caption) + ".json");
        std::filesystem::path temporary = path;
        temporary += ".tmp";
        {
            // The inner block closes the stream before the rename below.
            std::ofstream file(temporary, std::ios::binary);
            file << chartToJson(charts[i]);
            if (!file)
                throw Error("The chart file '" + path.string() + "' could not be written.");
        }
        std::error_code ec;
        // Writing to a ".tmp" name and renaming it means a write that fails never leaves a partial
        // file under the chart's final name.
        std::filesystem::rename(temporary, path, ec);
        if (ec)
            throw Error("The chart file '" + path.string() + "' could not be written.");
    }
}

// Every chart the runs drew, into the folder (created when missing).
void writeChartsOut(const AnalysisContext& context, const std::string& folder,
                    ChartFileFormat format, bool json) {
    // With no folder or no charts, the folder is not created at all.
    if (folder.empty() || context.charts().empty())
        return;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        throw Error("The folder '" + folder + "' could not be created.");
    const auto& charts = context.charts();
    if (json)
        return writeJsonCharts(charts, folder);
    std::vector<std::string> paths;
    // Paths are numbered from 1 in the order the charts were drawn, index for index with `charts`,
    // as the writer expects.
    for (std::size_t i = 0; i < charts.size(); ++i)
        paths.push_back((std::filesystem::path(folder) /
                         (chartFileName(i + 1, charts[i].caption) + chartFileExtension(format)))
                            .string());
    // The writer returns an empty string on success, otherwise the text of its failure.
    std::string failure = chartImageWriter()(charts, paths, format);
    if (!failure.empty())
        throw Error(failure);
}

} // namespace

void linkChartImageWriter(ChartImageWriter writer) { linkedWriter = writer; }

// Exit codes: 0 when nothing was counted, 1 for an Error or any counted message, 2 for any other
// exception.
int runBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        BatchOptions options = parseArguments(args);
        // Help does nothing else: no file is opened and no run is made.
        if (options.help) {
            out << kUsage;
            const std::string commands = commandRegistry().helpText();
            if (!commands.empty())
                out << "\nCommands:\n" << commands;
            return 0;
        }
        // Check the report's name before any work is done.
        ReportFileFormat reportFormat =
            options.reportTo.empty() ? ReportFileFormat::Text : reportFormatFor(options.reportTo);
        ChartFileFormat chartFormat{};
        const bool jsonCharts = isJsonFormat(options.chartFormat);
        // The format is parsed only when charts go to a folder as images; otherwise chartFormat
        // stays value-initialized and is never used for writing.
        if (!options.chartsTo.empty() && !jsonCharts) {
            chartFormat = parseChartFileFormat(options.chartFormat);
            // The call loads and caches the module now, so a missing module stops the batch before
            // any run.
            chartImageWriter(); // a missing module is reported before any work
        }
        // The open worksheets, as in the program's window: FILE is the first,
        // a design or an `open` makes a new one active, `use` switches back;
        // each run reads the active one and --save writes it.
        Workbench workbench;
        if (!options.file.empty())
            workbench.openWorksheetFile(options.file, false, options.csvSeparator);
        // Bound to the worksheet that is active before the runs. It is used only for the listing,
        // which happens only when there are no runs, so it is then still the active one.
        const Workbook& book = workbench.activeWorkSheet()->book;
        ConsoleContext context(err);
        // What FILE held that could not be read as meant makes the exit code 1.
        for (const std::string& warning : workbench.activeWorkSheet()->readWarnings)
            context.showWarning(warning);
        context.setWorkbench(&workbench);
        // The bar is drawn only when messages go to the real standard error and that stream is a
        // terminal; any other stream, such as a test's, gets no bar.
        context.setProgressBar(&err == &std::cerr && isatty(STDERR_FILENO));
        FullPrecisionScope precision(options.fullPrecision);
        // Looked up again on each call, because `open`, `use` and designs change which worksheet
        // is active between commands.
        auto active = [&]() -> Workbook& { return workbench.activeWorkSheet()->book; };
        try {
            for (const BatchOptions::Step& step : options.runs) {
                if (step.script) {
                    const std::string text = readScriptFile(step.text);
                    // Relative paths in the script's `open` commands resolve against the script's
                    // own folder; the setting is cleared before the next step.
                    context.setScriptFolder(
                        std::filesystem::absolute(step.text).parent_path().string());
                    runScript(text, [&](const std::string& command) {
                        commandRegistry().execute(command, active(), context);
                    });
                    context.setScriptFolder("");
                } else {
                    commandRegistry().execute(step.text, active(), context);
                }
            }
        } catch (const Error&) {
            // A failed run still leaves what it wrote: the report and charts so far are written,
            // then the Error is rethrown so the outer handler prints it and returns 1.
            context.endProgress();
            writeReportOut(context, options.reportTo, reportFormat, out);
            writeChartsOut(context, options.chartsTo, chartFormat, jsonCharts);
            throw;
        }
        context.endProgress();
        writeReportOut(context, options.reportTo, reportFormat, out);
        writeChartsOut(context, options.chartsTo, chartFormat, jsonCharts);
        // --save takes precedence; the column listing appears only when there were neither runs
        // nor a save.
        if (!options.saveTo.empty())
            writeWorksheetFile(active(), options.saveTo, formatForPath(options.saveTo));
        else if (options.runs.empty())
            listColumns(book, out);
        // Every message, warning, result warning and data warning counted by the context makes
        // this 1.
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
