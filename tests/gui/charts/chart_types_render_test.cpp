/*
 * Renders ChartSpec values offscreen and checks them by pixel colour and by the state of
 * QCustomPlot's axes, legend and plottables. greenSeries draws its eight points in one fixed
 * green, so counting green pixels shows whether a series kind drew at all. colouredPixels counts
 * any strong colour, for charts drawn in palette colours. Other tests render into a QCustomPlot,
 * export to every file format, or run batch scripts that write PNG files into a charts folder.
 */
#include "cli/batch_runner.h"
#include "core/charts/chart_types.h"
#include "gui/charts/chart_axis_ticker.h"
#include "gui/charts/chart_export.h"
#include "gui/charts/chart_renderer.h"
#include "support/temp_dir.h"

#include <QImage>
#include <QtTest>

#include <qcustomplot.h>

#include <sstream>

using namespace tallyra;

namespace {

// The fixed colour every greenSeries is drawn in; isGreen looks for it in rendered images.
constexpr ChartColor kGreen{0, 160, 0};

// Accepts a band around (0, 160, 0) instead of an exact match, so blended edge pixels and lossy
// JPEG output near kGreen still count.
bool isGreen(const QColor& c) { return c.red() < 90 && c.green() > 110 && c.blue() < 90; }

int greenPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += isGreen(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

// Pixels of any strong colour: what a chart in the palette's colours draws.
int colouredPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // High saturation and value exclude the white background, greys and black text,
            // leaving only drawn colour.
            count += c.saturation() > 80 && c.value() > 60 ? 1 : 0;
        }
    return count;
}

ChartSeries greenSeries(SeriesKind kind) {
    ChartSeries s;
    s.kind = kind;
    s.title = "series";
    s.color = kGreen;
    // For i = 0..7, x runs 1..8 and y = (i*7)%5+1 gives 1,3,5,2,4,1,3,5. So the maximum is 5 and
    // the total is 24, which later tests rely on.
    for (int i = 0; i < 8; ++i)
        s.addPoint(i + 1, (i * 7) % 5 + 1);
    return s;
}

ChartSpec chartOf(ChartSeries s) {
    ChartSpec chart;
    chart.series.push_back(std::move(s));
    return chart;
}

// Returns the labels the axis ticker produces for the axis's current range, using the C locale and
// no sub-ticks.
QStringList tickLabels(QCPAxis* axis) {
    QVector<double> ticks;
    QVector<QString> labels;
    axis->ticker()->generate(axis->range(), QLocale::c(), 'g', 6, ticks, nullptr, &labels);
    QStringList out;
    for (int i = 0; i < ticks.size(); ++i)
        if (axis->range().contains(ticks[i]))
            out << labels[i];
    return out;
}

} // namespace

class ChartTypesRenderTest : public QObject {
    Q_OBJECT
private slots:
    // Each added kind, bar style, self-stacked column and shape style must paint more than 40
    // green pixels at 400×300.
    void eachNewKindDraws() {
        struct Case {
            const char* name;
            ChartSeries series;
        };
        std::vector<Case> cases;
        cases.push_back({"horizontal line", greenSeries(SeriesKind::HorizontalLine)});
        cases.push_back({"arrows", greenSeries(SeriesKind::Arrow)});
        cases.push_back({"pie", greenSeries(SeriesKind::Pie)});
        for (BarStyle style : {BarStyle::Pyramid, BarStyle::Cylinder}) {
            ChartSeries bars = greenSeries(SeriesKind::Bar);
            bars.barStyle = style;
            // The unstacked bars are pushed first as a copy, so the same series then serves again
            // as the stacked case.
            cases.push_back({barStyleName(style), bars});
            bars.selfStacked = true;
            // Putting every value at x = 1 stacks all eight points into one column.
            bars.x.assign(bars.y.size(), 1);
            cases.push_back({"self-stacked", bars});
        }
        for (ShapeStyle style : kShapeStyles) {
            ChartSeries shape = greenSeries(SeriesKind::Shape);
            shape.shapeStyle = style;
            // A shape is given by two corner points, here (1, 2) and (9, 7).
            shape.x = {1, 9};
            shape.y = {2, 7};
            cases.push_back({shapeStyleName(style), shape});
        }
        for (const Case& c : cases) {
            const QImage image = renderChartImage(chartOf(c.series), 400, 300);
            QVERIFY2(greenPixels(image) > 40, c.name);
        }
    }

