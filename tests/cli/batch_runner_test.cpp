/*
 * Drives the batch command line through test::batch, which returns the exit code and the standard
 * output and error texts, on worksheet files written into a temporary folder. Each test combines a
 * data file with options such as --run, --script, --save, --report and --full-precision, then
 * looks for text in the report or in the message on standard error. A run that ends with a message
 * or warning gives a non-zero code, as does refused input, while the report written before it
 * stays on standard output.
 */
#include "support/batch_run.h"
#include "core/io/worksheet_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tallyra {
namespace {

using test::TempDir;

using test::batch;
using test::BatchResult;

TEST(Batch, ListsColumnsWithTheirCounts) {
    TempDir dir;
    // Row 4 has only a Time value, so Time counts 3 numeric and 3 filled rows, while Name, all
    // text, counts 0 numeric and 2 filled.
    auto path = dir.write("d.txt", "Time\tName\n1\ta\n2\tb\n3\n");
    BatchResult r = batch({path.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Column\tNumeric rows\tFilled rows\nC1:Time\t3\t3\nC2:Name\t0\t2\n");
}

TEST(Batch, SaveConvertsByExtension) {
    TempDir dir;
    auto path = dir.write("d.txt", "X\n1\n2\n");
    auto html = dir.file("d.htm");
    // The format written follows the extension of the --save path, so .htm produces an HTML table.
    BatchResult r = batch({path.string(), "--save", html.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(TempDir::read(html).find("<table"), std::string::npos);
}

TEST(Batch, RunsCommandsAndWritesTheReport) {
    TempDir dir;
    auto data = dir.write("d.txt", "X\tY\n1\t2\n2\t4\n3\t7\n");
    // A column can be named by number or by header: C1 is X and Y is column 2. X holds 1, 2 and 3,
    // so it has count 3 and mean 2; Y holds 2, 4 and 7, so its mean is 13/3.
    BatchResult r = batch({data.string(), "--run", "describe vars=C1", "--run", "describe vars=Y"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("X\t3.00000\t2.00000\t"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Y\t3.00000\t4.33333\t"), std::string::npos) << r.out;

    // With --full-precision the same mean prints with all its digits, and the count prints without
    // decimals.
    r = batch({data.string(), "--run", "describe vars=Y", "--full-precision"});
    EXPECT_NE(r.out.find("Y\t3\t4.333333333333333\t4\t"), std::string::npos) << r.out;

    auto rtf = dir.file("report.rtf");
    // With --report the report goes into the file and standard output stays empty; an RTF file
    // starts with its {\rtf header.
    r = batch({data.string(), "--run", "describe vars=C1", "--report", rtf.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(TempDir::read(rtf).rfind("{\\rtf", 0), 0u);

    // A message ends that run; the exit code says so and the report so far stays.
    r = batch({data.string(), "--run", "describe vars=C1,C9"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("Data null or error!"), std::string::npos);
    EXPECT_NE(r.out.find("X\t3.00000"), std::string::npos);
}

TEST(Batch, ValuesBelowAGapAreNamedOnStandardErrorAndInTheReport) {
    TempDir dir;
    // The header is row 1, so the blank line is row 4, and 4 and 5 in rows 5 and 6 are the 2
    // values the note counts.
    auto data = dir.write("d.txt", "X\n1\n2\n\n4\n5\n");
    BatchResult r = batch({data.string(), "--run", "describe vars=C1"});
    const std::string note = "Warning: column C1:X ends at the empty cell in row 4; 2 values "
                             "below it were not used.\n";
    EXPECT_EQ(r.code, 1) << r.err; // the report stands on fewer values than the column holds
    EXPECT_EQ(r.err, note);
    EXPECT_NE(r.out.find(note), std::string::npos) << r.out;
}

TEST(Batch, SelectRangeCopiesForTheNextCommands) {
    TempDir dir;
    auto data = dir.write("d.txt", "A\tB\n1\t10\n2\t20\n3\t30\n");
    // The describe that follows reads C2 as the select-range left it: a count of 2 and a mean of
    // (2 + 20) / 2 = 11.
    BatchResult r = batch({data.string(), "--run", "select-range ranges=A2:B3 rearrange=yes",
                           "--run", "describe vars=C2"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\t2.00000\t11.00000\t"), std::string::npos) << r.out; // 2 and 20
}

TEST(Batch, ScriptsRunTheirCommandsInOrderWithTheRuns) {
    TempDir dir;
    auto data = dir.write("d.txt", "X\tY\n1\t2\n2\t4\n3\t7\n");
    // The script's first line is a comment and its third is blank, and neither adds output, so its
    // report matches that of the two --run options.
    auto script = dir.write("s.tsc", "# worksheet: d.txt\ndescribe vars=C1\n\ndescribe vars=Y\n");
    BatchResult scripted = batch({data.string(), "--script", script.string()});
    BatchResult direct =
        batch({data.string(), "--run", "describe vars=C1", "--run", "describe vars=Y"});
    EXPECT_EQ(scripted.code, 0) << scripted.err;
    EXPECT_EQ(scripted.out, direct.out);

    // --run and --script run in their command-line order, so Y's report comes before X's.
    BatchResult mixed = batch({data.string(), "--run", "describe vars=Y", "--script", script.string()});
    EXPECT_LT(mixed.out.find("Y\t3.00000"), mixed.out.find("X\t3.00000"));

    // The line number in the error counts every script line from 1, and the unknown command is on
    // the second line.
    auto bad = dir.write("bad.tsc", "describe vars=C1\nnosuch x=1\n");
    BatchResult failed = batch({data.string(), "--script", bad.string()});
    EXPECT_EQ(failed.code, 1);
    EXPECT_NE(failed.err.find("Line 2: Unknown command 'nosuch'"), std::string::npos) << failed.err;
    EXPECT_NE(failed.out.find("X\t3.00000"), std::string::npos); // the first command's report stays

    BatchResult missing = batch({data.string(), "--script", dir.file("none.tsc").string()});
    EXPECT_NE(missing.err.find("could not be read"), std::string::npos);
}

TEST(Batch, BadInputExitsNonZeroWithAMessageNamingIt) {
    TempDir dir;
    // Each case pairs arguments with a text the error must contain. The array is built in order
    // before any run, so ok.txt exists by the time the later cases read it.
    const struct {
        std::vector<std::string> args;
        const char* fragment;
    } cases[] = {
        {{}, "No worksheet file"},
        {{"--bogus", "x.txt"}, "'--bogus'"},
        {{dir.file("none.txt").string()}, "none.txt"},
        {{"a.txt", "b.txt"}, "'b.txt'"},
        {{"a.txt", "--save"}, "--save needs a value"},
        {{dir.write("ok.txt", "X\n1\n").string(), "--run", "nosuch vars=C1"},
         "Unknown command 'nosuch'"},
        {{dir.file("ok.txt").string(), "--run", "describe vars=C1 bogus=1"},
         "has no option 'bogus'"},
        {{dir.file("ok.txt").string(), "--report", "out.doc"}, "must end in .txt, .rtf or .htm"},
        // A reference recorded on another worksheet is refused, not replayed
        // on whatever column now has its number.
        {{dir.write("grid.txt", "East\tNorth\tHeight\n1\t2\t3\n").string(), "--run",
          "describe vars=C2:Sales,C3:Temp"},
         "Column C2 is named \"North\" in this worksheet, not \"Sales\"."},
    };
    for (const auto& c : cases) {
        BatchResult r = batch(c.args);
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.err.find(c.fragment), std::string::npos) << r.err;
    }
    // --help exits 0 and prints the options and the rule for named column references on standard
    // output.
    BatchResult help = batch({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--save"), std::string::npos);
    EXPECT_NE(help.out.find("C3:Weight must be the name of column 3"), std::string::npos);
}

// A workbook with a part that could not be read is read all the same, with
// a warning on standard error and exit code 1, opened as FILE or by `open`.
TEST(Batch, ReadWarningsMakeTheExitCodeOne) {
    // The workbook comes from the test data folder named by TALLYRA_TEST_DATA.
    const std::string workbook = std::string(TALLYRA_TEST_DATA) + "/workbooks/missing_part.xlsx";
    BatchResult r = batch({workbook, "--run", "describe vars=C1"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("The sheet 'Gone' could not be read: its part is missing."),
              std::string::npos) << r.err;
    EXPECT_NE(r.out.find("1\t1.00000\t2.00000"), std::string::npos) << r.out; // read all the same

    TempDir dir;
    // This run has no FILE argument; the script's open command reads the same workbook and gets
    // the same warning and exit code.
    auto script = dir.write("s.txt", "open file=\"" + workbook + "\"\n");
    r = batch({"--script", script.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("its part is missing"), std::string::npos) << r.err;
}

} // namespace
} // namespace tallyra
