/*
 * Tests the OpenGL surface window in several ways. The surface dialog must open a TMy3DChart, and
 * the main form must place surface windows the way it places other chart windows. The tests also
 * check the round ticks chosen by surfaceAxisTicks, that labels stay clear of the picture's edges,
 * and the offscreen export. init writes 15 points of a 4 × 4 grid, leaving one corner out, and
 * shows the MDI area so the windows can render. The helpers judge the rendered images: a sample of
 * distinct colours shows that something was drawn, and a blank border shows that nothing was cut
 * off.
 */
#include "core/charts/plots3d.h"
#include "gui/app/main_form.h"
#include "gui/charts/chart_export.h"
#include "gui/charts/my_3d_chart.h"
#include "gui/charts/plot3d_dialogs.h"
#include "gui/charts/surface_renderer.h"
#include "support/fake_workspace.h"
#include "support/modal_dialogs.h"
#include "support/recording_context.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolBar>
#include <QTemporaryDir>
#include <QtDataVisualization/Q3DSurface>
#include <QtDataVisualization/QValue3DAxis>
#include <QtTest>

#include <cmath>
#include <set>

using namespace tallyra;
using test::modal;
using test::whenShown;

namespace {

// Distinct colours of the picture, a few pixels apart.
std::size_t colourCount(const QImage& image) {
    // Only every fourth pixel in each direction is sampled. An empty or flat picture gives few
    // colours, and the tests expect more than 20.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

// True when v is a whole multiple of 1, 2, 2.5 or 5 times a power of ten.
bool onRoundStep(double v, double step) {
    // The mantissa is the step scaled into the range 1 to 10. A step of 2.5 gives floor(log10) = 0
    // and mantissa 2.5, and a step of 0.01 gives -2 and mantissa 1.
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step)));
    const bool round = std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 ||
                       std::abs(mantissa - 2.5) < 1e-9 || std::abs(mantissa - 5) < 1e-9;
    // v must be a whole number of steps, within 1e-6 of one.
    return round && std::abs(v / step - std::round(v / step)) < 1e-6;
}

// The picture's edges are all background: nothing drawn is cut off there.
bool edgesAreBlank(const QImage& image) {
    // The top-left pixel is taken as the background colour, and a two-pixel border on every side
    // must match it.
    const QRgb background = image.pixel(0, 0);
    for (int x = 0; x < image.width(); ++x)
        for (int y : {0, 1, image.height() - 2, image.height() - 1})
            if (image.pixel(x, y) != background)
                return false;
    for (int y = 0; y < image.height(); ++y)
        for (int x : {0, 1, image.width() - 2, image.width() - 1})
            if (image.pixel(x, y) != background)
                return false;
    return true;
}

} // namespace

