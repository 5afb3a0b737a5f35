/*
 * Tests the distribution calculator and random-data dialogs. The fixture workbook has column x
 * with 0, 1, 2, a header-only column whose name contains a space, and column b holding 0.5, so
 * name quoting, storage and untouched cells can be checked. Calculator tests cover focus-driven
 * selection, writing to the session and the worksheet, and errors that keep the dialog open;
 * random-data tests cover generation after closing and refusals while open. After Cancel the
 * calculator and the normal generator keep their instance, and the hypergeometric one is
 * discarded.
 */
#include "gui/message_box.h"
#include "gui/stats/distributions/calculator_dialogs.h"
#include "gui/stats/distributions/distribution_dialog_table.h"
#include "gui/stats/distributions/random_data_dialogs.h"
#include "support/fake_workspace.h"
#include "support/modal_dialogs.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <functional>

using namespace tallyra;
using test::modal;
using test::whenShown;

namespace {

// Sends a synthetic FocusIn straight to the widget so its focus handling runs even when the test
// window has no real keyboard focus.
void giveFocus(QWidget* widget) {
    QFocusEvent focusIn(QEvent::FocusIn);
    QApplication::sendEvent(widget, &focusIn);
}

} // namespace

class DistributionDialogsTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        ws = std::make_unique<test::FakeWorkspace>();
        ws->book.setTextRC(1, 1, "x");
        for (int r = 2; r <= 4; ++r)
            ws->book.setNumberRC(r, 1, r - 2);
        ws->book.setTextRC(1, 2, "my data");
        ws->book.setTextRC(1, 3, "b");
        ws->book.setNumberRC(2, 3, 0.5);
        registerDistributionDialogs(ws->registry);
    }
    void cleanup() {
        ws.reset();
        // Flushes deleteLater requests so dialogs dropped with the workspace are destroyed before
        // the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void calculatorSelectsNamesRunsAndStores() {
        ScopedMessageRecorder messages;
        whenShown([] {
            auto* d = modal<TCalcDisFrm>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QString("Normal Distribution"));
            QCOMPARE(d->Param1Label->text(), QString("Mean: "));
            QCOMPARE(d->ListBox1->count(), 3);
            // With no input box focused, Select stays disabled.
            QVERIFY(!d->Button1->isEnabled());
            QVERIFY(!d->ConstantEdit->isEnabled() && !d->ConstantStorageEdit->isEnabled());

            giveFocus(d->ColumnEdit);
            QVERIFY(d->Button1->isEnabled());
            d->ListBox1->setCurrentRow(0);
            d->Button1->click();
            QCOMPARE(d->ColumnEdit->text(), QString("x"));
            // After filling the box, Select is disabled again until another box takes focus.
            QVERIFY(!d->Button1->isEnabled());

            giveFocus(d->ColumnStorageEdit);
            d->ListBox1->setCurrentRow(1);
            // A double-click fills the focused box as Select does; the name holds a space, so it
            // is quoted.
            emit d->ListBox1->itemDoubleClicked(d->ListBox1->item(1));
            QCOMPARE(d->ColumnStorageEdit->text(), QString("'my data'"));

            // A stale name in the other input's storage box is ignored.
            d->ConstantStorageEdit->setText("b");
            d->CumulativeOption->setChecked(true);
            d->Param1Edit->setText("0");
            d->Param2Edit->setText("1");
            d->Button2->click();
        });
        ws->registry.run("TNrmDist");
        QVERIFY(messages.texts.isEmpty());
        // The x values 0, 1, 2 go through the standard normal CDF: Φ(0) = 0.5 and Φ(1) = 0.8413.
        QVERIFY(ws->session.plainText().find("Cumulative Distribution Function: Normal\n\n"
                                             "x\tP(X <= x)\n0.0000\t0.5000\n1.0000\t0.8413\n") !=
                std::string::npos);
        // Stored values carry five decimals, one more than the report shows.
        QCOMPARE(ws->book.numberRC(3, 2), 0.84134);
        // Column b still holds 0.5, so the constant storage name was not used.
        QCOMPARE(ws->book.numberRC(2, 3), 0.5);
        // One worksheet change for the whole run.
        QCOMPARE(ws->changes, 1);

        // Input errors keep the dialog open; Cancel only closes it.
        whenShown([] {
            auto* d = modal<TCalcDisFrm>();
            QCOMPARE(d->ColumnEdit->text(), QString("x"));
            // An inverse CDF needs a probability, so 1.2 is out of bounds and Ok is refused.
            d->InverseOption->setChecked(true);
            d->ConstantOption->setChecked(true);
            QVERIFY(!d->ColumnEdit->isEnabled() && d->ConstantEdit->isEnabled());
            d->ConstantEdit->setText("1.2");
            d->Button2->click();
            QVERIFY(d->isVisible());
            d->Button3->click();
        });
        ws->registry.editLastDialog();
        QCOMPARE(messages.texts, QStringList{"Value out of bounds."});
        // Flushes deferred deletes so the instance check sees whether Cancel destroyed the dialog.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(ws->registry.instance("TNrmDist"));
        QVERIFY(ws->registry.canEditLastDialog());
    }

    void calculatorBoxesFollowTheDistribution() {
        TGeoDist geometric;
        QVERIFY(geometric.Param1Edit->isHidden());
        QCOMPARE(geometric.Param2Label->text(), QString("Probability:"));
        TChiDist chiSquare;
        QVERIFY(chiSquare.Param2Edit->isHidden());
        TWbDist weibull;
        // Shown so the layout places the widgets and their y positions can be compared.
        weibull.show();
        QCOMPARE(weibull.Param1Label->text(), QString("Scale parameter:"));
        QVERIFY(weibull.Param2Edit->y() < weibull.Param1Edit->y()); // shape shown first
    }

    void randomDataChecksWithTheDialogOpenThenGeneratesAfterClosing() {
        ScopedMessageRecorder messages;
        whenShown([] {
            auto* d = modal<TNrmRd>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QString("Normal Distribution"));
            // In this dialog Button3 is Ok and Button4 is Cancel.
            QVERIFY(d->Button2->isHidden());
            QCOMPARE(d->ParamEdits.size(), std::size_t(2));
            QCOMPARE(d->ParamLabels[1]->text(), QString("Standard Deviation :"));
            d->Button3->click(); // Ok with no storage
            QVERIFY(d->isVisible());
            d->ListBox1->item(0)->setSelected(true);
            d->ListBox1->item(1)->setSelected(true);
            d->Button1->click();
            // Selected names are joined with trailing spaces, and the one containing a space is
            // quoted.
            QCOMPARE(d->Memo1->toPlainText(), QString("x 'my data' "));
            d->RowsEdit->setText("10");
            d->ParamEdits[0]->setText("100");
            d->ParamEdits[1]->setText("1");
            d->Button3->click();
        });
        ws->registry.run("TNrmRd.Normal");
        QCOMPARE(messages.texts,
                 QStringList{"Invalid storage column(s) for samples.\r\nToo few items.\r\n"
                             "Use 1 or more nontext columns."});
        for (int col : {1, 2})
            for (int r = 2; r <= 11; ++r) {
                const double v = ws->book.numberRC(r, col);
                QVERIFY(v > 90 && v < 110);
                // Each value is already rounded to five decimals.
                QCOMPARE(std::round(v * 1e5) / 1e5, v);
            }
        // Row 12 stays empty, so only the requested rows were written, overwriting column 1's old
        // rows 2..4.
        QCOMPARE(ws->book.typeRC(12, 1), 0);
        QCOMPARE(ws->changes, 1);
        // Generation writes nothing to the session.
        QVERIFY(ws->session.empty());

        // A generator's refusal is shown with the dialog still open.
        whenShown([] {
            auto* d = modal<TNrmRd>();
            QCOMPARE(d->RowsEdit->text(), QString("10"));
            // A negative sigma passes the dialog's checks, but the generator refuses it.
            d->ParamEdits[1]->setText("-1");
            d->Button3->click();
            QVERIFY(d->isVisible());
            d->Button4->click(); // Cancel keeps the dialog
        });
        ws->registry.editLastDialog();
        QCOMPARE(messages.texts.last(), QString("RandomNormal: sigma < 0"));
        // The refused run leaves the change count at 1.
        QCOMPARE(ws->changes, 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(ws->registry.instance("TNrmRd.Normal"));
    }

    void hypergeometricCancelDiscardsItsDialog() {
        whenShown([] {
            auto* d = modal<THypGRd>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QString("HyperGeometric Distribution"));
            QCOMPARE(d->ParamEdits.size(), std::size_t(3));
            d->Button4->click();
        });
        ws->registry.run("THypGRd");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Unlike the normal dialogs, cancelling this one destroys the instance and the registry no
        // longer remembers it as the last dialog.
        QVERIFY(!ws->registry.instance("THypGRd"));
        QVERIFY(!ws->registry.canEditLastDialog());
    }

  private:
    std::unique_ptr<test::FakeWorkspace> ws;
};

QTEST_MAIN(DistributionDialogsTest)
#include "distribution_dialogs_test.moc"
