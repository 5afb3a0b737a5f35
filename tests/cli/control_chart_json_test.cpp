/*
 * Runs control chart commands through runBatch with --charts and --chart-format json, then reads
 * each chart file back with the test JSON parser. The first test puts thirteen runs into one batch
 * and matches each file to its case after sorting the names. It checks each chart's caption,
 * series kinds and bottom axis title, then traces the computed limits of a few charts. The other
 * tests check that --full-precision changes only the report's numbers and that a refused run
 * leaves no chart folder.
 */
#include "cli/batch_runner.h"
#include "support/json_value.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace tallyra {
namespace {

using test::JsonParser;
using test::JsonValue;
using test::TempDir;

// Every control chart through tallyra-batch, each written as its JSON
// description: what a script reads back about the chart.
TEST(ControlChartJson, EveryChartKindDescribesItself) {
    // Worked values for this data: X sums to 40 over 8 rows, mean 5; Count sums to 25, so the C
    // chart centre is 3.125.
    TempDir dir;
    // X: 8 measurements; ID: pairs; Count and Size: attribute data.
    auto data = dir.write("qc.txt", "X\tID\tCount\tSize\n"
                                    "1\ta\t2\t50\n3\tb\t3\t60\n3\ta\t1\t50\n5\tb\t4\t70\n"
                                    "5\tc\t2\t50\n7\tc\t3\t60\n7\td\t1\t50\n9\td\t9\t70\n");
    // Each case gives a command, the caption its chart must have and its series kinds in order.
    // s-chart names X as C1 and u-chart-unequal names Size as C4, yet the captions use the header
    // names.
    const struct {
        const char* command;
        const char* caption;
        std::vector<std::string> kinds;
    } cases[] = {
        {"xbar-chart data=X subgroup-size=2 historical-sigma=2", "X bar Chart: X",
         {"control-chart"}},
        {"xbar-chart data=X subgroup-size=ID", "X bar Chart: X", {"control-chart"}},
        {"r-chart data=X subgroup-size=4", "R Chart: X", {"control-chart"}},
        {"s-chart data=C1 subgroup-size=2", "S Chart: X", {"control-chart"}},
        {"p-chart data=Count sample-size=70", "P Chart: Count", {"control-chart"}},
        {"np-chart data=Count sample-size=70", "NP Chart: Count", {"control-chart"}},
        {"u-chart data=Count sample-size=70", "U Chart: Count", {"control-chart"}},
        {"c-chart data=Count", "C Chart: Count", {"control-chart"}},
        {"p-chart-unequal data=Count sample-size=Size", "P Chart: Count",
         {"line", "stairs", "stairs", "line"}},
        {"np-chart-unequal data=Count sample-size=Size", "NP Chart: Count",
         {"line", "stairs", "stairs", "stairs"}},
        {"u-chart-unequal data=Count sample-size=C4", "U Chart: Count",
         {"line", "stairs", "stairs", "line"}},
        {"general-np-chart data=Count sample-size=Size", "General NP Chart: Count",
         {"line", "stairs", "stairs", "line"}},
        {"ewma-chart data=X subgroup-size=1", "EWMA Chart: X",
         {"line", "stairs", "stairs", "line"}},
    };
    // All cases run in one batch, so one charts folder collects every file.
    std::vector<std::string> args = {data.string()};
    for (const auto& c : cases) {
        args.push_back("--run");
        args.push_back(c.command);
    }
    const auto folder = dir.file("charts");
    for (const char* a : {"--charts", folder.c_str(), "--chart-format", "json"})
        args.push_back(a);
    std::ostringstream out, err;
    ASSERT_EQ(runBatch(args, out, err), 0) << err.str();

    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path());
    // Only this sort pairs files[i] with cases[i]; the test relies on the file names sorting in
    // run order.
    std::sort(files.begin(), files.end());
    // There must be exactly one file per case, so no run may write none or two.
    ASSERT_EQ(files.size(), std::size(cases));
    std::vector<JsonValue> charts;
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(files[i].extension(), ".json");
        charts.push_back(JsonParser::parse(TempDir::read(files[i])));
        const JsonValue& chart = charts.back();
        EXPECT_EQ(chart["caption"].string, cases[i].caption) << cases[i].command;
        ASSERT_EQ(chart["series"].size(), cases[i].kinds.size()) << cases[i].command;
        for (std::size_t s = 0; s < cases[i].kinds.size(); ++s)
            EXPECT_EQ(chart["series"][s]["kind"].string, cases[i].kinds[s]) << cases[i].command;
        EXPECT_EQ(chart["axes"]["bottom"]["title"].string, "Sample Number");
    }

    // Historical sigma 2 around the grand mean 5: limits at ±6, and the
    // value axis spans both.
    const JsonValue& x = charts[0]["series"][0];
    // With subgroup size 2, the pairs (1,3), (3,5), (5,7) and (7,9) give the plotted means 2, 4, 6
    // and 8. The limits 5 + 6 = 11 and 5 - 6 = -1 are also the exact ends of the left axis.
    EXPECT_EQ(x["control"]["center"].number, 5);
    EXPECT_EQ(x["control"]["upper"].number, 11);
    EXPECT_EQ(x["control"]["lower"].number, -1);
    EXPECT_EQ(x["y"].numbers(), (std::vector<double>{2, 4, 6, 8}));
    EXPECT_EQ(charts[0]["axes"]["left"]["range"].numbers(), (std::vector<double>{-1, 11}));
    // The ID subgroups label their points.
    EXPECT_EQ(charts[1]["series"][0]["texts"][3].string, "d");
    // The C chart's negative lower limit stays, in full precision.
    const double cBar = 25.0 / 8;
    // cBar is 3.125, so the lower limit is 3.125 - 3 * 1.768, about -2.18. It is kept below zero,
    // not raised to 0.
    EXPECT_EQ(charts[7]["series"][0]["control"]["lower"].number, cBar - 3 * std::sqrt(cBar));
    // The upper limit is about 8.43, so only the last count, 9 at index 7, falls outside the
    // limits.
    EXPECT_EQ(charts[7]["series"][0]["highlighted"][0].number, 7); // the 9
    // EWMA of single values: infinite limits, left out of the value axis.
    const JsonValue& ewma = charts[12];
    // The infinite limits are written as the strings INF and -INF, because JSON has no number for
    // them.
    EXPECT_EQ(ewma["series"][1]["y"][0].string, "INF");
    EXPECT_EQ(ewma["series"][2]["y"][0].string, "-INF");
    const std::vector<double> range = ewma["axes"]["left"]["range"].numbers();
    ASSERT_EQ(range.size(), 2u);
    // The axis range must still be finite, so the infinite limits are left out of it.
    EXPECT_TRUE(std::isfinite(range[0]) && std::isfinite(range[1]));
}

