/*
 * Tests the chart renderer on QCustomPlot. Helpers build ChartSpec values: one green series of
 * each kind, log-axis data, lines in different x orders, histograms, and trend, bar, pie, contour
 * and 3-D charts. These are drawn either with renderChart into a QCustomPlot or with
 * renderChartImage into a QImage. The checks cover the plottable classes, axis ranges and tick
 * labels, legend placement and swatch colours, and pixel counts. Separate tests check that
 * exported PNG, PDF and SVG files are well formed, and that the batch runner names its chart files
 * in run order and rejects an unknown format.
 */
#include "cli/batch_runner.h"
#include "core/charts/box_plot_chart.h"
#include "core/charts/column_charts.h"
#include "core/charts/plots3d.h"
#include "core/error.h"
#include "core/stats/timeseries/time_series_run.h"
#include "gui/charts/chart_export.h"
#include "gui/charts/chart_legend.h"
#include "gui/charts/chart_renderer.h"
#include "support/temp_dir.h"

#include <QImage>
#include <QXmlStreamReader>
#include <QtTest>

#include <qcustomplot.h>

#include <sstream>

using namespace tallyra;

namespace {

// greenPixels counts pixels with red below 60, green above 120 and blue below 60. (0,160,0) lies
// inside that box, while black, grey and white axes and text do not.
constexpr ChartColor kGreen{0, 160, 0};

// Builds one series of the given kind in kGreen, with a 3-pixel pen and circle markers, so every
// kind leaves countable green pixels.
ChartSeries seriesOf(SeriesKind kind) {
    ChartSeries s;
    s.kind = kind;
    s.title = "series";
    s.color = kGreen;
    s.fill = kGreen;
    s.pen.width = 3;
    s.marker = MarkerStyle::Circle;
    if (kind == SeriesKind::BoxPlot) {
        // A box plot is drawn from statistics of nine values rather than from points.
        s.box = boxStatistics({1, 2, 3, 4, 5, 6, 7, 8, 30}, 1);
        return s;
    }
    for (int i = 0; i < 8; ++i)
        s.addPoint(i + 1, (i * 7) % 5 + 1);
    if (kind == SeriesKind::HorizontalBar)
        std::swap(s.x, s.y);
    return s;
}

// Pixels close to the series colour.
int greenPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QColor c = image.pixelColor(x, y);
            if (c.red() < 60 && c.green() > 120 && c.blue() < 60)
                ++count;
        }
    return count;
}

std::string readFile(const std::filesystem::path& path) { return test::TempDir::read(path); }

// A rising series whose forecasts run on to the top right corner, where a
// legend inside the plot area would stand.
ChartSpec trendWithForecasts() {
    std::vector<double> y, fits, forecasts;
    for (int i = 1; i <= 30; ++i) {
        // The noise term (i%3-1)*2 cycles +0, +2, -2 around the line. For example, i=1 gives 21.5,
        // i=2 gives 25 and i=3 gives 22.5.
        y.push_back(20 + 1.5 * i + (i % 3 - 1) * 2);
        fits.push_back(20 + 1.5 * i);
    }
    // Forecasts continue the line from 66.5 (i=31) to 77 (i=38), above every data value (at most
    // 65.5, at i=29). They therefore run into the top right corner.
    for (int i = 31; i <= 38; ++i)
        forecasts.push_back(20 + 1.5 * i);
    return timeSeriesFitChart("Trend Analysis: ", "Trend Analysis for ", "Sales",
                              "Y = 20 + 1.5 * X", y, fits, 0, {true, 8, 30}, forecasts);
}

// Pie slices named by `names` with the given values.
ChartSeries pieOf(std::vector<std::string> names, std::vector<double> values) {
    ChartSeries pie;
    pie.kind = SeriesKind::Pie;
    pie.title = "Amount versus Region";
    // Each slice gets its own colour, which the pie legend test expects to be paletteColor(slice
    // index).
    pie.colorEachPoint = true;
    pie.texts = std::move(names);
    pie.y = std::move(values);
    // Slices are placed at x positions 1..n.
    for (std::size_t i = 0; i < pie.y.size(); ++i)
        pie.x.push_back(static_cast<double>(i + 1));
    return pie;
}