    void pointsOfTheirOwnColourAndAPieWithoutAxes() {
        // A colour per point: a stacked column and a pie show several hues.
        ChartSeries column = greenSeries(SeriesKind::Bar);
        // Without a fixed colour and with colorEachPoint set, point i is drawn in paletteColor(i).
        column.color.reset();
        column.colorEachPoint = true;
        column.selfStacked = true;
        column.barStyle = BarStyle::Cylinder;
        column.x.assign(column.y.size(), 1);
        ChartSeries pie = column;
        pie.kind = SeriesKind::Pie;
        pie.texts = {"a", "b", "c", "d", "e", "f", "g", "h"};
        // For both the column and the pie, each palette hue for eight points is searched for in
        // the image. It matches when hue is within 6 and saturation within 40, and at least six
        // hues must be found.
        for (const ChartSeries& s : {column, pie}) {
            const QImage image = renderChartImage(chartOf(s), 400, 300);
            QSet<QRgb> hues;
            for (std::size_t i = 0; i < s.y.size(); ++i)
                hues.insert(paletteColor(i).rgb());
            int found = 0;
            for (QRgb hue : hues) {
                bool seen = false;
                for (int y = 0; y < image.height() && !seen; ++y)
                    for (int x = 0; x < image.width() && !seen; ++x) {
                        const QColor c = image.pixelColor(x, y);
                        const QColor want(hue);
                        seen = std::abs(c.hue() - want.hue()) < 6 &&
                               std::abs(c.saturation() - want.saturation()) < 40;
                    }
                found += seen ? 1 : 0;
            }
            QVERIFY(found >= 6);
        }
        QCustomPlot plot;
        plot.resize(400, 300);
        // A pie turns off the axes and grid.
        renderChart(plot, chartOf(pie));
        QVERIFY(!plot.xAxis->visible());
        QVERIFY(!plot.yAxis->grid()->visible());
        // The same plot showing bars again gets its axes back.
        renderChart(plot, chartOf(column));
        QVERIFY(plot.xAxis->visible());
        QCOMPARE(plot.plottableCount(), 1);
    }

    // The stacked column's eight values total 24, so the value axis must run from 0 or below to at
    // least 24.
    void stackedColumnRangeCoversItsTotal() {
        ChartSeries column = greenSeries(SeriesKind::Bar);
        column.selfStacked = true;
        column.x.assign(column.y.size(), 1);
        double total = 0;
        for (double v : column.y)
            total += v;
        QCustomPlot plot;
        plot.resize(400, 300);
        renderChart(plot, chartOf(column));
        QVERIFY(plot.yAxis->range().upper >= total);
        QVERIFY(plot.yAxis->range().lower <= 0);
        // The whole column shows, not only its centre.
        QVERIFY(plot.xAxis->range().lower < 0.7 && plot.xAxis->range().upper > 1.3);
    }

    // At 220×160, the default chart window's 702×551 and 1600×1200, whole-number data must give
    // whole-number ticks. The bottom labels must keep at least 40 pixels each; at 220 pixels wide,
    // that allows at most five labels.
    void axesStayReadableAtEverySize() {
        ChartSeries counts = greenSeries(SeriesKind::Bar);
        counts.y = {1, 3, 2, 4, 2, 1, 3, 2};
        for (const QSize size : {QSize(220, 160), QSize(702, 551), QSize(1600, 1200)}) {
            QCustomPlot plot;
            plot.resize(size);
            renderChart(plot, chartOf(counts));
            plot.replot();
            // Whole-number data: no tick between two whole numbers.
            for (QCPAxis* axis : {plot.xAxis, plot.yAxis})
                for (const QString& label : tickLabels(axis))
                    QVERIFY2(!label.contains('.'), qPrintable(label));
            // Labels along the bottom axis do not run into each other.
            const QStringList bottom = tickLabels(plot.xAxis);
            QVERIFY(bottom.size() >= 2);
            QVERIFY(bottom.size() * 40 <= size.width());
        }
        // Zoomed in between two whole numbers, fractions come back.
        QCustomPlot plot;
        plot.resize(400, 300);
        renderChart(plot, chartOf(counts));
        // 2.1 to 2.6 contains no whole number, so the ticker must fall back to fractional ticks
        // and still give at least two.
        plot.yAxis->setRange(2.1, 2.6);
        QVERIFY(tickLabels(plot.yAxis).size() >= 2);
    }

