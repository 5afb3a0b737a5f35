/*
 * Exercises the one-sample t, paired t and F test dialogs from typed entries through to the
 * session report, including refusal messages and the dialog reappearing after rejected data. init
 * fills a fresh fake workspace with columns of different lengths, among them C3, whose first data
 * cell is empty, and C2, which holds a single value. Each run blocks in the modal dialog, so
 * clicks are queued beforehand with whenShown, nested where a rejected run shows the dialog again.
 * Messages are recorded in order and compared as whole lists.
 */
#include "gui/message_box.h"
#include "gui/stats/tests/hypothesis_test_dialogs.h"
#include "support/fake_workspace.h"
#include "support/modal_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace tallyra;
using test::modal;
using test::whenShown;

class HypothesisTestDialogsTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        ws = std::make_unique<test::FakeWorkspace>();
        // Writes the header to row 1 and the values downward from row 2.
        auto column = [this](int col, const char* name, const std::vector<double>& values) {
            ws->book.setTextRC(1, col, name);
            for (std::size_t i = 0; i < values.size(); ++i)
                ws->book.setNumberRC(static_cast<int>(i) + 2, col, values[i]);
        };
        column(1, "Weight", {5.1, 4.9, 5.6, 5.8, 6.0, 5.2, 4.7});
        column(2, "Single", {4.5});
        ws->book.setTextRC(1, 3, "Gap");
        // Row 2 of Gap is left empty and only row 3 holds a value.
        ws->book.setNumberRC(3, 3, 1);
        column(5, "Ten", {12, 15, 9, 20, 14, 11, 18, 16, 10, 13});
        column(6, "Twelve", {10, 15, 11, 14, 14, 12, 12, 18, 7, 9, 13, 16});
        registerHypothesisTestDialogs(ws->registry);
    }
    void cleanup() { ws.reset(); }

    void oneSampleTestFromEntriesToReport() {
        ScopedMessageRecorder messages;
        whenShown([] {
            auto* d = modal<TTTestOS>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QString("T test - one sample"));
            QVERIFY(d->Sigma->isHidden());
            QVERIFY(!d->TestMean->isHidden());
            QCOMPARE(d->AlternBox->currentText(), QString("less than"));
            QCOMPARE(d->Edit2->text(), QString("0.95"));

            // This Ok produces the first recorded message, "Input null or error.".
            d->Button3->click(); // Ok with nothing selected: the dialog stays
            QVERIFY(d->isVisible());

            // A column whose first data cell is empty: the run brings the
            // dialog back with its entries.
            d->Memo1->setPlainText("C3:Gap");
            d->TestMean->setText("5");
            // This is queued before Ok, because the refused run reopens the dialog modally and
            // blocks.
            whenShown([] {
                auto* again = modal<TTTestOS>();
                QVERIFY(again);
                QCOMPARE(again->Memo1->toPlainText(), QString("C3:Gap"));
                // The busy cursor must not stay on while the dialog is shown again.
                QCOMPARE(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
                again->Memo1->setPlainText("C1:Weight");
                again->AlternBox->setCurrentText("not equal");
                again->Button3->click();
            });
            d->Button3->click();
        });
        ws->registry.run("TTTestOS");

        QCOMPARE(messages.texts, QStringList({"Input null or error.", "Data null or error!"}));
        // The mean of Weight is 37.3/7 = 5.3286, the midpoint of the interval; against a test mean
        // of 5, two-sided, p = 0.1214 is above 0.05, so the hypothesis is not rejected.
        QVERIFY(test::sessionContains(*ws, "One Sample T Test: Weight\n\n95% Confidence Interval :\n"
                                "[ 4.8827 , 5.7744 ]\n\nResult:\nHypothesis not rejected.\n\n"
                                "P Value:\n0.1214"));
        // The refused Gap run wrote nothing to the session.
        QVERIFY(!test::sessionContains(*ws, "Gap"));
        QVERIFY(!QApplication::overrideCursor()); // the busy cursor is gone
        QVERIFY(ws->registry.canEditLastDialog());

        // Graph choices reach the run.
        auto* d = qobject_cast<TTTestOS*>(ws->registry.instance("TTTestOS"));
        QVERIFY(d && !d->graphDialog);
        // A zero timer fires once Button2's modal loop is running, so the graph dialog exists by
        // then.
        QTimer::singleShot(0, [d] {
            d->graphDialog->Hisg->setChecked(true);
            d->graphDialog->accept();
        });
        d->Button2->click();
        QCOMPARE(d->options().graphs, std::vector<std::string>{"histogram"});
    }

    void twoSampleTestsRefuseUnequalPairsAndShowRoutineErrors() {
        ScopedMessageRecorder messages;
        whenShown([] {
            auto* d = modal<TTTPair>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QString("T Test - two sample paired"));
            QVERIFY(d->Sigma->isHidden() && d->TestMean->isHidden());
            d->Memo1->setPlainText("C5:Ten");
            d->Button3->click(); // one column
            QVERIFY(d->isVisible());
            d->Memo1->setPlainText("C5:Ten\nC6:Twelve");
            whenShown([] {
                auto* again = modal<TTTPair>();
                QVERIFY(again);
                again->Button4->click(); // Cancel discards the dialog
            });
            d->Button3->click();
        });
        ws->registry.run("TTTPair");
        // The first message comes from giving one column; the second comes from pairing 10 values
        // of Ten with 12 values of Twelve.
        QCOMPARE(messages.texts,
                 QStringList({"Input null or error.The number of variables must be two.",
                              "The following must be the same length: first sample and second "
                              "sample."}));
        // This flushes the pending deleteLater, so the cancelled dialog is really gone from the
        // registry.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!ws->registry.instance("TTTPair"));
        // The refused pair and the cancel left the session empty.
        QVERIFY(ws->session.plainText().empty());

        // The F test takes different lengths; a routine's error is shown and
        // the blocks already written stay.
        messages.texts.clear();
        whenShown([] {
            auto* d = modal<TFTestMd>();
            QCOMPARE(d->windowTitle(), QString("F Test"));
            d->Memo1->setPlainText("C5:Ten\nC6:Twelve");
            // Unlike the paired test, the F test accepts 10 values against 12.
            d->Button3->click();
        });
        ws->registry.run("TFTestMd");
        QVERIFY(test::sessionContains(*ws, "F Test: Ten vs Twelve"));
        whenShown([] {
            auto* d = modal<TFTestMd>();
            d->Memo1->setPlainText("C2:Single\nC6:Twelve");
            d->Button3->click();
        });
        // The reopened F test is given Single, which has one value, so the routine's own error
        // text is shown.
        ws->registry.editLastDialog();
        // The routine's message is shown unchanged.
        QCOMPARE(messages.texts, QStringList({"FTest: (Data1.Length<2) or (Data2.Length<2)"}));
        QVERIFY(test::sessionContains(*ws, "F Test: Ten vs Twelve"));
        QVERIFY(!test::sessionContains(*ws, "Single"));
    }

  private:
    std::unique_ptr<test::FakeWorkspace> ws;
};

QTEST_MAIN(HypothesisTestDialogsTest)
#include "hypothesis_test_dialogs_test.moc"
