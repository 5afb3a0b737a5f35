/*
 * Drives the Pareto, normal and Weibull probability-plot, and capability-analysis dialogs through
 * a fake workspace. Each test fills its own sheet, since init only registers the dialogs, and
 * queues a callback to work the modal dialog. It then runs the dialog by name and checks the
 * messages, the session text, and the axes and items of the QCustomPlot in the drawn chart window.
 * Each dialog first refuses one bad input, which leaves one known message, and then accepts good
 * input.
 */
#include "gui/charts/my_chart.h"
#include "gui/message_box.h"
#include "gui/stats/qc/qc_more_dialogs.h"
#include "support/fake_workspace.h"
#include "support/modal_dialogs.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <qcustomplot.h>

#include <cmath>

using namespace tallyra;
using test::modal;
using test::whenShown;

class QcMoreDialogsTest : public QObject {
    Q_OBJECT
  private slots:
    // No sheet is filled here: each test builds the columns it needs.
    void init() {
        ws = std::make_unique<test::FakeWorkspace>();
        registerQcMoreDialogs(ws->registry);
    }
    void cleanup() { ws.reset(); }

    // Checks that the table mode takes labels and frequencies from separate columns. Bars are
    // sorted by count, with a cumulative axis beside them.
    void paretoFromATable() {
        Workbook& b = ws->book;
        b.setTextRC(1, 1, "Cause");
        b.setTextRC(1, 2, "Count");
        const char* labels[] = {"X", "Y", "Z"};
        // Counts of 3, 5 and 3 add up to 11, and Y is the largest.
        const double counts[] = {3, 5, 3};
        for (int i = 0; i < 3; ++i) {
            b.setTextRC(i + 2, 1, labels[i]);
            b.setNumberRC(i + 2, 2, counts[i]);
        }
        ScopedMessageRecorder messages;
        whenShown([] {
            auto* d = modal<TPrt>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QString("Pareto Chart"));
            // Raw-data mode is the default; only its data box is enabled.
            QVERIFY(d->RadioButton1->isChecked());
            QVERIFY(d->Edit1->isEnabled() && !d->LabelEdit->isEnabled() &&
                    !d->FreqEdit->isEnabled());
            // The second radio button switches to the label/frequency table and swaps which boxes
            // are enabled.
            d->RadioButton2->setChecked(true);
            QVERIFY(!d->Edit1->isEnabled() && d->LabelEdit->isEnabled() &&
                    d->FreqEdit->isEnabled());
            // Two presses fill the label box and then the frequency box.
            d->ListBox1->setCurrentRow(0);
            d->Button1->click();
            // Ok with only labels is refused, which leaves the frequency message checked after the
            // run.
            d->Button2->click(); // no frequencies yet: refused, the dialog stays
            QVERIFY(d->isVisible());
            d->ListBox1->setCurrentRow(1);
            d->Button1->click();
            QCOMPARE(d->LabelEdit->text(), QString("C1:Cause"));
            QCOMPARE(d->FreqEdit->text(), QString("C2:Count"));
            d->Button2->click();
        });
        ws->registry.run("TPrt");
        QCOMPARE(messages.texts, QStringList{"Frenquencies null or Error!"});
        const auto windows = ws->charts.chartWindows();
        QCOMPARE(windows.size(), 1);
        const ChartSpec& chart = windows[0]->chart();
        QCOMPARE(QString::fromStdString(chart.caption), QString("Pareto Chart: Cause"));
        // Y comes first with 5. X and Z tie at 3 and keep their sheet order.
        QCOMPARE(chart.series[0].texts, (std::vector<std::string>{"Y", "X", "Z"}));
        QCustomPlot* plot = windows[0]->Chart1;
        QVERIFY(plot->yAxis2->visible());
        QCOMPARE(plot->yAxis2->label(), QString("Cumulative[%]"));
        // The right axis shows the cumulative share, ending at 100%.
        QCOMPARE(plot->yAxis2->range().upper, 100.0);
        // The left axis tops out at the total count of 3 + 5 + 3 = 11.
        QCOMPARE(plot->yAxis->range().upper, 11.0);
        // The second plottable, the cumulative line, is drawn against the right axis.
        QCOMPARE(plot->plottable(1)->valueAxis(), plot->yAxis2);
    }

    // Runs the normal and the Weibull plot on the same Life column. Only the Weibull plot refuses
    // the Signed column, because it holds −1.
    void probabilityPlots() {
        Workbook& b = ws->book;
        b.setTextRC(1, 1, "Life");
        const double values[] = {7, 3, 5, 9, 4, 6};
        for (int i = 0; i < 6; ++i)
            b.setNumberRC(i + 2, 1, values[i]);
        b.setTextRC(1, 2, "Signed");
        // Signed has just two rows, −1 and 2. The −1 is enough for the Weibull plot to refuse it.
        b.setNumberRC(2, 2, -1);
        b.setNumberRC(3, 2, 2);
        for (const char* name : {"TNPP", "TWPP"}) {
            // The second letter separates "TWPP" from "TNPP".
            const bool weibull = name[1] == 'W';
            // A recorder is scoped to each pass, so each run's messages are checked on their own.
            ScopedMessageRecorder messages;
            whenShown([weibull] {
                auto* d = modal<TNPP>();
                QVERIFY(d);
                QCOMPARE(d->windowTitle(), weibull ? QString("Probability Plot -  Weibull")
                                                   : QString("Probability Plot -  Normal"));
                // Button5 is hidden in both dialogs.
                QVERIFY(!d->Button5->isVisible());
                // The refused Signed selection keeps the dialog open. The Life selection that
                // follows replaces it in the data box.
                if (weibull) { // negative data refused first
                    d->ListBox1->setCurrentRow(1);
                    d->Button1->click();
                    d->Button2->click();
                    QVERIFY(d->isVisible());
                }
                d->ListBox1->setCurrentRow(0);
                d->Button1->click();
                QCOMPARE(d->Edit1->text(), QString("C1:Life"));
                d->Button2->click();
            });
            ws->registry.run(name);
            QCOMPARE(messages.texts,
                     weibull ? QStringList{"The Weibull probability plot needs data above 0."}
                             : QStringList{});
            // Each pass adds one window, so the latest is last().
            TMyChart* window = ws->charts.chartWindows().last();
            QCOMPARE(QString::fromStdString(window->chart().title),
                     weibull ? QString("Weibull Probability Plot for Life")
                             : QString("Normal Probability Plot for Life"));
            // The probability axis labels its quantiles as probabilities.
            QCustomPlot* plot = window->Chart1;
            QVector<double> ticks, subTicks;
            QVector<QString> labels;
            // Generates tick labels for quantiles from −1 to 1 to read how the axis names them.
            plot->yAxis->ticker()->generate(QCPRange(-1, 1), QLocale::c(), 'g', 6, ticks,
                                            &subTicks, &labels);
            // Quantile 0 maps to 0.5 on the normal scale and to 1 − e⁻¹ ≈ 0.632 on the Weibull
            // scale.
            QVERIFY(labels.contains(weibull ? "0.632" : "0.5"));
            if (!weibull)
                QCOMPARE(labels[ticks.indexOf(0.0)], QString("0.5"));
            // The only item is the reference line, which is drawn dotted.
            QCOMPARE(plot->itemCount(), 1); // the dotted reference line
            auto* line = qobject_cast<QCPItemLine*>(plot->item(0));
            QVERIFY(line);
            QCOMPARE(line->pen().style(), Qt::DotLine);
        }
        QCOMPARE(ws->charts.chartWindows().size(), 2);
    }

    // Checks that reversed specification limits are refused, and that the report and the two-curve
    // chart show both limits.
    void capabilityAnalysis() {
        Workbook& b = ws->book;
        b.setTextRC(1, 1, "Diameter");
        b.setTextRC(1, 2, "Batch");
        for (int i = 0; i < 20; ++i) {
            // Twenty values of 10 + 0.3·sin(1.3i), all within 9.7 to 10.3, so limits of 9.6 and
            // 10.4 enclose them.
            b.setNumberRC(i + 2, 1, 10 + 0.3 * std::sin(1.3 * i));
            // The first ten rows are batch A and the rest batch B; the dialog's subgroup box is
            // filled with this column.
            b.setTextRC(i + 2, 2, i < 10 ? "A" : "B");
        }
        ScopedMessageRecorder messages;
        whenShown([] {
            auto* d = modal<TCAPA>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QString("Capability Analysis (Normal Distribution)"));
            QCOMPARE(d->BgRow->text(), QString("2"));
            // Select fills the data box and then the subgroup box.
            d->ListBox1->setCurrentRow(0);
            d->Button1->click();
            d->ListBox1->setCurrentRow(1);
            d->Button1->click();
            QCOMPARE(d->Edit1->text(), QString("C1:Diameter"));
            QCOMPARE(d->SgSize->text(), QString("C2:Batch"));
            // A lower limit above the upper one is refused. The message is checked after the run,
            // and the dialog stays open.
            d->LB->setText("10.2");
            d->UB->setText("9.6");
            d->Button2->click(); // limits the wrong way round: refused
            QVERIFY(d->isVisible());
            d->LB->setText("9.6");
            d->UB->setText("10.4");
            d->Button2->click();
        });
        ws->registry.run("TCAPA");
        QCOMPARE(messages.texts,
                 QStringList{"The lower specification limit must be below the upper one."});
        QVERIFY(test::sessionContains(*ws, "Process Capability Analysis:Diameter"));
        // Limits are reported with four decimals.
        QVERIFY(test::sessionContains(*ws, "USL\t10.4000"));
        QVERIFY(test::sessionContains(*ws, "Sample N\t20"));
        const auto windows = ws->charts.chartWindows();
        QCOMPARE(windows.size(), 1);
        QCustomPlot* plot = windows[0]->Chart1;
        // The LSL and USL marks are not legend entries: only the two curves are.
        QCOMPARE(plot->legend->itemCount(), 2); // only the two curves
        QVERIFY(plot->yAxis2->visible());
        QCOMPARE(plot->yAxis2->label(), QString("Probability Density"));
        // Counts the text items labelled LSL or USL; there must be one of each.
        int marks = 0;
        for (int i = 0; i < plot->itemCount(); ++i)
            if (auto* text = qobject_cast<QCPItemText*>(plot->item(i)))
                marks += text->text() == "LSL" || text->text() == "USL";
        QCOMPARE(marks, 2);
        // The x axis widens to include both limits.
        QVERIFY(plot->xAxis->range().contains(9.6) && plot->xAxis->range().contains(10.4));

        // Cancel forgets the dialog.
        whenShown([] { modal<TCAPA>()->Button3->click(); });
        // Cancelling the reopened dialog clears the last-dialog memory.
        ws->registry.editLastDialog();
        QVERIFY(!ws->registry.canEditLastDialog());
    }

  private:
    std::unique_ptr<test::FakeWorkspace> ws;
};

// QTEST_MAIN supplies main(). The .moc include is needed for the Q_OBJECT class in this file.
QTEST_MAIN(QcMoreDialogsTest)
#include "qc_more_dialogs_test.moc"