// The legend's entries as text and colour.
std::vector<std::pair<QString, QRgb>> swatches(const QCustomPlot& plot) {
    std::vector<std::pair<QString, QRgb>> out;
    // Only SwatchLegendItem entries are collected; the dynamic_cast skips any other legend item.
    for (int i = 0; i < plot.legend->itemCount(); ++i)
        if (auto* entry = dynamic_cast<SwatchLegendItem*>(plot.legend->item(i)))
            out.emplace_back(entry->text(), entry->color().rgb());
    return out;
}

} // namespace

class ChartRenderTest : public QObject {
    Q_OBJECT
private slots:
    void eachSeriesKindDraws() {
        const std::pair<SeriesKind, const char*> kinds[] = {
            {SeriesKind::Line, "line"},       {SeriesKind::Point, "point"},
            {SeriesKind::Stairs, "stairs"},   {SeriesKind::Area, "area"},
            {SeriesKind::Bar, "bar"},         {SeriesKind::HorizontalBar, "horizontal bar"},
            {SeriesKind::Histogram, "histogram"}, {SeriesKind::BoxPlot, "box plot"},
        };
        for (const auto& [kind, name] : kinds) {
            ChartSpec chart;
            chart.title = name;
            chart.series.push_back(seriesOf(kind));
            QImage image = renderChartImage(chart, 400, 300);
            QCOMPARE(image.size(), QSize(400, 300));
            // More than 50 green pixels means the series itself was drawn, not just the axes.
            QVERIFY2(greenPixels(image) > 50, name);
        }
        // An empty chart draws, with nothing of the series colour.
        QCOMPARE(greenPixels(renderChartImage(ChartSpec{}, 400, 300)), 0);
    }

    void valuesALogarithmicAxisCannotShowAreLeftOut() {
        ChartSpec chart;
        chart.left.scale = AxisScale::Logarithmic;
        chart.left.logBase = 2;
        ChartSeries s;
        // The x values are 1..4, since s.size() grows with each point.
        for (double y : {-5.0, 0.0, 4.0, 8.0})
            s.addPoint(s.size() + 1.0, y);
        s.marks = true;
        chart.series.push_back(s);
        QCustomPlot plot;
        plot.resize(400, 300);
        RenderedChart rendered = renderChart(plot, chart);
        auto* graph = qobject_cast<QCPGraph*>(rendered.plottables.at(0));
        QVERIFY(graph);
        // A logarithmic axis cannot show -5 or 0, so only 4 and 8 remain. The axis range must also
        // stay above zero.
        QCOMPARE(graph->dataCount(), 2);
        QVERIFY(plot.yAxis->range().lower > 0);
        plot.replot();
    }

    void linesKeepTheirWorksheetOrder() {
        // Sorted x: a graph (adaptive sampling); x sorted only through y (the
        // "X Axis" mode): a graph on swapped axes; anything else: a curve.
        const std::pair<std::vector<double>, std::vector<double>> cases[] = {
            {{1, 2, 3}, {5, 1, 4}}, {{5, 1, 4}, {0, 1, 2}}, {{5, 1, 4}, {3, 1, 2}}};
        const char* expected[] = {"QCPGraph", "QCPGraph", "QCPCurve"};
        for (int i = 0; i < 3; ++i) {
            ChartSpec chart;
            ChartSeries s;
            s.x = cases[i].first;
            s.y = cases[i].second;
            chart.series.push_back(s);
            QCustomPlot plot;
            RenderedChart rendered = renderChart(plot, chart);
            QCOMPARE(rendered.plottables[0]->metaObject()->className(), expected[i]);
        }
        ChartSpec chart;
        ChartSeries s;
        s.x = {5, 1, 4};
        s.y = {0, 1, 2};
        chart.series.push_back(s);
        QCustomPlot plot;
        auto* graph = qobject_cast<QCPGraph*>(renderChart(plot, chart).plottables[0]);
        // In the y-sorted case the graph's key axis is the left axis.
        QCOMPARE(graph->keyAxis(), plot.yAxis);
    }

