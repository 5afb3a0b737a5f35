/*
 * Tests the dialogs for the contour, 3-D dot, surface and bubble plots through a fake workspace
 * with a four-column sheet. Each test queues a handler with whenShown before calling registry.run
 * with the dialog's name. The handler drives the modal dialog when it appears, so it has to be
 * queued before the run that shows it. Once run returns, the test checks the recorded messages and
 * the chart windows held by the workspace's context. cleanup deletes the chart options instance
 * and the workspace, then flushes deferred deletes, so that no dialog or window carries over into
 * the next test.
 */
#include "gui/charts/chart_options_dialog.h"
#include "gui/charts/my_chart.h"
#include "gui/charts/plot3d_dialogs.h"
#include "gui/message_box.h"
#include "support/fake_workspace.h"
#include "support/modal_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

#include <qcustomplot.h>

using namespace tallyra;
using test::modal;
using test::whenShown;

namespace {

// Selects the list row and presses "&Select".
void select(TPlot3DDialog* d, int row) {
    // Rows follow the sheet's columns, so row 0 is C1:Height, row 1 is C2:Width and row 2 is
    // C3:Depth.
    d->ListBox1->setCurrentRow(row);
    d->Button1->click();
}

} // namespace

class Plot3DDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        ws = std::make_unique<test::FakeWorkspace>();
        const char* names[] = {"Height", "Width", "Depth", "Radius"};
        for (int c = 1; c <= 4; ++c)
            ws->book.setTextRC(1, c, names[c - 1]);
        for (int i = 0; i < 9; ++i) {
            // Height is (i%3)² + (i/3)², Width is i/3 and Depth is i%3, written from row 2 down.
            // For example i = 5 gives Height 4 + 1 = 5, Width 1 and Depth 2 in row 7.
            ws->book.setNumberRC(i + 2, 1, (i % 3) * (i % 3) + (i / 3) * (i / 3));
            ws->book.setNumberRC(i + 2, 2, i / 3);
            ws->book.setNumberRC(i + 2, 3, i % 3);
            // Radius runs from -1 to 7, so only sheet row 2 holds a negative radius, which the
            // bubble test relies on.
            ws->book.setNumberRC(i + 2, 4, i - 1); // negative in its first row
        }
        registerPlot3DDialogs(ws->registry);
        ws->area.resize(1200, 900);
    }
    void cleanup() {
        delete TChartOpt::instance();
        ws.reset();
        // Widgets released with deleteLater are only destroyed here, before the next init builds a
        // fresh workspace.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Captions, labels and buttons as each dialog shows them, and Select
    // filling Z, Y, X in turn.
    void dialogsShowTheirLabelsAndCycleTheBoxes() {
        struct Case {
            const char* name;
            const char* caption;
            const char* zLabel;
            const char* rowLabel;
            const char* button; // empty: hidden
        };
        const Case cases[] = {
            {"TCont", "Contour Plot", "Z : ", "Beginning Row :", "&Edit Attributes"},
            {"TDot3D", "3D Dot Plot", "Z : ", "Row of Beginning  :", "O&ption"},
            {"TSufPlot", "3D Surface Plot", "Z : ", "Row of Beginning  :", ""},
            {"TBubblefrm", "Bubble", "Radius :", "Row of Beginning  :", ""},
        };
        for (const Case& c : cases) {
            whenShown([&c] {
                auto* d = modal<TPlot3DDialog>();
                QVERIFY(d);
                QCOMPARE(d->windowTitle(), QString(c.caption));
                QCOMPARE(d->RpLabel->text(), QString(c.zLabel));
                QCOMPARE(d->RFLabel->text(), QString("Y :"));
                QCOMPARE(d->CFLabel->text(), QString("X :"));
                bool rowLabel = false;
                for (QLabel* l : d->findChildren<QLabel*>())
                    rowLabel = rowLabel || (l->buddy() == d->BgRow && l->text() == c.rowLabel);
                QVERIFY2(rowLabel, c.name);
                QCOMPARE(d->Button4->isVisibleTo(d), *c.button != 0);
                if (*c.button)
                    QCOMPARE(d->Button4->text(), QString(c.button));
                // Three presses on rows 0, 1 and 2 must land in Z, Y and X in that order, as the
                // three comparisons below check.
                select(d, 0);
                select(d, 1);
                select(d, 2);
                QCOMPARE(d->RpEdit->text(), QString("C1:Height"));
                QCOMPARE(d->RFEdit->text(), QString("C2:Width"));
                QCOMPARE(d->CFEdit->text(), QString("C3:Depth"));
                // Closing the dialog lets run return so that the loop can go on to the next case.
                d->Button3->click();
            });
            ws->registry.run(c.name);
        }
    }

    // Attributes: a smoothing out of range keeps the attribute dialog open;
    // "Lines" with 32 reach the plot; Cancel of the contour dialog forgets them.
    void contourWithAttributesDrawsAndCancelForgetsThem() {
        ScopedMessageRecorder messages;
        whenShown([] {
            auto* d = modal<TCont>();
            QVERIFY(d);
            // This nested handler serves the attribute dialog, which Button4 opens modally while
            // the contour dialog is still showing.
            whenShown([] {
                auto* a = modal<TContAttb>();
                QVERIFY(a);
                QCOMPARE(a->windowTitle(), QString("Contour Plot - Attributes"));
                QCOMPARE(a->SmEdit->text(), QString("0"));
                // Index 1 is the Lines style, which the grid check further down expects.
                a->ContStyle->setCurrentIndex(1);
                a->SmEdit->setText("33");
                a->Button1->click();
                // A smoothing of 33 is refused, so the dialog stays open and the refusal is the
                // only message recorded.
                QVERIFY(a->isVisible());
                a->SmEdit->setText("32");
                a->Button1->click();
            });
            d->Button4->click();
            QVERIFY(d->ContAttb);
            d->RpEdit->setText("C1:Height");
            d->RFEdit->setText("C2:Width");
            d->CFEdit->setText("C3:Depth");
            d->Button2->click();
        });
        ws->registry.run("TCont");
        QCOMPARE(messages.texts, QStringList{kInvalidSmoothing});
        TMyChart* window = ws->context.chartWindow(0);
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QString("Contour plot Height*Width*Depth"));
        const GridChart& grid = *window->chart().grid;
        QCOMPARE(grid.contourStyle, ContourStyle::Lines);
        QCOMPARE(grid.smoothing, 32);
        QCOMPARE(grid.columnCount, 3);
        // Iso-lines were drawn as curves.
        QVERIFY(window->Chart1->plottableCount() > 0);
        QVERIFY(qobject_cast<QCPCurve*>(window->Chart1->plottable(0)));
        QCOMPARE(window->parentWidget()->size(), kChartWindowSize);

        // The attributes serve the next plot too, until Cancel.
        auto* d = qobject_cast<TCont*>(ws->registry.instance("TCont"));
        QVERIFY(d && d->ContAttb);
        // QPointer becomes null once the attribute dialog is destroyed, so the check below sees
        // whether Cancel dropped it.
        QPointer<TContAttb> attributes = d->ContAttb;
        whenShown([] { modal<TCont>()->Button3->click(); });
        ws->registry.run("TCont");
        // A deleteLater only takes effect when deferred deletes are flushed here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!attributes);
    }

    // Refused data keep the dialog open with nothing drawn; the 3-D dot plot
    // opens an ordinary chart window.
    void bubbleRefusesANegativeRadiusAndDotPlotDraws() {
        ScopedMessageRecorder messages;
        whenShown([] {
            auto* d = modal<TBubblefrm>();
            d->RpEdit->setText("C4:Radius");
            d->RFEdit->setText("C2:Width");
            // Z and X both name C4, which produces the first expected message.
            d->CFEdit->setText("C4:Radius");
            d->Button2->click();
            QVERIFY(d->isVisible());
            // With C4, C2 and C3 all different, row 2's radius of -1 now produces the second
            // message.
            d->CFEdit->setText("C3:Depth");
            d->Button2->click();
            QVERIFY(d->isVisible());
            // Starting at row 3 skips the negative row and leaves rows 3 to 10, which is the 8
            // rows checked below.
            d->BgRow->setText("3");
            d->Button2->click();
        });
        ws->registry.run("TBubblefrm");
        QCOMPARE(messages.texts,
                 QStringList({"Use different columns for each of the following: Z ,Y and X.",
                              "Negative radius at row 2: a bubble's radius cannot be negative."}));
        TMyChart* bubble = ws->context.chartWindow(0);
        QVERIFY(bubble);
        QCOMPARE(bubble->windowTitle(), QString("Bubble"));
        QCOMPARE(bubble->chart().grid->rowCount, 8);
        QVERIFY(!bubble->Chart1->legend->visible());

        whenShown([] {
            auto* d = modal<TDot3D>();
            d->RpEdit->setText("C1:Height");
            d->RFEdit->setText("C2:Width");
            d->CFEdit->setText("C3:Depth");
            d->Button2->click();
        });
        ws->registry.run("TDot3D");
        // Index 1 refers to the dot plot, since the bubble chart took index 0.
        TMyChart* dots = ws->context.chartWindow(1);
        QVERIFY(dots);
        QCOMPARE(dots->windowTitle(), QString("3D dot plot Height*Width*Depth"));
        QCOMPARE(dots->chart().view3DPercent, 50);
        auto* graph = qobject_cast<QCPGraph*>(dots->Chart1->plottable(0));
        QVERIFY(graph);
        QCOMPARE(graph->dataCount(), 9);
        // The depth shifts the far points to the right of their x.
        QVERIFY(graph->data()->at(8)->key > 2);
        QVERIFY(dots->Chart1->itemCount() > 0); // the depth axis
    }

private:
    std::unique_ptr<test::FakeWorkspace> ws;
};

QTEST_MAIN(Plot3DDialogsTest)
#include "plot3d_dialogs_test.moc"
