/*
 * Drives the nonlinear-regression dialog, its option, weight and graph sub-dialogs through a fake
 * workspace. Callbacks are nested: each sub-dialog's callback is queued inside the main dialog's
 * callback, before the button that opens it. The main dialog refuses Ok until options are set and
 * refuses a negative weight. The tests then check the session report, the chart windows, and that
 * the options are forgotten on Cancel or refused when start values do not match the model.
 */
#include "gui/charts/my_chart.h"
#include "gui/message_box.h"
#include "gui/stats/regression/nonlinear_dialogs.h"
#include "support/fake_workspace.h"
#include "support/modal_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <cmath>

using namespace tallyra;
using test::modal;
using test::whenShown;

class NonlinearDialogsTest : public QObject {
    Q_OBJECT
  private slots:
    // The sheet has X = 1..6, Y = 2 + 3·ln X exactly, and W = 0 except −1 on the third data row.
    void init() {
        ws = std::make_unique<test::FakeWorkspace>();
        registerNonlinearDialogs(ws->registry);
        Workbook& b = ws->book;
        b.setTextRC(1, 1, "X");
        b.setTextRC(1, 2, "Y");
        b.setTextRC(1, 3, "W");
        for (int i = 0; i < 6; ++i) {
            b.setNumberRC(i + 2, 1, i + 1);
            // Y is built to be fitted exactly by 2 + 3·LOG(X), which yields the equation checked
            // after the run.
            b.setNumberRC(i + 2, 2, 2 + 3 * std::log(i + 1.0));
            // The bool gives −1 only when i is 2, so W holds one negative weight.
            b.setNumberRC(i + 2, 3, -1.0 * (i == 2));
        }
    }
    void cleanup() { ws.reset(); }

    // End to end: Select fills the response then replaces the predictor;
    // Ok before the options are set is refused; the option dialog's
    // defaults, the user-model controls, the weight dialog and the graph
    // dialog; the run reports and draws the data-fitted chart; the option
    // dialog's Cancel forgets it.
    void endToEnd() {
        ScopedMessageRecorder messages;
        whenShown([] {
            auto* d = modal<TNLRegfrm>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QString("NonLinearReg"));
            // Y goes to the response box and W to the predictor memo. X then replaces W, leaving Y
            // versus X.
            for (int row : {1, 2, 0}) {
                d->ListBox1->setCurrentRow(row);
                d->Button1->click();
            }
            QCOMPARE(d->Edit1->text(), QString("C2:Y"));
            QCOMPARE(d->Memo1->toPlainText(), QString("C1:X"));
            // Ok before any options are set is refused with "Please reset options.".
            d->Button4->click();
            QVERIFY(d->isVisible());

            whenShown([] {
                auto* o = modal<TNLRegOption>();
                QVERIFY(o);
                QCOMPARE(o->windowTitle(), QString("NonLinearRegression Option"));
                // Defaults of the option dialog, as formatted strings.
                QCOMPARE(o->EditFormat->text(), QString("0.0000"));
                QCOMPARE(o->EditGradTol->text(), QString("1.49e-08"));
                QCOMPARE(o->EditMaxIter->text(), QString("20000"));
                QCOMPARE(o->EditTol->text(), QString("1.00e-06"));
                QCOMPARE(o->EditStepSize->text(), QString("1.00e-05"));
                QCOMPARE(o->EditAlpha->text(), QString("0.05"));
                QVERIFY(!o->EditStart->isEnabled());
                QCOMPARE(o->ComboMethod->count(), 6);
                QCOMPARE(o->ComboMethod->currentIndex(), 0);
                // The last of the 17 models is the user-defined one; only it enables the function
                // and constant controls.
                QCOMPARE(o->ComboModel->count(), 17);
                QVERIFY(!o->ComboFunction1->isEnabled());
                o->ComboModel->setCurrentIndex(16);
                QVERIFY(o->ComboFunction1->isEnabled() && o->EditC->isEnabled());
                o->ComboFunction1->setCurrentText("LOG");
                o->ComboMethod->setCurrentIndex(1);
                // The weight dialog: a separate instance of the regression's.
                whenShown([] {
                    auto* w = modal<TRegWgt>();
                    QVERIFY(w);
                    QCOMPARE(w->windowTitle(), QString("Weights"));
                    // Row 2 is W, which is taken as the weight column.
                    w->ListBox1->setCurrentRow(2);
                    w->Button1->click();
                    w->Button2->click();
                });
                // The weight dialog's callback was queued just before this click.
                o->ButtonWeights->click();
                o->ChkBoxUseWeights->setChecked(true);
                o->Button1->click();
            });
            d->Button3->click();
            // W holds −1, so the weighted run is refused and the dialog stays open.
            d->Button4->click(); // a negative weight
            QVERIFY(d->isVisible());
            // The main dialog keeps its weight dialog and the selection made in it.
            QCOMPARE(d->NLRegWgt->Edit1->text(), QString("C3:W"));

            whenShown([] {
                auto* o = modal<TNLRegOption>();
                // Turning weights off again lets the next run pass.
                o->ChkBoxUseWeights->setChecked(false);
                o->Button1->click();
            });
            d->Button3->click();
            whenShown([] {
                auto* g = modal<TNLGph>();
                QVERIFY(g);
                // The data-fitted graph is off by default.
                QVERIFY(!g->DataFitted->isChecked());
                g->DataFitted->setChecked(true);
                g->Sca->setChecked(true);
                g->accept();
            });
            // Opens the graph dialog, then runs. The run draws two windows.
            d->Button2->click();
            d->Button4->click();
        });
        ws->registry.run("TNLRegfrm");
        // Exactly the two refusals in order; the final run adds none.
        QCOMPARE(messages.texts, (QStringList{"Please reset options.",
                                              "Value of weight must be positive or zero."}));
        QVERIFY(test::sessionContains(*ws, "Non-linear regression analysis : Y versus X"));
        QVERIFY(test::sessionContains(*ws, "User Define test"));
        QVERIFY(test::sessionContains(
            *ws, "The regression equation is :  Y = 2.0000+3.0000*LOG(X^1)+0.0000* (X^1)"));
        const auto windows = ws->charts.chartWindows();
        // The data-fitted chart is the second window.
        QCOMPARE(windows.size(), 2);
        QCOMPARE(QString::fromStdString(windows[1]->chart().caption),
                 QString("Data Fitted Graph of Y"));

