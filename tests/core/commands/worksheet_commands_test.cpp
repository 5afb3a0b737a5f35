#include "core/command/command.h"
#include "core/error.h"
#include "core/workspace/workbench.h"
#include "support/recording_context.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tallyra {
namespace {

class WorkbenchContext : public test::RecordingContext {
public:
    Workbench* workbench() override { return &bench; }
    Workbook& worksheetForOutput(Workbook&) override { return bench.worksheetForOutput().book; }
    Workbench bench;
};

// open reads a file into the active worksheet (a relative path from the
// script's folder); use switches by caption or file name; the runs after
// them read the worksheet they made active.
TEST(WorksheetCommands, OpenAndUseSwitchTheActiveWorksheet) {
    test::TempDir dir;
    dir.write("a.txt", "A\n1\n2\n");
    dir.write("b.txt", "B\n3\n");
    WorkbenchContext ctx;
    ctx.setScriptFolder(dir.file("").string());
    auto run = [&](const std::string& command) {
        commandRegistry().execute(command, ctx.bench.activeWorkSheet()->book, ctx);
        return ctx.bench.activeWorkSheet();
    };
    EXPECT_EQ(run("open file=a.txt")->caption, "WorkSheet1***");
    EXPECT_EQ(run("open file=" + dir.file("b.txt").string())->book.textRC(1, 1), "B");
    EXPECT_EQ(run("use sheet=WorkSheet1")->book.textRC(1, 1), "A");
    EXPECT_EQ(run("use sheet=b.txt")->caption, "WorkSheet2***");
    // A sheet of the active worksheet.
    Workbook& b = ctx.bench.activeWorkSheet()->book;
    b.insertSheets(2, 1);
    b.setSheet(2);
    b.setTextRC(1, 1, "Copy");
    b.setSheet(1);
    EXPECT_EQ(run("use sheet=Sheet2")->book.textRC(1, 1), "Copy");
    run("use sheet=Sheet1");

    const struct {
        const char* command;
        const char* message;
    } refused[] = {
        {"use sheet=WorkSheet9",
         "No open worksheet, and no sheet of the active one, is named \"WorkSheet9\"."},
        {"open", "The command 'open' needs file=PATH."},
    };
    for (const auto& c : refused) {
        try {
            run(c.command);
            ADD_FAILURE() << c.command;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    EXPECT_THROW(run("open file=none.txt"), Error);
    EXPECT_EQ(ctx.bench.activeWorkSheet()->caption, "WorkSheet2***"); // nothing changed

    // Without open worksheets (a plain context) both are refused.
    test::RecordingContext plain;
    Workbook book;
    EXPECT_THROW(commandRegistry().execute("use sheet=x", book, plain), Error);
}

} // namespace
} // namespace tallyra