    void fixedRangesAndLabelTexts() {
        // The counts for {1,2,2,3,3,3} are 1, 2 and 3, so the tallest bar is 3 and the fixed range
        // is 0..3.
        ChartSpec chart = histogramChart("Weight", {1, 2, 2, 3, 3, 3});
        chart.series[0].texts = {"a", "b", "c"};
        QCustomPlot plot;
        renderChart(plot, chart);
        QCOMPARE(plot.yAxis->range(), QCPRange(0, 3));
        QCOMPARE(plot.yAxis->label(), QString("Frequence"));
        // Given label texts, the x axis gets a text ticker, and tick 2 shows the second text, "b".
        auto ticker = plot.xAxis->ticker().dynamicCast<QCPAxisTickerText>();
        QVERIFY(ticker);
        QCOMPARE(ticker->ticks().value(2), QString("b"));
    }

    void theLabelsAtTheAxisEndsFitInTheWidget() {
        // The left axis ends on a tick (0..3): its top label needs half a
        // line above the axis rect, or the plot drops it as clipped.
        ChartSpec chart = histogramChart("Weight", {1, 2, 2, 3, 3, 3});
        chart.title.clear();
        QCustomPlot plot;
        plot.resize(400, 300);
        renderChart(plot, chart);
        plot.replot();
        // 3 is both a tick and the axis end, so its label sits on the top edge of the axis rect.
        QVERIFY(plot.yAxis->tickVector().contains(3.0));
        const QFontMetrics left(plot.yAxis->tickLabelFont());
        QVERIFY(plot.axisRect()->top() >= left.height() / 2);
        const QFontMetrics bottom(plot.xAxis->tickLabelFont());
        // For each bottom tick inside the axis rect, half its label's width past the tick must
        // still fall within the viewport, with 1 pixel of slack.
        for (int i = 0; i < plot.xAxis->tickVector().size(); ++i) {
            const double at = plot.xAxis->coordToPixel(plot.xAxis->tickVector()[i]);
            const int half = bottom.horizontalAdvance(plot.xAxis->tickVectorLabels()[i]) / 2;
            if (at <= plot.axisRect()->right())
                QVERIFY2(at + half <= plot.viewport().right() + 1,
                         qPrintable(QString("%1 at %2 half %3 width %4 right %5 range %6")
                                        .arg(plot.xAxis->tickVectorLabels()[i]).arg(at).arg(half)
                                        .arg(plot.viewport().width()).arg(plot.axisRect()->right())
                                        .arg(plot.xAxis->range().upper)));
        }
    }

