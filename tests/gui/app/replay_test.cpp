// A session of analyses on two worksheets, one read from a file and one made
// by a design, recorded in the History, saved as a script and replayed: in a
// fresh program window and in the batch runner, with the same report and
// the same stored columns; and a replay on data whose column was renamed
// stops at the first line that names it.

#include "cli/batch_runner.h"
#include "core/error.h"
#include "core/workspace/workbench.h"
#include "gui/app/history_window.h"
#include "gui/app/main_form.h"
#include "gui/message_box.h"
#include "gui/session/session.h"
#include "support/temp_dir.h"

#include <QPlainTextEdit>
#include <QtTest>

#include <sstream>

using namespace tallyra;

namespace {

const char* kData = "Length\tWeight\n4.1\t52\n5.3\t49\n6.2\t57\n4.8\t55\n5.9\t60\n6.6\t58\n5.1\t51\n";

std::string sessionText(TMainForm& form) {
    return form.session()->richEdit()->toPlainText().toStdString();
}

// Every cell of every open worksheet, sheet by sheet.
std::vector<std::string> worksheetCells(TMainForm& form) {
    std::vector<std::string> cells;
    for (const WorksheetDoc* doc : form.workbench().worksheetStack()) {
        cells.push_back("[" + doc->caption + "]");
        const Workbook& book = doc->book;
        for (int row = 1; row <= book.lastRow(); ++row)
            for (int col = 1; col <= book.lastCol(); ++col)
                cells.push_back(book.textRC(row, col));
    }
    return cells;
}

} // namespace

class ReplayTest : public QObject {
    Q_OBJECT
  private slots:
    void recordedSessionReplaysOnTheSameData() {
        test::TempDir dir;
        const auto data = dir.write("data.txt", kData);

        TMainForm form;
        form.startUp(QString::fromStdString(data.string()));
        const std::string start = sessionText(form);
        form.runCommand("describe vars=C1:Length,C2:Weight");
        form.runCommand("correlation vars=C1:Length,C2:Weight");
        form.runCommand("full-factorial factors=2 replicates=2 names=Temp,Time seed=7");
        form.runCommand("describe vars=C2:StdOrder");       // on the design
        QVERIFY(form.activateWorksheet("data.txt"));        // the data window clicked
        form.runCommand("ttest vars=C2:Weight mean=50");
        form.runCommand("select-range ranges=\"A2:B5\""); // a copy on a new sheet
        form.runCommand("describe vars=C2:");
        form.activeWorkbook()->setSheet(1);                // its first sheet's tab clicked
        form.runCommand("correlation vars=C1:Length,C2:Weight");
        QVERIFY(form.activateWorksheet("WorkSheet2"));
        form.runCommand("describe vars=C4:Temp,C5:Time");
        QVERIFY_EXCEPTION_THROWN(form.runCommand("describe vars=C9:Nothing"), Error);
        const std::string report = sessionText(form).substr(start.size());
        const std::vector<std::string> cells = worksheetCells(form);
        QVERIFY2(report.find("Weight") != std::string::npos && report.find("Temp") != std::string::npos,
                 report.c_str());

        const std::string script = form.history().scriptText();
        QVERIFY2(script.find("open file=") != std::string::npos, script.c_str());
        QVERIFY2(script.find("use sheet=data.txt\nttest") != std::string::npos, script.c_str());
        QVERIFY2(script.find("use sheet=Sheet1\ncorrelation") != std::string::npos, script.c_str());
        QVERIFY2(script.find("use sheet=WorkSheet2\ndescribe") != std::string::npos, script.c_str());
        // The failed run is kept as a comment with its message.
        QVERIFY2(script.find("# not run: describe vars=C9:Nothing  (Column C9 has no name") !=
                     std::string::npos,
                 script.c_str());
        const QString scriptPath = QString::fromStdString(dir.file("session.tsc").string());
        writeHistoryFile(form, scriptPath);

        // A fresh window: File > Run Script.
        ScopedMessageRecorder messages; // a failing line would show a message box
        TMainForm fresh;
        fresh.startUp();
        const std::string freshStart = sessionText(fresh);
        fresh.runScriptFile(scriptPath);
        QCOMPARE(messages.texts, QStringList());
        QCOMPARE(QString::fromStdString(sessionText(fresh).substr(freshStart.size())),
                 QString::fromStdString(report));
        QCOMPARE(worksheetCells(fresh), cells);

        // The batch runner, without a worksheet file of its own.
        std::ostringstream out, err;
        QCOMPARE(runBatch({"--script", scriptPath.toStdString()}, out, err), 0);
        QCOMPARE(QString::fromStdString(out.str()).trimmed(), QString::fromStdString(report).trimmed());

        // The data's second column renamed: the replay stops at line 4, the
        // first command that names it, with the message; nothing after runs.
        std::string renamed = kData;
        renamed.replace(renamed.find("Weight"), 6, "Mass");
        dir.write("data.txt", renamed);
        std::ostringstream out2, err2;
        QCOMPARE(runBatch({"--script", scriptPath.toStdString()}, out2, err2), 1);
        QCOMPARE(QString::fromStdString(err2.str()),
                 QString("tallyra-batch: Line 4: Column C2 is named \"Mass\" in this worksheet, "
                         "not \"Weight\".\n"));
    }

    // Run Again runs a command on the worksheet it was recorded on, and
    // refuses when that worksheet has been closed.
    void runAgainUsesTheRecordedWorksheet() {
        test::TempDir dir;
        TMainForm form;
        form.startUp(QString::fromStdString(dir.write("data.txt", kData).string()));
        form.runCommand("describe vars=C2:Weight");
        form.runCommand("full-factorial factors=2 names=A,B seed=3");
        QCOMPARE(QString::fromStdString(form.activeWorksheetName()), QString("WorkSheet2"));
        const HistoryEntry describe = form.history().entries()[1];
        QCOMPARE(QString::fromStdString(describe.command), QString("describe vars=C2:Weight"));
        form.runAgain(describe);
        QCOMPARE(QString::fromStdString(form.activeWorksheetName()), QString("data.txt"));
        QCOMPARE(QString::fromStdString(form.history().entries().back().command),
                 QString("describe vars=C2:Weight"));

        form.workbench().closeWorksheet(*form.workbench().findWorksheet("data.txt"));
        QVERIFY_EXCEPTION_THROWN(form.runAgain(describe), Error);
    }
};

QTEST_MAIN(ReplayTest)
#include "replay_test.moc"
