/*
 * Qt Test suite that drives analysis dialogs against a fake workspace. Before each test it seeds a
 * small worksheet and registers two dialog factories by name. Each test hands whenShown a callback
 * that finds the active modal dialog and clicks its buttons, and registers it before the call that
 * opens the dialog. The checks cover four things: OK writes a report to the session, refused input
 * keeps the dialog open and records messages, and the registry tracks the last dialog. The Select
 * button of each base dialog fills its boxes, and option dialogs are reached through a QPointer
 * slot that showIn fills.
 */
#include "gui/dialogs/base_dialogs.h"
#include "gui/dialogs/option_dialogs.h"
#include "gui/message_box.h"
#include "gui/stats/descriptive/basic_stat_dialogs.h"
#include "support/fake_workspace.h"
#include "support/modal_dialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace tallyra;
using test::whenShown;

namespace {

// A base dialog with no analysis behind it.
template <class Base>
struct Plain : Base {
    using Base::Base;
    // An empty analysis lets the base dialogs be built and shown directly, outside the registry,
    // with nothing reported.
    void runAnalysis() override {}
};

// qobject_cast yields null when no modal widget is active or it is not an AnalysisDialog.
AnalysisDialog* modal() { return qobject_cast<AnalysisDialog*>(QApplication::activeModalWidget()); }

} // namespace

class DialogFrameworkTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before every test. Row 1 holds the names, and rows 2 to 5 hold Weight 1 to
    // 4 and Height 4, 6, 8 and 10.
    void init() {
        ws = std::make_unique<test::FakeWorkspace>();
        ws->book.setTextRC(1, 1, "Weight");
        ws->book.setTextRC(1, 2, "Height");
        for (int r = 2; r <= 5; ++r) {
            ws->book.setNumberRC(r, 1, r - 1);
            ws->book.setNumberRC(r, 2, 2 * r);
        }
        // The name "TCorFrm" is bound to a correlation-kind TMatrixFrm, so the registry name and
        // the class differ.
        ws->registry.add("TBasicStat", [](QWidget* p) { return new TBasicStat(p); });
        ws->registry.add("TCorFrm", [](QWidget* p) {
            return new TMatrixFrm(TMatrixFrm::Kind::Correlation, p);
        });
    }
    // Dropping the workspace after each test means the next test starts with no remembered dialog
    // or report.
    void cleanup() { ws.reset(); }

    void okRunsTheReportClosesTheDialogAndEditLastDialogReopensIt() {
        ScopedMessageRecorder messages;
        whenShown([] {
            auto* d = qobject_cast<TBasicStat*>(modal());
            QVERIFY(d);
            // Each entry names the worksheet column as "C<number>:<name>", with one entry per
            // named column.
            QCOMPARE(d->ListBox1->count(), 2);
            QCOMPARE(d->ListBox1->item(1)->text(), QString("C2:Height"));
            // Both clicks happen inside the callback, while the dialog is modal, so the run call
            // below returns after OK closes it.
            d->ListBox1->item(0)->setSelected(true);
            d->Button1->click(); // Select
            d->Button3->click(); // Ok
        });
        ws->registry.run("TBasicStat");
        // Weight holds 1, 2, 3 and 4, which gives a count of 4 and a mean of 2.5, printed with
        // five decimals.
        QVERIFY(ws->session.plainText().find("Weight\t4.00000\t2.50000") != std::string::npos);
        QVERIFY(ws->registry.canEditLastDialog());
        QVERIFY(messages.texts.isEmpty());

        // The dialog keeps its selection; its list shows the worksheet as it is now.
        ws->book.setTextRC(1, 3, "Age");
        whenShown([] {
            auto* d = qobject_cast<TBasicStat*>(modal());
            QCOMPARE(d->Memo1->toPlainText(), QString("C1:Weight"));
            // The count is 3 because column 3 was named after the first run, while the Memo keeps
            // the earlier selection.
            QCOMPARE(d->ListBox1->count(), 3);
            d->Button4->click(); // Cancel
        });
        ws->registry.editLastDialog();
        QVERIFY(!ws->registry.canEditLastDialog());
        // Deferred deletions are delivered first, so a dialog deleted later after Cancel is really
        // gone when the registry is asked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!ws->registry.instance("TBasicStat"));

        // A fresh dialog has default settings.
        whenShown([] {
            auto* d = qobject_cast<TBasicStat*>(modal());
            QCOMPARE(d->Memo1->toPlainText(), QString());
            QCOMPARE(d->Edit1->text(), QString("2"));
            d->Button4->click();
        });
        ws->registry.run("TBasicStat");
    }

    // The three refusals below happen in one showing of the dialog, and their messages are checked
    // in that order once it closes.
    void anInputErrorKeepsTheDialogOpen() {
        ScopedMessageRecorder messages;
        whenShown([] {
            auto* d = qobject_cast<TBasicStat*>(modal());
            d->Button3->click(); // Ok with nothing selected
            QVERIFY(d->isVisible());
            d->Memo1->setPlainText("Cx:bad");
            // The text after "C" must read as a column number, so "x" gives the integer conversion
            // message.
            d->Button3->click(); // a malformed line: the conversion message
            QVERIFY(d->isVisible());
            // A typed line whose name disagrees with the worksheet is refused,
            // not read as whatever column has its number.
            d->Memo1->setPlainText("C1:Height");
            d->Button3->click();
            QVERIFY(d->isVisible());
            d->Button4->click();
        });
        ws->registry.run("TBasicStat");
        QCOMPARE(messages.texts,
                 QStringList({"Please select one or more Variables", "'x' is not a valid integer value",
                              "Column C1 is named \"Weight\" in this worksheet, not \"Height\"."}));
        // Every attempt was refused, so nothing naming Height reached the session.
        QVERIFY(ws->session.plainText().find("Height") == std::string::npos);
    }

    // The cancelled TBasicStat is followed by an accepted TCorFrm, and the last dialog is the one
    // opened later.
    void lastDialogFollowsTheCommandOpenedLast() {
        whenShown([] { modal()->reject(); });
        ws->registry.run("TBasicStat");
        whenShown([] {
            auto* d = qobject_cast<TMatrixFrm*>(modal());
            d->Memo1->setPlainText("C1:Weight\nC2:Height");
            d->Button3->click();
        });
        ws->registry.run("TCorFrm");
        QCOMPARE(ws->registry.lastDialog(), QString("TCorFrm"));
        QVERIFY(ws->registry.canEditLastDialog());
        QVERIFY(ws->session.plainText().find("Correlations: Weight, Height") != std::string::npos);
    }

    void selectInEachBase() {
        Plain<TBasicfrm> several;
        Plain<TDVBasicfrm> responseAndPredictors;
        Plain<TSgBasicfrm> single;
        // Showing fills each column list, with C1:Weight at row 0 and C2:Height at row 1.
        several.show();
        responseAndPredictors.show();
        single.show();

        several.ListBox1->item(1)->setSelected(true);
        several.ListBox1->item(0)->setSelected(true);
        several.Button1->click();
        // Selected items go in list order, C1 then C2, even though row 1 was selected first. A
        // second click appends the same pair again.
        several.Button1->click(); // duplicates are not prevented
        QCOMPARE(several.Memo1->toPlainText(),
                 QString("C1:Weight\nC2:Height\nC1:Weight\nC2:Height"));

        responseAndPredictors.ListBox1->setCurrentRow(1);
        responseAndPredictors.Button1->click();
        responseAndPredictors.ListBox1->setCurrentRow(0);
        // The first Select puts Height into Edit1 and the second puts Weight into Memo1, as the
        // checks below show.
        responseAndPredictors.Button1->click();
        QCOMPARE(responseAndPredictors.Edit1->text(), QString("C2:Height"));
        QCOMPARE(responseAndPredictors.Memo1->toPlainText(), QString("C1:Weight"));

        single.ListBox1->setCurrentRow(0);
        single.Button1->click();
        single.ListBox1->setCurrentRow(1);
        // A double-click acts like Select, and the second choice replaces the first in Edit1.
        emit single.ListBox1->itemDoubleClicked(single.ListBox1->item(1));
        QCOMPARE(single.Edit1->text(), QString("C2:Height"));

        // Closing empties the column lists.
        several.hide();
        QCOMPARE(several.ListBox1->count(), 0);
    }

    void responseAndPredictorChecksClearThePredictors() {
        ScopedMessageRecorder messages;
        Plain<TDVBasicfrm> d;
        d.Edit1->setText("C1:Weight");
        d.Memo1->setPlainText("C2:Height\nC1:Weight");
        // The response C1 also appears among the predictors, so validation fails, empties the
        // predictor list and shows one message.
        QVERIFY(!d.validateVariables());
        QCOMPARE(d.Memo1->toPlainText(), QString());
        QCOMPARE(messages.texts,
                 QStringList({"Use different columns for each of the following:predicators and "
                              "response variable."}));
    }

    void graphOptionsKeepTicksOnOkAndClearThemOnCancel() {
        QPointer<TGph> slot;
        whenShown([&slot] {
            slot->Sca->setChecked(true);
            slot->Boxp->setChecked(true);
            slot->accept();
        });
        // showIn fills the empty slot with the dialog before the callback runs, and the callback
        // reaches it through the captured reference.
        TGph::showIn(slot, nullptr);
        QVERIFY(slot);
        // Ticked kinds come back in the order scatter, then boxplot.
        QCOMPARE(slot->tickedKinds(), (std::vector<std::string>{"scatter", "boxplot"}));
        whenShown([&slot] { slot->reject(); });
        TGph::showIn(slot, nullptr);
        QVERIFY(slot); // the instance remains
        QVERIFY(slot->tickedKinds().empty());
        // The dialog survives rejection, so the test deletes it itself.
        delete slot;
    }

    void storageDialogCancelDiscardsIt() {
        QPointer<TStorageDialog> slot;
        const QStringList series = {"Fits (trend line)", "Residuals (detrended data)", "Forecasts"};
        whenShown([&slot] {
            slot->seriesBox(2)->setChecked(true);
            slot->accept();
        });
        // Box 2 is the third series, "Forecasts", and the title passed in becomes the window
        // title.
        TStorageDialog::showIn(slot, "Trend Analysis - Storage", series, nullptr);
        QVERIFY(slot);
        QCOMPARE(slot->windowTitle(), QString("Trend Analysis - Storage"));
        QCOMPARE(slot->tickedSeries(), std::vector<int>{2});
        whenShown([&slot] { slot->reject(); });
        TStorageDialog::showIn(slot, "Trend Analysis - Storage", series, nullptr);
        // Unlike TGph, a rejected storage dialog is destroyed, so the QPointer has gone null.
        QVERIFY(!slot);
    }

private:
    // Recreated in init and dropped in cleanup for every test.
    std::unique_ptr<test::FakeWorkspace> ws;
};

// QTEST_MAIN supplies main, which creates the application and runs every private slot as a test.
QTEST_MAIN(DialogFrameworkTest)
#include "dialog_framework_test.moc"