// --full-precision changes the report's numbers, not the texts of a chart:
// the centre line keeps its title "CL = 0.0543" and the trend chart its
// equation in the report's picture.
TEST(ControlChartJson, FullPrecisionLeavesChartTextsAlone) {
    TempDir dir;
    // Count sums to 25 and Size to 460, so the centre line is 25/460 = 0.05435, titled with four
    // decimals as 0.0543.
    auto data = dir.write("qc.txt", "Count\tSize\n2\t50\n3\t60\n1\t50\n4\t70\n"
                                    "2\t50\n3\t60\n1\t50\n9\t70\n");
    const auto folder = dir.file("charts");
    std::ostringstream out, err;
    ASSERT_EQ(runBatch({data.string(), "--run", "p-chart-unequal data=Count sample-size=Size",
                        "--run", "trend var=Count", "--full-precision", "--charts",
                        folder.string(), "--chart-format", "json"},
                       out, err),
              0)
        << err.str();
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path());
    // The p chart runs first, so its file sorts first and the trend chart's second.
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), 2u);
    const JsonValue p = JsonParser::parse(TempDir::read(files[0]));
    EXPECT_EQ(p["series"][3]["title"].string, "CL = 0.0543");
    // The trend of Count over samples 1 to 8 has slope 21.5/42 = 0.5119 and intercept 3.125 -
    // 0.5119 * 4.5 = 0.8214. The chart file is searched as raw text, where the quote ends the JSON
    // string.
    const std::string trend = TempDir::read(files[1]);
    EXPECT_NE(trend.find("Y = 0.8214 + 0.5119 * X\""), std::string::npos) << trend;
    // The report itself is in full precision.
    EXPECT_NE(out.str().find("Y = 0.8214285714285716 + 0.5119047619047619 * X"), std::string::npos)
        << out.str();
}

TEST(ControlChartJson, RefusedRunsWriteNoChart) {
    TempDir dir;
    auto data = dir.write("qc.txt", "X\n1\n2\n3\n");
    const auto folder = dir.file("charts");
    std::ostringstream out, err;
    // Three values do not make whole subgroups of 2, so the run is refused with exit code 1 before
    // any drawing, and the folder is never created.
    EXPECT_EQ(runBatch({data.string(), "--run", "xbar-chart data=X subgroup-size=2", "--charts",
                        folder.string(), "--chart-format", "json"},
                       out, err),
              1);
    EXPECT_NE(err.str().find("integral multiple of subgroup size"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder));
}

} // namespace
} // namespace tallyra
