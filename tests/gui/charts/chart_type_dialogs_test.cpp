/*
 * Drives each chart-type dialog through a fake workspace. init writes a sheet with Sales (4, 9, 2,
 * 7) in column 1, Month (1 to 5, one row longer) in column 2 and Region labels "a" to "d" in
 * column 3, then registers the chart dialogs by name. Each test registers a whenShown handler
 * first, then calls registry.run. The handler inspects the modal dialog, fills its graph table and
 * clicks Ok (Button3). Afterwards the test checks the chart windows the context opened, the
 * recorded messages, or the dialog instance the registry keeps.
 */
#include "gui/charts/chart_dialogs.h"
#include "gui/charts/chart_options_dialog.h"
#include "gui/charts/chart_type_dialogs.h"
#include "gui/charts/line_dialog.h"
#include "gui/charts/my_chart.h"
#include "gui/message_box.h"
#include "support/fake_workspace.h"
#include "support/modal_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

#include <functional>

using namespace tallyra;
using test::modal;
using test::whenShown;

namespace {

// Titles come in subWindowList order, so comparing with a fixed list also checks the order the
// windows were opened.
QStringList subWindowCaptions(const QMdiArea& area) {
    QStringList captions;
    for (QMdiSubWindow* w : area.subWindowList())
        captions << w->windowTitle();
    return captions;
}

// The table owns the new item and drops any item already in that cell; tests pass column
// references such as "C1:Sales".
void setCell(QTableWidget* table, int row, int column, const char* text) {
    table->setItem(row, column, new QTableWidgetItem(text));
}

// Comparing the result with a fixed list checks the order of the mode buttons as well as their
// texts.
QStringList modeNames(TBasicChartfrm* d) {
    QStringList names;
    for (QRadioButton* b : d->RadioGroup1->findChildren<QRadioButton*>())
        names << b->text();
    return names;
}

} // namespace

class ChartTypeDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // Row 1 holds the headers and rows 2 to 5 the data, so Sales and Region have four values each.
    void init() {
        ws = std::make_unique<test::FakeWorkspace>();
        const char* names[] = {"Sales", "Month", "Region"};
        for (int c = 1; c <= 3; ++c)
            ws->book.setTextRC(1, c, names[c - 1]);
        const double sales[] = {4, 9, 2, 7};
        for (int i = 0; i < 4; ++i) {
            ws->book.setNumberRC(i + 2, 1, sales[i]);
            ws->book.setNumberRC(i + 2, 2, i + 1);
            // i = 0..3 gives the one-letter labels "a", "b", "c", "d" that the pie test expects as
            // slice texts.
            ws->book.setTextRC(i + 2, 3, std::string(1, static_cast<char>('a' + i)));
        }
        // Month gets a fifth value so it is longer than Sales; the shapes test relies on this to
        // get the unequal-lengths refusal.
        ws->book.setNumberRC(6, 2, 5); // Month is a row longer
        // registry.run looks dialogs up by these registered names, so this must happen before any
        // test runs one.
        registerChartDialogs(ws->registry);
        ws->area.resize(1200, 900);
    }
    // The options dialog is a shared instance that outlives a test; deleting it here keeps choices
    // such as overlay mode from leaking into the next test.
    void cleanup() {
        delete TChartOpt::instance();
        ws.reset();
        // Deferred deletions wait for an event loop that does not run between test functions, so
        // they are flushed here explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The simple types: caption, mode names, and Ok drawing their series
    // into a window captioned with their prefix.
    void eachTypeDrawsFromItsDialog() {
        // One row per simple chart type: the registry name, the dialog title, the chart window
        // caption, the series kind, and the text of the fourth mode button.
        struct Case {
            const char* dialog;
            const char* caption;
            const char* windowCaption;
            SeriesKind kind;
            const char* fourthMode;
        };
        // The horizontal kinds (HorizLine, Horizontal Bar) label their fourth mode on the X axis;
        // all the others label it on the Y axis.
        const Case cases[] = {
            {"TLinefrm", "Line", "Line Plot - Sales", SeriesKind::Line, "Y Axis with Label"},
            {"THLine", "HorizLine", "HorizLine Plot - Sales", SeriesKind::HorizontalLine,
             "X Axis with Label"},
            {"TArea", "Area", "Area Plot - Sales", SeriesKind::Area, "Y Axis with Label"},
            {"TPointfrm", "Point(Scatter)", "Point Plot - Sales", SeriesKind::Point,
             "Y Axis with Label"},
            {"THBar", "Horizontal Bar", "Horizontal Bar Plot - Sales", SeriesKind::HorizontalBar,
             "X Axis with Label"},
            {"TFLine", "Stairs Line", "Stairs Line Plot - Sales", SeriesKind::Stairs,
             "Y Axis with Label"},
            {"TArrowfrm", "Arrows", "Arrow Plot - Sales", SeriesKind::Arrow,
             "Y Axis with Label"},
        };
        // Each Ok opens a new window, so the n-th case's chart is chart window n.
        int opened = 0;
        for (const Case& c : cases) {
            // Capturing c by reference works because the handler runs inside registry.run in the
            // same loop iteration.
            whenShown([&c] {
                auto* d = modal<TBasicChartfrm>();
                QVERIFY(d);
                QCOMPARE(d->windowTitle(), QString(c.caption));
                QCOMPARE(modeNames(d), QStringList({"X Axis", "Y Axis", "X  and Y Axis",
                                                    c.fourthMode}));
                // In Y-axis mode one column is enough, and the series title becomes "Sales at Y
                // axis".
                d->setInputMode(ChartInputMode::YAxis);
                setCell(d->StringGrid1, 0, 1, "C1:Sales");
                d->Button3->click();
            });
            ws->registry.run(c.dialog);
            TMyChart* chart = ws->context.chartWindow(opened++);
            QVERIFY2(chart, c.dialog);
            QCOMPARE(chart->windowTitle(), QString(c.windowCaption));
            QCOMPARE(chart->chart().series.at(0).kind, c.kind);
            QCOMPARE(chart->chart().series.at(0).title, std::string("Sales at Y axis"));
            // After a successful Ok the dialog is hidden, not destroyed: the registry still
            // returns it.
            QVERIFY(!ws->registry.instance(c.dialog)->isVisible());
        }
    }

    // RB1 (Bar) starts checked. Choosing RB3 gives a Cylinder style, and the window caption still
    // reads "Bar Plot".
    void barStylesAndStack() {
        whenShown([] {
            auto* d = modal<TBarfrm>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QString("Bar,Pyramid,Cylinder"));
            QVERIFY(d->RB1->isChecked());
            QCOMPARE(d->RB2->text(), QString("Pyramid"));
            QCOMPARE(d->CheckBox1->text(), QString("   Stack"));
            d->RB3->setChecked(true);
            d->CheckBox1->setChecked(true);
            d->setInputMode(ChartInputMode::YAxis);
            setCell(d->StringGrid1, 0, 1, "C1:Sales");
            d->Button3->click();
        });
        ws->registry.run("TBarfrm");
        const ChartSpec& chart = ws->context.chartWindow(0)->chart();
        QCOMPARE(chart.caption, std::string("Bar Plot - Sales"));
        const ChartSeries& s = chart.series.at(0);
        QCOMPARE(s.barStyle, BarStyle::Cylinder);
        QVERIFY(s.selfStacked);
        // Stacking one series also colours each point on its own, so a single column shows
        // distinct slices.
        QVERIFY(s.colorEachPoint);
        // The choices outlive the run.
        auto* d = qobject_cast<TBarfrm*>(ws->registry.instance("TBarfrm"));
        QVERIFY(d->RB3->isChecked() && d->CheckBox1->isChecked());
    }

    // The pie refuses a value column that holds a negative number, shows one message and stays
    // open. With a label column added, the slices take their texts from Region.
    void pieModesAndRefusedValues() {
        ScopedMessageRecorder messages;
        // Row 3 is Month's second value, so the Month column now holds -1.
        ws->book.setNumberRC(3, 2, -1); // Month now has a negative value
        whenShown([] {
            auto* d = modal<TPiefrm>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QString("Pie"));
            // The mode group declared in the base class is hidden; the pie offers its own
            // noLabel/withLabel choice instead.
            QVERIFY(!d->TBasicChartfrm::RadioGroup1->isVisibleTo(d));
            QVERIFY(d->noLabel->isChecked());
            QCOMPARE(d->noLabel->text(), QString("Value with no label"));
            QCOMPARE(d->StringGrid1->horizontalHeaderItem(1)->text(), QString("Value"));
            // With no label, the second data column is hidden; choosing withLabel shows it under
            // the "Label" header.
            QVERIFY(d->StringGrid1->isColumnHidden(2));
            setCell(d->StringGrid1, 0, 1, "C2:Month");
            d->Button3->click(); // refused: the dialog stays
            QVERIFY(d->isVisible());
            d->withLabel->setChecked(true);
            QCOMPARE(d->StringGrid1->horizontalHeaderItem(1)->text(), QString("Value"));
            QCOMPARE(d->StringGrid1->horizontalHeaderItem(2)->text(), QString("Label"));
            QVERIFY(!d->StringGrid1->isColumnHidden(2));
            setCell(d->StringGrid1, 0, 1, "C1:Sales");
            setCell(d->StringGrid1, 0, 2, "C3:Region");
            d->Button3->click();
        });
        ws->registry.run("TPiefrm");
        // Exactly one message is expected, so the second Ok with the all-positive Sales column
        // must go through.
        QCOMPARE(messages.texts, QStringList{QString(kPieValuesMessage)});
        QCOMPARE(subWindowCaptions(ws->area), QStringList{"Pie Plot - Sales versus Region"});
        const ChartSeries& s = ws->context.chartWindow(0)->chart().series.at(0);
        QCOMPARE(s.kind, SeriesKind::Pie);
        QCOMPARE(s.texts, (std::vector<std::string>{"a", "b", "c", "d"}));
    }

    // The shape combo has ten styles, from "Rectangle" to "Cross". Mismatched X and Y lengths are
    // refused with a message. Y-axis mode then draws from Sales alone.
    void shapeStylesAndUnequalColumns() {
        ScopedMessageRecorder messages;
        whenShown([] {
            auto* d = modal<TShapefrm>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QString("Shapes"));
            QCOMPARE(d->ComboBox1->count(), 10);
            QCOMPARE(d->ComboBox1->currentText(), QString("Rectangle"));
            QCOMPARE(d->ComboBox1->itemText(9), QString("Cross"));
            // X and Y of different lengths: refused, the dialog stays open.
            setCell(d->StringGrid1, 0, 1, "C1:Sales");
            // Sales has four values and Month five, which triggers the "Column lengths differ"
            // refusal.
            setCell(d->StringGrid1, 0, 2, "C2:Month");
            d->Button3->click();
            QVERIFY(d->isVisible());
            d->ComboBox1->setCurrentText("Circle");
            // Y-axis mode uses only column 1, so the Month cell left in column 2 no longer counts.
            d->setInputMode(ChartInputMode::YAxis);
            d->Button3->click();
        });
        ws->registry.run("TShapefrm");
        QCOMPARE(messages.texts,
                 QStringList{"Invalid variables.\r\nColumn lengths differ.\r\nUse 2 numeric "
                             "columns of equal length."});
        const ChartSpec& chart = ws->context.chartWindow(0)->chart();
        QCOMPARE(chart.caption, std::string("Shapes Plot - Sales"));
        // Besides the shape, the chart carries a second series titled "Scatter Diagram".
        QCOMPARE(chart.series.size(), std::size_t(2));
        QCOMPARE(chart.series[0].shapeStyle, ShapeStyle::Circle);
        QCOMPARE(chart.series[1].title, std::string("Scatter Diagram"));
        // With four Sales values, the bottom axis maximum ends at 5.0.
        QCOMPARE(chart.bottom.maximum, 5.0);
    }

    // The first run opens "Area Plot - Sales". In the second run, the nested handler is registered
    // before Button2 opens the options dialog. There RB6 picks overlay and the combo picks the
    // existing window by caption. The arrows are then added to that window instead of a new one.
    void overlayOfTwoTypesThroughTheOptions() {
        whenShown([] {
            auto* d = modal<TArea>();
            d->setInputMode(ChartInputMode::YAxis);
            setCell(d->StringGrid1, 0, 1, "C1:Sales");
            d->Button3->click();
        });
        ws->registry.run("TArea");
        whenShown([] {
            auto* d = modal<TArrowfrm>();
            d->setInputMode(ChartInputMode::YAxis);
            setCell(d->StringGrid1, 0, 1, "C1:Sales");
            whenShown([] {
                auto* o = modal<TChartOpt>();
                o->RB6->click();
                o->ComboBox1->setCurrentText("Area Plot - Sales");
                o->MarkChk->setChecked(true);
                // Button1 accepts the options, which must happen before the arrow dialog's Ok
                // reads them.
                o->Button1->click();
            });
            d->Button2->click();
            d->Button3->click();
        });
        ws->registry.run("TArrowfrm");
        // Only one sub-window: the arrows went into the area chart, which now has two series and
        // takes the newer caption.
        QCOMPARE(ws->area.subWindowList().size(), 1);
        const ChartSpec& chart = ws->context.chartWindow(0)->chart();
        QCOMPARE(chart.series.size(), std::size_t(2));
        QCOMPARE(chart.series[1].kind, SeriesKind::Arrow);
        QVERIFY(chart.series[1].marks);
        QCOMPARE(chart.caption, std::string("Arrow Plot - Sales"));
    }

private:
    // init recreates the workspace and cleanup resets it, so each test starts from the same sheet
    // and registry.
    std::unique_ptr<test::FakeWorkspace> ws;
};

// Generates main(), which creates the application object and runs each private slot in turn,
// wrapping every test in init and cleanup.
QTEST_MAIN(ChartTypeDialogsTest)
#include "chart_type_dialogs_test.moc"
