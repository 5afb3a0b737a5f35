/*
 * Checks the autocorrelation, autocovariance, partial autocorrelation and time series plot dialogs
 * on a 1-to-12 series. It also checks a sibling column with a text cell that must be refused.
 * Graph choices are made in the modal graph dialog through tickGraphWhenShown, and the resulting
 * chart caption, stored column and session text are compared after each run. init resets the
 * correlation storage counters, so stored names start at 1 in every test. The last test renders a
 * million calendar-labelled points directly and checks that the tick labels stay few and match
 * their points.
 */
#include "core/stats/timeseries/correlogram.h"
#include "core/stats/timeseries/time_series_plot.h"
#include "gui/charts/chart_renderer.h"
#include "gui/message_box.h"
#include "gui/stats/timeseries/autocorrelation_dialogs.h"
#include "gui/stats/timeseries/time_series_plot_dialog.h"
#include "support/fake_workspace.h"
#include "support/modal_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <qcustomplot.h>

using namespace tallyra;
using test::modal;
using test::whenShown;

namespace {

// Ticks the given box of the graph dialog the next Graphs click opens.
void tickGraphWhenShown(QCheckBox* TGph::*box) {
    // The graph dialog is found as the active modal widget; the pointer-to-member lets each caller
    // pick which box to tick.
    whenShown([box] {
        auto* g = qobject_cast<TGph*>(QApplication::activeModalWidget());
        QVERIFY(g);
        (g->*box)->setChecked(true);
        g->accept();
    });
}

} // namespace

class TimeSeriesAcfDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        ws = std::make_unique<test::FakeWorkspace>();
        registerAutocorrelationDialogs(ws->registry);
        registerTimeSeriesPlotDialog(ws->registry);
        // Without the reset, the names CORR1, COV1 and PACF1 would depend on earlier tests.
        resetCorrelationStorageCounters();
        // C1 Sales 1 … 12, C2 Bad with a text cell in row 4.
        Workbook& b = ws->book;
        b.setTextRC(1, 1, "Sales");
        b.setTextRC(1, 2, "Bad");
        for (int i = 1; i <= 12; ++i) {
            b.setNumberRC(i + 1, 1, i);
            b.setNumberRC(i + 1, 2, i);
        }
        // Row 4 is the third data value of Bad, so a run on Bad fails there.
        b.setTextRC(4, 2, "x");
    }
    void cleanup() { ws.reset(); }

    void autocorrelation() {
        ScopedMessageRecorder messages;
        whenShown([] {
            auto* d = modal<TAcf>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QString("Autocorrelation"));
            QCOMPARE(d->Button5->text(), QString("&Graphs"));
            QCOMPARE(d->CheckBox1->text(), QString("Store ACF"));
            QVERIFY(d->RadioButton1->isChecked());
            // The lag box is enabled only when RadioButton2 is chosen.
            QVERIFY(!d->Edit3->isEnabled());
            d->ListBox1->setCurrentRow(0);
            d->Button1->click();
            d->RadioButton2->setChecked(true);
            QVERIFY(d->Edit3->isEnabled());
            d->Button2->click(); // empty lag box: refused, the dialog stays
            d->Edit3->setText("0");
            // Zero lags gives the second message.
            d->Button2->click();
            QVERIFY(d->isVisible());
            d->Edit3->setText("2");
            d->CheckBox1->setChecked(true);
            // This is queued before Button5, which opens the graph dialog modally.
            tickGraphWhenShown(&TGph::TS);
            d->Button5->click();
            d->Button2->click();
        });
        ws->registry.run("TAcf");
        QCOMPARE(messages.texts, (QStringList{"Not a number or empty value in lags.",
                                              "The number of lags must be 1 or more."}));
        QVERIFY(test::sessionContains(
            *ws, "Autocorrelation Function:Sales\n\nACF of Sales\n1\t0.7500\n2\t0.5070\n"));
        QCOMPARE(ws->area.subWindowList().size(), 1);
        QCOMPARE(QString::fromStdString(ws->context.chart(0).caption),
                 QString("Time Series Plot of Sales"));
        QCOMPARE(ws->book.textRC(1, 3), std::string("CORR1"));
        // Row 3 holds lag 2, and the stored number equals the four-decimal 0.507.
        QCOMPARE(ws->book.numberRC(3, 3), 0.507);
        QVERIFY(ws->changes >= 1); // the worksheet windows show the stored column
    }

    void autocovarianceShowsItselfAgainForRefusedData() {
        ScopedMessageRecorder messages;
        whenShown([] {
            auto* d = modal<TAtCov>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QString("Autocovariance "));
            QCOMPARE(d->CheckBox1->text(), QString("Store AutoCov"));
            d->Edit1->setText("C2:Bad");
            d->RadioButton2->setChecked(true);
            d->Edit3->setText("2");
            d->CheckBox1->setChecked(true);
            d->Button2->click(); // closes; the text cell brings it back
            whenShown([d] {
                // The refusal reopens the same instance with the lag entry kept.
                QCOMPARE(modal<TAtCov>(), d);
                QCOMPARE(d->Edit3->text(), QString("2"));
                d->Edit1->setText("C1:Sales");
                tickGraphWhenShown(&TGph::Boxp);
                d->Button5->click();
                d->Button2->click();
            });
        });
        ws->registry.run("TAtCov");
        QCOMPARE(messages.texts, QStringList{"Invalid data type at row 4."});
        // The bad cell is reported as a warning.
        QCOMPARE(messages.kinds, QList<MessageKind>{MessageKind::Warning});
        QVERIFY(test::sessionContains(
            *ws, "Autocovariance Function:Sales\n\nAutoCov of Sales\n0\t11.9167\n1\t8.9375\n"));
        QCOMPARE(ws->area.subWindowList().size(), 1);
        QCOMPARE(QString::fromStdString(ws->context.chart(0).caption),
                 QString("Boxplot of Sales"));
        // The refused run stored nothing: the one stored column is COV1.
        QCOMPARE(ws->book.lastCol(), 3);
        QCOMPARE(ws->book.textRC(1, 3), std::string("COV1"));
        // 143/12 is not exactly 11.9167, so a match means the stored value is the rounded figure.
        QCOMPARE(ws->book.numberRC(2, 3), 11.9167);
    }

    void partialAutocorrelation() {
        whenShown([] {
            auto* d = modal<TPacf>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QString("Partial autocorrelation"));
            QCOMPARE(d->CheckBox1->text(), QString("Store PACF"));
            // PACF offers no lag choice.
            QVERIFY(!d->RadioButton1->isVisible() && !d->RadioButton2->isVisible() &&
                    !d->Edit3->isVisible());
            d->Edit1->setText("C1:Sales");
            d->CheckBox1->setChecked(true);
            tickGraphWhenShown(&TGph::Sca);
            d->Button5->click();
            d->Button2->click();
        });
        ws->registry.run("TPacf");
        QVERIFY(test::sessionContains(
            *ws, "Partial autocovariance Function:Sales\n\nPACF of Sales\n1\t0.7500\n"));
        // The report still runs up to lag 10.
        QVERIFY(test::sessionContains(*ws, "\n10\t"));
        QCOMPARE(QString::fromStdString(ws->context.chart(0).caption),
                 QString("Scatter plot of Sales"));
        QCOMPARE(ws->book.textRC(1, 3), std::string("PACF1"));
        // The first partial autocorrelation equals the first autocorrelation, 0.75.
        QCOMPARE(ws->book.numberRC(2, 3), 0.75);

        // Cancel forgets the dialog and its graph choice.
        whenShown([] { modal<TPacf>()->Button3->click(); });
        ws->registry.editLastDialog();
        // Cancel also removes the dialog from the registry's last-dialog slot.
        QVERIFY(!ws->registry.canEditLastDialog());
    }

    void timeSeriesPlot() {
        ScopedMessageRecorder messages;
        whenShown([] {
            auto* d = modal<TTSPlot>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QString("Time Series Plot"));
            // The plot dialog hides the Graphs button.
            QVERIFY(!d->Button5->isVisible());
            QVERIFY(d->RadioButton1->isChecked());
            QVERIFY(!d->ComboBox1->isEnabled() && !d->Edit3->isEnabled() &&
                    !d->Edit4->isEnabled() && !d->Edit5->isEnabled());
            d->RadioButton2->setChecked(true);
            // The combo box decides which date boxes are enabled: Edit4 only from "Day Month",
            // Edit5 only with "Day Month Year".
            QVERIFY(d->ComboBox1->isEnabled() && d->Edit3->isEnabled() && !d->Edit4->isEnabled());
            d->ComboBox1->setCurrentText("Day Month");
            QVERIFY(d->Edit3->isEnabled() && d->Edit4->isEnabled() && !d->Edit5->isEnabled());
            d->ComboBox1->setCurrentText("Day Month Year");
            QVERIFY(d->Edit5->isEnabled());
            d->Edit1->setText("C1:Sales");
            d->Edit3->setText("30");
            d->Edit4->setText("2");
            d->Button2->click(); // the year box is empty: refused, the dialog stays
            QVERIFY(d->isVisible());
            d->Edit5->setText("2023");
            d->Button2->click();
        });
        ws->registry.run("TTSPlot");
        QCOMPARE(messages.texts, QStringList{"Year null or error!"});
        QCOMPARE(ws->area.subWindowList().size(), 1);
        const ChartSpec chart = ws->context.chart(0);
        QCOMPARE(QString::fromStdString(chart.caption), QString("Time Series Plot: Sales"));
        QCOMPARE(QString::fromStdString(chart.bottom.title), QString("Month/Day/Year"));
        QCOMPARE(QString::fromStdString(chart.series[0].texts[0]), QString("3/1/2023"));
        // The plot writes no session text, yet it can still be reopened.
        QVERIFY(ws->session.empty());
        QVERIFY(ws->registry.canEditLastDialog());
    }

    // A million calendar labels: the axis shows a readable handful, quickly,
    // and still the right texts after zooming in.
    void millionPointCalendarAxis() {
        const int n = 1'000'000;
        ChartSpec chart;
        ChartSeries s;
        s.marker = MarkerStyle::Circle;
        for (int i = 0; i < n; ++i)
            s.addPoint(i, std::sin(i * 0.001));
        // One label per point, starting from the date given by 1, 1, 2000.
        s.texts = calendarLabels(CalendarLabels::DayMonthYear, 1, 1, 2000, n);
        chart.series.push_back(std::move(s));
        QCustomPlot plot;
        plot.resize(800, 500);
        QElapsedTimer timer;
        timer.start();
        // The elapsed time is printed, not asserted.
        renderChart(plot, chart);
        plot.replot();
        plot.replot();
        qInfo() << "render and replot of 1,000,000 labelled points:" << timer.elapsed() << "ms";
        QVector<double> ticks = plot.xAxis->tickVector();
        QVERIFY(!ticks.isEmpty());
        // Even a million points give at most 20 ticks.
        QVERIFY(ticks.size() <= 20);
        // A list of ticks[0] + 1 labels ends with the label of point ticks[0], so the first tick
        // must show its own point's label.
        QCOMPARE(plot.xAxis->tickVectorLabels().value(0),
                 QString::fromStdString(calendarLabels(CalendarLabels::DayMonthYear, 1, 1, 2000,
                                                       static_cast<int>(ticks[0]) + 1)
                                            .back()));
        // After zooming to ten units, the axis keeps between 2 and 11 ticks.
        plot.xAxis->setRange(100, 110);
        plot.replot();
        QVERIFY(plot.xAxis->tickVector().size() >= 2 && plot.xAxis->tickVector().size() <= 11);
        QCOMPARE(plot.xAxis->tickVectorLabels().value(0), QString("4/11/2000"));
    }

private:
    std::unique_ptr<test::FakeWorkspace> ws;
};

QTEST_MAIN(TimeSeriesAcfDialogsTest)
#include "timeseries_acf_dialogs_test.moc"
