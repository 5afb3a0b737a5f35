#include "gui/dialogs/background_run.h"

#include "core/command/command_line.h"
#include "core/error.h"
#include "core/report/report_document.h"
#include "gui/dialogs/analysis_dialog.h"
#include "support/fake_workspace.h"

#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

using namespace tallyra;

namespace {

// Waits on the worker until `done` holds, asking the GUI thread; false
// after ten seconds.
bool waitOnWorker(const std::function<bool()>& done) {
    for (int i = 0; i < 1000; ++i) {
        bool holds = false;
        BackgroundRunner::onGuiThread([&] { holds = done(); });
        if (holds)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::string reportText(const AnalysisContext& context) {
    return context.reportDocument() ? context.reportDocument()->plainText() : std::string();
}

// Recorded, as the analyses' tests record them.
class RecordingContext : public AnalysisContext {
public:
    void showMessage(const std::string& text) override { messages.push_back(text); }
    void showWarning(const std::string& text) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

// Its run ends as a stopped run ends.
class StoppedWorkspace : public test::FakeWorkspace {
protected:
    RunOutcome executeCommand(const CommandLine&, Workbook&) override { throw RunCancelled(); }
};

} // namespace

class BackgroundRunTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        window = std::make_unique<QMainWindow>();
        other = new QPushButton("Other", window.get());
        window->setCentralWidget(other);
        runner = new BackgroundRunner(window->statusBar(), window.get());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup() { window.reset(); }

    // The work's report lines, charts and messages reach the GUI's context
    // in order while the GUI thread goes on serving its events.
    void theWindowLivesWhileTheWorkRuns() {
        std::atomic<int> ticks{0};
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(5);
        RecordingContext gui;
        RunOutcome outcome = runner->runAnalysis("Running test", gui, [&](AnalysisContext& c) {
            c.report().addReportLine("first");
            bool served = false;
            for (int i = 0; i < 1000 && !served; ++i) {
                served = ticks >= 3;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            c.report().addReportLine(served ? "served" : "blocked");
            c.showMessage("a note");
            c.showChart(ChartSpec{});
            return RunOutcome::Reported;
        }, nullptr);
        QCOMPARE(outcome, RunOutcome::Reported);
        QCOMPARE(reportText(gui), std::string("first\nserved\n"));
        QCOMPARE(gui.messages, std::vector<std::string>{"a note"});
        QCOMPARE(gui.charts().size(), std::size_t(1));
        QVERIFY(!runner->isRunning());
    }

    // Esc or the status bar's Cancel, shown once the work has taken a while,
    // stops a run that has written nothing; a run that has written goes on
    // to its end.
    void escapeAndCancelStopOnlyACleanRun_data() {
        QTest::addColumn<bool>("byButton");
        QTest::addColumn<bool>("clean");
        QTest::newRow("Esc, clean") << false << true;
        QTest::newRow("Cancel, clean") << true << true;
        QTest::newRow("Esc, written") << false << false;
    }
    void escapeAndCancelStopOnlyACleanRun() {
        QFETCH(bool, byButton);
        QFETCH(bool, clean);
        RecordingContext gui;
        bool indicatorShown = false;
        bool stopped = false;
        try {
            runner->runAnalysis("Running test", gui, [&](AnalysisContext& c) {
                indicatorShown = waitOnWorker([&] { return runner->cancelButton()->isVisible(); });
                BackgroundRunner::onGuiThread([&] {
                    if (byButton)
                        QTest::mouseClick(runner->cancelButton(), Qt::LeftButton);
                    else
                        QTest::keyClick(other, Qt::Key_Escape);
                });
                for (int i = 0; i < 100; ++i)
                    c.progress().step(i / 100.0);
                c.report().addReportLine("finished");
                return RunOutcome::Reported;
            }, [clean] { return clean; });
        } catch (const RunCancelled&) {
            stopped = true;
        }
        QVERIFY(indicatorShown);
        QCOMPARE(stopped, clean);
        QCOMPARE(reportText(gui), clean ? std::string() : std::string("finished\n"));
        QVERIFY(!runner->cancelButton()->isVisible());
    }

    // Other input waits while work runs; the work's Error reaches the caller.
    void inputIsHeldBackAndErrorsComeThrough() {
        int clicks = 0;
        connect(other, &QPushButton::clicked, [&] { ++clicks; });
        RecordingContext gui;
        try {
            runner->runAnalysis("Running test", gui, [&](AnalysisContext&) -> RunOutcome {
                BackgroundRunner::onGuiThread([&] { QTest::mouseClick(other, Qt::LeftButton); });
                throw Error("No data.");
            }, nullptr);
            QFAIL("the Error was lost");
        } catch (const Error& e) {
            QCOMPARE(std::string(e.what()), std::string("No data."));
        }
        QCOMPARE(clicks, 0);
        QTest::mouseClick(other, Qt::LeftButton);
        QCOMPARE(clicks, 1);
    }

    // Reading a file is left behind when stopped: the caller gets control
    // back at once and the read ends unseen.
    void aStoppedReadIsAbandoned() {
        auto release = std::make_shared<std::atomic<bool>>(false);
        auto ended = std::make_shared<std::atomic<bool>>(false);
        QTimer::singleShot(50, [&] { QTest::keyClick(other, Qt::Key_Escape); });
        bool stopped = false;
        try {
            runner->run("Reading", [release, ended](Progress&) {
                while (!*release)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                *ended = true;
            }, true);
        } catch (const RunCancelled&) {
            stopped = true;
        }
        QVERIFY(stopped);
        QVERIFY(!*ended);
        *release = true;
        QTRY_VERIFY(*ended);
    }

    // A stopped command ends its report with one line and stays in the
    // history as a comment, so that a replay does not run it.
    void aStoppedCommandIsReportedAndRecorded() {
        StoppedWorkspace ws;
        ws.book.setTextRC(1, 1, "Weight");
        QCOMPARE(ws.runCommand("describe vars=C1"), RunOutcome::Stopped);
        QVERIFY(ws.session.plainText().find("The run was cancelled.\n") != std::string::npos);
        QCOMPARE(ws.history().entries().back().command, std::string("# cancelled: describe vars=C1"));
    }

private:
    std::unique_ptr<QMainWindow> window;
    QPushButton* other = nullptr;
    BackgroundRunner* runner = nullptr;
};

QTEST_MAIN(BackgroundRunTest)
#include "background_run_test.moc"
