// A dialog run is recorded as the command it ran; replaying that command
// without a window gives the same report. One case per analysis family.

#include "core/analysis/context.h"
#include "core/command/command.h"
#include "core/error.h"
#include "core/report/report_document.h"
#include "gui/app/dialog_table.h"
#include "gui/app/history_window.h"
#include "gui/stats/anova/anova_dialogs.h"
#include "gui/stats/distributions/calculator_dialogs.h"
#include "gui/stats/distributions/random_data_dialogs.h"
#include "gui/stats/descriptive/basic_stat_dialogs.h"
#include "gui/stats/nonparametric/rank_test_dialogs.h"
#include "gui/stats/tests/hypothesis_test_dialogs.h"
#include "support/fake_workspace.h"
#include "support/modal_dialogs.h"
#include "support/temp_dir.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <functional>

using namespace tallyra;
using test::modal;
using test::whenShown;

namespace {

// A context that keeps everything in memory, as the batch runner does.
class ReplayContext : public AnalysisContext {
public:
    void showMessage(const std::string& text) override { messages.push_back(text); }
    void showWarning(const std::string& text) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

void fillData(Workbook& b) {
    b.setTextRC(1, 1, "Yield");
    b.setTextRC(1, 2, "Machine");
    b.setTextRC(1, 3, "Shift");
    b.setTextRC(1, 4, "Other");
    b.setTextRC(1, 5, "Sample"); // where random data go
    const double values[3][4] = {{10, 12, 14, 11}, {13, 15, 18, 16}, {9, 11, 12, 10}};
    int row = 2;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j, ++row) {
            b.setNumberRC(row, 1, values[i][j]);
            b.setTextRC(row, 2, std::string(1, char('A' + i)));
            b.setNumberRC(row, 3, j + 1);
            b.setNumberRC(row, 4, values[(i + 1) % 3][j] * 1.5 + j);
        }
}

} // namespace

class HistoryTest : public QObject {
    Q_OBJECT
  private slots:
    // The dialogs are registered before any run so the registry can find them by name, and the
    // data are filled so names such as Yield resolve to columns.
    void init() {
        ws = std::make_unique<test::FakeWorkspace>();
        registerAnalysisDialogs(ws->registry);
        fillData(ws->book);
    }
    void cleanup() { ws.reset(); }

