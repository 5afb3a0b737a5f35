/*
 * Exercises the Kruskal-Wallis and Friedman dialogs. Each test fills a workbook, scripts the modal
 * dialog with whenShown callbacks and checks messages, session text and charts after registry.run
 * returns. The Friedman test also checks that a graph choice made in the nested graph dialog
 * outlives a cancelled dialog through the static TFdman::FMGph and applies to the next fresh
 * dialog.
 */
#include "gui/message_box.h"
#include "gui/stats/nonparametric/rank_test_dialogs.h"
#include "support/fake_workspace.h"
#include "support/modal_dialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace tallyra;
using test::modal;
using test::whenShown;

class RankTestDialogsTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        ws = std::make_unique<test::FakeWorkspace>();
        registerRankTestDialogs(ws->registry);
    }
    void cleanup() { ws.reset(); }

    void kruskalWallis() {
        Workbook& b = ws->book;
        b.setTextRC(1, 1, "Time");
        b.setTextRC(1, 2, "Group");
        // Fifteen times in three groups a, b, c of five each, written in long form: the response
        // goes in column 1 and the group letter in column 2.
        const double values[3][5] = {
            {2.1, 3.4, 1.9, 5.0, 4.2}, {6.3, 7.1, 5.5, 8.0, 6.8}, {3.0, 2.5, 4.8, 3.9, 7.5}};
        int row = 2;
        for (int i = 0; i < 3; ++i)
            for (double v : values[i]) {
                b.setNumberRC(row, 1, v);
                b.setTextRC(row++, 2, std::string(1, char('a' + i)));
            }
        ScopedMessageRecorder messages;
        whenShown([] {
            auto* d = modal<TKWTest>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QString("Kruskal - Wallis Test"));
            QCOMPARE(d->Button5->text(), QString("&Graphs"));
            d->Button2->click(); // Ok with empty boxes
            QVERIFY(d->isVisible());
            // Select fills the focused box and moves on, so rows 0 and 1 land in the response box
            // and the factor box in turn.
            d->ListBox1->setCurrentRow(0);
            d->Button1->click();
            d->ListBox1->setCurrentRow(1);
            d->Button1->click();
            QCOMPARE(d->Edit1->text(), QString("C1:Time"));
            QCOMPARE(d->Edit3->text(), QString("C2:Group"));
            d->Button2->click();
        });
        ws->registry.run("TKWTest");
        // Only the Ok with empty boxes produced a message; the second Ok ran the test.
        QCOMPARE(messages.texts, QStringList{"Invalid row factor.Too few items!"});
        QVERIFY(test::sessionContains(*ws, "Kruskal-Wallis Test:Time versus Group"));
        QVERIFY(test::sessionContains(*ws, "H = 7.2200\tDF = 2\tP = 0.0271"));
    }

    void friedmanKeepsItsGraphChoiceAfterCancel() {
        Workbook& b = ws->book;
        b.setTextRC(1, 1, "Score");
        b.setTextRC(1, 2, "Treatment");
        b.setTextRC(1, 3, "Block");
        // Each row is a block holding the three treatments' scores; treatment rank sums are 5, 8
        // and 11, so S = 12/(4·3·4)·(25+64+121) − 3·4·4 = 52.5 − 48 = 4.5 on 2 df, the line
        // checked below.
        const double values[4][3] = {{1, 2, 3}, {1, 3, 2}, {1, 2, 3}, {2, 1, 3}};
        int row = 2;
        for (int blk = 0; blk < 4; ++blk)
            for (int t = 0; t < 3; ++t, ++row) {
                b.setNumberRC(row, 1, values[blk][t]);
                b.setTextRC(row, 2, std::string(1, char('A' + t)));
                b.setNumberRC(row, 3, blk + 1);
            }

        // Tick Boxplot in the graph dialog, then cancel the Friedman dialog.
        whenShown([] {
            auto* d = modal<TFdman>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QString("Friedman"));
            QCOMPARE(d->RFLabel->text(), QString("&Treatment : "));
            QCOMPARE(d->CFLabel->text(), QString("&Blocks :"));
            // Queued inside the outer callback so it runs when Button4 opens the graph dialog on
            // top.
            whenShown([] {
                auto* g = qobject_cast<TGph*>(QApplication::activeModalWidget());
                QVERIFY(g);
                g->Boxp->setChecked(true);
                g->accept();
            });
            d->Button4->click();
            d->Button3->click();
        });
        ws->registry.run("TFdman");
        // The static graph setting survives the cancelled dialog.
        QVERIFY(TFdman::FMGph);

        // A fresh dialog still draws the chosen chart.
        whenShown([] {
            auto* d = modal<TFdman>();
            // The boxes start empty, which shows this is a new dialog and not the cancelled one.
            QCOMPARE(d->RpEdit->text(), QString());
            d->RpEdit->setText("C1:Score");
            d->RFEdit->setText("C2:Treatment");
            d->CFEdit->setText("C3:Block");
            d->Button2->click();
        });
        ws->registry.run("TFdman");
        QVERIFY(test::sessionContains(*ws, "Friedman Test : Score versus Treatment,Block"));
        QVERIFY(test::sessionContains(*ws, "S = 4.5000\tDF = 2\tP = 0.1054"));
        // One sub-window: the boxplot chosen through the remembered graph setting.
        QCOMPARE(ws->area.subWindowList().size(), 1);
        QCOMPARE(QString::fromStdString(ws->context.chart(0).caption), QString("Boxplot of Score"));
        // The static is deleted here so its choice does not reach the next test.
        delete TFdman::FMGph;
    }

  private:
    std::unique_ptr<test::FakeWorkspace> ws;
};

QTEST_MAIN(RankTestDialogsTest)
#include "rank_test_dialogs_test.moc"
