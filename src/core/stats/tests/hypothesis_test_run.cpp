/*
 * Runs the ten hypothesis tests from dialog or command options: validate the typed texts, read the
 * worksheet columns, feed a TMtxHypothesisTest, and append one report block per test. A per-kind
 * table (testInfo) holds what differs between tests, and every path reads it by TestKind.
 * validateEntries must accept the options before the run helpers parse them again, because those
 * helpers dereference parsed numbers without checking. A static table of command definitions
 * drives both command registration and the conversion of dialog options into a command line.
 */
#include "core/stats/tests/hypothesis_test_run.h"

#include "core/analysis/context.h"
#include "core/charts/column_charts.h"
#include "core/command/command.h"
#include "core/error.h"
#include "core/report/number_format.h"
#include "core/report/report_writer.h"
#include "core/stats/tests/hypothesis_test.h"
#include "core/stats/tests/test_report.h"
#include "core/worksheet/cell.h"
#include "core/worksheet/columns.h"
#include "core/worksheet/number_text.h"
#include "core/worksheet/workbook.h"

#include <optional>

namespace tallyra {

namespace {

// What distinguishes the ten tests.
struct TestInfo {
    THypothesisMethod method;
    const char* titlePrefix;
    bool needsSigma;          // one-sample: Sigma required
    bool needsMean;           // one-sample: Test Mean required
    const char* missingBoxes; // one-sample: the message when a required box is empty
    bool equalLengths;        // two-sample: the columns are paired
};

// The table is indexed by the integer value of TestKind, so its rows must keep the enum's order.
// For example, ChiSquare (4) selects the fifth row.
const TestInfo& testInfo(TestKind kind) {
    using M = THypothesisMethod;
    static const TestInfo info[] = {
        {M::hmZTest, "One Sample Z Test: ", true, true, "Sigma and Test Mean values needed.",
         false},
        {M::hmTTest1, "One Sample T Test: ", false, true, "Test Mean value needed.", false},
        {M::hmSignTest, "One Sample Sign Test: ", false, true, "Test Mean value needed.", false},
        {M::hmWilcoxonSign, "One Sample Wilcoxon Rank Sum Test: ", false, true,
         "Test Mean value needed.", false},
        {M::hmChiSquareTest, "Chi Squared Test: ", true, false, "Sigma value needed.", false},
        {M::hmSignTestPaired, "Two Sample Paired Sign Test: ", false, false, "", true},
        {M::hmWilcoxonSignPaired, "Two Sample Paired Wilcoxon Rank Sum Test: ", false, false, "",
         true},
        {M::hmTTest2Pooled, "Two Sample Pooled T Test: ", false, false, "", false},
        {M::hmTTest2Paired, "Two Sample Paired T Test: ", false, false, "", true},
        {M::hmFTest, "F Test: ", false, false, "", false},
    };
    return info[static_cast<int>(kind)];
}

// A number box of a dialog: blanks around the number are ignored, and the
// decimal separator may be '.' or the one of the user's locale.
std::optional<double> parseDialogNumber(std::string_view text) {
    // Only spaces and tabs are trimmed; any other surrounding character makes the text fail to
    // parse.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    std::string number(text);
    // With a locale separator of ',', the text " 0,95 " becomes "0.95" and parses as 0.95; a typed
    // '.' is kept either way.
    const char separator = reportDecimalSeparator();
    if (separator != '.')
        for (char& c : number)
            if (c == separator) c = '.';
    return parseNumberText(number);
}

// The match is exact and case-sensitive, with no trimming; any other text throws Error instead of
// choosing a default.
THypothesisType alternativeType(const std::string& text) {
    if (text == "less than") return THypothesisType::htLeftTailed;
    if (text == "not equal") return THypothesisType::htTwoTailed;
    if (text == "greater than") return THypothesisType::htRightTailed;
    throw Error("Unknown alternative '" + text +
                "'; the alternatives are less than, not equal and greater than.");
}

// Uses parseColumnRef's Error as a yes/no answer, so a malformed reference gives false instead of
// propagating.
bool isColumnRef(const std::string& line) {
    try {
        parseColumnRef(line);
        return true;
    } catch (const Error&) {
        return false;
    }
}

bool firstCellEmpty(const Workbook& book, int col, int firstRow) {
    return book.typeRC(firstRow, col) == kEmpty;
}

// readSample's reading of one column; the outcome when it gives nothing.
// `showAgain` says whether "Data null or error!" brings the dialog back.
std::vector<double> readSampleColumn(const Workbook& book, int col, int firstRow,
                                     AnalysisContext& context, bool showAgain,
                                     RunOutcome& failure) {
    // failure is written only when the column gives no values. The result is ShowDialogAgain when
    // showAgain is set and the first data cell is empty, and Stopped otherwise.
    std::vector<double> values = readNumericColumn(&book, col, firstRow, context);
    if (values.empty())
        failure = showAgain && firstCellEmpty(book, col, firstRow) ? RunOutcome::ShowDialogAgain
                                                                   : RunOutcome::Stopped;
    return values;
}

RunOutcome runOneSampleTest(Workbook& book, TestKind kind, const HypothesisTestOptions& options,
                                AnalysisContext& context) {
    const TestInfo& info = testInfo(kind);
    const int firstRow = parseFirstDataRow(options.firstDataRow);
    // The dereference relies on validateEntries having already parsed this box successfully.
    const double confidence = *parseDialogNumber(options.confidenceLevel);
    const THypothesisType type = alternativeType(options.alternative);
    // Each column gets its own engine and its own report block. When a later column fails, the
    // blocks written for earlier columns remain.
    for (const std::string& line : options.variables) {
        // readSample
        const int col = parseColumnRef(line);
        RunOutcome failure = RunOutcome::Stopped;
        std::vector<double> values = readSampleColumn(book, col, firstRow, context, true, failure);
        if (values.empty()) return failure;
        TMtxHypothesisTest engine;
        engine.SetDataVec1(std::move(values));
        // For example, a confidence of 0.95 gives alpha 0.05, and a confidence of 1 gives alpha 0.
        engine.SetAlpha(1 - confidence);
        engine.SetHypothesisType(type);

        // testAndReport
        if ((info.needsSigma && options.sigma.empty()) ||
            (info.needsMean && options.testMean.empty())) {
            context.showMessage(info.missingBoxes);
            return RunOutcome::ShowDialogAgain;
        }
        // The chi-squared test leaves Mean at 0, and the t, sign and Wilcoxon tests leave Sigma at
        // 0.
        if (info.needsMean) engine.SetMean(*parseDialogNumber(options.testMean));
        if (info.needsSigma) engine.SetSigma(*parseDialogNumber(options.sigma));
        // AutoUpdate is off on a new engine, so none of these setters computes anything; the
        // explicit Recalc runs the test once with every input in place.
        engine.SetHypothesisMethod(info.method);
        engine.Recalc();
        // The title is the test's prefix followed by the text in row 1 of the column, such as "One
        // Sample T Test: " plus the header.
        writeTestReport(context.report(), testReportTexts(info.titlePrefix + book.textRC(1, col),
                                                          confidence, engine));
    }
    return RunOutcome::Reported;
}

RunOutcome runTwoSampleTest(Workbook& book, TestKind kind, const HypothesisTestOptions& options,
                                AnalysisContext& context) {
    const TestInfo& info = testInfo(kind);
    const int firstRow = parseFirstDataRow(options.firstDataRow);
    const double confidence = *parseDialogNumber(options.confidenceLevel);
    const THypothesisType type = alternativeType(options.alternative);

    // readSamplePair
    const int col1 = parseColumnRef(options.variables[0]);
    const int col2 = parseColumnRef(options.variables[1]);
    RunOutcome failure = RunOutcome::Stopped;
    std::vector<double> first = readSampleColumn(book, col1, firstRow, context, true, failure);
    if (first.empty()) return failure;
    // showAgain is false for the second column, so when it gives no values the run stops even if
    // its first data cell is empty.
    std::vector<double> second = readSampleColumn(book, col2, firstRow, context, false, failure);
    if (second.empty()) return failure;
    // Only the paired tests require equal lengths; the pooled t test and the F test accept samples
    // of different sizes.
    if (info.equalLengths && first.size() != second.size()) {
        context.showMessage(
            "The following must be the same length: first sample and second sample.");
        return RunOutcome::ShowDialogAgain;
    }
    TMtxHypothesisTest engine;
    engine.SetDataVec1(std::move(first));
    engine.SetDataVec2(std::move(second));
    engine.SetAlpha(1 - confidence);
    engine.SetHypothesisType(type);

    // testPairAndReport
    engine.SetHypothesisMethod(info.method);
    engine.Recalc();
    // For example, the F test on columns headed A and B gets the title "F Test: A vs B".
    const std::string title =
        info.titlePrefix + book.textRC(1, col1) + " vs " + book.textRC(1, col2);
    writeTestReport(context.report(), testReportTexts(title, confidence, engine));
    return RunOutcome::Reported;
}

} // namespace

bool isTwoSampleTest(TestKind kind) {
    // This depends on TestKind numbering the two-sample tests 5 to 9.
    return static_cast<int>(kind) >= 5;
}

bool validateEntries(TestKind kind, const HypothesisTestOptions& options,
                     AnalysisContext& context) {
    // Both calls are made only for their Error; their results are discarded.
    alternativeType(options.alternative);
    parseColumnChartKinds(options.graphs);

    const std::vector<std::string>& lines = options.variables;
    // Two-sample tests need exactly two lines, while one-sample tests accept any number greater
    // than zero.
    if (isTwoSampleTest(kind)) {
        if (lines.size() != 2) {
            context.showMessage("Input null or error.The number of variables must be two.");
            return false;
        }
    } else if (lines.empty()) {
        context.showMessage("Input null or error.");
        return false;
    }
    for (const std::string& line : lines)
        if (!isColumnRef(line)) {
            context.showMessage("Input null or error.");
            return false;
        }
    // Sigma and Test Mean are format-checked only when typed and only for one-sample tests. A
    // required box left empty is reported later, during the run.
    if (!isTwoSampleTest(kind)) {
        if (!options.sigma.empty() && !parseDialogNumber(options.sigma)) {
            context.showMessage("Sigma error.");
            return false;
        }
        if (!options.testMean.empty() && !parseDialogNumber(options.testMean)) {
            context.showMessage("Mean error.");
            return false;
        }
    }
    const std::optional<double> confidence = parseDialogNumber(options.confidenceLevel);
    if (!confidence) {
        context.showMessage("Confident level null or error.");
        return false;
    }
    // The negated form also rejects a NaN, since every comparison with NaN is false.
    if (!(*confidence > 0 && *confidence <= 1)) {
        context.showMessage("Confident level error.");
        return false;
    }
    // The first data row is checked here too, so that a mistyped row keeps
    // the dialog open like every other input error.
    try {
        parseFirstDataRow(options.firstDataRow);
    } catch (const Error& e) {
        context.showMessage(e.what());
        return false;
    }
    return true;
}

RunOutcome runHypothesisTest(Workbook& book, TestKind kind,
                                 const HypothesisTestOptions& options, AnalysisContext& context) {
    if (!validateEntries(kind, options, context)) return RunOutcome::Stopped;
    const RunOutcome outcome = isTwoSampleTest(kind)
                                       ? runTwoSampleTest(book, kind, options, context)
                                       : runOneSampleTest(book, kind, options, context);
    // A run that did not report returns here, before the report end and the charts.
    if (outcome != RunOutcome::Reported) return outcome;
    context.report().showReportEnd();
    // The charts receive every variable line and the raw first-row text, not the parsed row.
    showColumnCharts(book, options.variables, options.firstDataRow,
                     parseColumnChartKinds(options.graphs), context);
    return RunOutcome::Reported;
}

namespace {

struct CommandDefinition {
    const char* name;
    const char* summary;
    TestKind kind;
};

// Commands are registered in this order. toCommandLine searches the table by kind, so its lookup
// does not depend on the order.
constexpr CommandDefinition kCommandDefinitions[] = {
    {"ztest", "Z test (one-sample)", TestKind::ZTest},
    {"ttest", "T test (one-sample)", TestKind::TTestOneSample},
    {"signtest", "Sign test (one-sample)", TestKind::SignTestOneSample},
    {"wilcoxon", "Wilcoxon rank sum test (one-sample)", TestKind::WilcoxonOneSample},
    {"chisquare", "Chi squared test", TestKind::ChiSquare},
    {"signtest-paired", "Sign test (two-sample paired)", TestKind::SignTestPaired},
    {"wilcoxon-paired", "Wilcoxon rank sum test (two-sample paired)", TestKind::WilcoxonPaired},
    {"ttest-pooled", "T test (two-sample pooled)", TestKind::TTestPooled},
    {"ttest-paired", "T test (two-sample paired)", TestKind::TTestPaired},
    {"ftest", "F test", TestKind::FTest},
};

// The sigma and mean options are bound only for tests whose testInfo requires them. For example,
// chisquare gets sigma but no mean, and the two-sample commands get neither.
CommandBinder<HypothesisTestOptions> hypothesisTestBinder(const CommandDefinition& d) {
    using O = HypothesisTestOptions;
    const TestInfo& info = testInfo(d.kind);
    CommandBinder<O> binder(d.name, d.summary);
    binder.columns("vars", &O::variables,
                   isTwoSampleTest(d.kind) ? "the two columns, first sample first"
                                           : "the columns to test, each separately");
    binder.text("first-row", &O::firstDataRow, "the first data row");
    if (info.needsSigma)
        binder.text("sigma", &O::sigma,
                    d.kind == TestKind::ZTest ? "the known standard deviation"
                                              : "the hypothesised standard deviation");
    if (info.needsMean)
        binder.text("mean", &O::testMean,
                    d.kind == TestKind::ZTest || d.kind == TestKind::TTestOneSample
                        ? "the hypothesised mean"
                        : "the hypothesised median");
    binder.text("alternative", &O::alternative, "less than, not equal or greater than");
    binder.text("confidence", &O::confidenceLevel, "the confidence level, above 0 up to 1");
    binder.list("graphs", &O::graphs, "charts per column: scatter, histogram, timeseries, boxplot");
    return binder;
}

} // namespace

void registerHypothesisTestCommands(CommandRegistry& registry) {
    // The lambda captures its own copy of kind, so each registered command runs its own test.
    for (const CommandDefinition& d : kCommandDefinitions) {
        const TestKind kind = d.kind;
        registry.add(hypothesisTestBinder(d).build(
            [kind](Workbook& book, const HypothesisTestOptions& options, AnalysisContext& context) {
                return runHypothesisTest(book, kind, options, context);
            }));
    }
}

// When no row has this kind, as with a value cast outside the enum, the loop falls through to the
// throw.
CommandLine toCommandLine(TestKind kind, const HypothesisTestOptions& options) {
    for (const CommandDefinition& d : kCommandDefinitions)
        if (d.kind == kind)
            return hypothesisTestBinder(d).toCommandLine(options);
    throw Error("No command runs this test.");
}

} // namespace tallyra