// The surface window draws through OpenGL: these run under xvfb-run.
class SurfaceWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        ws = std::make_unique<test::FakeWorkspace>();
        const char* names[] = {"Height", "Width", "Depth"};
        for (int c = 1; c <= 3; ++c)
            ws->book.setTextRC(1, c, names[c - 1]);
        // z = x² + y² on a 4 × 4 grid without the point (3, 3).
        int row = 2;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                if (x == 3 && y == 3)
                    continue;
                // Each z gets +1, so the lowest real value is 1. That lets the lowest == 1 check
                // tell a hole from a cell filled with zero.
                ws->book.setNumberRC(row, 1, x * x + y * y + 1);
                ws->book.setNumberRC(row, 2, y);
                ws->book.setNumberRC(row, 3, x);
                ++row;
            }
        registerPlot3DDialogs(ws->registry);
        ws->area.resize(1200, 900);
        ws->area.show();
    }
    void cleanup() {
        ws.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void openGLIsThere() { QVERIFY(openGLAvailable()); }

    // Ok opens the window of its caption and size; the missing corner
    // leaves a hole instead of a zero.
    void surfaceDialogOpensATurnableWindowWithAHole() {
        whenShown([] {
            auto* d = modal<TSufPlot>();
            d->RpEdit->setText("C1:Height");
            d->RFEdit->setText("C2:Width");
            d->CFEdit->setText("C3:Depth");
            d->Button2->click();
        });
        ws->registry.run("TSufPlot");
        // value(0) gives null when no subwindow opened, so a failed Ok shows up in the QVERIFY
        // below.
        QMdiSubWindow* sub = ws->area.subWindowList().value(0);
        QVERIFY(sub);
        auto* window = qobject_cast<TMy3DChart*>(sub->widget());
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QString("3D Surface Plot Height*Width*Depth"));
        QCOMPARE(sub->size(), kChartWindowSize);
        // The vertical Y axis carries the Z column (Height), X carries Depth and the surface's Z
        // carries Width.
        QCOMPARE(window->VtChart1->axisX()->title(), QString("Depth"));
        QCOMPARE(window->VtChart1->axisY()->title(), QString("Height"));
        QCOMPARE(window->VtChart1->axisZ()->title(), QString("Width"));
        // Rows 0-1 and 1-2 are whole strips; rows 2-3 lose their last column.
        float lowest = 1e9f;
        int strips = 0;
        for (QSurface3DSeries* s : window->VtChart1->seriesList()) {
            ++strips;
            for (const QSurfaceDataRow* r : *s->dataProxy()->array())
                for (const QSurfaceDataItem& item : *r)
                    lowest = std::min(lowest, item.y());
        }
        QCOMPARE(strips, 3);
        QCOMPARE(lowest, 1.0f); // no cell drawn as zero
        QVERIFY(colourCount(window->image()) > 20);

        QTemporaryDir dir;
        // saveChart returns the path it wrote, which is read back to check that a picture of real
        // width landed there.
        const QString saved = window->saveChart(dir.filePath("surface.jpg"));
        QVERIFY(QImage(saved).width() > 100);
    }

    // In the main window a surface window is placed like every chart window:
    // at a usable size, a step from the last, never centred over another;
    // its command bar fits the least size.
    void surfaceWindowsOpenLikeEveryChartWindow() {
        TMainForm form;
        form.resize(1280, 860);
        form.show();
        // A real main form is used so that its own placement rules apply, not those of the fake
        // workspace's area.
        form.startUp();
        QCoreApplication::processEvents();
        test::RecordingContext recorded;
        SurfaceOptions o;
        o.z = "C1:Height";
        o.y = "C2:Width";
        o.x = "C3:Depth";
        // The surface is computed into a recording context only to obtain its ChartSpec, which is
        // then shown twice.
        QCOMPARE(runSurfacePlot(ws->book, o, recorded), RunOutcome::Reported);
        const ChartSpec surface = recorded.charts().at(0);
        ChartSpec line;
        line.series.push_back({});
        line.series.back().addPoint(1, 2);
        // A plain line chart comes first, so the two surfaces must be placed against a 2-D chart
        // window and against each other.
        for (const ChartSpec& chart : {line, surface, surface})
            form.analysisContext().showChart(chart);

        QMdiArea* mdi = form.mdiArea();
        QList<QPoint> taken;
        QList<QMdiSubWindow*> surfaces;
        for (QMdiSubWindow* w : mdi->subWindowList()) {
            // The session and worksheet windows are not chart windows and are left out of the
            // placement checks.
            if (w->windowTitle() == "Session" || w->windowTitle().startsWith("WorkSheet"))
                continue;
            QVERIFY(mdi->viewport()->rect().contains(w->geometry()));
            QVERIFY2(w->width() >= 640 && w->height() >= 420, qPrintable(w->windowTitle()));
            // No two chart windows may share a top-left corner, which is how being placed a step
            // from the last is checked.
            QVERIFY2(!taken.contains(w->pos()), qPrintable(w->windowTitle()));
            taken << w->pos();
            if (qobject_cast<TMy3DChart*>(w->widget()))
                surfaces << w;
        }
        QCOMPARE(surfaces.size(), 2);

        // 640 × 420 is the least size checked above. At that size each toolbar action must still
        // have a visible button inside the bar.
        surfaces[0]->resize(640, 420);
        QCoreApplication::processEvents();
        QToolBar* bar = qobject_cast<TMy3DChart*>(surfaces[0]->widget())->TeeCommander1;
        for (QAction* action : bar->actions()) {
            QWidget* button = bar->widgetForAction(action);
            QVERIFY2(button && button->isVisible() && bar->rect().contains(button->geometry()),
                     qPrintable(action->text()));
        }
    }

    void axisTicksAreRoundNumbers() {
        struct Case {
            double low, high;
            QStringList labels;
        };
        const Case cases[] = {
            {-12.8, 6.2, {"\u221210", "\u22125", "0", "5"}},
            {1, 14, {"2.5", "5", "7.5", "10", "12.5"}},
            {-3, 3, {"\u22123", "\u22122", "\u22121", "0", "1", "2", "3"}},
            {0.0131, 0.0871, {"0.02", "0.03", "0.04", "0.05", "0.06", "0.07", "0.08"}},
            {-2e6, -1.2e6, {"\u22122e+06", "\u22121.8e+06", "\u22121.6e+06", "\u22121.4e+06",
                            "\u22121.2e+06"}},
        };
        for (const Case& c : cases) {
            const auto ticks = surfaceAxisTicks(c.low, c.high);
            QStringList labels;
            for (const auto& [value, label] : ticks) {
                QVERIFY(value >= c.low - 1e-9 && value <= c.high + 1e-9);
                // The step is read from the first two ticks, so every case must yield at least
                // two. For low 1 and high 14 the step is 2.5 and all five ticks are multiples of
                // it.
                QVERIFY2(onRoundStep(value, ticks[1].first - ticks[0].first), qPrintable(label));
                labels << label;
            }
            QCOMPARE(labels, c.labels);
        }
    }

    // The window's axes carry those ticks; negative labels keep their
    // minus sign; at the least window size the labels in front of the floor
    // are not cut off at the bottom.
    void theWindowShowsRoundLabelsAllInThePicture() {
        // The 7 × 7 saddle has x and y from -3 to 3 and z = x² − y² − 3.3. Its heights run from
        // −12.3 at (0, ±3) to 5.7 at (±3, 0).
        PlotData saddle;
        for (int i = 0; i < 49; ++i) {
            saddle.x.push_back(i % 7 - 3);
            saddle.y.push_back(i / 7 - 3);
            saddle.z.push_back(saddle.x.back() * saddle.x.back() -
                               saddle.y.back() * saddle.y.back() - 3.3);
        }
        saddle.xName = "X";
        saddle.yName = "Y";
        saddle.zName = "Z";
        TMy3DChart* window = openSurfaceWindow(ws->charts, surfaceChart(saddle), &ws->window);
        QVERIFY(window);
        QMdiSubWindow* sub = ws->area.subWindowList().value(0);
        sub->resize(640, 420);
        // The picture is only grabbed after the subwindow is exposed at its least size, so the
        // label layout is the one for that size.
        QVERIFY(QTest::qWaitForWindowExposed(sub));
        QCoreApplication::processEvents();

        for (QValue3DAxis* axis : {window->VtChart1->axisX(), window->VtChart1->axisY(),
                                   window->VtChart1->axisZ()}) {
            QStringList expected;
            for (const auto& tick : surfaceAxisTicks(axis->min(), axis->max()))
                expected << tick.second;
            // Each axis must show exactly the labels surfaceAxisTicks gives for its own range.
            QCOMPARE(axis->labels(), expected);
        }
        // Heights −12.3 … 5.7: round steps of 2.5, the negative ones signed.
        QCOMPARE(window->VtChart1->axisY()->labels(),
                 (QStringList{"\u221210", "\u22127.5", "\u22125", "\u22122.5", "0", "2.5", "5"}));
        QCOMPARE(window->VtChart1->axisX()->labels().first(), QString("\u22123"));

        QVERIFY(edgesAreBlank(window->image()));
        window->resetView();
        // The edges must stay blank after resetView as well as in the view as first opened.
        QVERIFY(edgesAreBlank(window->image()));
    }

    // The batch runner's export draws the same picture offscreen.
    void exportWritesThePicture() {
        // The export runs from a ChartSpec alone, without any surface window, as the batch runner
        // uses it.
        test::RecordingContext context;
        SurfaceOptions o;
        o.z = "C1:Height";
        o.y = "C2:Width";
        o.x = "C3:Depth";
        QCOMPARE(runSurfacePlot(ws->book, o, context), RunOutcome::Reported);
        QTemporaryDir dir;
        const std::string path = dir.filePath("s.png").toStdString();
        exportChart(context.charts().at(0), path, ChartFileFormat::Png);
        const QImage picture(QString::fromStdString(path));
        QCOMPARE(picture.size(), QSize(702, 551));
        QVERIFY(colourCount(picture) > 20);
    }

private:
    std::unique_ptr<test::FakeWorkspace> ws;
};

QTEST_MAIN(SurfaceWindowTest)
#include "surface_window_test.moc"
