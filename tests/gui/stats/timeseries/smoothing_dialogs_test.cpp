/*
 * Runs each smoothing and forecasting dialog on one twelve-value column. It checks refusal
 * messages, report text, chart captions, and the names of the columns the storage dialog writes
 * from C2 onward. pickSeries and tickStorage share the steps common to every dialog: choosing the
 * series, enabling the forecast boxes, and ticking storage boxes through a modal storage dialog
 * queued with whenShown. Some refusals happen only after the dialog closes, and the same dialog
 * instance then returns; those tests queue a second whenShown inside the first.
 */
#include "core/stats/timeseries/time_series_run.h"
#include "gui/charts/my_chart.h"
#include "gui/message_box.h"
#include "gui/stats/timeseries/smoothing_dialogs.h"
#include "support/fake_workspace.h"
#include "support/modal_dialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <functional>

using namespace tallyra;
using test::modal;
using test::whenShown;

namespace {

// Ticks the storage boxes `ticked` (by index) in the storage dialog that
// `open` shows, then keeps the choices with Ok.
void tickStorage(QPushButton* open, std::vector<int> ticked) {
    // This must be queued before open->click(), which blocks in the storage dialog; the indices
    // select boxes through seriesBox.
    whenShown([ticked] {
        auto* st = modal<TStorageDialog>();
        QVERIFY(st);
        for (int i : ticked)
            st->seriesBox(i)->setChecked(true);
        st->Button1->click();
    });
    // Returns only after Ok has closed the storage dialog.
    open->click();
}

// Picks the first column and fills the forecast boxes.
void pickSeries(TTimeSeriesDialog* d, const QString& count, const QString& origin) {
    // Button1 copies the selected column into Edit1.
    d->ListBox1->setCurrentRow(0);
    d->Button1->click();
    QCOMPARE(d->Edit1->text(), QString("C1:Sales"));
    // The forecast count and origin boxes are enabled only while CheckBox1 is ticked.
    QVERIFY(!d->Edit3->isEnabled() && !d->Edit4->isEnabled());
    d->CheckBox1->setChecked(true);
    QVERIFY(d->Edit3->isEnabled() && d->Edit4->isEnabled());
    d->Edit3->setText(count);
    d->Edit4->setText(origin);
}

// Collects the captions in the order the chart windows are listed.
QStringList chartCaptions(test::FakeWorkspace& ws) {
    QStringList captions;
    for (TMyChart* chart : ws.charts.chartWindows())
        captions << QString::fromStdString(chart->chart().caption);
    return captions;
}

} // namespace

class SmoothingDialogsTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        ws = std::make_unique<test::FakeWorkspace>();
        registerSmoothingDialogs(ws->registry);
        ws->book.setTextRC(1, 1, "Sales");
        // Twelve values in row 2 onward; the Winters test's seasonal-length limit depends on this
        // count.
        const double y[] = {10, 20, 15, 30, 12, 24, 18, 35, 14, 27, 21, 40};
        for (int i = 0; i < 12; ++i)
            ws->book.setNumberRC(i + 2, 1, y[i]);
    }
    void cleanup() { ws.reset(); }

    void trend() {
        // The counter is read before the run because the stored names end in this number, so the
        // check does not depend on how many runs came before.
        const int run = storageRunCounter("trend").current();
        ScopedMessageRecorder messages;
        whenShown([] {
            auto* d = modal<TTrend>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QString("Trend Analysis"));
            QVERIFY(d->RadioGroup1[0]->isChecked());
            pickSeries(d, "x", "12");
            d->Button2->click(); // not an integer: refused with the dialog open
            QVERIFY(d->isVisible());
            d->Edit3->setText("2");
            d->Edit4->setText("2");
            tickStorage(d->Button4, {0, 1, 2});
            d->Button2->click(); // closes; origin 2 is refused and the dialog comes back
            // The refused origin reopens the same instance, so d is reused and compared.
            whenShown([d] {
                QCOMPARE(modal<TTrend>(), d);
                d->Edit4->setText("12");
                d->Button2->click();
            });
        });
        ws->registry.run("TTrend");
        // The second message starts with a space, and both must match exactly.
        QCOMPARE(messages.texts,
                 (QStringList{"Not a number or empty value in forecast's options.",
                              " Illegal forecast origin.Use a single integer constant > 2."}));
        QVERIFY(test::sessionContains(*ws, "Trend Analysis:Sales"));
        QVERIFY(test::sessionContains(*ws, "Row\tPeriod\tForecast"));
        QCOMPARE(chartCaptions(*ws), QStringList{"Trend Analysis: Sales"});
        const std::string r = std::to_string(run);
        // Storage boxes 0, 1 and 2 fill C2, C3 and C4 in box order.
        QCOMPARE(ws->book.textRC(1, 2), "FITS" + r);
        QCOMPARE(ws->book.textRC(1, 3), "RESI" + r);
        QCOMPARE(ws->book.textRC(1, 4), "FORE" + r);
        // Storing columns must register a workspace change.
        QVERIFY(ws->changes > 0);
    }

    void movingAverage() {
        ScopedMessageRecorder messages;
        whenShown([] {
            auto* d = modal<TMovAvg>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QString("Moving Average"));
            pickSeries(d, "1", "12");
            d->Button2->click(); // no length
            QVERIFY(d->isVisible());
            d->Edit5->setText("3");
            tickStorage(d->Button4, {0});
            d->Button2->click();
        });
        ws->registry.run("TMovAvg");
        // Only the missing length is refused; count 1 and origin 12 pass.
        QCOMPARE(messages.texts, QStringList{"Not a number or empty value for MA length."});
        QVERIFY(test::sessionContains(*ws, "Length: 3"));
        QCOMPARE(chartCaptions(*ws), QStringList{"Moving Average: Sales"});
        QCOMPARE(ws->book.textRC(1, 2).substr(0, 4), std::string("AVER"));
        // With length 3, the second value has no full window of three, and its cell holds "*".
        QCOMPARE(ws->book.textRC(3, 2), std::string("*"));
    }

    void singleExp() {
        whenShown([] {
            auto* d = modal<TSgExpSM>();
            QVERIFY(d);
            // These are the defaults before any entry.
            QCOMPARE(d->Edit5->text(), QString("0.2"));
            QCOMPARE(d->Edit6->text(), QString("6"));
            pickSeries(d, "2", "12");
            d->Edit5->setText("0.20");
            tickStorage(d->Button4, {0, 1});
            d->Button2->click();
        });
        ws->registry.run("TSgExpSM");
        // The report echoes alpha exactly as typed, "0.20", not reformatted.
        QVERIFY(test::sessionContains(*ws, "Alpha: 0.20"));
        QCOMPARE(chartCaptions(*ws), QStringList{"Single Exponential Smoothing: Sales"});
        QCOMPARE(ws->book.textRC(1, 2).substr(0, 4), std::string("SMOO"));
        QCOMPARE(ws->book.textRC(1, 3).substr(0, 4), std::string("FITS"));
    }

    void doubleExp() {
        ScopedMessageRecorder messages;
        whenShown([] {
            auto* d = modal<TDbExpSM>();
            QVERIFY(d);
            pickSeries(d, "2", "12");
            // 0 is outside the accepted range, greater than 0 and at most 1.
            d->Edit6->setText("0");
            d->Button2->click();
            QVERIFY(d->isVisible());
            d->Edit6->setText("0.5");
            // Boxes 1 and 2 are stored in C2 and C3; columns start at C2 whichever boxes are
            // ticked.
            tickStorage(d->Button4, {1, 2});
            d->Button2->click();
        });
        ws->registry.run("TDbExpSM");
        QCOMPARE(messages.texts,
                 QStringList{"Invalid weight.\nUse a single numeric constant > 0 and <= 1."});
        QVERIFY(test::sessionContains(*ws, "Gamma (trend): 0.5"));
        QCOMPARE(chartCaptions(*ws), QStringList{"Double Exponential Smoothing: Sales"});
        QCOMPARE(ws->book.textRC(1, 2).substr(0, 4), std::string("Leve"));
        QCOMPARE(ws->book.textRC(1, 3).substr(0, 4), std::string("Tren"));
    }

    void winters() {
        ScopedMessageRecorder messages;
        whenShown([] {
            auto* d = modal<TWMtd>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QString("Winters' Method (Multiplicative Version) "));
            pickSeries(d, "3", "12");
            d->Edit7->setText("10"); // too long for 12 values: refused after closing
            tickStorage(d->Button4, {3});
            d->Button2->click();
            whenShown([d] {
                d->Edit7->setText("4");
                d->Button2->click();
            });
        });
        ws->registry.run("TWMtd");
        // 12 − 2 = 10, and 10 is not below 10, so the length is refused; 4 then passes.
        QCOMPARE(
            messages.texts,
            QStringList{"Invalid seasonal length.Seasonal length must be an integer < N - 2."});
        // Delta was never edited, so its default is reported.
        QVERIFY(test::sessionContains(*ws, "Delta (seasonal): 0.2"));
        QCOMPARE(chartCaptions(*ws), QStringList{"Winters' Method: Sales"});
        QCOMPARE(ws->book.textRC(1, 2).substr(0, 4), std::string("SEAS"));
    }

    void decomposition() {
        whenShown([] {
            auto* d = modal<TDecomp>();
            QVERIFY(d);
            pickSeries(d, "4", "12");
            d->Edit5->setText("4");
            // Three ticked boxes yield three columns, C2 to C4.
            tickStorage(d->Button4, {0, 2, 6});
            d->Button2->click();
        });
        ws->registry.run("TDecomp");
        QVERIFY(test::sessionContains(*ws, "Time Series Decomposition:Sales"));
        // One main chart plus three component analysis charts, in this order.
        QCOMPARE(chartCaptions(*ws), (QStringList{"Decomposition: Sales",
                                                  "Decomposition component analysis: Sales No.1",
                                                  "Decomposition component analysis: Sales No.2",
                                                  "Decomposition component analysis: Sales No.3"}));
        QCOMPARE(ws->book.textRC(1, 2).substr(0, 4), std::string("TREN"));
        QCOMPARE(ws->book.textRC(1, 3).substr(0, 4), std::string("SEAS"));
        QCOMPARE(ws->book.textRC(1, 4).substr(0, 4), std::string("FORE"));
        // Cancel forgets the dialog with its storage dialog.
        whenShown([] { modal<TDecomp>()->Button3->click(); });
        ws->registry.editLastDialog();
        // After Cancel, nothing is left to reopen.
        QVERIFY(!ws->registry.canEditLastDialog());
    }

  private:
    std::unique_ptr<test::FakeWorkspace> ws;
};

QTEST_MAIN(SmoothingDialogsTest)
#include "smoothing_dialogs_test.moc"
