/*
 * Checks the command layer: parsing a command name with key=value options and quoted values,
 * splitting and joining list values, binding options to a struct with CommandBinder, and running
 * them through CommandRegistry. It also checks that reports flag results the data could not give,
 * and that column references are resolved against row 1 of the worksheet. Failures are thrown as
 * Error, and the tests compare their exact what() text. A refused run is checked to have left the
 * bound action uncalled.
 */
#include "core/analysis/context.h"
#include "core/command/command.h"
#include "core/report/report_document.h"
#include "core/error.h"
#include "core/worksheet/workbook.h"
#include "support/recording_context.h"

#include <gtest/gtest.h>

namespace tallyra {
namespace {

TEST(CommandLine, ParsesNameAndOptionsWithQuotes) {
    // Leading blanks are skipped. A quoted list item keeps its space, and a doubled quote inside a
    // quoted value stands for one quote, so note unquotes to a "b".
    CommandLine c = parseCommandLine("  describe vars=C1,\"C2:Net weight\" first-row=2 note=\"a \"\"b\"\"\"");
    EXPECT_EQ(c.name, "describe");
    ASSERT_EQ(c.values.size(), 3u);
    EXPECT_EQ(splitListValue(*c.find("vars")),
              (std::vector<std::string>{"C1", "C2:Net weight"}));
    EXPECT_EQ(unquoteValue(*c.find("first-row")), "2");
    EXPECT_EQ(unquoteValue(*c.find("note")), "a \"b\"");
    EXPECT_EQ(c.find("missing"), nullptr);
    // Formatting the parsed line and parsing it again must give the same raw option values.
    EXPECT_EQ(parseCommandLine(formatCommandLine(c)).values, c.values);
}

TEST(CommandLine, MalformedCommandsNameTheirFault) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"   ", "The command is empty."},
        {"describe vars", "The option 'vars' of the command 'describe' has no value; write it as "
                          "key=value."},
        {"describe =C1", "The option '=C1' of the command 'describe' has no name."},
        {"describe a=1 a=2", "The option 'a' is given twice."},
        {"describe a=\"x", "The command 'describe a=\"x' has an unterminated quote."},
    };
    for (const auto& c : cases) {
        try {
            parseCommandLine(c.text);
            ADD_FAILURE() << c.text;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(CommandLine, ListValuesRoundTrip) {
    const std::vector<std::vector<std::string>> lists = {
        {}, {""}, {"a"}, {"C1:x,y", "C2: spaced", "q\"uote"}, {"a", "", "b"}};
    for (const auto& list : lists)
        EXPECT_EQ(splitListValue(joinListValue(list)), list);
}

struct DemoOptions {
    std::vector<std::string> variables;
    // This default survives when the option is left out, and it is what the registry reports as
    // the option's defaultRaw.
    std::string firstDataRow = "2";
    bool flagged = false;
};

TEST(CommandBinder, DecodesOptionsResolvesColumnsAndRoundTrips) {
    Workbook book;
    book.setTextRC(1, 1, "Height");
    book.setTextRC(1, 2, "Net weight");
    DemoOptions seen;
    CommandBinder<DemoOptions> binder("demo", "A demonstration");
    // Options are chained in registration order, which is why options[1] below is first-row.
    binder.columns("vars", &DemoOptions::variables, "columns")
        .text("first-row", &DemoOptions::firstDataRow, "first data row")
        .flag("flag", &DemoOptions::flagged, "a switch");
    CommandRegistry registry;
    registry.add(binder.build(
        [&](Workbook&, const DemoOptions& o, AnalysisContext&) { seen = o; }));
    test::RecordingContext ctx;

    // C1 gains its row-1 name, "Net weight" is found by name as C2, the unnamed C7 becomes "C7:",
    // and a repeat is kept; flag=yes sets true.
    registry.execute("demo vars=C1,\"Net weight\",C7,C1:Height flag=yes", book, ctx);
    EXPECT_EQ(seen.variables,
              (std::vector<std::string>{"C1:Height", "C2:Net weight", "C7:", "C1:Height"}));
    EXPECT_EQ(seen.firstDataRow, "2"); // the default
    EXPECT_TRUE(seen.flagged);

    DemoOptions before = seen;
    // toCommandLine turns the options back into a line that, when run again, gives the same
    // values.
    registry.execute(formatCommandLine(binder.toCommandLine(before)), book, ctx);
    EXPECT_EQ(seen.variables, before.variables);
    EXPECT_EQ(seen.flagged, before.flagged);

    EXPECT_EQ(registry.all()[0].options[1].defaultRaw, "2");
    EXPECT_NE(registry.helpText().find("first-row=2"), std::string::npos);

    const struct {
        const char* text;
        const char* message;
    } bad[] = {
        {"nothing", "Unknown command 'nothing'. Try --help for the list of commands."},
        {"demo bogus=1", "The command 'demo' has no option 'bogus'."},
        {"demo flag=maybe", "The option 'flag' takes yes or no, not 'maybe'."},
    };
    for (const auto& c : bad) {
        try {
            registry.execute(c.text, book, ctx);
            ADD_FAILURE() << c.text;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // A second command named demo is refused by the registry.
    EXPECT_THROW(registry.add(binder.build([](Workbook&, const DemoOptions&, AnalysisContext&) {})),
                 Error);
}

// A report that shows a result the data could not give says so at its end,
// and tells the context (the batch runner exits 1); an infinite quantile and
// a test's open or absent interval are answers.
TEST(CommandRegistry, ResultsTheDataCouldNotGiveAreFlagged) {
    // X holds 5 and 7; first-row=3 leaves the single value 7, from which no standard deviation
    // follows.
    Workbook book;
    book.setTextRC(1, 1, "X");
    book.setNumberRC(2, 1, 5);
    book.setNumberRC(3, 1, 7);
    const struct {
        const char* command;
        bool flagged;
    } cases[] = {
        {"ttest vars=C1 mean=3 first-row=3", true}, // one value: no standard deviation
        {"ttest vars=C1 mean=3", false},
        {"distribution dist=normal mode=inv p1=0 p2=1 constant=1", false},
        {"signtest vars=C1 mean=3", false},
    };
    for (const auto& c : cases) {
        test::RecordingContext ctx;
        commandRegistry().execute(c.command, book, ctx);
        const std::string text = ctx.reportDocument()->plainText();
        // A flagged run must both write the sentence into the report and record exactly one result
        // warning.
        const bool warned = text.find("could not be computed from these data") != std::string::npos;
        EXPECT_EQ(warned, c.flagged) << c.command << "\n" << text;
        EXPECT_EQ(ctx.resultWarnings().size(), c.flagged ? 1u : 0u) << c.command;
    }
}

// A column reference analyses what it names or is refused: the name part
// must agree with row 1, a name must belong to one column.
TEST(CommandBinder, ColumnReferencesMustAgreeWithTheWorksheet) {
    Workbook book;
    for (int col = 1; col <= 4; ++col)
        book.setTextRC(1, col, std::vector<std::string>{"Sales", "Temp", "Sales", "Net weight"}[col - 1]);
    // A number in row 1 still names its column, as "2020" → C5:2020 shows below.
    book.setNumberRC(1, 5, 2020);
    DemoOptions seen;
    CommandBinder<DemoOptions> binder("demo", "A demonstration");
    binder.columns("vars", &DemoOptions::variables, "columns");
    CommandRegistry registry;
    registry.add(binder.build([&](Workbook&, const DemoOptions& o, AnalysisContext&) { seen = o; }));
    test::RecordingContext ctx;
    const struct {
        const char* vars;
        const char* column; // what the run reads, or "" when refused
        const char* message;
    } cases[] = {
        {"C2:Temp", "C2:Temp", ""},
        {"C3:Temp", "", "Column C3 is named \"Sales\" in this worksheet, not \"Temp\"."},
        {"C9:Temp", "", "Column C9 has no name in this worksheet, not \"Temp\"."},
        {"C3", "C3:Sales", ""},
        {"c2:", "C2:Temp", ""},
        {"Temp", "C2:Temp", ""},
        {"2020", "C5:2020", ""},
        {"Pressure", "", "No column is named \"Pressure\" in this worksheet."},
        {"Sales", "",
         "2 columns are named \"Sales\" in this worksheet (C1, C3); name one by its number, as "
         "in C1:Sales."},
        {"\"Net weight\"", "C4:Net weight", ""},
        {"\"C4:Net weight\"", "C4:Net weight", ""},
        {"\"C4:Net  weight\"", "", "Column C4 is named \"Net weight\" in this worksheet, not \"Net  weight\"."},
        // Left to the analysis: not a column, a number, a malformed reference.
        {"C0:", "C0:", ""},
        {"5", "5", ""},
        {"Cx:Temp", "Cx:Temp", ""},
    };
    for (const auto& c : cases) {
        // Clearing seen lets a refused run prove that the action never ran.
        seen = {};
        const std::string command = std::string("demo vars=") + c.vars;
        try {
            registry.execute(command, book, ctx);
            EXPECT_EQ(seen.variables, std::vector<std::string>{c.column}) << c.vars;
            EXPECT_STREQ(c.message, "") << c.vars;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), c.message) << c.vars;
            EXPECT_TRUE(seen.variables.empty()) << c.vars; // nothing ran
        }
    }
}

} // namespace
} // namespace tallyra
