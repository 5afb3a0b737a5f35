/*
 * Tests the chart window TMyChart and its host, the chart editor, the line, box-plot and histogram
 * dialogs, the shared options and histogram-attribute dialogs, and the graphs chosen from the
 * describe dialog. init writes Weight 1 to 5 and Height 20 to 60 in rows 2 to 6, then registers
 * the chart dialogs plus TBasicStat. Some tests build widgets directly and send synthetic mouse
 * and key events. Others run modal flows with whenShown and registry.run, then check the chart
 * windows, the recorded messages, and the command history, which is replayed through
 * commandRegistry into a RecordingContext.
 */
#include "core/charts/column_charts.h"
#include "core/command/command.h"
#include "core/error.h"
#include "gui/charts/basic_chart_dialog.h"
#include "gui/charts/box_plot_dialog.h"
#include "gui/charts/chart_dialogs.h"
#include "gui/charts/chart_editor.h"
#include "gui/charts/chart_options_dialog.h"
#include "gui/charts/histogram_attributes_dialog.h"
#include "gui/charts/histogram_dialog.h"
#include "gui/charts/line_dialog.h"
#include "gui/charts/my_chart.h"
#include "gui/dialogs/option_dialogs.h"
#include "gui/message_box.h"
#include "gui/stats/descriptive/basic_stat_dialogs.h"
#include "support/fake_workspace.h"
#include "support/modal_dialogs.h"
#include "support/recording_context.h"
#include "support/temp_dir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <qcustomplot.h>

#include <functional>

using namespace tallyra;
using test::whenShown;

