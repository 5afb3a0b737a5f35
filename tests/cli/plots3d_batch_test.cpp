/*
 * Runs tallyra-batch over a small three-column sheet and checks the chart files it writes. The
 * first test runs contour, 3D dot, surface and bubble commands in one batch with JSON chart
 * output. It then parses each file and checks its caption, whether it carries a grid of the
 * expected type, and a few values traced from the data. The second test uses the default picture
 * format on a 5 by 5 grid and checks that two image files of real size appear.
 */
#include "cli/batch_runner.h"
#include "support/json_value.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace tallyra {
namespace {

using test::JsonParser;
using test::JsonValue;
using test::TempDir;

// The four plots of three columns through tallyra-batch, each written as
// its JSON description.
TEST(Plots3DBatch, EachPlotDescribesItsGridOrSeries) {
    TempDir dir;
    // Four rows cover Y in {1, 2} and X in {10, 20}, so each grid has two rows and two columns; Z
    // runs from 5 to 8.
    auto data = dir.write("d.txt", "Z\tY\tX\n5\t1\t10\n6\t1\t20\n7\t2\t10\n8\t2\t20\n");
    const struct {
        const char* command;
        const char* caption;
        const char* gridType; // empty: a series chart
    } cases[] = {
        {"contour z=Z y=Y x=X style=lines smoothing=4", "Contour plot Z*Y*X", "contour"},
        {"dot3d z=C1 y=C2 x=C3", "3D dot plot Z*Y*X", ""},
        {"surface z=Z y=Y x=X", "3D Surface Plot Z*Y*X", "surface"},
        {"bubble z=Z y=Y x=X first-row=3", "Bubble", "bubble"},
    };
    // The data file comes first, then one --run pair per case, so the charts are produced in case
    // order.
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
    // Directory order is unspecified; sorting the names restores run order, so file i pairs with
    // cases[i].
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), std::size(cases));
    std::vector<JsonValue> charts;
    for (std::size_t i = 0; i < files.size(); ++i) {
        charts.push_back(JsonParser::parse(TempDir::read(files[i])));
        EXPECT_EQ(charts[i]["caption"].string, cases[i].caption);
        const std::string type = cases[i].gridType;
        // Series charts carry no grid object, and the three grid plots each carry one.
        EXPECT_EQ(charts[i].has("grid"), !type.empty()) << cases[i].command;
        if (!type.empty()) {
            EXPECT_EQ(charts[i]["grid"]["type"].string, type);
        }
    }
    const JsonValue& contour = charts[0]["grid"];
    EXPECT_EQ(contour["contourStyle"].string, "lines");
    EXPECT_EQ(contour["smoothing"].number, 4);
    EXPECT_EQ(contour["rowLabels"][0][0].string, "2.000");
    EXPECT_EQ(contour["cells"][1][1].string, "6.000");
    const JsonValue& dot = charts[1];
    EXPECT_EQ(dot["series"][0]["kind"].string, "point-3d");
    // For the 3D dot plot, the series' z array holds the Y column (1, 1, 2, 2) and the depth axis
    // is titled Y.
    EXPECT_EQ(dot["series"][0]["z"].numbers(), (std::vector<double>{1, 1, 2, 2}));
    EXPECT_EQ(dot["depth"]["title"].string, "Y");
    EXPECT_EQ(charts[2]["grid"]["rowLabels"][0][0].string, "1.000");
    const JsonValue& bubble = charts[3]["grid"];
    // first-row=3 drops the first data row (Z=5), leaving three rows; the first kept row is the
    // one with Z=6.
    EXPECT_EQ(bubble["rowCount"].number, 3);
    EXPECT_EQ(bubble["cells"][0][2].string, "6.000");
    EXPECT_FALSE(bubble["legend"].boolean);
}

TEST(Plots3DBatch, ContourAndBubbleArePictures) {
    TempDir dir;
    std::string text = "Z\tY\tX\n";
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            text += std::to_string(i * i + j * j + 1) + "\t" + std::to_string(i) + "\t" +
                    std::to_string(j) + "\n";
    auto data = dir.write("d.txt", text);
    const auto folder = dir.file("charts");
    std::ostringstream out, err;
    ASSERT_EQ(runBatch({data.string(), "--run", "contour z=Z y=Y x=X", "--run",
                        "bubble z=Z y=Y x=X", "--charts", folder.string()},
                       out, err),
              0)
        << err.str();
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().extension(), ".png");
        EXPECT_GT(std::filesystem::file_size(entry.path()), 1000u);
        ++pictures;
    }
    EXPECT_EQ(pictures, 2);
}

} // namespace
} // namespace tallyra