    void theLegendStandsBesideThePlotArea() {
        ChartSpec bars;
        for (int k = 0; k < 2; ++k) {
            bars.series.push_back(seriesOf(SeriesKind::Bar));
            bars.series.back().title = "Bars " + std::to_string(k + 1);
            // Clearing the colour and fill leaves the renderer to choose the colours of both bar
            // series.
            bars.series.back().color.reset();
            bars.series.back().fill.reset();
        }
        ChartSpec pie;
        pie.series.push_back(pieOf({"North", "South", "East"}, {12, 7, 30}));
        PlotData grid;
        // The grid is 5 by 5 with x = i%5 and y = i/5. z = x*y-4 runs from -4 (row or column 0) to
        // 12 (4,4).
        for (int i = 0; i < 25; ++i) {
            grid.x.push_back(i % 5);
            grid.y.push_back(i / 5);
            grid.z.push_back((i % 5) * (i / 5) - 4.0);
        }
        ChartSpec dots;
        dots.series.push_back(seriesOf(SeriesKind::Point3D));
        // The 3-D dots take their heights from the y values.
        dots.series.back().z = dots.series.back().y;
        dots.view3DPercent = 50;
        const std::pair<const char*, ChartSpec> charts[] = {
            {"trend", trendWithForecasts()},
            {"bars", bars},
            {"pie", pie},
            {"contour lines", contourChart(grid, ContourStyle::Lines, 0)},
            {"3-D dots", dots},
        };
        for (const auto& [name, chart] : charts)
            for (const QSize size : {QSize(702, 551), QSize(400, 300)}) {
                QCustomPlot plot;
                plot.resize(size);
                renderChart(plot, chart);
                plot.replot();
                const QRect legend = plot.legend->outerRect();
                QVERIFY2(plot.legend->visible(), name);
                QVERIFY2(!legend.intersects(plot.axisRect()->rect()), name);
                QVERIFY2(plot.viewport().contains(legend), name);
            }

        // Every forecast shows, none under the legend.
        QCustomPlot plot;
        plot.resize(702, 551);
        const RenderedChart rendered = renderChart(plot, trendWithForecasts());
        plot.replot();
        // The third plottable is the forecast graph, and it must hold all 8 forecasts for i =
        // 31..38.
        auto* forecasts = qobject_cast<QCPGraph*>(rendered.plottables.at(2));
        QVERIFY(forecasts);
        QCOMPARE(forecasts->dataCount(), 8);
        for (auto it = forecasts->data()->constBegin(); it != forecasts->data()->constEnd(); ++it) {
            const QPointF at = forecasts->coordsToPixels(it->key, it->value);
            QVERIFY(plot.axisRect()->rect().contains(at.toPoint()));
            // Every forecast point must fall inside the plot area and outside the legend.
            QVERIFY(!plot.legend->outerRect().contains(at.toPoint()));
        }

        // Drawn again without a legend, the plot area takes the room back.
        const int withLegend = plot.axisRect()->width();
        ChartSpec hidden = trendWithForecasts();
        hidden.legend = false;
        renderChart(plot, hidden);
        plot.replot();
        QVERIFY(!plot.legend->visible());
        QVERIFY(plot.axisRect()->width() > withLegend);
    }

    void aPieLegendListsEachSliceInItsColour() {
        // The empty slice is not drawn, so not listed either.
        ChartSpec chart;
        // East is 0 and gets no entry. West keeps slice index 3, so its colour is paletteColor(3),
        // not paletteColor(2).
        chart.series.push_back(pieOf({"North", "South", "East", "West"}, {12, 7, 0, 18}));
        QCustomPlot plot;
        plot.resize(702, 551);
        renderChart(plot, chart);
        plot.replot();
        const std::vector<std::pair<QString, QRgb>> expected = {
            {"North", paletteColor(0).rgb()}, {"South", paletteColor(1).rgb()},
            {"West", paletteColor(3).rgb()}};
        QCOMPARE(swatches(plot), expected);
        QCOMPARE(legendEntryCount(*plot.legend), 3);
        // Each swatch is drawn in its slice's colour.
        const QImage image = plot.toPixmap(702, 551).toImage();
        const QRect legend = plot.legend->outerRect();
        for (const auto& [text, rgb] : expected) {
            int pixels = 0;
            for (int y = legend.top(); y <= legend.bottom(); ++y)
                for (int x = legend.left(); x <= legend.right(); ++x)
                    pixels += image.pixel(x, y) == rgb ? 1 : 0;
            QVERIFY2(pixels >= 25, qPrintable(text));
        }

        // Without labels the slices are named by their values; an overlaid
        // pie with the same names and colours adds nothing to the legend.
        ChartSpec values;
        values.series.push_back(pieOf({}, {12, 7.5}));
        renderChart(plot, values);
        // With no texts, each slice is named by its value, formatted as "12" and "7.5".
        QCOMPARE(swatches(plot), (std::vector<std::pair<QString, QRgb>>{
                                     {"12", paletteColor(0).rgb()}, {"7.5", paletteColor(1).rgb()}}));
        // The second pie repeats the first, with the same names and colours, so the legend stays
        // at 2 entries.
        values.series.push_back(values.series.front());
        renderChart(plot, values);
        QCOMPARE(legendEntryCount(*plot.legend), 2);

        // Sixty slices: the entries wrap into columns that stay in the window.
        std::vector<std::string> names;
        std::vector<double> amounts;
        for (int i = 1; i <= 60; ++i) {
            names.push_back("Region " + std::to_string(i));
            amounts.push_back(i);
        }
        ChartSpec many;
        many.series.push_back(pieOf(names, amounts));
        renderChart(plot, many);
        plot.replot();
        QCOMPARE(swatches(plot).size(), std::size_t(60));
        // Sixty entries do not fit in one column, so the legend must wrap into several columns and
        // stay within the viewport and off the plot area.
        QVERIFY(plot.legend->columnCount() > 1);
        QVERIFY(plot.viewport().contains(plot.legend->outerRect()));
        QVERIFY(!plot.legend->outerRect().intersects(plot.axisRect()->rect()));
    }

