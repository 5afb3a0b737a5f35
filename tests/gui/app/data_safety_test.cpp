/*
 * Tests TMainForm's data safety through its Qt windows: the selection windows that copy chosen
 * ranges into a new sheet, and the save questions raised when a modified worksheet is closed or
 * the program exits. init builds a fresh form per test and replaces its dialogs with lambdas: the
 * question lambda records each question and takes the next queued answer, falling back to Cancel
 * when the queue is empty, and the Save As lambda returns saveAsPath, or nothing when it is empty
 * to act as a cancelled dialog. Tests control the run by filling answers and saveAsPath and then
 * compare asked with the questions expected, in order.
 */
#include "core/io/worksheet_file.h"
#include "core/workspace/workbench.h"
#include "gui/app/main_form.h"
#include "gui/message_box.h"
#include "gui/worksheet/data_selection_windows.h"
#include "gui/worksheet/worksheet_window.h"
#include "support/temp_dir.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QtTest>

using namespace tallyra;

namespace {

using Answer = TMainForm::SaveAnswer;

// Sorted so the comparison does not depend on window order.
QStringList captions(const TMainForm& form) {
    QStringList out;
    for (QMdiSubWindow* w : form.mdiArea()->subWindowList())
        out << w->windowTitle();
    out.sort();
    return out;
}

// Columns B..F, rows 1..9: names in row 1, numbers 10 * row + col below.
void fill(Workbook& book) {
    for (int col = 2; col <= 6; ++col) {
        // Row 1 gets the names h2 to h6; a cell holds 10 * row + col, so (2,2) is 22 and (6,4) is
        // 64.
        book.setTextRC(1, col, "h" + std::to_string(col));
        for (int row = 2; row <= 9; ++row)
            book.setNumberRC(row, col, 10 * row + col);
    }
}

} // namespace

class DataSafetyTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        dir = std::make_unique<test::TempDir>();
        form = std::make_unique<TMainForm>();
        form->resize(1000, 700);
        form->show();
        form->startUp();
        asked.clear();
        form->setSaveQuestions(
            [this](const QString& question) {
                asked << question;
                return answers.isEmpty() ? Answer::Cancel : answers.takeFirst();
            },
            [this]() -> std::optional<std::pair<QString, int>> {
                if (saveAsPath.isEmpty()) return std::nullopt;
                return std::make_pair(saveAsPath, 1);
            });
    }
    void cleanup() {
        form.reset();
        // Posted deferred deletions run here so the old form's windows are gone before the temp
        // directory is removed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dir.reset();
        answers.clear();
        saveAsPath.clear();
    }

    void selectionWindowsCopyTheUsersRanges() {
        ScopedMessageRecorder messages;
        Workbook& book = *form->activeWorkbook();
        fill(book);
        TWorkSheet* sheet = form->activeWorksheetWindow();
        // The window must redraw to show values written straight into the workbook.
        sheet->refresh();

        form->action("select.byRange")->trigger();
        TSlRg* range = form->selectionByRangeWindow();
        QVERIFY(range && range->isVisible());
        QCOMPARE(range->windowTitle(), QString("Selection by Range"));
        QVERIFY(range->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!range->isModal());
        QVERIFY(range->Edit1->isReadOnly());
        QCOMPARE(range->Edit1->text(), QString()); // showing empties the text
        // Ctrl+W belongs to the rows window, not to the child windows' menus.
        for (QMdiSubWindow* sub : form->mdiArea()->subWindowList())
            for (QAction* a : sub->systemMenu()->actions())
                QVERIFY(a->shortcut() != QKeySequence("Ctrl+W"));

        // A range is given as top row, left column, bottom row, right column, so these select
        // B2:B6 and D2:D6; each range appears in the text followed by a space.
        sheet->selectRange({2, 2, 6, 2});
        sheet->addSelectionRange({2, 4, 6, 4});
        QCOMPARE(range->Edit1->text(), QString("B2:B6 D2:D6 "));
        // OK copies into a new second sheet and selects it; B2's 22 arrives at (2,1) and D6's 64
        // at (6,2).
        range->Button1->click();
        QVERIFY(!range->isVisible());
        QCOMPARE(book.numSheets(), 2);
        QCOMPARE(book.sheetNumber(), 2);
        QCOMPARE(book.textRC(2, 1), std::string("22"));
        QCOMPARE(book.textRC(6, 2), std::string("64"));
        QVERIFY(sheet->sheetTabs()->isVisible());
        QVERIFY(messages.texts.isEmpty());

        // The rows window closes the range window and always rearranges.
        book.setSheet(1);
        sheet->refresh();
        sheet->selectRange({1, 1, 1, 1});
        form->action("select.byRange")->trigger();
        // Opening the rows window hides the range window.
        form->action("select.byRows")->trigger();
        TSlR* rows = form->selectionByRowWindow();
        QVERIFY(rows && rows->isVisible());
        QVERIFY(!range->isVisible());
        QCOMPARE(rows->windowTitle(), QString("Selection by Row"));
        QVERIFY(!rows->CheckBox2->isVisible());
        // B3:F4 is two rows of five; rearranged, each row becomes a column, so F3's 36 is at (6,1)
        // and B4's 42 at (2,2), with lastCol 2.
        sheet->selectRange({3, 2, 4, 6});
        QCOMPARE(rows->Edit1->text(), QString("B3:F4 "));
        rows->Button1->click();
        QCOMPARE(book.numSheets(), 3);
        QCOMPARE(book.lastCol(), 2);
        QCOMPARE(book.textRC(6, 1), std::string("36"));
        QCOMPARE(book.textRC(2, 2), std::string("42"));

        // Ok with no range text: the message, nothing copied. Cancel hides
        // the window, and the next use shows the same one.
        form->action("select.byRows")->trigger();
        QCOMPARE(form->selectionByRowWindow(), rows);
        rows->Button1->click();
        QCOMPARE(messages.texts, QStringList{"Please select some data."});
        QCOMPARE(book.numSheets(), 3);
        form->action("select.byRows")->trigger();
        rows->Button2->click();
        QVERIFY(!rows->isVisible());
        QCOMPARE(form->selectionByRowWindow(), rows);
        // The copy is a command like any other, so it can be replayed.
        QCOMPARE(QString::fromStdString(form->history().entries().back().command),
                 QString("select-range ranges=\"B3:F4 \" labels=no rearrange=yes"));
    }

    void closingAModifiedWorksheetAsksFirst() {
        WorksheetDoc* first = form->workbench().activeWorkSheet();
        // An untouched worksheet closes without a question.
        form->newWorksheet();
        form->closeActiveWorksheet();
        QVERIFY(asked.isEmpty());

        // Cancel keeps it open; Discard closes it.
        form->workbench().activate(*first);
        first->book.setNumberRC(2, 1, 5);
        answers = {Answer::Cancel};
        form->closeActiveWorksheet();
        // The question names the worksheet without its asterisks.
        QCOMPARE(asked, QStringList{"Save changes to WorkSheet1?"});
        QCOMPARE(form->workbench().activeWorkSheet(), first);
        answers = {Answer::Discard};
        form->closeActiveWorksheet();
        // Discarding the last worksheet leaves a fresh, empty primary.
        QVERIFY(form->workbench().activeWorkSheet()->book.isEmpty()); // a fresh WorkSheet1***

        // Save writes to the worksheet's file, then closes.
        auto path = dir->write("data.txt", "X\n1\n");
        form->openWorksheetFile(QString::fromStdString(path.string()));
        form->activeWorkbook()->setNumberRC(3, 1, 2);
        answers = {Answer::Save};
        form->closeActiveWorksheet();
        // A worksheet with a file is named by its file name in the question.
        QCOMPARE(asked.last(), QString("Save changes to data.txt?"));
        QCOMPARE(readWorksheetFile(path).textRC(3, 1), std::string("2"));

        // Without a file, Save goes through Save As; cancelling that keeps it open.
        form->activeWorkbook()->setNumberRC(2, 1, 7);
        // The first Save meets an empty saveAsPath and the worksheet stays open; the second Save
        // is used by the close below, which goes through Save As to "kept", gaining ".txt".
        answers = {Answer::Save, Answer::Save};
        form->closeActiveWorksheet();
        QVERIFY(!form->workbench().activeWorkSheet()->book.isEmpty());
        saveAsPath = QString::fromStdString(dir->file("kept").string());
        form->closeActiveWorksheet();
        QCOMPARE(readWorksheetFile(dir->file("kept.txt")).textRC(2, 1), std::string("7"));
        QVERIFY(form->workbench().activeWorkSheet()->book.isEmpty());

        // The window's close button asks the same question.
        form->activeWorkbook()->setNumberRC(2, 1, 1);
        answers = {Answer::Cancel};
        form->mdiArea()->activeSubWindow()->close();
        // The wait lets the window's close event run; asked reaches 6 with one question from each
        // of the six closes.
        QTest::qWait(10);
        QCOMPARE(asked.size(), 6);
        QVERIFY(!form->workbench().activeWorkSheet()->book.isEmpty());
    }

    // Several modified worksheets get one question at exit: Cancel keeps
    // everything, Save All saves each (Save As for one without a file),
    // Discard All ends without saving.
    void exitAsksOnceForTheModifiedWorksheets() {
        auto path = dir->write("data.txt", "X\n1\n");
        form->openWorksheetFile(QString::fromStdString(path.string()));
        form->activeWorkbook()->setNumberRC(3, 1, 2);
        form->newWorksheet();
        form->activeWorkbook()->setNumberRC(2, 1, 7);
        form->newWorksheet(); // untouched: not named
        answers = {Answer::Cancel};
        // Cancel makes close return false and keeps all windows, including Session; the one
        // question lists only the modified worksheets, by file name or caption.
        QVERIFY(!form->close());
        QCOMPARE(asked, QStringList{"Save changes to the modified worksheets data.txt, WorkSheet2?"});
        QCOMPARE(captions(*form),
                 (QStringList{"Session", "WorkSheet1***", "WorkSheet2***", "WorkSheet3***"}));

        saveAsPath = QString::fromStdString(dir->file("second").string());
        answers = {Answer::Save};
        // Save writes data.txt in place and sends WorkSheet2 through Save As to second.txt.
        QVERIFY(form->confirmExit());
        QCOMPARE(readWorksheetFile(path).textRC(3, 1), std::string("2"));
        QCOMPARE(readWorksheetFile(dir->file("second.txt")).textRC(2, 1), std::string("7"));

        form->activeWorkbook()->setNumberRC(2, 1, 8);
        form->workbench().activate(*form->workbench().worksheetStack()[0]);
        form->activeWorkbook()->setNumberRC(4, 1, 3);
        answers = {Answer::Discard};
        // Discard still lets exit go on, and the change in row 4 never reaches data.txt.
        QVERIFY(form->confirmExit());
        QCOMPARE(readWorksheetFile(path).textRC(4, 1), std::string(""));
    }

  private:
    std::unique_ptr<test::TempDir> dir;
    std::unique_ptr<TMainForm> form;
    QStringList asked;
    QList<Answer> answers;
    QString saveAsPath;
};

QTEST_MAIN(DataSafetyTest)
#include "data_safety_test.moc"
