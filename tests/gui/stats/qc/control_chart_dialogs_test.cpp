/*
 * Drives the control-chart dialogs end to end against a fake workspace that holds one small sheet.
 * Each test first queues a callback with whenShown to act on the modal dialog once it appears,
 * then runs the registered dialog by name, and afterwards checks the recorded messages and the
 * ChartSpec values the run stored in the workspace context. Nested callbacks handle the options
 * dialog, which opens modally from inside the main dialog's callback. The last test skips the
 * dialogs and calls renderChart on hand-built specs to check axis ranges, graph counts and red
 * highlights.
 */
#include "gui/charts/chart_renderer.h"
#include "gui/charts/my_chart.h"
#include "gui/message_box.h"
#include "gui/stats/qc/control_chart_dialogs.h"
#include "support/fake_workspace.h"
#include "support/modal_dialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <qcustomplot.h>

#include <cmath>

using namespace tallyra;
using test::modal;
using test::whenShown;

namespace {

// Acts on the options dialog that the next press of O&ption shows.
void onOptions(std::function<void(TXbarOpt*)> action) {
    // Callers queue this before the click that opens the options dialog, as every use below does,
    // so the action is already waiting when that modal dialog appears.
    whenShown([action] {
        auto* o = modal<TXbarOpt>();
        // On failure QVERIFY returns from this lambda, so the action never runs on a null pointer.
        QVERIFY(o);
        action(o);
    });
}

} // namespace

class ControlChartDialogsTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        // A fresh workspace for each test keeps charts, messages and the last-dialog memory from
        // leaking between tests, so every test can read its first chart as chart(0).
        ws = std::make_unique<test::FakeWorkspace>();
        registerControlChartDialogs(ws->registry);
        Workbook& b = ws->book;
        // Row 1 holds the headers, so list rows 0 to 3 select as "C1:X", "C2:ID", "C3:Count" and
        // "C4:Size".
        const char* names[] = {"X", "ID", "Count", "Size"};
        for (int c = 0; c < 4; ++c)
            b.setTextRC(1, c + 1, names[c]);
        // Eight data rows from row 2. X has mean 40/8 = 5. In pairs its subgroup means are 2, 4,
        // 6, 8. In fours its ranges are 5−1 = 4 and 9−5 = 4. Grouped by ID, a, b, c and d each get
        // two rows.
        const double x[] = {1, 3, 3, 5, 5, 7, 7, 9};
        const char* ids[] = {"a", "b", "a", "b", "c", "c", "d", "d"};
        // Counts and sizes feed the attribute and unequal-size charts, where they serve as defect
        // counts and sample sizes.
        const double counts[] = {2, 3, 1, 4, 2, 3, 1, 9};
        const double sizes[] = {50, 60, 50, 70, 50, 60, 50, 70};
        for (int i = 0; i < 8; ++i) {
            b.setNumberRC(i + 2, 1, x[i]);
            b.setTextRC(i + 2, 2, ids[i]);
            b.setNumberRC(i + 2, 3, counts[i]);
            b.setNumberRC(i + 2, 4, sizes[i]);
        }
    }
    void cleanup() { ws.reset(); }

    // Covers three steps: a subgroup size that is refused and then accepted, then a rerun through
    // editLastDialog after the options were cancelled, then Cancel clearing the last-dialog
    // memory.
    void xbarWithHistoricalValuesThenCancelledOptions() {
        ScopedMessageRecorder messages;
        whenShown([] {
            auto* d = modal<TXbar>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QString("Xbar Chart"));
            QCOMPARE(d->SizeHint->text(), QString("(use an constant or an ID column)"));
            QVERIFY(d->HmEdit->isVisible() && d->HsEdit->isVisible());
            QVERIFY(!d->WeightEdit->isVisible());
            // The begin-row box defaults to 2, the first row below the header.
            QCOMPARE(d->BgRow->text(), QString("2"));
            // Select fills the data box, then the size box.
            d->ListBox1->setCurrentRow(0);
            // The first Select fills the data box with X. The second fills the size box with the
            // ID column instead of replacing the data.
            d->Button1->click();
            d->ListBox1->setCurrentRow(1);
            d->Button1->click();
            QCOMPARE(d->Edit1->text(), QString("C1:X"));
            QCOMPARE(d->SgSize->text(), QString("C2:ID"));
            d->SgSize->setText("3");
            // Eight values do not split into subgroups of 3. The run reports the message checked
            // after the run and keeps the dialog open for another try.
            d->Button3->click(); // refused: the dialog stays
            QVERIFY(d->isVisible());
            d->SgSize->setText("2");
            d->HsEdit->setText("2");
            d->Button3->click();
        });
        ws->registry.run("TXbar");
        // Exactly one message: the accepted second Ok adds nothing.
        QCOMPARE(messages.texts,
                 QStringList{"This method requires the length of data is integral multiple of "
                             "subgroup size."});
        // Only HsEdit was given, so the centre comes from the data mean of 5 and the limits are 5
        // ± 6.
        const ChartSpec first = ws->context.chart(0);
        QCOMPARE(QString::fromStdString(first.caption), QString("X bar Chart: X"));
        QCOMPARE(first.series[0].control->upper, 11.0); // grand mean 5 + 3·2
        // 5 − 3·2 = −1.
        QCOMPARE(first.series[0].control->lower, -1.0);

        // The drawn chart: the value axis spans both limits.
        QList<TMyChart*> windows = ws->charts.chartWindows();
        // One chart window for the one accepted run.
        QCOMPARE(windows.size(), 1);
        const QCPRange range = windows[0]->Chart1->yAxis->range();
        // The pair means run only from 2 to 8, so the axis reaching −1 and 11 shows the limits
        // widen it.
        QVERIFY(range.lower <= -1 && range.upper >= 11);

        // The options dialog opened once and cancelled: the historical sigma no longer counts.
        whenShown([] {
            // editLastDialog shows the same TXbar instance again, still holding its earlier
            // entries.
            auto* d = modal<TXbar>();
            onOptions([](TXbarOpt* o) {
                QCOMPARE(o->windowTitle(), QString("Xbar - Options"));
                // 0.9973 is the two-sided coverage of ±3 sigma under a normal distribution.
                QCOMPARE(o->Edit1->text(), QString("0.9973"));
                QVERIFY(!o->Edit2->isEnabled());
                o->CheckBox1->setChecked(true);
                QVERIFY(o->Edit2->isEnabled());
                o->Edit2->setText("20");
                o->Button2->click(); // Cancel: back to the defaults, the instance stays
            });
            // Opens the options dialog, whose queued action cancels it. The checks after it show
            // the dialog is kept but reset to its defaults.
            d->Button2->click();
            QVERIFY(d->OptDialog);
            QVERIFY(!d->OptDialog->CheckBox1->isChecked());
            QCOMPARE(d->OptDialog->Edit2->text(), QString());
            d->Button3->click();
        });
        // Reopens the last dialog instead of a new one. Its run appends the second chart, read as
        // chart(1).
        ws->registry.editLastDialog();
        const ChartSpec second = ws->context.chart(1);
        // Without the historical sigma, the limits come from the data and fall inside 11. The
        // centre is still the data mean.
        QVERIFY(second.series[0].control->upper < 11);
        QCOMPARE(second.series[0].control->center, 5.0);

        // Cancel forgets the dialog and its options dialog.
        whenShown([] { modal<TXbar>()->Button4->click(); });
        // This run is cancelled with Button4, so afterwards there is no last dialog to edit.
        ws->registry.run("TXbar");
        QVERIFY(!ws->registry.canEditLastDialog());
    }

    // Checks that the options dialog refuses a confidence level above 1, and that a negative lower
    // limit is shown as 0.
    void rbarOptionsChecks() {
        ScopedMessageRecorder messages;
        whenShown([] {
            auto* d = modal<TRbar>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QString("R Chart"));
            QCOMPARE(d->SizeHint->text(), QString("(use a constant or an ID column)"));
            // The R chart hides the historical-value boxes that the Xbar chart shows.
            QVERIFY(!d->HmEdit->isVisible() && !d->HsLabel->isVisible());
            d->Edit1->setText("C1:X");
            // A subgroup size of 4 gives the two groups (1,3,3,5) and (5,7,7,9).
            d->SgSize->setText("4");
            onOptions([](TXbarOpt* o) {
                QCOMPARE(o->windowTitle(), QString("Rbar - Options"));
                // A level of 1.5 is out of range. It produces the "Confident level error!"
                // message, and the options dialog stays open.
                o->Edit1->setText("1.5");
                o->Button1->click(); // refused: stays open
                QVERIFY(o->isVisible());
                o->Edit1->setText("0.99");
                // CheckBox2 makes Edit3 a user lower limit for the chart.
                o->CheckBox2->setChecked(true);
                o->Edit3->setText("-1");
                o->Button1->click();
            });
            d->Button2->click();
            d->Button3->click();
        });
        ws->registry.run("TRbar");
        // Only the 1.5 entry is reported: the −1 lower limit passes without a message.
        QCOMPARE(messages.texts, QStringList{"Confident level error!"});
        const ChartSpec chart = ws->context.chart(0);
        QCOMPARE(QString::fromStdString(chart.caption), QString("R Chart: X"));
        QCOMPARE(chart.series[0].control->lower, 0.0); // the entered -1 shows as 0
        QCOMPARE(chart.series[0].control->upper, 2.282 * 4); // D4(4)·R̄, ranges 4 and 4
    }

    // An ID column as the subgroup source groups rows by ID and labels the points with those IDs.
    void sbar() {
        whenShown([] {
            auto* d = modal<TSbar>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QString("S Chart"));
            d->Edit1->setText("C1:X");
            d->SgSize->setText("C2:ID");
            d->Button3->click();
        });
        ws->registry.run("TSbar");
        const ChartSpec chart = ws->context.chart(0);
        QCOMPARE(QString::fromStdString(chart.caption), QString("S Chart: X"));
        // One label for each distinct ID, in the order a, b, c, d.
        QCOMPARE(chart.series[0].texts, (std::vector<std::string>{"a", "b", "c", "d"}));
    }

    // The P, NP, U and C dialogs are driven through one table. Each row gives the registry name,
    // the window title, the historical label, the options title, and whether the size box is
    // shown.
    void attributeDialogs() {
        const struct {
            const char* name;
            const char* caption;
            const char* historical;
            const char* options;
            bool size;
        } cases[] = {
            {"TPbar", "P Chart", "Historical p :", "Pbar - Options", true},
            {"TNPbar", "NP Chart", "Historical p :", "NPbar - Options", true},
            {"TUbar", "U Chart", "Historical mu :", "Ubar - Options", true},
            {"TCbar", "C Chart", "Historical mu :", "Cbar - Options", false},
        };
        // Each accepted run appends one chart, so this counter indexes the chart of the current
        // case.
        int charts = 0;
        for (const auto& c : cases) {
            whenShown([&c] {
                // The cast to TPbar succeeds for all four dialogs, which lets one callback serve
                // every case.
                auto* d = qobject_cast<TPbar*>(QApplication::activeModalWidget());
                QVERIFY(d);
                QCOMPARE(d->windowTitle(), QString(c.caption));
                QCOMPARE(d->HmLabel->text(), QString(c.historical));
                QCOMPARE(d->SgSize->isVisible(), c.size);
                QVERIFY(!d->HsEdit->isVisible());
                // Select fills the data box only.
                d->ListBox1->setCurrentRow(2);
                d->Button1->click();
                d->ListBox1->setCurrentRow(3);
                d->Button1->click();
                QCOMPARE(d->Edit1->text(), QString("C4:Size"));
                QCOMPARE(d->SgSize->text(), QString());
                d->Edit1->setText("C3:Count");
                // A constant sample size of 70. It is typed even in the C chart's hidden size box.
                d->SgSize->setText("70");
                onOptions([&c](TXbarOpt* o) {
                    QCOMPARE(o->windowTitle(), QString(c.options));
                    o->Button1->click();
                });
                d->Button2->click();
                d->Button3->click();
            });
            ws->registry.run(c.name);
            // The post-increment reads chart 0 for the first case, then 1, 2 and 3.
            QCOMPARE(QString::fromStdString(ws->context.chart(charts++).caption),
                     QString(c.caption) + ": Count");
        }
        // The U chart refuses a sample size of 0.
        ScopedMessageRecorder messages;
        // A size of 0 is refused with a message and the dialog stays open. Button4 then closes it,
        // so this run draws nothing.
        whenShown([] {
            auto* d = modal<TUbar>();
            d->SgSize->setText("0");
            d->Button3->click();
            QVERIFY(d->isVisible());
            d->Button4->click();
        });
        ws->registry.run("TUbar");
        QCOMPARE(messages.texts, QStringList{"Sample size error!"});
    }

    // The unequal-size dialogs take their sample sizes from a column. The options dialog shows
    // only bounds, with no confidence level.
    void unequalSizeDialogs() {
        const struct {
            const char* name;
            const char* caption;
            const char* options;
            std::size_t series;
        } cases[] = {
            {"TDSSPbar", "P Chart", "Pbar - Options", 4},
            {"TDSNP", "NP Chart", "NPbar - Options", 4},
            {"TDSU", "U Chart", "Ubar - Options", 4},
            {"TGNP", "General NP Chart", "General NP - Options", 4},
        };
        int charts = 0;
        for (const auto& c : cases) {
            whenShown([&c] {
                // The four dialogs all cast to TDSSPbar.
                auto* d = qobject_cast<TDSSPbar*>(QApplication::activeModalWidget());
                QVERIFY(d);
                QCOMPARE(d->windowTitle(), QString(c.caption));
                QCOMPARE(d->SizeHint->text(), QString("(use a column of sample size)"));
                // Here the second Select fills the size box, unlike the constant-size dialogs.
                d->ListBox1->setCurrentRow(2);
                d->Button1->click();
                d->ListBox1->setCurrentRow(3);
                d->Button1->click();
                QCOMPARE(d->Edit1->text(), QString("C3:Count"));
                QCOMPARE(d->SgSize->text(), QString("C4:Size"));
                onOptions([&c](TXbarOpt* o) {
                    QCOMPARE(o->windowTitle(), QString(c.options));
                    // Edit1, the confidence level, is hidden for these charts.
                    QVERIFY(!o->Edit1->isVisible()); // bounds only
                    o->CheckBox1->setChecked(true);
                    o->Edit2->setText("0.5");
                    o->Button1->click();
                });
                d->Button2->click();
                d->Button3->click();
            });
            ws->registry.run(c.name);
            const ChartSpec chart = ws->context.chart(charts++);
            QCOMPARE(QString::fromStdString(chart.caption), QString(c.caption) + ": Count");
            QCOMPARE(chart.series.size(), c.series);
            // One value per sheet row, because each row is its own sample with its own size.
            QCOMPARE(chart.series[1].y, std::vector<double>(8, 0.5)); // the bound, flat
        }
    }

    // Checks that an empty weight is refused, and that weight 1 with a user limit of 10 gives a
    // flat limit line.
    void ewma() {
        ScopedMessageRecorder messages;
        whenShown([] {
            auto* d = modal<TEWMA>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QString("EWMA Chart"));
            // The weight defaults to 0.2.
            QCOMPARE(d->WeightEdit->text(), QString("0.2"));
            QVERIFY(d->WeightEdit->isVisible() && !d->HmEdit->isVisible());
            d->Edit1->setText("C1:X");
            d->SgSize->setText("2");
            // An empty weight is refused with the message checked after the run, and the dialog
            // stays open.
            d->WeightEdit->setText("");
            d->Button3->click();
            QVERIFY(d->isVisible());
            // With weight 1 each EWMA point equals its own subgroup mean, since λx̄ + (1 −
            // λ)·previous reduces to x̄.
            d->WeightEdit->setText("1");
            onOptions([](TXbarOpt* o) {
                QCOMPARE(o->windowTitle(), QString("EWMA - Options"));
                o->CheckBox1->setChecked(true);
                // A user limit of 10 replaces the computed one; series 1 below is that line, flat
                // at 10.
                o->Edit2->setText("10");
                o->Button1->click();
            });
            d->Button2->click();
            d->Button3->click();
        });
        ws->registry.run("TEWMA");
        QCOMPARE(messages.texts, QStringList{"Weight for EWMA null or error!"});
        const ChartSpec chart = ws->context.chart(0);
        QCOMPARE(QString::fromStdString(chart.caption), QString("EWMA Chart: X"));
        // Pair means of X: (1+3)/2 = 2, then 4, 6, 8.
        QCOMPARE(chart.series[0].y, (std::vector<double>{2, 4, 6, 8}));
        QCOMPARE(chart.series[1].y, (std::vector<double>{10, 10, 10, 10}));
        // The centre line is the grand mean of 5, shown with two decimals.
        QCOMPARE(QString::fromStdString(chart.series[3].title), QString("CL = 5.00"));
    }

    // The renderer: limits widen the value axis unless they are not finite;
    // highlighted points are drawn again in red.
    void rendererDrawsLimitsAndRedPoints() {
        // A three-point statistic, with its top point highlighted and limits set.
        ChartSpec chart;
        ChartSeries s;
        s.kind = SeriesKind::ControlChart;
        s.color = chart_colors::kBlue;
        s.marker = MarkerStyle::Triangle;
        s.x = {0, 1, 2};
        s.y = {4, 5, 12};
        s.highlighted = {2};
        // The data run from 4 to 12, so the range check below depends on −3 widening the axis
        // under the lowest point of 4.
        s.control = ControlLimits{5, 10, -3};
        chart.series.push_back(s);
        QCustomPlot plot;
        plot.resize(400, 300);
        renderChart(plot, chart);
        QCPRange range = plot.yAxis->range();
        // 12 is a data point, so the upper end needs no limit to widen it.
        QVERIFY(range.lower <= -3 && range.upper >= 12);
        QCOMPARE(plot.graphCount(), 3); // the statistic, the limits' span, the red points
        QCOMPARE(plot.graph(2)->scatterStyle().pen().color(), QColor(Qt::red));
        // Only the one highlighted index is redrawn in red.
        QCOMPARE(plot.graph(2)->dataCount(), 1);
        plot.replot();

        // Infinite limits are left out: the range stays around the data.
        chart.series[0].control = ControlLimits{5, INFINITY, -INFINITY};
        chart.series[0].highlighted.clear();
        renderChart(plot, chart);
        range = plot.yAxis->range();
        QVERIFY(std::isfinite(range.lower) && std::isfinite(range.upper));
        QVERIFY(range.upper < 20 && range.lower > 0);
        plot.replot();
        // Steps of a limit line with infinite values draw only the finite ones.
        ChartSpec steps;
        // A stairs series whose first step is infinite.
        ChartSeries upper;
        upper.kind = SeriesKind::Stairs;
        upper.x = {0, 1, 2};
        upper.y = {INFINITY, 3, 4};
        steps.series.push_back(upper);
        renderChart(plot, steps);
        // Only the finite steps 3 and 4 shape the range, so it ends below 10.
        QVERIFY(plot.yAxis->range().upper < 10);
    }

  private:
    std::unique_ptr<test::FakeWorkspace> ws;
};

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(ControlChartDialogsTest)
#include "control_chart_dialogs_test.moc"
