#include "cli/batch_runner.h"
#include "core/io/worksheet_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tallyra {
namespace {

using test::TempDir;

struct BatchResult {
    int code;
    std::string out, err;
};

BatchResult batch(std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = runBatch(args, out, err);
    return {code, out.str(), err.str()};
}

TEST(Batch, ListsColumnsWithTheirCounts) {
    TempDir dir;
    auto path = dir.write("d.txt", "Time\tName\n1\ta\n2\tb\n3\n");
    BatchResult r = batch({path.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Column\tNumeric rows\tFilled rows\nC1:Time\t3\t3\nC2:Name\t0\t2\n");
}

TEST(Batch, SaveConvertsByExtension) {
    TempDir dir;
    auto path = dir.write("d.txt", "X\n1\n2\n");
    auto html = dir.file("d.htm");
    BatchResult r = batch({path.string(), "--save", html.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(TempDir::read(html).find("<table"), std::string::npos);
}

TEST(Batch, BadInputExitsNonZeroWithAMessageNamingIt) {
    TempDir dir;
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
    };
    for (const auto& c : cases) {
        BatchResult r = batch(c.args);
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.err.find(c.fragment), std::string::npos) << r.err;
    }
    BatchResult help = batch({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--save"), std::string::npos);
}

} // namespace
} // namespace tallyra
