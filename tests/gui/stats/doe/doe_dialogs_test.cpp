/*
 * Tests the design-of-experiments dialogs: building full and fractional factorial designs through
 * nested factor dialogs, analysing an eight-run layout with and without interactions, and drawing
 * main-effects and interaction plots. Each test queues whenShown callbacks, nested when a dialog
 * opens a factor, interaction or graph dialog, then calls registry.run and checks the worksheet,
 * messages, session text or chart specs. Most cases first provoke a refusal to show that the
 * dialog stays open and accepts corrected input afterwards.
 */
#include "core/stats/doe/run_order.h"
#include "gui/message_box.h"
#include "gui/stats/doe/design_dialogs.h"
#include "gui/stats/doe/factorial_dialogs.h"
#include "support/fake_workspace.h"
#include "support/modal_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

using namespace tallyra;
using test::modal;
using test::whenShown;

namespace {

void setGridCell(QTableWidget* grid, int row, int col, const QString& text) {
    // The grid takes ownership of the new item.
    grid->setItem(row, col, new QTableWidgetItem(text));
}

// Y and the L8 columns A, B, AB, C, AC, BC, D at levels 1 and 2.
void fillL8(Workbook& b) {
    const char* names[] = {"Y", "A", "B", "AB", "C", "AC", "BC", "D"};
    for (int c = 0; c < 8; ++c) b.setTextRC(1, c + 1, names[c]);
    const double y[] = {10.1, 12.3, 9.8, 15.2, 11.0, 13.7, 10.4, 16.9};
    for (int r = 0; r < 8; ++r) {
        // The bits of r give the levels of A, B and C, and the other columns are their XORs; for r
        // = 3, a = b = 1 and c = 0, so the row reads A 2, B 2, AB 1, C 1, AC 2, BC 2, D 1.
        const int a = r & 1, bb = (r >> 1) & 1, c = (r >> 2) & 1;
        // Each column therefore has four runs at each level.
        const int cols[] = {a, bb, a ^ bb, c, a ^ c, bb ^ c, a ^ bb ^ c};
        b.setNumberRC(r + 2, 1, y[r]);
        for (int j = 0; j < 7; ++j) b.setNumberRC(r + 2, j + 2, 1 + cols[j]);
    }
}

} // namespace

class DoeDialogsTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        ws = std::make_unique<test::FakeWorkspace>();
        registerDoeDialogs(ws->registry);
    }
    void cleanup() { ws.reset(); }

    void fullFactorial() {
        setRunOrderState(1);
        ScopedMessageRecorder messages;
        whenShown([] {
            auto* d = modal<TFullDOE>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QString("Full Factorial Design"));
            d->RepCom->setCurrentIndex(1); // 2 replicates: 8 runs
            QCOMPARE(d->BlocCom->count(), 3); // 1, 2, 4
            d->BlocCom->setCurrentIndex(1);
            d->Button2->click(); // no factor dialog yet: refused, stays open
            QVERIFY(d->isVisible());
            whenShown([] {
                auto* f = modal<TFactors>();
                QVERIFY(f);
                // The default factor grid has two factor rows.
                QCOMPARE(f->StringGrid1->rowCount(), 2);
                QCOMPARE(f->StringGrid1->item(1, 1)->text(), QString("B"));
                QCOMPARE(f->StringGrid1->item(0, 2)->text(), QString("-1"));
                // Renames the first factor; the name must reach the worksheet header in column 4.
                setGridCell(f->StringGrid1, 0, 1, "Temp");
                f->Button1->click();
            });
            d->Button1->click();
            // Accepting the factor dialog leaves its result on d->Factors, which lets the next Ok
            // go ahead.
            QVERIFY(d->Factors);
            d->Button2->click();
        });
        ws->registry.run("TFullDOE");
        QCOMPARE(messages.texts, QStringList{"Please reset factors."});
        const Workbook& b = ws->book;
        QCOMPARE(b.textRC(1, 4), std::string("Temp"));
        // A header plus 8 runs: 2 factors at 2 levels, with 2 replicates.
        QCOMPARE(b.lastRow(), 9);
        for (int r = 2; r <= 9; ++r)
            QCOMPARE(b.numberRC(r, 3), b.numberRC(r, 2) <= 4 ? 1.0 : 2.0);
        QVERIFY(ws->changes > 0);

        // The general design through its own factor dialog; a worksheet
        // holding data sends the design to a new one.
        whenShown([] {
            auto* d = modal<TFullDOE>();
            d->GeneralButton->setChecked(true);
            // The block choice is disabled for the general design.
            QVERIFY(!d->BlocCom->isEnabled());
            whenShown([] {
                auto* g = modal<TGFactors>();
                QVERIFY(g);
                QCOMPARE(g->windowTitle(), QString("General Design - Factors"));
                setGridCell(g->StringGrid1, 0, 2, "6");
                // Level names are accepted separated by spaces or by commas, as the two rows show.
                setGridCell(g->StringGrid1, 0, 3, "a b");
                setGridCell(g->StringGrid1, 1, 2, "3");
                setGridCell(g->StringGrid1, 1, 3, "10,20,30");
                g->Button1->click(); // 6 levels: refused, stays open
                QVERIFY(g->isVisible());
                setGridCell(g->StringGrid1, 0, 2, "2");
                g->Button1->click();
            });
            d->Button1->click();
            d->Button2->click();
        });
        ws->registry.run("TFullDOE");
        QCOMPARE(messages.texts.last(),
                 QString("The number of levels must be an integer between 2 and 5."));
        QCOMPARE(ws->book.textRC(1, 4), std::string("Temp")); // untouched
        QCOMPARE(ws->context.newWorkbooks().size(), std::size_t(1));
        QCOMPARE(ws->context.newWorkbooks()[0]->lastRow(), 13); // 2 × 3 levels, 2 replicates
    }

    void fractionalFactorial() {
        ScopedMessageRecorder messages;
        whenShown([] {
            auto* d = modal<TFracDOE>();
            QVERIFY(d);
            QCOMPARE(d->ListBox1->count(), 1);
            // With the default three factors, only the half fraction of four runs is offered.
            QCOMPARE(d->ListBox1->item(0)->text(), QString("1/2 fraction\t\t4\t\t2**(3-1)"));
            d->FactorCom->setCurrentText("7");
            // Seven factors offer four fractions, and the first row is selected again.
            QCOMPARE(d->ListBox1->count(), 4);
            QCOMPARE(d->ListBox1->currentRow(), 0);
            d->ListBox1->setCurrentRow(3); // 1/16: 8 runs
            // The factor dialog is accepted with its defaults.
            whenShown([] { modal<TFactors>()->Button1->click(); });
            d->Button1->click();
            d->FactorCom->setCurrentText("6"); // forgets the factors
            d->FactorCom->setCurrentText("7");
            // Ok with the forgotten factors gives the single reset message checked below.
            d->Button2->click();
            QVERIFY(d->isVisible());
            whenShown([] { modal<TFactors>()->Button1->click(); });
            d->Button1->click();
            // The 1/16 fraction is selected again before Ok.
            d->ListBox1->setCurrentRow(3);
            d->Button2->click();
        });
        ws->registry.run("TFracDOE");
        QCOMPARE(messages.texts, QStringList{"Please reset factors."});
        // A header plus the 8 runs of the 1/16 fraction, with the last of nine columns headed G.
        QCOMPARE(ws->book.lastRow(), 9);
        QCOMPARE(ws->book.lastCol(), 9);
        QCOMPARE(ws->book.textRC(1, 9), std::string("G"));
    }

    void factorialAnalysisWithInteraction() {
        fillL8(ws->book);
        ScopedMessageRecorder messages;
        whenShown([] {
            auto* d = modal<TAFE>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QString("Analyze Factorial Design - Equal Level Size"));
            QCOMPARE(d->Button5->text(), QString("&Interaction"));
            QVERIFY(!d->Memo2->isVisible());
            d->Edit1->setText("C1:Y");
            d->Memo1->setPlainText("C2:A\nC3:B");
            whenShown([] {
                auto* i = modal<TIntt>();
                QVERIFY(i);
                // Two factors give one possible interaction, A X B.
                QCOMPARE(i->StringGrid1->rowCount(), 1);
                QCOMPARE(i->StringGrid1->item(0, 0)->text(), QString("A X B"));
                QVERIFY(!i->ListBox1->isEnabled());
                // The checkbox enables the column list for naming an interaction column.
                i->CheckBox1->setChecked(true);
                QVERIFY(i->ListBox1->isEnabled());
                i->Button2->click(); // nothing entered: refused
                QVERIFY(i->isVisible());
                // List rows follow the columns, so row 3 is C4:AB.
                i->ListBox1->setCurrentRow(3); // C4:AB
                i->Button1->click();
                QCOMPARE(i->StringGrid1->item(0, 1)->text(), QString("C4:AB"));
                i->Button2->click();
            });
            d->Button5->click();
            d->Button2->click();
        });
        ws->registry.run("TAFE");
        QCOMPARE(messages.texts, QStringList{"Specify some variables to interaction columns."});
        QVERIFY(test::sessionContains(*ws, "Analysis of Variance for Y"));
        QVERIFY(test::sessionContains(*ws, "A X B\t1\t"));
        // Eight runs leave 7 df; A, B and A X B take 1 each, so error keeps 4.
        QVERIFY(test::sessionContains(*ws, "error\t4\t"));
    }

    void mixedAnalysis() {
        fillL8(ws->book);
        // Row 2 is run r = 0, so A now has three 1s and five 2s.
        ws->book.setNumberRC(2, 2, 2); // A unequal: refused, dialog stays
        ScopedMessageRecorder messages;
        whenShown([] {
            auto* d = modal<TMix>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QString("Analyze Factorial Design - Mixture"));
            QVERIFY(!d->Button5->isVisible());
            d->Edit1->setText("C1:Y");
            d->Memo1->setPlainText("C2:A\nC3:B\nC5:C");
            d->Button2->click();
            QVERIFY(d->isVisible());
            // Restores the balanced A column through the active workbook while the dialog is still
            // open.
            Workspace::current()->activeWorkbook()->setNumberRC(2, 2, 1);
            d->Button2->click();
        });
        ws->registry.run("TMix");
        QCOMPARE(messages.texts, QStringList{"The size of each level is not equal."});
        // A, B and C take 1 df each from 7, leaving 4 for error.
        QVERIFY(test::sessionContains(*ws, "error\t4\t"));
    }

    void mainEffectsPlotFromBothMenus() {
        fillL8(ws->book);
        // The same dialog class is reached from two registry keys.
        for (const char* key : {"TMEPlot", "TMEPlot.Anova"}) {
            whenShown([] {
                auto* d = modal<TMEPlot>();
                QVERIFY(d);
                QCOMPARE(d->windowTitle(), QString("Main Effects Plot"));
                d->Edit1->setText("C1:Y");
                d->Memo1->setPlainText("C2:A\nC3:B");
                d->Button2->click();
            });
            ws->registry.run(key);
        }
        // Each run opens its own chart window.
        QCOMPARE(ws->charts.chartWindows().size(), qsizetype(2));
        const ChartSpec chart = ws->context.chart(0);
        QCOMPARE(chart.caption, std::string("Main Effects Plot: Y"));
        QCOMPARE(chart.series.size(), std::size_t(3));
        QCOMPARE(chart.bottom.labels.size(), std::size_t(4));
        // Two instances: one per menu.
        QVERIFY(ws->registry.instance("TMEPlot") != ws->registry.instance("TMEPlot.Anova"));
    }

    void interactionPlot() {
        fillL8(ws->book);
        whenShown([] {
            auto* d = modal<TIntPlot>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QString("Interaction Plot"));
            QCOMPARE(d->RFLabel->text(), QString("First Factor : "));
            QVERIFY(!d->Button4->isVisible());
            d->RpEdit->setText("C1:Y");
            d->RFEdit->setText("C2:A");
            d->CFEdit->setText("C3:B");
            d->Button2->click();
        });
        ws->registry.run("TIntPlot.Anova");
        QCOMPARE(ws->charts.chartWindows().size(), qsizetype(1));
        const ChartSpec chart = ws->context.chart(0);
        QCOMPARE(chart.title, std::string("Interaction Plot for Y"));
        // Two series, the first named for level 1 of A.
        QCOMPARE(chart.series.size(), std::size_t(2));
        QCOMPARE(chart.series[0].title, std::string("A: 1"));
    }

  private:
    std::unique_ptr<test::FakeWorkspace> ws;
};

QTEST_MAIN(DoeDialogsTest)
#include "doe_dialogs_test.moc"