    // Each row pairs a registry name with the command name the recorded line must start with.
    void dialogRunsReplayIdentically_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("commandName");
        QTest::newRow("describe") << "TBasicStat" << "describe";
        QTest::newRow("correlation") << "TCorFrm" << "correlation";
        QTest::newRow("t test") << "TTTestOS" << "ttest";
        QTest::newRow("one-way anova") << "TOneWayANOVA" << "oneway-anova";
        QTest::newRow("two-way anova") << "TTWANOVA" << "twoway-anova";
        QTest::newRow("friedman") << "TFdman" << "friedman";
        QTest::newRow("kruskal-wallis") << "TKWTest" << "kruskal-wallis";
        QTest::newRow("distribution") << "TNrmDist" << "distribution";
        QTest::newRow("random data") << "TNrmRd.Normal" << "random";
    }

    void dialogRunsReplayIdentically() {
        QFETCH(QString, dialog);
        QFETCH(QString, commandName);
        // whenShown is set up before run opens the dialog, so fillAndRun fills whichever dialog
        // appears and presses its run button.
        whenShown([] { fillAndRun(QApplication::activeModalWidget()); });
        ws->registry.run(dialog);

        const auto& entries = ws->history().entries();
        // Exactly one history entry: the dialog run recorded itself once.
        QCOMPARE(entries.size(), std::size_t(1));
        const std::string command = entries[0].command;
        // rfind from position 0 only tests for a prefix, name plus a space, so "describe vars=..."
        // passes for describe while "describex ..." would not.
        QVERIFY2(command.rfind(commandName.toStdString() + " ", 0) == 0, command.c_str());
        const std::string dialogReport = ws->session.plainText();
        // The random case is exempt from the length check; its result is judged by the stored
        // columns compared below.
        QVERIFY2(dialogReport.size() > 40 || commandName == "random", dialogReport.c_str());

        // The replay runs without any window, on a fresh workbook filled the same way, through the
        // command registry and a context that keeps everything in memory.
        Workbook copy;
        fillData(copy);
        ReplayContext replay;
        commandRegistry().execute(command, copy, replay);
        QVERIFY(replay.messages.empty());
        const ReportDocument* replayed = replay.reportDocument();
        // A missing report compares as an empty string, so a replay that wrote nothing fails
        // unless the dialog wrote nothing too.
        QCOMPARE(QString::fromStdString(replayed ? replayed->plainText() : std::string()),
                 QString::fromStdString(dialogReport));
        // The same stored columns.
        QCOMPARE(copy.lastCol(), ws->book.lastCol());
        QCOMPARE(copy.lastRow(), ws->book.lastRow());
        // Every cell up to the last row and column is compared as text, which covers any column
        // the command stored into, such as Sample.
        for (int col = 1; col <= copy.lastCol(); ++col)
            for (int row = 1; row <= copy.lastRow(); ++row)
                QCOMPARE(QString::fromStdString(copy.textRC(row, col)),
                         QString::fromStdString(ws->book.textRC(row, col)));
    }

    // The history window lists the one run; running it again adds a second entry, which the list
    // shows only after refresh.
    void historyWindowReplaysAndSaves() {
        whenShown([] { fillAndRun(QApplication::activeModalWidget()); });
        ws->registry.run("TBasicStat");
        THistory window(*ws);
        QCOMPARE(window.List->count(), 1);
        window.List->item(0)->setSelected(true);
        window.runSelectedAgain();
        QCOMPARE(ws->history().entries().size(), std::size_t(2));
        window.refresh();
        QCOMPARE(window.List->count(), 2);

        test::TempDir dir;
        const QString path = QString::fromStdString(dir.file("h.tsc").string());
        writeHistoryFile(*ws, path);
        const std::string saved = test::TempDir::read(dir.file("h.tsc"));
        // The saved file starts with a line naming the worksheet, here one never saved, followed
        // by the recorded commands.
        QVERIFY(saved.find("# worksheet: (not saved)\ndescribe vars=") != std::string::npos);

        // The saved script runs through the workspace like the dialogs did.
        const std::string before = ws->session.plainText();
        // Running the saved script records both commands again, taking the history from two
        // entries to four.
        ws->runScript(saved);
        QCOMPARE(ws->history().entries().size(), std::size_t(4));
        QVERIFY(ws->session.plainText().size() > before.size());
        // A line naming no known command makes runScript throw Error, even after a valid line.
        QVERIFY_EXCEPTION_THROWN(ws->runScript("describe vars=C1\nnosuch\n"), Error);
    }

  private:
    // Selects columns in whichever dialog is showing and presses Ok.
    static void fillAndRun(QWidget* shown) {
        // qobject_cast also matches subclasses, so a dialog is handled by the first branch whose
        // class it is or derives from.
        if (auto* d = qobject_cast<TNrmRd*>(shown)) {
            d->Memo1->setPlainText("Sample");
            // Twelve rows match the twelve data rows fillData writes, so Sample ends on the same
            // last row as the other columns.
            d->RowsEdit->setText("12");
            d->ParamEdits[0]->setText("100");
            d->ParamEdits[1]->setText("3");
            d->Button3->click();
        } else if (auto* d = qobject_cast<TCalcDisFrm*>(shown)) {
            // The distribution is computed over the Yield column, with the results stored in
            // Sample.
            d->CumulativeOption->setChecked(true);
            d->Param1Edit->setText("12");
            d->Param2Edit->setText("2");
            d->ColumnOption->setChecked(true);
            d->ColumnEdit->setText("Yield");
            d->ColumnStorageEdit->setText("Sample");
            d->Button2->click();
        } else if (auto* d = qobject_cast<TZTestfrm*>(shown)) {
            d->Memo1->setPlainText("C1:Yield");
            d->TestMean->setText("12");
            d->Button3->click();
        } else if (auto* d = qobject_cast<TBasicfrm*>(shown)) {
            d->Memo1->setPlainText("C1:Yield\nC4:Other");
            d->Button3->click();
        } else if (auto* d = qobject_cast<TOneWayANOVA*>(shown)) {
            d->Memo1->setPlainText("C1:Yield\nC4:Other");
            d->Button2->click();
        } else if (auto* d = qobject_cast<TTWANOVA*>(shown)) {
            d->RpEdit->setText("C1:Yield");
            d->RFEdit->setText("C2:Machine");
            d->CFEdit->setText("C3:Shift");
            d->Button2->click();
        } else if (auto* d = qobject_cast<TKWTest*>(shown)) {
            d->Edit1->setText("C1:Yield");
            d->Edit3->setText("C2:Machine");
            d->Button2->click();
        } else {
            // QFAIL records the failure and returns from fillAndRun without pressing any button.
            QFAIL("unexpected dialog");
        }
    }

    std::unique_ptr<test::FakeWorkspace> ws;
};

QTEST_MAIN(HistoryTest)
#include "history_test.moc"
