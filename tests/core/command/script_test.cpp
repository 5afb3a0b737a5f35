/*
 * Checks the script format and the script runner. parseScript drops a leading UTF-8 byte-order
 * mark, blank lines and # comments, trims each command, and keeps its one-based line number, with
 * CR, LF or CRLF ending a line. CommandHistory writes the recorded commands as script text, adding
 * a worksheet comment whenever the worksheet changes. runScript runs the commands in order and
 * stops at the first Error, prefixing it with the line number.
 */
#include "core/command/script.h"
#include "core/error.h"

#include <gtest/gtest.h>

namespace tallyra {
namespace {

TEST(Script, KeepsCommandsWithTheirLineNumbers) {
    const std::string text = "\xEF\xBB\xBF# a script\r\n"
                             "describe vars=C1\r\n"
                             "\n"
                             "   # indented comment\n"
                             "  ttest vars=C2 mean=3  \r"
                             "oneway-anova vars=C1,C2";
    const std::vector<ScriptCommand> commands = parseScript(text);
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].lineNumber, 2);
    EXPECT_EQ(commands[0].text, "describe vars=C1");
    EXPECT_EQ(commands[1].lineNumber, 5);
    EXPECT_EQ(commands[1].text, "ttest vars=C2 mean=3");
    EXPECT_EQ(commands[2].lineNumber, 6);
    EXPECT_TRUE(parseScript("").empty());
    EXPECT_TRUE(parseScript("# only\n\n").empty());
}

TEST(Script, HistoryNamesEachWorksheetBeforeItsCommands) {
    CommandHistory history;
    // Entries pair a command with its worksheet path; an empty path is written as "(not saved)",
    // and returning to a.xls writes its comment again.
    history.add({"describe vars=C1", "/data/a.xls"});
    history.add({"describe vars=C2", "/data/a.xls"});
    history.add({"ttest vars=C1", ""});
    history.add({"describe vars=C3", "/data/a.xls"});
    EXPECT_EQ(history.scriptText(), "# Tallyra script\n"
                                    "# worksheet: /data/a.xls\n"
                                    "describe vars=C1\n"
                                    "describe vars=C2\n"
                                    "# worksheet: (not saved)\n"
                                    "ttest vars=C1\n"
                                    "# worksheet: /data/a.xls\n"
                                    "describe vars=C3\n");
    // What it writes reads back as the same commands.
    std::vector<std::string> again;
    // The comment lines are skipped, so exactly the four commands come back.
    runScript(history.scriptText(), [&](const std::string& c) { again.push_back(c); });
    ASSERT_EQ(again.size(), 4u);
    EXPECT_EQ(again[2], "ttest vars=C1");
}

TEST(Script, StopsAtTheFirstFailureNamingItsLine) {
    std::vector<std::string> ran;
    try {
        runScript("a\n# c\nbad\nc\n", [&](const std::string& c) {
            if (c == "bad")
                throw Error("Unknown command 'bad'.");
            ran.push_back(c);
        });
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Line 3: Unknown command 'bad'.");
    }
    EXPECT_EQ(ran, std::vector<std::string>{"a"});
}

} // namespace
} // namespace tallyra
