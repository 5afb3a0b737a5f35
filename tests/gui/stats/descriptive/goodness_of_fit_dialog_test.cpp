/*
 * Checks the goodness-of-fit dialog end to end: its defaults, a refusal that keeps the dialog
 * open, a refusal raised after Ok closes it that reshows the same instance with its settings, and
 * a final run that writes the report and opens the fit plot plus the histogram chosen in the graph
 * dialog.
 */
#include "gui/message_box.h"
#include "gui/stats/descriptive/goodness_of_fit_dialog.h"
#include "support/fake_workspace.h"
#include "support/modal_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using namespace tallyra;
using test::modal;
using test::whenShown;

class GoodnessOfFitDialogTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        ws = std::make_unique<test::FakeWorkspace>();
        // Registered directly under its class name, so run("TGoFfrm") builds the dialog with the
        // given parent.
        ws->registry.add("TGoFfrm", [](QWidget* p) { return new TGoFfrm(p); });
        // C1 Length: 40 values around 10, one of them above 1 for Beta.
        Workbook& b = ws->book;
        b.setTextRC(1, 1, "Length");
        for (int i = 1; i <= 40; ++i)
            b.setNumberRC(i + 1, 1, 10 + std::sin(i * 2.3) + 0.05 * i);
    }
    void cleanup() { ws.reset(); }

    void okRunsTheTestAfterRefusals() {
        ScopedMessageRecorder messages;
        whenShown([] {
            auto* d = modal<TGoFfrm>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QString("Goodness of Fit"));
            QCOMPARE(d->Button5->text(), QString("&Graphs"));
            QCOMPARE(d->DTComBox->count(), 6);
            QCOMPARE(d->DTComBox->currentText(), QString("Normal"));
            QCOMPARE(d->NoBin->value(), 25);
            QCOMPARE(d->Edit5->text(), QString("0.05"));
            d->Button2->click(); // no variable: refused, the dialog stays
            QVERIFY(d->isVisible());
            d->ListBox1->setCurrentRow(0);
            d->Button1->click();
            QCOMPARE(d->Edit1->text(), QString("C1:Length"));
            d->DTComBox->setCurrentText("Beta");
            d->NoBin->setValue(8);
            d->Button2->click(); // closes; the data leave Beta's support: back again
            whenShown([d] {
                QCOMPARE(modal<TGoFfrm>(), d);
                // The bin count set before the refusal is kept on the reshown dialog.
                QCOMPARE(d->NoBin->value(), 8);
                d->DTComBox->setCurrentText("Normal");
                d->Edit5->setText("0.10");
                whenShown([] {
                    auto* g = qobject_cast<TGph*>(QApplication::activeModalWidget());
                    QVERIFY(g);
                    g->Hisg->setChecked(true);
                    g->accept();
                });
                // Button5 opens the graph dialog, which the callback queued just above answers.
                d->Button5->click();
                d->Button2->click();
            });
        });
        ws->registry.run("TGoFfrm");
        // Messages arrive in order: first the Ok with no variable, then the Beta rejection.
        QCOMPARE(messages.texts,
                 (QStringList{"Data null or error.",
                              "Beta fit: every value must lie strictly between 0 and 1."}));
        QVERIFY(test::sessionContains(*ws, "Chi-Squared Goodness-of-Fit test : Length\n\n"
                                           "Ho: Distribution fits the data\n"
                                           "Ha: Distribution does not fit the data\n\n"
                                           "Tested significance : "));
        QVERIFY(test::sessionContains(*ws, "Alpha : 0.10\nData "));
        // Only the successful run opened charts: the fit plot, then the histogram.
        QCOMPARE(ws->area.subWindowList().size(), 2);
        QCOMPARE(QString::fromStdString(ws->context.chart(0).caption),
                 QString("Goodness of Fit plot for Length"));
        // Eight plotted points, one per bin, from the NoBin value kept across the refusal.
        QCOMPARE(ws->context.chart(0).series[0].y.size(), std::size_t(8));
        QCOMPARE(QString::fromStdString(ws->context.chart(1).caption),
                 QString("Histogram of Length"));
    }

private:
    std::unique_ptr<test::FakeWorkspace> ws;
};

QTEST_MAIN(GoodnessOfFitDialogTest)
#include "goodness_of_fit_dialog_test.moc"