        // The option dialog's Cancel forgets its settings.
        messages.texts.clear();
        // editLastDialog reopens the dialog with its options still held.
        whenShown([] {
            auto* d = modal<TNLRegfrm>();
            QVERIFY(d->NLRegOption);
            whenShown([] { modal<TNLRegOption>()->Button2->click(); });
            d->Button3->click();
            // QTRY_VERIFY processes events until the option dialog's pointer turns null, which
            // allows for deferred deletion.
            QTRY_VERIFY(!d->NLRegOption);
            // With the options gone, Ok is refused again, and Button5 then closes the dialog.
            d->Button4->click();
            QVERIFY(d->isVisible());
            d->Button5->click();
        });
        ws->registry.editLastDialog();
        // Only the new refusal, because the recorder was cleared above.
        QCOMPARE(messages.texts, QStringList{"Please reset options."});
    }

    // A fixed iterative model shows its own start values, editable; other
    // values go with the run (here one too few, which the run refuses).
    void startValues() {
        // Checks that model 7 shows editable start values, and that a run with fewer start values
        // than coefficients is refused.
        ScopedMessageRecorder messages;
        whenShown([] {
            auto* d = modal<TNLRegfrm>();
            d->Edit1->setText("C2:Y");
            d->Memo1->setPlainText("C1:X");
            whenShown([] {
                auto* o = modal<TNLRegOption>();
                // Model 7 enables the start box, prefilled with its three default start values.
                o->ComboModel->setCurrentIndex(7);
                QVERIFY(o->EditStart->isEnabled());
                QCOMPARE(o->EditStart->text(), QString("1, 10, 500"));
                // Two values for a three-coefficient model are accepted here and refused only at
                // run time.
                o->EditStart->setText("1.5, 5");
                o->Button1->click();
            });
            d->Button3->click();
            // The mismatch is reported and the dialog stays open until Button5 closes it.
            d->Button4->click();
            QVERIFY(d->isVisible());
            d->Button5->click();
        });
        ws->registry.run("TNLRegfrm");
        QCOMPARE(messages.texts,
                 QStringList{"The model has 3 coefficients; 2 start values were given."});
    }

  private:
    std::unique_ptr<test::FakeWorkspace> ws;
};

// QTEST_MAIN supplies main(). The .moc include is needed for the Q_OBJECT class in this file.
QTEST_MAIN(NonlinearDialogsTest)
#include "nonlinear_dialogs_test.moc"