    void exportWritesValidFiles() {
        test::TempDir dir;
        ChartSpec chart = boxplotChart("Age", {31, 35, 33, 30, 34, 90});
        chart.title = "Ages";

        exportChart(chart, dir.file("box.png").string(), ChartFileFormat::Png);
        QImage png(QString::fromStdString(dir.file("box.png").string()));
        // PNG export uses the default 702x551 size.
        QCOMPARE(png.size(), QSize(702, 551));

        exportChart(chart, dir.file("box.pdf").string(), ChartFileFormat::Pdf);
        const std::string pdf = readFile(dir.file("box.pdf"));
        // rfind with position 0 can only match at the start, so this checks the "%PDF-" header.
        QVERIFY(pdf.rfind("%PDF-", 0) == 0);
        QVERIFY(pdf.find("%%EOF") != std::string::npos);

        exportChart(chart, dir.file("box.svg").string(), ChartFileFormat::Svg);
        QXmlStreamReader svg(QByteArray::fromStdString(readFile(dir.file("box.svg"))));
        bool root = false;
        // Only the first start element is compared, and it must be the svg root. Reading to the
        // end also exposes any XML error.
        while (!svg.atEnd())
            if (svg.readNext() == QXmlStreamReader::StartElement && !root) {
                QCOMPARE(svg.name().toString(), QString("svg"));
                root = true;
            }
        QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));
        QVERIFY(root);
        QVERIFY(readFile(dir.file("box.svg")).find("<polyline") != std::string::npos);

        // A folder that does not exist: an error, and no file is left.
        QVERIFY_THROWS_EXCEPTION(Error, exportChart(chart, dir.file("none/box.png").string(),
                                                    ChartFileFormat::Png));
        // A failed export creates neither the missing folder nor a file.
        QVERIFY(!std::filesystem::exists(dir.file("none")));
        // The format name is also accepted in upper case.
        QCOMPARE(parseChartFileFormat("SVG"), ChartFileFormat::Svg);
        QVERIFY_THROWS_EXCEPTION(Error, parseChartFileFormat("gif"));
    }

    void batchRunnerWritesTheChartsOfItsRuns() {
        test::TempDir dir;
        const auto data = dir.write("data.txt", "Weight\tAge\n1\t31\n2\t35\n3\t33\n4\t90\n");
        const auto charts = dir.file("charts");
        std::ostringstream out, err;
        // Each histogram of the run is written to the charts folder as an SVG file. Its name is a
        // two-digit order number followed by the chart title with spaces replaced by underscores.
        int code = runBatch({data.string(), "--run", "describe vars=Weight,Age graphs=histogram",
                             "--charts", charts.string(), "--chart-format", "svg"},
                            out, err);
        QCOMPARE(code, 0);
        QVERIFY(std::filesystem::exists(charts / "01-Histogram_of_Weight.svg"));
        QVERIFY(std::filesystem::exists(charts / "02-Histogram_of_Age.svg"));

        std::ostringstream out2, err2;
        // An unknown chart format makes the run return 1 and report the format by name on the
        // error stream.
        QCOMPARE(runBatch({data.string(), "--charts", charts.string(), "--chart-format", "gif"},
                          out2, err2),
                 1);
        QVERIFY(err2.str().find("Unknown chart format 'gif'") != std::string::npos);
    }
};

QTEST_MAIN(ChartRenderTest)
#include "chart_render_test.moc"