    // The tallest bar is 5, so marks need headroom above 5.4. The legend shows for a titled
    // series, hides for a single untitled one, and shows again for two series even without titles.
    void theTopMarkAndTheLegendRule() {
        ChartSeries bars = greenSeries(SeriesKind::Bar);
        bars.marks = true;
        QCustomPlot plot;
        plot.resize(400, 300);
        renderChart(plot, chartOf(bars));
        // Room above the tallest bar for its mark.
        QVERIFY(plot.yAxis->range().upper > 5 * 1.08);
        QVERIFY(plot.legend->visible());
        bars.title.clear();
        renderChart(plot, chartOf(bars));
        QVERIFY(!plot.legend->visible()); // one series without a name
        ChartSpec two = chartOf(bars);
        two.series.push_back(bars);
        renderChart(plot, two);
        QVERIFY(plot.legend->visible());
    }

    void newKindsExportToEveryFormat() {
        test::TempDir dir;
        ChartSeries pie = greenSeries(SeriesKind::Pie);
        pie.texts = {"a", "b", "c", "d", "e", "f", "g", "h"};
        ChartSpec chart = chartOf(pie);
        ChartSeries shape = greenSeries(SeriesKind::Shape);
        shape.x = {0, 2};
        shape.y = {0, 2};
        ChartSeries arrows = greenSeries(SeriesKind::Arrow);
        ChartSeries cylinders = greenSeries(SeriesKind::Bar);
        cylinders.barStyle = BarStyle::Cylinder;
        // Each chart is written in all four formats under the same base name, and each file must
        // exceed 500 bytes.
        for (const ChartSpec& c : {chart, chartOf(shape), chartOf(arrows), chartOf(cylinders)}) {
            for (ChartFileFormat format : {ChartFileFormat::Png, ChartFileFormat::Jpeg,
                                           ChartFileFormat::Pdf, ChartFileFormat::Svg}) {
                const auto path = dir.file(std::string("chart") + chartFileExtension(format));
                exportChart(c, path.string(), format);
                QVERIFY(std::filesystem::file_size(path) > 500);
            }
            // The PNG written for the current chart is read back to confirm the series actually
            // drew in green.
            const QImage png(QString::fromStdString(dir.file("chart.png").string()));
            QVERIFY(greenPixels(png) > 40);
        }
    }

    void scriptsDrawEveryTypeIntoTheChartsFolder() {
        test::TempDir dir;
        // A tab-separated sheet: the Sales and Region headers, then three rows.
        const auto data = dir.write("data.txt", "Sales\tRegion\n4\ta\n9\tb\n2\tc\n");
        const auto charts = dir.file("charts");
        std::ostringstream out, err;
        // Three scripted chart commands run in order. Each writes a PNG whose name is a two-digit
        // sequence number plus the chart caption with spaces replaced by underscores.
        const int code = runBatch(
            {data.string(), "--run", "chart kind=pie mode=label graphs=C1,C2", "--run",
             "chart kind=bar style=cylinder stack=yes mode=y graphs=Sales", "--run",
             "chart kind=shapes style=diamond mode=y graphs=C1", "--charts", charts.string()},
            out, err);
        QCOMPARE(code, 0);
        for (const char* name : {"01-Pie_Plot_-_Sales_versus_Region.png", "02-Bar_Plot_-_Sales.png",
                                 "03-Shapes_Plot_-_Sales.png"}) {
            const QImage image(QString::fromStdString((charts / name).string()));
            QVERIFY2(!image.isNull(), name);
            // These charts use palette colours, not kGreen, so any strong colour is counted.
            QVERIFY2(colouredPixels(image) > 500, name);
        }
    }
};

QTEST_MAIN(ChartTypesRenderTest)
#include "chart_types_render_test.moc"
