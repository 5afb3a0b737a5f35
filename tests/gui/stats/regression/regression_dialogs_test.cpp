/*
 * Drives the regression dialogs through their real widgets against a fake workspace, then checks
 * the refusal messages and the text written to the session. Each test queues its clicks with
 * whenShown before calling registry.run or editLastDialog, because those calls block while the
 * modal dialog is open. Nested whenShown calls handle the option, result and weight dialogs that
 * are opened from inside it. init builds a fresh workspace with five rows of X, Y and W, and
 * cleanup drops it, so no dialog state or session text carries over between tests.
 * ScopedMessageRecorder collects message box texts in the order they were shown.
 */
#include "gui/message_box.h"
#include "gui/stats/regression/regression_dialogs.h"
#include "support/fake_workspace.h"
#include "support/modal_dialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using namespace tallyra;
using test::modal;
using test::whenShown;

class RegressionDialogsTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        ws = std::make_unique<test::FakeWorkspace>();
        // Registration must come before any run, because registry.run finds the dialog by its
        // class name.
        registerRegressionDialogs(ws->registry);
        Workbook& b = ws->book;
        // Row 1 holds the headers, so the dialog lists the columns as C1:X, C2:Y and C3:W.
        const char* names[] = {"X", "Y", "W"};
        for (int c = 1; c <= 3; ++c)
            b.setTextRC(1, c, names[c - 1]);
        // Data rows 2 to 6 hold X = 1 to 5, the listed Y, and W alternating 1, 2, 1, 2, 1. The
        // least-squares line is Y = 1.6 + 1.2X: mean X is 3, mean Y is 5.2, Sxy is 12 and Sxx is
        // 10, so the slope is 12/10 and the intercept is 5.2 − 1.2·3.
        const double y[] = {3, 4, 5, 6, 8};
        for (int i = 0; i < 5; ++i) {
            b.setNumberRC(i + 2, 1, i + 1);
            b.setNumberRC(i + 2, 2, y[i]);
            b.setNumberRC(i + 2, 3, 1 + i % 2);
        }
    }
    void cleanup() { ws.reset(); }

    // Select fills the response, then the predictors; a predictor equal to
    // the response is refused with the dialog left open; Ok reports with
    // five decimals while the option dialog was never opened.
    void basicReg() {
        ScopedMessageRecorder messages;
        whenShown([] {
            auto* d = modal<TBasicReg>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QString("Multiple Linear Regression"));
            // The list starts in single selection for the response and switches to extended
            // selection once Edit1 is filled.
            QCOMPARE(d->ListBox1->selectionMode(), QAbstractItemView::SingleSelection);
            d->ListBox1->item(1)->setSelected(true);
            d->Button1->click();
            QCOMPARE(d->Edit1->text(), QString("C2:Y"));
            QCOMPARE(d->ListBox1->selectionMode(), QAbstractItemView::ExtendedSelection);
            d->ListBox1->item(1)->setSelected(true);
            d->Button1->click(); // Y again, now as a predictor
            QCOMPARE(d->Memo1->toPlainText(), QString("C2:Y"));
            // Y is now both response and predictor, so Ok records the message and leaves the
            // dialog visible.
            d->Button5->click();
            QVERIFY(d->isVisible());
            // In extended mode Y stays selected and stays in Memo1, so both are cleared before X
            // alone is added.
            d->Memo1->clear();
            d->ListBox1->clearSelection();
            d->ListBox1->item(0)->setSelected(true);
            d->Button1->click();
            QCOMPARE(d->Memo1->toPlainText(), QString("C1:X"));
            d->Button5->click();
        });
        ws->registry.run("TBasicReg");
        // Only one message is recorded, because the second Ok passes; the two sentences are joined
        // with no space and must match exactly.
        QCOMPARE(messages.texts, QStringList{"Use different columns for each of the following:"
                                             "predicators and response variable."});
        QVERIFY(test::sessionContains(*ws, "Multiple linear regression analysis:Y versus X"));
        // Without the option dialog the report uses five decimals.
        QVERIFY(test::sessionContains(*ws, "Y = 1.60000 + 1.20000 * X"));
        QVERIFY(test::sessionContains(*ws, "Durbin-Watson value : 2.40000"));
    }

    // The option dialog's settings reach the run; its Cancel puts the
    // defaults back, and the format stays the dialog's "0.0000".
    void regOption() {
        whenShown([] {
            auto* d = modal<TBasicReg>();
            d->Edit1->setText("C2:Y");
            d->Memo1->setPlainText("C1:X");
            whenShown([] {
                auto* o = modal<TRegOption>();
                QVERIFY(o);
                QCOMPARE(o->windowTitle(), QString("Regression - Option"));
                QCOMPARE(o->Edit1->text(), QString("0.05"));
                QCOMPARE(o->Edit2->text(), QString("0.0000"));
                o->ChkBoxRemoveInt->setChecked(true);
                o->Edit1->setText("0.1");
                o->Button2->click();
            });
            d->Button2->click();
            d->Button5->click();
        });
        ws->registry.run("TBasicReg");
        // With the intercept removed the slope is ΣXY/ΣX² = 90/55 = 1.6364, printed in the option
        // dialog's four-decimal format.
        QVERIFY(test::sessionContains(*ws, "Y = 1.6364 * X"));
        // Setting Edit1 to 0.1 turns the interval into a 90% one.
        QVERIFY(test::sessionContains(*ws, "90.00 % CI"));

        // editLastDialog reopens the same dialog with its entries kept, so Edit1 and Memo1 are not
        // filled again.
        whenShown([] {
            auto* d = modal<TBasicReg>();
            whenShown([] {
                auto* o = modal<TRegOption>();
                // Cancel restores the defaults, so this rerun includes the intercept again and
                // uses level 0.05.
                o->Button3->click();
                QVERIFY(!o->ChkBoxRemoveInt->isChecked());
                QCOMPARE(o->Edit1->text(), QString("0.05"));
            });
            d->Button2->click();
            d->Button5->click();
        });
        ws->registry.editLastDialog();
        // The equation still has four decimals, because Cancel left Edit2's "0.0000" in place.
        QVERIFY(test::sessionContains(*ws, "Y = 1.6000 + 1.2000 * X"));
    }

    // Unticked sections are left out.
    void regResult() {
        whenShown([] {
            auto* d = modal<TBasicReg>();
            d->Edit1->setText("C2:Y");
            d->Memo1->setPlainText("C1:X");
            whenShown([] {
                auto* r = modal<TRegResult>();
                QVERIFY(r);
                QCOMPARE(r->windowTitle(), QString("Regression - Result"));
                // All five result sections are ticked by default.
                for (QCheckBox* box : {r->ChkBoxRegCoeff, r->ChkBoxRes, r->ChkBoxDescStat,
                                       r->ChkBoxCorr, r->ChkBoxSerCorr}) {
                    QVERIFY(box->isChecked());
                    box->setChecked(false);
                }
                r->Button1->click();
            });
            d->Button3->click();
            d->Button5->click();
        });
        ws->registry.run("TBasicReg");
        // Only the basic statistics block survives once every box is unticked.
        QVERIFY(test::sessionContains(*ws, "Basic regression statistics"));
        QVERIFY(!test::sessionContains(*ws, "Regression coefficients"));
        QVERIFY(!test::sessionContains(*ws, "Serial correlation"));
    }

    // Weights on without a column is refused; the weight dialog checks its
    // box on Ok; with the column chosen the weighted fit is reported.
    void regWgt() {
        ScopedMessageRecorder messages;
        whenShown([] {
            auto* d = modal<TBasicReg>();
            d->Edit1->setText("C2:Y");
            d->Memo1->setPlainText("C1:X");
            whenShown([] {
                auto* o = modal<TRegOption>();
                o->ChkBoxUseWeights->setChecked(true);
                o->Button2->click();
            });
            d->Button2->click();
            d->Button5->click(); // no weight column yet
            QVERIFY(d->isVisible());
            whenShown([] {
                auto* o = modal<TRegOption>();
                whenShown([] {
                    auto* w = modal<TRegWgt>();
                    QVERIFY(w);
                    QCOMPARE(w->windowTitle(), QString("Weights"));
                    w->Button2->click(); // empty box
                    QVERIFY(w->isVisible());
                    // Row 2 of the weight list is the third column, W.
                    w->ListBox1->setCurrentRow(2);
                    w->Button1->click();
                    QCOMPARE(w->Edit1->text(), QString("C3:W"));
                    w->Button2->click();
                });
                // Button1 opens the weight dialog; the nested whenShown above was queued first
                // because this click blocks.
                o->Button1->click();
                o->Button2->click();
            });
            d->Button2->click();
            d->Button5->click();
        });
        ws->registry.run("TBasicReg");
        // The two messages must appear in this order.
        QCOMPARE(messages.texts,
                 (QStringList{"Please input value of weight.", "Data null or error."}));
        QVERIFY(test::sessionContains(*ws, "Multiple linear regression analysis:Y versus X"));
        // The fit weighted by W differs from the unweighted line, so that equation must not
        // appear.
        QVERIFY(!test::sessionContains(*ws, "Y = 1.6000 + 1.2000 * X"));

        // Cancel of the weight dialog clears it.
        whenShown([] {
            auto* d = modal<TBasicReg>();
            whenShown([] {
                auto* o = modal<TRegOption>();
                whenShown([] {
                    auto* w = modal<TRegWgt>();
                    QCOMPARE(w->Edit1->text(), QString("C3:W"));
                    // Edit2 is changed only to show that Cancel puts back its "2" as well as
                    // clearing the column.
                    w->Edit2->setText("5");
                    w->Button3->click();
                    QVERIFY(w->Edit1->text().isEmpty());
                    QCOMPARE(w->Edit2->text(), QString("2"));
                });
                o->Button1->click();
                o->Button2->click();
            });
            d->Button2->click();
            d->Button6->click();
        });
        // Reopening keeps the weight column, as the check on Edit1 inside the weight dialog shows.
        ws->registry.editLastDialog();
    }

    // The level stays within 2 … 10; the dialog has its own companions.
    void dvReg() {
        whenShown([] {
            auto* d = modal<TDVReg>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QString("Dummy - Variable Regression"));
            // The spin box is bounded to 2 through 10: stepping down from 2 stays at 2, and twelve
            // steps up stop at 10.
            QCOMPARE(d->UpDown1->value(), 2);
            d->UpDown1->stepDown();
            QCOMPARE(d->UpDown1->value(), 2);
            for (int i = 0; i < 12; ++i)
                d->UpDown1->stepUp();
            QCOMPARE(d->UpDown1->value(), 10);
            d->UpDown1->setValue(2);
            d->Edit1->setText("C2:Y");
            // No option dialog exists until one is asked for.
            QVERIFY(!d->RegOption);
            d->Button5->click();
        });
        ws->registry.run("TDVReg");
        QVERIFY(test::sessionContains(*ws, "Dummy-variable regression analysis:Y"));
        // 5.33333 is the mean of Y in rows 2, 4 and 6 (3, 5, 8), and 5.33333 − 0.33333 = 5 is the
        // mean of rows 3 and 5 (4, 6).
        QVERIFY(test::sessionContains(*ws, "Y = 5.33333 + -0.33333 * DV1"));
    }

  private:
    // Recreated in init for every test.
    std::unique_ptr<test::FakeWorkspace> ws;
};

QTEST_MAIN(RegressionDialogsTest)
#include "regression_dialogs_test.moc"
