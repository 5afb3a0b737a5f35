/*
 * Exercises the main window end to end. Each test gets a freshly built and shown TMainForm plus a
 * temporary folder, and most call startUp before checking window captions, menus, actions, child
 * windows and reports. Files are written into the temporary folder and opened through
 * openWorksheetFile or startUp. Modal analysis dialogs are driven from zero-delay timers that fire
 * while the dialog is showing. Tests that set the static program folder clear it again themselves,
 * because cleanup only destroys the form, flushes deferred deletes and removes the folder.
 */
#include "core/analysis/context.h"
#include "core/charts/plots3d.h"
#include "core/workspace/workbench.h"
#include "gui/app/main_form.h"
#include "gui/dialogs/analysis_dialog.h"
#include "gui/dialogs/dialog_registry.h"
#include "gui/message_box.h"
#include "gui/session/session.h"
#include "gui/stats/descriptive/basic_stat_dialogs.h"
#include "gui/stats/doe/design_dialogs.h"
#include "gui/worksheet/worksheet_window.h"
#include "support/temp_dir.h"

#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <functional>
#include <QtTest>

using namespace tallyra;

namespace {

// Titles of all MDI child windows, sorted so comparisons do not depend on window order.
QStringList captions(const TMainForm& form) {
    QStringList out;
    for (QMdiSubWindow* w : form.mdiArea()->subWindowList())
        out << w->windowTitle();
    out.sort();
    return out;
}

} // namespace

class MainFormTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        dir = std::make_unique<test::TempDir>();
        form = std::make_unique<TMainForm>();
        form->resize(1000, 700);
        form->show();
    }
    void cleanup() {
        form.reset();
        // Deferred deletes queued by the form or its windows run now, so none is left over for the
        // next test, and only then is the folder removed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dir.reset();
    }

    // Start-up opens just the session and one worksheet, and with nothing saved or run yet, both
    // save and Edit last dialog are disabled.
    void startUpState() {
        form->startUp();
        QCOMPARE(form->windowTitle(), QString("Tallyra v2.0.4 Build 0627"));
        QCOMPARE(captions(*form), QStringList({"Session", "WorkSheet1***"}));
        QString text = form->session()->richEdit()->toPlainText();
        QVERIFY(text.contains("Welcome to Tallyra,press F1 for help."));
        QVERIFY(!form->action("file.saveAction")->isEnabled());
        QVERIFY(!form->action("edit.lastDialog")->isEnabled());
        // Analyses that exist are enabled, the others present and disabled.
        QVERIFY(form->action("TBasicStat")->isEnabled());
        QVERIFY(form->action("TXbar")->isEnabled());
        QVERIFY(form->action("TDot3D")->isEnabled());
        QVERIFY(form->menu("&Stat"));
        QVERIFY(form->menu("Sam&ple"));
    }

    void childWindowsOpenInsideTheAreaAtUsableSizes() {
        form->resize(1280, 860);
        form->startUp();
        QCoreApplication::processEvents();
        QMdiArea* mdi = form->mdiArea();
        // Subwindow geometry is relative to the area's viewport, so it is compared with the
        // viewport's own rect, not the area's.
        const QRect area = mdi->viewport()->rect();
        auto inside = [&](QMdiSubWindow* w) {
            return area.contains(w->geometry()) ? QString() : w->windowTitle();
        };
        // Session and first worksheet fill the area between them.
        int covered = 0;
        for (QMdiSubWindow* w : mdi->subWindowList()) {
            QCOMPARE(inside(w), QString());
            QCOMPARE(w->width(), area.width());
            covered += w->height();
        }
        // The summed heights may fall up to two pixels short of the viewport.
        QVERIFY(covered >= area.height() - 2);

        form->newWorksheet();
        // Line, contour and bubble charts open alike: none centred on top
        // of another, none below the least size.
        ChartSpec line;
        line.series.push_back({});
        line.series.back().addPoint(1, 2);
        const PlotData grid{{1, 2, 3, 4}, {0, 0, 1, 1}, {0, 1, 0, 1}, "Z", "Y", "X"};
        // Six charts cycle through three kinds: a line chart with one point, a banded contour
        // chart and a bubble chart, both over the same four-point grid. Index i % 3 gives two of
        // each.
        const ChartSpec kinds[] = {line, contourChart(grid, ContourStyle::Bands, 0),
                                   bubbleChart(grid)};
        for (int i = 0; i < 6; ++i) {
            ChartSpec chart = kinds[i % 3];
            chart.caption = "Chart " + std::to_string(i);
            form->analysisContext().showChart(chart);
        }
        QList<QPoint> taken;
        // The session and first worksheet are skipped; the new worksheet and the six charts must
        // each lie inside, be at least 640 by 420, and sit at a position no earlier one took.
        for (QMdiSubWindow* w : mdi->subWindowList()) {
            if (w->windowTitle() == "Session" || w->windowTitle() == "WorkSheet1***")
                continue;
            QCOMPARE(inside(w), QString());
            QVERIFY2(w->width() >= 640 && w->height() >= 420, qPrintable(w->windowTitle()));
            // Cascaded, not stacked on one spot.
            QVERIFY2(!taken.contains(w->pos()), qPrintable(w->windowTitle()));
            taken << w->pos();
        }

        // Tiling nine windows keeps each readable; cascading keeps them inside.
        form->action("window.tileHorizontally")->trigger();
        for (QMdiSubWindow* w : mdi->subWindowList()) {
            QCOMPARE(inside(w), QString());
            QVERIFY(w->height() >= 200);
        }
        form->action("window.cascade")->trigger();
        for (QMdiSubWindow* w : mdi->subWindowList()) {
            QCOMPARE(inside(w), QString());
            QVERIFY(w->height() >= 420);
        }

        // Thirty windows: those that fit are tiled at a readable size (the
        // most recently used), the rest cascaded behind them.
        for (int i = 9; i < 30; ++i) {
            // Charts 9 to 29, with only a caption each, bring the window count to thirty.
            ChartSpec chart;
            chart.caption = "Chart " + std::to_string(i);
            form->analysisContext().showChart(chart);
        }
        form->action("window.tileHorizontally")->trigger();
        int tiled = 0;
        for (QMdiSubWindow* w : mdi->subWindowList()) {
            QCOMPARE(inside(w), QString());
            QVERIFY2(w->height() >= 200, qPrintable(QString::number(w->height())));
            // Windows shorter than the 420 a cascaded window keeps are the tiled ones; at least
            // one must be tiled, and the active one must be among them.
            tiled += w->height() < 420;
        }
        QVERIFY(tiled > 0);
        QCOMPARE(mdi->activeSubWindow()->height() < 420, true); // the newest is among the tiles

        // The Window menu numbers the first nine; the rest are a chooser away.
        QMenu* window = form->menu("&Window");
        // The menu's entries are checked only after aboutToShow is emitted by hand; no entry may
        // carry the number 10, with or without the ampersand.
        emit window->aboutToShow();
        QStringList entries;
        for (QAction* a : window->actions())
            if (!a->isSeparator() && !a->menu()) entries << a->text();
        QVERIFY(entries.contains("Mo&re Windows..."));
        QVERIFY(std::none_of(entries.begin(), entries.end(),
                             [](const QString& t) { return t.startsWith("10 ") || t.startsWith("&10"); }));
    }

    void everyToolButtonAndFileCommandHasAPicture() {
        // The toolbar is found by object name; each non-separator action must carry an icon, and
        // there must be at least 19 of them.
        auto* bar = form->findChild<QToolBar*>("ToolBar1");
        QVERIFY(bar);
        int buttons = 0;
        for (QAction* a : bar->actions())
            if (!a->isSeparator()) {
                ++buttons;
                QVERIFY2(!a->icon().isNull(), qPrintable(a->toolTip()));
            }
        QVERIFY(buttons >= 19);
        for (const char* command : {"file.new", "file.open", "file.saveAs", "session.print",
                                    "edit.cut", "edit.paste", "edit.replace", "help.about"})
            QVERIFY2(!form->action(command)->icon().isNull(), command);
        QVERIFY(!QApplication::windowIcon().isNull());
    }

    void windowMenuListsAndClosesWindows() {
        form->startUp();
        QMenu* window = form->menu("&Window");
        emit window->aboutToShow();
        QStringList listed;
        for (QAction* a : window->actions())
            if (a->text().startsWith('&') && a->text().at(1).isDigit())
                listed << a->text();
        QCOMPARE(listed.size(), 2);
        QVERIFY(form->action("window.close")->shortcut() == QKeySequence("Ctrl+F4"));
        form->newWorksheet();
        const int before = static_cast<int>(form->mdiArea()->subWindowList().size());
        form->action("window.close")->trigger();
        // Closing schedules deletion of the subwindow, so deferred deletes and pending events are
        // processed before the windows are counted again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCOMPARE(static_cast<int>(form->mdiArea()->subWindowList().size()), before - 1);
    }

    void openFileRulesAndCaptions() {
        form->startUp();
        auto a = dir->write("a.txt", "X\n1\n");
        auto b = dir->write("b.txt", "Y\n2\n");
        // Opening a file into the empty first worksheet reuses it and keeps its caption; the
        // second file gets its own worksheet, which becomes active while the first stays primary.
        form->openWorksheetFile(QString::fromStdString(a.string()));
        QCOMPARE(captions(*form), QStringList({"Session", "WorkSheet1***"}));
        QCOMPARE(form->activeWorkbook()->textRC(1, 1), std::string("X"));
        QVERIFY(form->action("file.saveAction")->isEnabled());
        form->openWorksheetFile(QString::fromStdString(b.string()));
        QCOMPARE(captions(*form), QStringList({"Session", "WorkSheet1***", "WorkSheet2***"}));
        QCOMPARE(form->activeWorkbook()->textRC(1, 1), std::string("Y"));
        QCOMPARE(form->primaryWorkbook()->textRC(1, 1), std::string("X"));
    }

    void unreadableFileShowsAMessageAndChangesNothing() {
        form->startUp();
        ScopedMessageRecorder messages;
        form->openWorksheetFile(QString::fromStdString(dir->file("none.txt").string()));
        // The missing file produces exactly one message, naming the file, and no window is added.
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(messages.texts[0].contains("none.txt"));
        QCOMPARE(captions(*form), QStringList({"Session", "WorkSheet1***"}));
    }

    void recentFilesNewestFirstCutAtFour() {
        form->startUp();
        // With 3.txt opened twice, its second open moves it to the top instead of adding it again,
        // and the list keeps four: 3, 5, 4, 2, with 1 dropped.
        for (const char* name : {"1.txt", "2.txt", "3.txt", "4.txt", "5.txt", "3.txt"})
            form->openWorksheetFile(QString::fromStdString(dir->write(name, "X\n1\n").string()));
        QMenu* file = form->menu("&File");
        emit file->aboutToShow();
        QMenu* recent = nullptr;
        for (QAction* a : file->actions())
            if (a->menu() && a->text() == "Recent &Files")
                recent = a->menu();
        QVERIFY(recent);
        QStringList entries;
        for (QAction* a : recent->actions())
            entries << a->text();
        QCOMPARE(entries.size(), 4);
        QCOMPARE(entries[0], "&1 " + QString::fromStdString(dir->file("3.txt").string()));
        QCOMPARE(entries[1], "&2 " + QString::fromStdString(dir->file("5.txt").string()));
        QCOMPARE(entries[3], "&4 " + QString::fromStdString(dir->file("2.txt").string()));

        // The Window menu and the window's tooltip name a worksheet's file.
        QMenu* window = form->menu("&Window");
        emit window->aboutToShow();
        const QString path = QString::fromStdString(dir->file("3.txt").string());
        bool listed = false;
        for (QAction* a : window->actions())
            listed = listed || a->text().endsWith("  (" + path + ")");
        QVERIFY(listed);
        // The last file opened was 3.txt, so the active window's tooltip must be its path.
        QCOMPARE(form->findChild<QMdiArea*>()->activeSubWindow()->toolTip(), path);
    }

    // Every entry of every menu, the menu bar included, has an access key
    // of its own within its menu.
    void accessKeysAreUniqueInEveryMenu() {
        form->startUp();
        form->newWorksheet();
        QStringList faults;
        // std::function lets the lambda call itself for submenus. Keys are gathered per menu level
        // and lower-cased, so &File and &file clash. Text with no ampersand, or one at its end,
        // counts as having no key. Only the first ampersand is read, so "&&" counts as the key
        // '&'.
        std::function<void(const QString&, const QList<QAction*>&)> walk =
            [&](const QString& where, const QList<QAction*>& actions) {
                QMap<QChar, QString> keys;
                for (QAction* a : actions) {
                    if (a->isSeparator() || a->text().isEmpty())
                        continue;
                    const QString text = a->text();
                    const int at = text.indexOf('&');
                    if (at < 0 || at + 1 >= text.size()) {
                        faults << where + ": no key in " + text;
                    } else {
                        const QChar key = text[at + 1].toLower();
                        if (keys.contains(key))
                            faults << where + ": " + keys[key] + " and " + text;
                        keys[key] = text;
                    }
                    if (QMenu* sub = a->menu()) {
                        emit sub->aboutToShow(); // dynamic menus fill themselves here
                        walk(where + " > " + text, sub->actions());
                    }
                }
            };
        walk("menu bar", form->menuBar()->actions());
        // Comparing the joined faults with an empty string prints every fault when the test fails.
        QCOMPARE(faults.join('\n'), QString());
    }

    // A run that draws its chart before the report ends (trend) leaves the
    // chart in front of the session, as one that draws it after does.
    void aRunsLastChartIsInFront() {
        form->startUp();
        Workbook* book = form->activeWorkbook();
        book->setTextRC(1, 1, "Y");
        // Eight values in rows 2 to 9: row 2 gives 2 × 1.5 + 2 = 5, row 3 gives 4.5 + 0 = 4.5.
        for (int row = 2; row <= 9; ++row)
            book->setNumberRC(row, 1, row * 1.5 + (row % 3));
        // After trend the active window must be its chart; a describe run afterwards brings the
        // session back to the front.
        form->runCommand("trend var=C1");
        QMdiSubWindow* active = form->findChild<QMdiArea*>()->activeSubWindow();
        QVERIFY(active);
        QVERIFY2(active->windowTitle().startsWith("Trend Analysis"), qPrintable(active->windowTitle()));
        form->runCommand("describe vars=C1");
        QCOMPARE(form->findChild<QMdiArea*>()->activeSubWindow()->windowTitle(), QString("Session"));
    }

    void closingWorksheets() {
        form->startUp();
        form->newWorksheet();
        form->newWorksheet();
        QCOMPARE(captions(*form),
                 QStringList({"Session", "WorkSheet1***", "WorkSheet2***", "WorkSheet3***"}));
        // Closing the primary hands its role to the worksheet that becomes active.
        WorksheetDoc* primary = form->workbench().workSheet();
        // Activating the primary first makes it the worksheet that closeActiveWorksheet removes.
        form->workbench().activate(*primary);
        form->closeActiveWorksheet();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(form->workbench().workSheet(), form->workbench().activeWorkSheet());
        QCOMPARE(QString::fromStdString(form->workbench().workSheet()->caption),
                 QString("WorkSheet3***"));
        form->closeActiveWorksheet();
        form->closeActiveWorksheet();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(captions(*form), QStringList({"Session", "WorkSheet1***"}));
        // The window's own close button goes the same way.
        form->newWorksheet();
        QMdiSubWindow* second = form->mdiArea()->activeSubWindow();
        QCOMPARE(second->windowTitle(), QString("WorkSheet2***"));
        second->close();
        // qWait lets the close event and any queued handling run before deferred deletes are
        // flushed.
        QTest::qWait(10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(captions(*form), QStringList({"Session", "WorkSheet1***"}));
        // The session only minimises.
        for (QMdiSubWindow* w : form->mdiArea()->subWindowList())
            if (w->windowTitle() == "Session")
                w->close();
        QCOMPARE(captions(*form), QStringList({"Session", "WorkSheet1***"}));
    }

    void commandLinePathWithSpaces() {
        std::filesystem::create_directories(dir->file("My Data"));
        auto path = dir->write("My Data/acid.txt", "Acid\n1.5\n");
        // The path has a space in a folder name and is passed whole; it must load into the primary
        // worksheet without opening further windows.
        form->startUp(QString::fromStdString(path.string()));
        QCOMPARE(form->primaryWorkbook()->textRC(1, 1), std::string("Acid"));
        QCOMPARE(captions(*form), QStringList({"Session", "WorkSheet1***"}));
    }

    void analysisFromTheMenuReportsToTheSessionAndEditLastDialog() {
        auto path = dir->write("d.txt", "Weight\n1\n2\n3\n4\n");
        form->startUp(QString::fromStdString(path.string()));
        // This runs while the dialog is open: it selects C1 and presses Button3. The report then
        // shows 4 and 2.5, the count and the mean of 1, 2, 3, 4.
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<TBasicStat*>(QApplication::activeModalWidget());
            QVERIFY(d);
            d->Memo1->setPlainText("C1:Weight");
            d->Button3->click();
        });
        form->action("TBasicStat")->trigger();
        QString text = form->session()->richEdit()->toPlainText();
        QVERIFY(text.contains("Weight\t4.00000\t2.50000"));
        QVERIFY(form->action("edit.lastDialog")->isEnabled());

        // Reopening the last dialog restores its selection; cancelling it clears the last dialog,
        // so the action is disabled again.
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<TBasicStat*>(QApplication::activeModalWidget());
            QCOMPARE(d->Memo1->toPlainText(), QString("C1:Weight"));
            d->Button4->click(); // Cancel discards it
        });
        form->action("edit.lastDialog")->trigger();
        QVERIFY(!form->action("edit.lastDialog")->isEnabled());
    }

    void designGoesToANewWorksheetWhenTheActiveOneHoldsData() {
        auto path = dir->write("d.txt", "Weight\n1\n2\n");
        form->startUp(QString::fromStdString(path.string()));
        // The inner timer is queued before Button1 opens the factors dialog, so it fires inside
        // that nested modal loop and presses its Button1. Button2 then runs the design, which goes
        // to a new worksheet because the active one holds Weight.
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<TFracDOE*>(QApplication::activeModalWidget());
            QVERIFY(d);
            QTimer::singleShot(0, [] {
                auto* f = qobject_cast<TFactors*>(QApplication::activeModalWidget());
                QVERIFY(f);
                f->Button1->click();
            });
            d->Button1->click();
            d->Button2->click();
        });
        form->action("TFracDOE")->trigger();
        QCOMPARE(captions(*form), QStringList({"Session", "WorkSheet1***", "WorkSheet2***"}));
        const Workbench& bench = form->workbench();
        QCOMPARE(bench.workSheet()->book.textRC(1, 1), std::string("Weight"));
        QCOMPARE(bench.activeWorkSheet()->caption, std::string("WorkSheet2***"));
        QCOMPARE(bench.activeWorkSheet()->book.textRC(1, 1), std::string("RunOrder"));
        QCOMPARE(bench.activeWorkSheet()->book.lastRow(), 5);
    }

    void helpAndSamplesReportMissingFiles() {
        // With a folder that does not exist, each action shows one fixed message and nothing else;
        // the sample opens no dialog, so last dialog stays disabled.
        TMainForm::setProgramFolder(QString::fromStdString(dir->file("nowhere").string()));
        form->startUp();
        ScopedMessageRecorder messages;
        form->action("help.contents")->trigger();
        form->action("TBasicStatSmp")->trigger();
        QCOMPARE(messages.texts, QStringList({"Help file error or not exists.",
                                              "Sample file error or not exists."}));
        QVERIFY(!form->action("edit.lastDialog")->isEnabled());
        // Cleared here because the setting is static and cleanup does not restore it.
        TMainForm::setProgramFolder(QString());
    }

    void sampleOpensItsWorkbookAndPresetDialog() {
        TMainForm::setProgramFolder(TALLYRA_APP_DIR);
        form->startUp();
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<TBasicStat*>(QApplication::activeModalWidget());
            QVERIFY(d);
            // The sample has loaded its workbook before the dialog shows, so the dialog's list
            // already starts with C1:Acid1.
            QCOMPARE(d->ListBox1->item(0)->text(), QString("C1:Acid1"));
            d->Button3->click();
        });
        form->action("TBasicStatSmp")->trigger();
        TMainForm::setProgramFolder(QString());
        QVERIFY(form->session()->richEdit()->toPlainText().contains("Acid3\t30.00000\t"));
        // The last dialog is recorded under the sample's own action name, not TBasicStat.
        QCOMPARE(form->dialogs().lastDialog(), QString("TBasicStatSmp"));
    }

    void histogramSampleOpensChartWindows() {
        TMainForm::setProgramFolder(TALLYRA_APP_DIR);
        form->startUp();
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<AnalysisDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            // Button3 is found by object name because the dialog is only known here as an
            // AnalysisDialog.
            QMetaObject::invokeMethod(d, [d] { d->findChild<QPushButton*>("Button3")->click(); });
        });
        form->action("THistogramSmp")->trigger();
        TMainForm::setProgramFolder(QString());
        QStringList windows = captions(*form);
        // Four windows in all, with exactly one titled with Acid1 and exactly one with Acid2.
        QCOMPARE(windows.size(), 4);
        QVERIFY(windows.filter("Acid1").size() == 1);
        QVERIFY(windows.filter("Acid2").size() == 1);
    }

private:
    // Members are destroyed in reverse order, so the form always goes before the folder, even when
    // cleanup does not run.
    std::unique_ptr<test::TempDir> dir;
    std::unique_ptr<TMainForm> form;
};

QTEST_MAIN(MainFormTest)
#include "main_form_test.moc"
