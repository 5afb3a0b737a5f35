/*
 * Drives the one-way and two-way ANOVA dialogs through a fake workspace. Each test fills a
 * workbook, queues a whenShown callback that clicks through the modal dialog, then calls
 * registry.run and checks the recorded messages and the session text. Each scenario first makes Ok
 * fail on bad input, so it also shows that a refusal keeps or reshows the same dialog and that a
 * later Ok succeeds.
 */
#include "gui/message_box.h"
#include "gui/stats/anova/anova_dialogs.h"
#include "support/fake_workspace.h"
#include "support/modal_dialogs.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace tallyra;
using test::modal;
using test::whenShown;

class AnovaDialogsTest : public QObject {
    Q_OBJECT
  private slots:
    // A fresh workspace per test keeps workbook contents, registry instances and the last-dialog
    // memory from leaking between tests.
    void init() {
        ws = std::make_unique<test::FakeWorkspace>();
        registerAnovaDialogs(ws->registry);
    }
    void cleanup() { ws.reset(); }

    void oneWayAnova() {
        Workbook& b = ws->book;
        b.setTextRC(1, 1, "X");
        b.setTextRC(1, 2, "Y");
        // X holds 1..5 (mean 3) and Y holds these values (mean 5.2), giving a grand mean of 4.1;
        // between-group SS = 5·1.1² + 5·1.1² = 12.1 on 1 degree of freedom, the line checked
        // below.
        const double y[] = {3, 4, 5, 6, 8};
        for (int i = 0; i < 5; ++i) {
            b.setNumberRC(i + 2, 1, i + 1);
            b.setNumberRC(i + 2, 2, y[i]);
        }
        ScopedMessageRecorder messages;
        whenShown([] {
            auto* d = modal<TOneWayANOVA>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QString("One-Way Analysis of Variance"));
            QCOMPARE(d->Edit1->text(), QString("0.05"));
            QVERIFY(!d->Edit2->isVisible() && !d->Edit2->isEnabled());
            d->ListBox1->item(0)->setSelected(true);
            d->Button1->click();
            d->Button2->click(); // Ok with one group: refused, the dialog stays
            QVERIFY(d->isVisible());
            d->ListBox1->item(0)->setSelected(false);
            d->ListBox1->item(1)->setSelected(true);
            d->Button1->click();
            QCOMPARE(d->Memo1->toPlainText(), QString("C1:X\nC2:Y"));
            d->Button2->click();
        });
        // Returns once the queued callback has pressed Ok on valid input.
        ws->registry.run("TOneWayANOVA");
        QCOMPARE(messages.texts, QStringList{"Please select two or more Variables"});
        QVERIFY(test::sessionContains(*ws, "One-Way ANOVA:X,Y"));
        QVERIFY(test::sessionContains(*ws, "Between grp.\t12.1000\t1\t12.1000\t0.0836\t3.9032\t5.3177"));
        // After a successful Ok the registry still remembers the dialog, unlike after the Cancel
        // in twoWayAnova.
        QVERIFY(ws->registry.canEditLastDialog());
    }

    void twoWayAnova() {
        Workbook& b = ws->book;
        b.setTextRC(1, 1, "Yield");
        b.setTextRC(1, 2, "Machine");
        b.setTextRC(1, 3, "Shift");
        // Rows are machines A, B, C and columns are shifts 1..4; machine means 11.75, 15.5 and
        // 10.5 around a grand mean of 151/12 give SS = 4·13.5417 = 54.1667 on 2 df, the Machine
        // line checked below.
        const double values[3][4] = {{10, 12, 14, 11}, {13, 15, 18, 16}, {9, 11, 12, 10}};
        int row = 2;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 4; ++j, ++row) {
                b.setNumberRC(row, 1, values[i][j]);
                b.setTextRC(row, 2, std::string(1, char('A' + i)));
                b.setNumberRC(row, 3, j + 1);
            }
        // row is 14 here, so the Machine column gets 13 entries against 12 responses.
        b.setTextRC(row, 2, "D"); // one factor cell too many: refused first

        ScopedMessageRecorder messages;
        whenShown([] {
            auto* d = modal<TTWANOVA>();
            QVERIFY(d);
            // Select fills the box that has the focus and moves on.
            for (int i = 0; i < 3; ++i) {
                d->ListBox1->setCurrentRow(i);
                d->Button1->click();
            }
            QCOMPARE(d->RpEdit->text(), QString("C1:Yield"));
            QCOMPARE(d->RFEdit->text(), QString("C2:Machine"));
            QCOMPARE(d->CFEdit->text(), QString("C3:Shift"));
            d->Button2->click(); // closes; the run refuses the data and shows it again
            // Nested callback for the second showing; it clears row 14 so the three columns have
            // the same length again.
            whenShown([d] {
                QCOMPARE(modal<TTWANOVA>(), d);
                Workspace::current()->activeWorkbook()->setTextRC(14, 2, "");
                d->Button2->click();
            });
        });
        ws->registry.run("TTWANOVA");
        QCOMPARE(messages.texts,
                 QStringList{"The following must be the same length: row factor,column factor "
                             "and response."});
        QVERIFY(test::sessionContains(*ws, "Two-way ANOVA : Yield versus Machine,Shift"));
        QVERIFY(test::sessionContains(*ws, "Machine\t2\t54.1667\t27.0833\t65.0000\t0.0001"));

        // Cancel forgets the dialog.
        whenShown([] { modal<TTWANOVA>()->Button3->click(); });
        // editLastDialog reopens the remembered dialog, and cancelling it clears that memory.
        ws->registry.editLastDialog();
        QVERIFY(!ws->registry.canEditLastDialog());
    }

  private:
    std::unique_ptr<test::FakeWorkspace> ws;
};

QTEST_MAIN(AnovaDialogsTest)
#include "anova_dialogs_test.moc"
