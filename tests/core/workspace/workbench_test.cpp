/*
 * Tests Workbench, which keeps a stack of worksheet documents with one primary worksheet and one
 * active one, decides whether an opened file or generated output reuses an empty active worksheet
 * or gets a new one, keeps a recent-file list and saves in the format a path names. Unsaved
 * worksheets are captioned "WorkSheet<n>***" with n taken from the count of open worksheets. Each
 * test gets a fresh temp directory and workbench through the fixture, and a failed open must leave
 * the stack, data, recent list and numbering as they were.
 */
#include "core/error.h"
#include "core/workspace/workbench.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tallyra {
namespace {

using test::TempDir;

// Collects captions in stack order.
std::vector<std::string> captions(const Workbench& bench) {
    std::vector<std::string> out;
    for (const WorksheetDoc* doc : bench.worksheetStack())
        out.push_back(doc->caption);
    return out;
}

class WorkbenchTest : public ::testing::Test {
protected:
    // Writes a text file into the temp directory, by default a header X over one value.
    std::filesystem::path file(const std::string& name, const std::string& text = "X\n1\n") {
        return dir.write(name, text);
    }
    TempDir dir;
    Workbench bench;
};

TEST_F(WorkbenchTest, StartsWithOnePrimaryWorksheet) {
    // At the start the primary is also active, and it has no path, so it cannot be saved.
    EXPECT_EQ(captions(bench), std::vector<std::string>{"WorkSheet1***"});
    EXPECT_EQ(bench.activeWorkSheet(), bench.workSheet());
    EXPECT_EQ(bench.nextSheetNumber(), 1);
    EXPECT_EQ(bench.openSheetCount(), 1);
    EXPECT_FALSE(bench.canSave());
}

TEST_F(WorkbenchTest, FirstFileFillsTheUntouchedPrimarySecondGetsANewWorksheet) {
    // The untouched primary takes the file in place along with its path, which makes saving
    // possible.
    WorksheetDoc& first = bench.openWorksheetFile(file("a.txt"));
    EXPECT_EQ(&first, bench.workSheet());
    EXPECT_EQ(first.currentFilePath, dir.file("a.txt"));
    EXPECT_TRUE(bench.canSave());
    // A second file gets a new worksheet that becomes active, while the primary stays the first.
    WorksheetDoc& second = bench.openWorksheetFile(file("b.txt"));
    EXPECT_NE(&second, &first);
    EXPECT_EQ(second.caption, "WorkSheet2***");
    EXPECT_EQ(bench.activeWorkSheet(), &second);
    EXPECT_EQ(bench.workSheet(), &first);
    EXPECT_EQ(bench.openSheetCount(), 2);
}

TEST_F(WorkbenchTest, AnEmptyActiveWorksheetReceivesTheFile) {
    bench.openWorksheetFile(file("a.txt"));
    WorksheetDoc& fresh = bench.newWorksheet();
    EXPECT_EQ(fresh.caption, "WorkSheet2***"); // named from the open count
    // The fresh active worksheet is empty, so it takes the file and the count stays 2.
    EXPECT_EQ(&bench.openWorksheetFile(file("b.txt")), &fresh);
    EXPECT_EQ(bench.openSheetCount(), 2);
}

TEST_F(WorkbenchTest, TypedDataInThePrimaryIsNeverOverwritten) {
    // One typed cell is enough to keep the file out of the primary.
    bench.workSheet()->book.setNumberRC(1, 1, 99);
    WorksheetDoc& opened = bench.openWorksheetFile(file("a.txt"));
    EXPECT_NE(&opened, bench.workSheet());
    EXPECT_EQ(opened.caption, "WorkSheet2***");
    EXPECT_EQ(bench.workSheet()->book.numberRC(1, 1), 99);
}

TEST_F(WorkbenchTest, GeneratedOutputGoesToAnEmptyActiveWorksheetOnly) {
    // The untouched primary takes the output ...
    EXPECT_EQ(&bench.worksheetForOutput(), bench.workSheet());
    // Placing output in the primary moves nextSheetNumber from 1 to 2.
    EXPECT_EQ(bench.nextSheetNumber(), 2);
    // ... but once it holds data (typed or written), output gets a new one.
    bench.workSheet()->book.setTextRC(1, 1, "Typed");
    WorksheetDoc& second = bench.worksheetForOutput();
    EXPECT_NE(&second, bench.workSheet());
    EXPECT_EQ(bench.activeWorkSheet(), &second);
    EXPECT_EQ(captions(bench), (std::vector<std::string>{"WorkSheet1***", "WorkSheet2***"}));
    EXPECT_EQ(bench.workSheet()->book.textRC(1, 1), "Typed");
    // The new worksheet is empty, so it takes the next output itself.
    EXPECT_EQ(&bench.worksheetForOutput(), &second);
}

TEST_F(WorkbenchTest, AFileThatCannotBeReadChangesNothing) {
    bench.workSheet()->book.setTextRC(1, 1, "mine");
    // A missing file and a file of binary bytes both throw.
    EXPECT_THROW(bench.openWorksheetFile(dir.file("missing.txt")), Error);
    EXPECT_THROW(bench.openWorksheetFile(file("bad.txt", std::string("\0\1\2", 3))), Error);
    EXPECT_EQ(captions(bench), std::vector<std::string>{"WorkSheet1***"});
    EXPECT_EQ(bench.workSheet()->book.textRC(1, 1), "mine");
    EXPECT_TRUE(bench.recentFiles().empty());
    EXPECT_EQ(bench.nextSheetNumber(), 1);
}

TEST_F(WorkbenchTest, RecentFilesKeepFourNewestFirstWithoutDuplicates) {
    // After 1, 2, 1 the reopened 1 is moved to the front; 3, 4 and 5 then push 2 off the
    // four-entry list, leaving 5, 4, 3, 1.
    for (const char* name : {"1.txt", "2.txt", "1.txt", "3.txt", "4.txt", "5.txt"})
        bench.openWorksheetFile(file(name));
    std::vector<std::string> expected;
    for (const char* name : {"5.txt", "4.txt", "3.txt", "1.txt"})
        expected.push_back(dir.file(name).string());
    EXPECT_EQ(bench.recentFiles(), expected);
    // Opening from the recent list keeps the order.
    bench.openWorksheetFile(dir.file("1.txt"), /*fromRecentList=*/true);
    EXPECT_EQ(bench.recentFiles(), expected);
}

TEST_F(WorkbenchTest, ClosingTheLastWorksheetStartsAFreshPrimary) {
    bench.openWorksheetFile(file("a.txt"));
    // Closing the only worksheet replaces it with an empty primary and restarts the caption and
    // numbering.
    bench.closeWorksheet(*bench.activeWorkSheet());
    EXPECT_EQ(captions(bench), std::vector<std::string>{"WorkSheet1***"});
    EXPECT_EQ(bench.workSheet(), bench.activeWorkSheet());
    EXPECT_TRUE(bench.workSheet()->book.isEmpty());
    EXPECT_EQ(bench.nextSheetNumber(), 1);
    EXPECT_EQ(bench.openSheetCount(), 1);
}

TEST_F(WorkbenchTest, ClosingThePrimaryHandsItsRoleToTheNewActiveWorksheet) {
    WorksheetDoc* primary = bench.workSheet();
    WorksheetDoc& second = bench.newWorksheet();
    WorksheetDoc& third = bench.newWorksheet();
    bench.activate(*primary);
    // With the primary closed, its role goes to the top of the stack, the third worksheet, rather
    // than to the second.
    bench.closeWorksheet(*primary);
    EXPECT_EQ(bench.activeWorkSheet(), &third); // the top of the stack
    EXPECT_EQ(bench.workSheet(), &third);
    EXPECT_EQ(captions(bench), (std::vector<std::string>{second.caption, third.caption}));
}

TEST_F(WorkbenchTest, SaveWritesTheFormatItsPathNames) {
    auto path = file("data.txt", "A\tB\n1\t2\n");
    WorksheetDoc& doc = bench.openWorksheetFile(path);
    doc.book.setNumberRC(3, 1, 5);
    // Saving goes back to the opened path; the new cell in row 3, column 1 adds a line "5" with no
    // tab after it.
    bench.saveCurrentWorksheet();
    EXPECT_EQ(TempDir::read(path), "A\tB\n1\t2\n5\n"); // still text, not a binary file
}

TEST_F(WorkbenchTest, SaveWithoutAPathIsRefused) {
    // The primary has no path yet, so a plain save throws.
    EXPECT_THROW(bench.saveCurrentWorksheet(), Error);
}

TEST_F(WorkbenchTest, SaveAsAddsTheExtensionOnlyWhenMissing) {
    const struct {
        const char* typed;
        FileFormat filter;
        const char* written;
    } cases[] = {
        {"results.xls", FileFormat::Excel, "results.xls"},
        {"results.XLS", FileFormat::Excel, "results.XLS"},
        {"results", FileFormat::Text, "results.txt"},
        {"results.xls", FileFormat::Text, "results.xls.txt"},
        {"page", FileFormat::Html, "page.htm"},
    };
    // The filter's extension is added only when the typed name lacks it, compared without case;
    // under Text, "results.xls" still gets ".txt", and Html uses ".htm".
    for (const auto& c : cases)
        EXPECT_EQ(Workbench::saveAsPath(c.typed, c.filter), c.written) << c.typed;

    bench.activeWorkSheet()->book.setNumberRC(1, 1, 3);
    // Save As returns the path actually written but sets no current path on the worksheet and adds
    // no recent file.
    auto written = bench.saveCurrentWorksheetAs(dir.file("out"), FileFormat::Text);
    EXPECT_EQ(written, dir.file("out.txt"));
    EXPECT_EQ(TempDir::read(written), "3\n");
    EXPECT_TRUE(bench.activeWorkSheet()->currentFilePath.empty());
    EXPECT_TRUE(bench.recentFiles().empty());
}

} // namespace
} // namespace tallyra