namespace {

// Returns null when no modal widget is active or the active one is of another type.
template <class T>
T* modal() {
    return qobject_cast<T*>(QApplication::activeModalWidget());
}

QStringList subWindowCaptions(const QMdiArea& area) {
    QStringList captions;
    for (QMdiSubWindow* w : area.subWindowList())
        captions << w->windowTitle();
    return captions;
}

// Cells never written have no item, so an empty string stands in for them.
QString cell(const QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

// A mouse event on the plot with the left button held as given.
void mouse(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButtons held) {
    // The event carries LeftButton as the acting button and held as the buttons still down. A
    // release therefore passes NoButton, as Qt itself reports. sendEvent delivers it at once, so
    // the test can check the result on the next line.
    QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Five points (0,10), (1,20), (2,30), (3,40), (4,50); setChart uses the caption as the window
// title.
ChartSpec lineChart() {
    ChartSpec chart;
    chart.caption = "Line Plot - Weight";
    ChartSeries s;
    s.title = "Weight at Y axis";
    for (int i = 0; i < 5; ++i)
        s.addPoint(i, 10.0 * (i + 1));
    chart.series.push_back(s);
    return chart;
}

} // namespace

class ChartWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        ws = std::make_unique<test::FakeWorkspace>();
        ws->book.setTextRC(1, 1, "Weight");
        ws->book.setTextRC(1, 2, "Height");
        for (int r = 2; r <= 6; ++r) {
            // Weight is r - 1 (1 to 5) and Height is 10·r (20 to 60) for rows 2 to 6.
            ws->book.setNumberRC(r, 1, r - 1);
            ws->book.setNumberRC(r, 2, 10 * r);
        }
        registerChartDialogs(ws->registry);
        // Only the describe test needs this dialog; it is registered by hand because
        // registerChartDialogs leaves it out.
        ws->registry.add("TBasicStat", [](QWidget* p) { return new TBasicStat(p); });
        ws->area.resize(1200, 900);
    }
    void cleanup() {
        // Both shared dialogs outlive a single test and are deleted so their settings do not carry
        // over.
        delete TChartOpt::instance();
        delete THisAttb::instance();
        ws.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void aNewChartWindow() {
        // QPointer becomes null when the widget is destroyed, which is how the end of this test
        // sees the close.
        QPointer<TMyChart> chart = new TMyChart;
        QCOMPARE(chart->size(), QSize(702, 551));
        QCOMPARE(chart->windowTitle(), QString("Chart"));
        QCOMPARE(chart->mode(), TMyChart::Mode::Pointer);
        QCOMPARE(chart->chart().title, std::string("TChart"));
        chart->setChart(lineChart());
        QCOMPARE(chart->windowTitle(), QString("Line Plot - Weight"));
        QCOMPARE(chart->Chart1->plottableCount(), 1);
        chart->show();
        chart->close();
        // Closing only schedules deletion; flushing deferred deletes makes it happen before the
        // check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!chart); // closing destroys it
    }

    void theHostFollowsTheCaptionsOfItsWindows() {
        // The main window adds children its own way, captioning and placing
        // them at once; the host keeps the size it was given.
        QMdiArea area;
        // The callback is how the host adds windows. It titles and sizes each sub-window itself,
        // and the test checks the host keeps those 650×430.
        ChartHost host(&area, [&area](QWidget* content, const QString& caption) {
            QMdiSubWindow* sub = area.addSubWindow(content);
            sub->setWindowTitle(caption);
            sub->resize(650, 430);
            sub->show();
            return sub;
        });
        TMyChart* chart = host.openChartWindow();
        QCOMPARE(host.windowCaptions(), QStringList{"Chart"});
        chart->setChart(lineChart());
        // The host reads captions live, so setChart's new caption shows up without any extra call.
        QCOMPARE(host.windowCaptions(), QStringList{"Line Plot - Weight"});
        QCOMPARE(host.chartWindows(), QList<TMyChart*>{chart});
        QCOMPARE(chart->parentWidget()->size(), QSize(650, 430));
    }

    void theCommandBarFitsTheSmallestChartWindow() {
        // 640 × 420 is the least a new child window gets: every command,
        // the two tools and the hint show, none behind the overflow arrow.
        QMdiArea area;
        area.resize(1000, 800);
        area.show();
        auto* chart = new TMyChart;
        QMdiSubWindow* sub = area.addSubWindow(chart);
        sub->resize(640, 420);
        sub->show();
        // Waiting for exposure and processing events lets the toolbar lay out before widget
        // geometry is read.
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QCoreApplication::processEvents();
        // Every non-separator action must have a visible button lying wholly inside the command
        // bar's rectangle.
        for (QAction* action : chart->TeeCommander1->actions()) {
            if (action->isSeparator())
                continue;
            QWidget* button = chart->TeeCommander1->widgetForAction(action);
            QVERIFY2(button && button->isVisible(), qPrintable(action->text()));
            QVERIFY2(chart->TeeCommander1->rect().contains(button->geometry()),
                     qPrintable(action->text()));
        }
        for (TMyChart::Mode mode : {TMyChart::Mode::DrawLine, TMyChart::Mode::DragPoint})
            QVERIFY(chart->TeeCommander1->widgetForAction(chart->modeAction(mode))->isVisible());
    }

    void drawLineAndDeleteIt() {
        TMyChart chart;
        chart.setChart(lineChart());
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        chart.modeAction(TMyChart::Mode::DrawLine)->trigger();
        QCOMPARE(chart.mode(), TMyChart::Mode::DrawLine);
        QWidget* plot = chart.Chart1;
        // Press, drag and release across (100,100)→(200,150). The stored line's end points are the
        // axis coordinates of those pixels.
        mouse(plot, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
        mouse(plot, QEvent::MouseMove, {200, 150}, Qt::LeftButton);
        mouse(plot, QEvent::MouseButtonRelease, {200, 150}, Qt::NoButton);
        QCOMPARE(chart.chart().lines.size(), std::size_t(1));
        const ChartLine line = chart.chart().lines[0];
        QCOMPARE(line.x1, chart.Chart1->xAxis->pixelToCoord(100));
        QCOMPARE(line.y2, chart.Chart1->yAxis->pixelToCoord(150));

        // Delete removes the line only once it is selected.
        chart.modeAction(TMyChart::Mode::Pointer)->trigger();
        // Delete with nothing selected leaves the line.
        QTest::keyClick(chart.Chart1, Qt::Key_Delete);
        QCOMPARE(chart.chart().lines.size(), std::size_t(1));
        // Once the line's plot item is selected, Delete removes it from both the spec and the
        // plot.
        chart.Chart1->item(0)->setSelected(true);
        QTest::keyClick(chart.Chart1, Qt::Key_Delete);
        QVERIFY(chart.chart().lines.empty());
        QCOMPARE(chart.Chart1->itemCount(), 0);
    }

    void dragPointMovesAPointOfTheFirstSeries() {
        TMyChart chart;
        chart.setChart(lineChart());
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        // Replotting first lays out the axes, so coordToPixel gives the point's real screen
        // position.
        chart.Chart1->replot();
        const QCPAxis* x = chart.Chart1->xAxis;
        const QCPAxis* y = chart.Chart1->yAxis;
        // Starts on the third point (x 2, y 30) and drags 40 pixels up. The point's new y is the
        // coordinate of the release pixel, and its neighbour at 20 stays put.
        const QPointF from(x->coordToPixel(2), y->coordToPixel(30));
        const QPointF to = from + QPointF(0, -40);
        const double target = y->pixelToCoord(to.y());
        chart.setMode(TMyChart::Mode::DragPoint);
        mouse(chart.Chart1, QEvent::MouseButtonPress, from, Qt::LeftButton);
        mouse(chart.Chart1, QEvent::MouseMove, to, Qt::LeftButton);
        mouse(chart.Chart1, QEvent::MouseButtonRelease, to, Qt::NoButton);
        QCOMPARE(chart.chart().series[0].y[2], target);
        QCOMPARE(chart.chart().series[0].y[1], 20.0);

        // In the pointer mode a drag moves nothing.
        chart.setMode(TMyChart::Mode::Pointer);
        // The same drag in pointer mode must leave y[2] where the earlier drag put it.
        mouse(chart.Chart1, QEvent::MouseButtonPress, to, Qt::LeftButton);
        mouse(chart.Chart1, QEvent::MouseMove, from, Qt::LeftButton);
        mouse(chart.Chart1, QEvent::MouseButtonRelease, from, Qt::NoButton);
        QCOMPARE(chart.chart().series[0].y[2], target);
    }

    void zoomAndResetView() {
        TMyChart chart;
        chart.setChart(lineChart());
        // The range setChart chose is what resetView must restore after the zoom changes it.
        const QCPRange full = chart.Chart1->yAxis->range();
        chart.setMode(TMyChart::Mode::Zoom);
        QCOMPARE(chart.Chart1->selectionRectMode(), QCP::srmZoom);
        chart.Chart1->yAxis->setRange(20, 25);
        chart.resetView();
        QCOMPARE(chart.Chart1->yAxis->range(), full);

        test::TempDir dir;
        auto path = [&](const char* name) { return QString::fromStdString(dir.file(name).string()); };
        // A known extension decides the format; otherwise the chosen filter's is added.
        const struct {
            const char* typed;
            ChartFileFormat chosen;
            const char* written;
            const char* magic;
        } cases[] = {
            {"view.png", ChartFileFormat::Svg, "view.png", "\x89PNG"},
            {"view.svg", ChartFileFormat::Png, "view.svg", "<?xml"},
            {"view.pdf", ChartFileFormat::Png, "view.pdf", "%PDF"},
            {"Histogram of Weight", ChartFileFormat::Pdf, "Histogram of Weight.pdf", "%PDF"},
            {"plain", ChartFileFormat::Jpeg, "plain.jpg", "\xFF\xD8"},
            {"view.gif", ChartFileFormat::Png, "view.gif.png", "\x89PNG"},
        };
        for (const auto& c : cases) {
            QCOMPARE(chart.saveChart(path(c.typed), c.chosen), path(c.written));
            const std::string bytes = test::TempDir::read(dir.file(c.written));
            // rfind(magic, 0) == 0 tests that the file starts with the format's usual signature.
            QVERIFY2(bytes.rfind(c.magic, 0) == 0, c.typed);
        }
        try {
            // Saving into a folder that does not exist must throw an Error whose text says so.
            chart.saveChart(path("missing/view.png"));
            QFAIL("saved into a missing folder");
        } catch (const Error& e) {
            QVERIFY(QString(e.what()).contains("does not exist"));
        }
    }

    void theAnimationGrowsTheSeriesInThirtySteps() {
        TMyChart chart;
        ChartSpec animated = lineChart();
        // Series 0 is the one animated; the legend is switched off so the test can check it stays
        // hidden.
        animated.animatedSeries = 0;
        animated.legend = false;
        chart.setChart(animated);
        QSignalSpy finished(&chart, &TMyChart::animationFinished);
        int steps = 0;
        double lowestTop = 1e9;
        // Before each replot during the animation, counts a step and keeps the lowest top of the
        // graph's value range seen.
        connect(chart.Chart1, &QCustomPlot::beforeReplot, &chart, [&] {
            if (!chart.isAnimating())
                return;
            ++steps;
            bool found = false;
            lowestTop = std::min(lowestTop, chart.Chart1->graph(0)->getValueRange(found).upper);
        });
        chart.playAnimation();
        QVERIFY(chart.isAnimating());
        // wait runs the event loop for up to five seconds until the finished signal fires.
        QVERIFY(finished.wait(5000));
        QVERIFY(!chart.isAnimating());
        QVERIFY(steps >= 20); // queued replots may merge a few steps
        // The final top is 50, and the early steps must reach under 5, a tenth of it.
        QVERIFY(lowestTop < 50.0 / 10); // the first steps are low
        QVERIFY(!chart.Chart1->legend->visible());
        bool found = false;
        // When the animation ends, the series is back to its full height.
        QCOMPARE(chart.Chart1->graph(0)->getValueRange(found).upper, 50.0);
    }

    void chartEditorChecksTheAxes() {
        ScopedMessageRecorder messages;
        ChartEditor editor(lineChart());
        editor.titleEdit->setText("Weights");
        editor.leftAxis.logarithmic->setChecked(true);
        editor.leftAxis.base->setCurrentText("1");
        // A log base of 1 is refused with one message, and the editor stays rejected.
        editor.accept();
        QCOMPARE(messages.texts.size(), 1);
        QCOMPARE(editor.result(), int(QDialog::Rejected));
        editor.leftAxis.base->setCurrentText("2");
        editor.bottomAxis.automatic->setChecked(false);
        editor.bottomAxis.minimum->setText("3");
        // A manual minimum of 3 above a maximum of 1 is refused with a second message.
        editor.bottomAxis.maximum->setText("1");
        editor.accept();
        QCOMPARE(messages.texts.size(), 2);
        editor.bottomAxis.maximum->setText("9");
        editor.seriesVisible->setChecked(false);
        // Marker index 2 maps to MarkerStyle::Square.
        editor.marker->setCurrentIndex(2);
        editor.accept();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        const ChartSpec& edited = editor.chart();
        QCOMPARE(edited.title, std::string("Weights"));
        QCOMPARE(edited.left.scale, AxisScale::Logarithmic);
        QCOMPARE(edited.left.logBase, 2.0);
        QCOMPARE(edited.bottom.maximum, 9.0);
        QVERIFY(!edited.series[0].visible);
        QCOMPARE(edited.series[0].marker, MarkerStyle::Square);
    }

    void chartEditorShowsEveryTabWhole() {
        ChartEditor editor(lineChart());
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        auto* tabs = editor.findChild<QTabWidget*>();
        QVERIFY(tabs);
        const QTabBar* bar = tabs->tabBar();
        QCOMPARE(bar->count(), 4);
        // Each tab must end inside the bar and be at least as wide as its text, so no label is
        // clipped or scrolled away.
        for (int i = 0; i < bar->count(); ++i) {
            const QRect r = bar->tabRect(i);
            QVERIFY2(r.right() < bar->width(), qPrintable(bar->tabText(i)));
            QVERIFY(r.width() >= bar->fontMetrics().horizontalAdvance(bar->tabText(i)));
        }
    }

    void graphTableSelectAndModes() {
        TLinefrm dialog;
        dialog.show();
        // Showing the dialog lists the sheet's two columns; 49 graph rows are numbered 1 to 49 in
        // column 0.
        QCOMPARE(dialog.ListBox1->count(), 2);
        QCOMPARE(dialog.windowTitle(), QString("Line"));
        QCOMPARE(dialog.StringGrid1->rowCount(), 49);
        QCOMPARE(dialog.StringGrid1->horizontalHeaderItem(0)->text(), QString("Graph"));
        QCOMPARE(dialog.StringGrid1->horizontalHeaderItem(1)->text(), QString("Y"));
        QCOMPARE(dialog.StringGrid1->horizontalHeaderItem(2)->text(), QString("X"));
        QCOMPARE(cell(dialog.StringGrid1, 48, 0), QString("49"));

        // Three selected columns fill row 1 and wrap to row 2.
        dialog.ListBox1->item(0)->setSelected(true);
        dialog.ListBox1->item(1)->setSelected(true);
        // Selected columns fill Y then X of the current row and wrap to the next row. Two columns
        // fill row 0, one more lands in row 1, and the cursor moves to (1, 2).
        dialog.selectClicked();
        dialog.ListBox1->item(1)->setSelected(false);
        dialog.selectClicked();
        QCOMPARE(cell(dialog.StringGrid1, 0, 1), QString("C1:Weight"));
        QCOMPARE(cell(dialog.StringGrid1, 0, 2), QString("C2:Height"));
        QCOMPARE(cell(dialog.StringGrid1, 1, 1), QString("C1:Weight"));
        QCOMPARE(dialog.StringGrid1->currentRow(), 1);
        QCOMPARE(dialog.StringGrid1->currentColumn(), 2);
        QCOMPARE(dialog.MaxRow, 2);

        // One variable column: the second is hidden, its cells stay.
        dialog.setInputMode(ChartInputMode::XAxis);
        QVERIFY(dialog.StringGrid1->isColumnHidden(2));
        QCOMPARE(dialog.StringGrid1->horizontalHeaderItem(1)->text(), QString("X"));
        dialog.setInputMode(ChartInputMode::YWithLabel);
        QCOMPARE(dialog.StringGrid1->horizontalHeaderItem(2)->text(), QString("Label"));
        QCOMPARE(cell(dialog.StringGrid1, 0, 2), QString("C2:Height"));

        // Moving down raises MaxRow; it never falls.
        dialog.StringGrid1->setCurrentCell(6, 1);
        dialog.StringGrid1->setCurrentCell(0, 1);
        QCOMPARE(dialog.MaxRow, 7);
        QCOMPARE(dialog.chartInput().rows.size(), std::size_t(7));

        dialog.hide();
        // Hiding the dialog empties the column list, which is filled again on the next show.
        QCOMPARE(dialog.ListBox1->count(), 0);
    }

    void lineOkDrawsIntoTheWorkspaceOrKeepsTheDialogOpen() {
        ScopedMessageRecorder messages;
        whenShown([] {
            auto* d = modal<TLinefrm>();
            QVERIFY(d);
            // Ok with an empty table gives "Specify some variables to graph." and keeps the dialog
            // open.
            d->Button3->click(); // an empty table
            QVERIFY(d->isVisible());
            d->setInputMode(ChartInputMode::YAxis);
            d->StringGrid1->setItem(0, 1, new QTableWidgetItem("C1:Weight"));
            d->StringGrid1->setItem(2, 1, new QTableWidgetItem("C2:Height"));
            // Moving the cursor to row 2 raises MaxRow so that row is read. Weight and Height then
            // each open their own window, and the empty row 1 adds none.
            d->StringGrid1->setCurrentCell(2, 1);
            d->Button3->click();
        });
        ws->registry.run("TLinefrm");
        QCOMPARE(messages.texts, QStringList{"Specify some variables to graph."});
        QCOMPARE(subWindowCaptions(ws->area),
                 QStringList({"Line Plot - Weight", "Line Plot - Height"}));
        QVERIFY(!ws->registry.instance("TLinefrm")->isVisible());
    }

    void overlayOntoAChosenWindowAndBackToSeparatePages() {
        // Windows the overlay list leaves out.
        ws->area.addSubWindow(new QWidget)->setWindowTitle("Session");
        ws->area.addSubWindow(new QWidget)->setWindowTitle("WorkSheet1");
        ws->context.showChart(lineChart());

        whenShown([] {
            auto* d = modal<TBoxPlot>();
            QVERIFY(d);
            QVERIFY(!d->RadioGroup1->isVisibleTo(d));
            QCOMPARE(d->StringGrid1->horizontalHeaderItem(1)->text(), QString("Y"));
            d->StringGrid1->setItem(0, 1, new QTableWidgetItem("C2:Height"));
            whenShown([] {
                auto* o = modal<TChartOpt>();
                QVERIFY(o);
                // The window combo shows only once RB6 (overlay) is chosen. It lists the new-chart
                // entry plus the one chart window, and index 1 picks that window.
                QVERIFY(!o->ComboBox1->isVisibleTo(o));
                o->RB6->click();
                QVERIFY(o->ComboBox1->isVisibleTo(o));
                QCOMPARE(o->ComboBox1->count(), 2);
                QCOMPARE(o->ComboBox1->itemText(0), QString("-----New Chart-----"));
                o->ComboBox1->setCurrentIndex(1);
                o->MarkChk->setChecked(true);
                o->Button1->click();
            });
            d->Button2->click(); // Option
            d->Button3->click();
        });
        ws->registry.run("TBoxPlot");
        // The box plot went into the existing line chart: still three sub-windows, a second series
        // with box set, and the caption replaced.
        QCOMPARE(ws->area.subWindowList().size(), 3);
        TMyChart* chart = ws->context.chartWindow(0);
        QCOMPARE(chart->chart().series.size(), std::size_t(2));
        QCOMPARE(chart->windowTitle(), QString("Boxplot - Height"));
        QVERIFY(chart->chart().series[1].box);
        // The run is recorded in history as a chart command naming the boxplot kind.
        const std::string command = ws->history().entries().back().command;
        QVERIFY2(command.find("kind=boxplot") != std::string::npos, command.c_str());

        // Closing a chart window puts the options back to separate pages.
        TChartOpt* options = TChartOpt::instance();
        QVERIFY(options->RB6->isChecked());
        // The chart window was added last; closing it leaves nothing to overlay, so the options
        // return to RB5 and hide the combo.
        ws->area.subWindowList().last()->close();
        QVERIFY(options->RB5->isChecked());
        QVERIFY(!options->ComboBox1->isVisibleTo(options));

        // Cancel discards the options: the defaults come back.
        whenShown([] { modal<TChartOpt>()->Button2->click(); });
        TChartOpt::showShared(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!TChartOpt::instance());
    }

    void histogramAttributes() {
        ScopedMessageRecorder messages;
        whenShown([] {
            auto* a = modal<THisAttb>();
            QVERIFY(a);
            // The interval count edit is enabled only with RB4. "x" and "0" are each refused with
            // their own message, keeping the dialog open; "3" with Percent is accepted.
            QVERIFY(!a->Edit1->isEnabled());
            a->RB4->setChecked(true);
            QVERIFY(a->Edit1->isEnabled());
            a->Edit1->setText("x");
            a->Button1->click();
            a->Edit1->setText("0");
            a->Button1->click();
            QVERIFY(a->isVisible());
            a->Edit1->setText("3");
            a->RB1->button(int(HistogramKind::Percent))->setChecked(true);
            a->Button1->click();
        });
        THisAttb::showShared(nullptr);
        QCOMPARE(messages.texts,
                 QStringList({"Not a number or empty value for number of intervals.",
                              "Invalid number of intervals."}));
        HistogramAttributes accepted = THisAttb::instance()->attributes();
        QCOMPARE(accepted.kind, HistogramKind::Percent);
        QCOMPARE(accepted.intervals, 3);

        // Cancel keeps the settings as they were.
        whenShown([] {
            auto* a = modal<THisAttb>();
            a->RB3->setChecked(true);
            a->RB1->button(int(HistogramKind::Density))->setChecked(true);
            a->Button2->click();
        });
        THisAttb::showShared(nullptr);
        QVERIFY(THisAttb::instance()->RB4->isChecked());
        QCOMPARE(THisAttb::instance()->attributes().kind, HistogramKind::Percent);

        // The histogram dialog draws with them.
        whenShown([] {
            auto* d = modal<THisfrm>();
            QVERIFY(d);
            QCOMPARE(d->StringGrid1->horizontalHeaderItem(1)->text(), QString("X"));
            d->StringGrid1->setItem(0, 1, new QTableWidgetItem("C1:Weight"));
            d->Button3->click();
        });
        ws->registry.run("THisfrm");
        const ChartSpec& chart = ws->context.chartWindow(0)->chart();
        QCOMPARE(chart.caption, std::string("Histogram - Weight"));
        QCOMPARE(chart.left.title, std::string("Percent"));
        // Percent sets the left axis title, and three intervals give three x values.
        QCOMPARE(chart.series[0].x.size(), std::size_t(3));

        // The run was the chart command, so the history replays it.
        QCOMPARE(ws->history().entries().size(), std::size_t(1));
        const std::string command = ws->history().entries()[0].command;
        for (const char* part : {"chart ", "kind=histogram", "histogram=percent", "intervals=3",
                                 "graphs=C1"})
            QVERIFY2(command.find(part) != std::string::npos, command.c_str());
        test::RecordingContext replay;
        commandRegistry().execute(command, ws->book, replay);
        QCOMPARE(replay.charts().size(), std::size_t(1));
        QCOMPARE(replay.charts()[0].left.title, std::string("Percent"));
        QCOMPARE(replay.charts()[0].series[0].y, chart.series[0].y);
    }

    void describeOpensTheTickedChartWindows() {
        whenShown([] {
            auto* d = modal<TBasicStat>();
            QVERIFY(d);
            d->Memo1->setPlainText("C2:Height");
            whenShown([] {
                // The Graphs dialog is handled by a nested handler registered before Button2 opens
                // it. Ticking four boxes makes the describe Ok open four chart windows in this
                // order.
                auto* g = modal<TGph>();
                for (QCheckBox* box : {g->Sca, g->Hisg, g->TS, g->Boxp})
                    box->setChecked(true);
                g->accept();
            });
            d->Button2->click(); // Graphs
            d->Button3->click();
        });
        ws->registry.run("TBasicStat");
        QCOMPARE(subWindowCaptions(ws->area),
                 QStringList({"Scatter plot of Height", "Histogram of Height",
                              "Time Series Plot of Height", "Boxplot of Height"}));
        for (QMdiSubWindow* w : ws->area.subWindowList())
            QVERIFY(qobject_cast<TMyChart*>(w->widget()));
    }

private:
    std::unique_ptr<test::FakeWorkspace> ws;
};

QTEST_MAIN(ChartWindowTest)
#include "chart_window_test.moc"
