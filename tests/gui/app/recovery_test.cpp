/*
 * Tests crash recovery through the main form, using two runs of this same executable. A child run,
 * started with "--child" and a recovery root, edits a worksheet, runs a describe, saves its
 * recovery copies, prints "saved" and then waits in its event loop. The parent kills it at that
 * point. A new form on the same root must then ask once, restore the worksheet and the session as
 * unsaved work, and remove the copies. The second test writes copies directly, declines them, and
 * checks that a normal run's folder is gone once its form is destroyed.
 */
#include "core/workspace/workbench.h"
#include "gui/app/crash_recovery.h"
#include "gui/app/main_form.h"
#include "gui/session/session.h"
#include "gui/worksheet/worksheet_model.h"
#include "gui/worksheet/worksheet_window.h"
#include "support/temp_dir.h"

#include <QPlainTextEdit>
#include <QProcess>
#include <QtTest>

#include <cstdio>
#include <cstring>

using namespace tallyra;

namespace {

// Types a column into the active worksheet as the user does, and describes it.
void editAndDescribe(TMainForm& form) {
    // The model is indexed from zero, while findWeights reads the workbook one-based: model cell
    // (0,0) is textRC(1,1) and model cell (2,0) is numberRC(3,1). Both tests depend on these two
    // schemes lining up.
    WorksheetModel* model = form.activeWorksheetWindow()->model();
    model->setData(model->index(0, 0), QString("Weight"), Qt::EditRole);
    model->setData(model->index(1, 0), QString("42.5"), Qt::EditRole);
    model->setData(model->index(2, 0), QString("43.5"), Qt::EditRole);
    // The later test looks for "Descriptive Statistics" in the restored session, and this
    // command's output is where that text comes from.
    form.runCommand("describe vars=C1");
}

// The child: a program that edits, saves its copies and waits to be killed.
int runChild(int argc, char** argv, const QString& root) {
    // main passes argc as 1, so QApplication sees only the program name and not "--child <root>".
    QApplication app(argc, argv);
    TMainForm form;
    form.enableCrashRecovery(root);
    form.show();
    form.startUp();
    editAndDescribe(form);
    form.saveRecoveryNow(true);
    // The parent waits for this line before it kills the child, so printing it after the save
    // makes the copies exist before the kill.
    std::printf("saved\n");
    // A pipe to the parent is buffered, so without this flush the parent's waitForReadyRead could
    // time out.
    std::fflush(stdout);
    // Nothing here ever quits the loop. The child ends only through the parent's kill, with no
    // normal shutdown, just as a crash would end it.
    return QApplication::exec();
}

// Returns the first open worksheet whose A1 text is "Weight" and whose row 3, column 1 value is
// 43.5, or nullptr if none matches.
const WorksheetDoc* findWeights(TMainForm& form) {
    for (const WorksheetDoc* doc : form.workbench().worksheetStack())
        if (doc->book.textRC(1, 1) == "Weight" && doc->book.numberRC(3, 1) == 43.5)
            return doc;
    return nullptr;
}

} // namespace

class RecoveryTest : public QObject {
    Q_OBJECT
private slots:
    // Each test gets a fresh temporary folder, so its recovery root starts empty.
    void init() { dir = std::make_unique<test::TempDir>(); }
    void cleanup() { dir.reset(); }

    // A program killed after an edit: the next start offers the edit and
    // the session back, restores them as unsaved work, and forgets them.
    void aKilledProgramsWorkComesBack() {
        const QString root = QString::fromStdString(dir->file("recovery").string());
        QProcess child;
        // The child is this test binary itself; main sees three arguments and takes the child
        // path.
        child.start(QCoreApplication::applicationFilePath(), {"--child", root});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForReadyRead(60000));
        QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("saved"));
        // kill gives the child no chance to clear its copies, which leaves them behind for the
        // next start.
        child.kill();
        QVERIFY(child.waitForFinished());

        QStringList asked;
        {
            TMainForm form;
            form.enableCrashRecovery(root);
            // Records each recovery question and always answers yes.
            form.setRecoveryQuestion([&](const QString& q) { asked << q; return true; });
            form.show();
            form.startUp();
            QCOMPARE(asked.size(), 1);
            QVERIFY2(asked[0].contains("(1 worksheet and the session)"), qPrintable(asked[0]));
            const WorksheetDoc* doc = findWeights(form);
            QVERIFY(doc);
            // The restored worksheet is marked modified, so it still counts as unsaved work.
            QVERIFY(doc->isModified());
            QVERIFY(form.session()->richEdit()->toPlainText().contains("Descriptive Statistics"));
            QVERIFY(CrashRecovery::leftBehind(root).empty());
        }
        // That start ended normally: nothing is offered again.
        TMainForm again;
        again.enableCrashRecovery(root);
        again.setRecoveryQuestion([&](const QString& q) { asked << q; return true; });
        again.startUp();
        QCOMPARE(asked.size(), 1);
    }

    // Declining removes the copies; a normal end leaves no folder behind.
    void declinedOrEndedNormallyLeavesNothing() {
        const QString root = QString::fromStdString(dir->file("recovery").string());
        {
            // A run that ends without clearing its copies, as a crash does.
            CrashRecovery left(root);
            Workbook book;
            book.setTextRC(1, 1, "Weight");
            // save takes the entry list and one matching workbook snapshot. waitForSave then
            // blocks until the copies are written, so leftBehind finds exactly one run.
            left.save({{1, book.revision(), "WorkSheet1***", ""}},
                      {std::make_shared<const Workbook>(book.clone())}, nullptr);
            left.waitForSave();
        }
        QCOMPARE(CrashRecovery::leftBehind(root).size(), std::size_t(1));
        {
            TMainForm form;
            form.enableCrashRecovery(root);
            form.setRecoveryQuestion([](const QString&) { return false; });
            form.show();
            form.startUp();
            // Declining both deletes the copies and leaves the worksheet unrestored.
            QVERIFY(CrashRecovery::leftBehind(root).empty());
            QVERIFY(!findWeights(form));
            editAndDescribe(form);
            form.saveRecoveryNow(true);
            // While its form lives, this run owns exactly one run-* folder.
            QCOMPARE(QDir(root).entryList({"run-*"}, QDir::Dirs).size(), 1);
        }
        // Destroying the form is a normal end, and it removes that folder.
        QVERIFY(QDir(root).entryList({"run-*"}, QDir::Dirs).isEmpty());
    }

private:
    std::unique_ptr<test::TempDir> dir;
};

int main(int argc, char** argv) {
    // Child mode needs exactly two arguments with "--child" first. Any other command line runs the
    // tests.
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
        return runChild(1, argv, QString::fromLocal8Bit(argv[2]));
    QApplication app(argc, argv);
    RecoveryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "recovery_test.moc"
