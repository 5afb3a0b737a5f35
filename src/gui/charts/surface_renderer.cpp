#include "gui/charts/surface_renderer.h"

#include "core/charts/contour_lines.h"
#include "core/error.h"
#include "gui/charts/chart_renderer.h"

#include <QApplication>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QtDataVisualization/Q3DCamera>
#include <QtDataVisualization/Q3DScene>
#include <QtDataVisualization/Q3DSurface>
#include <QtDataVisualization/Q3DTheme>
#include <QtDataVisualization/QValue3DAxisFormatter>

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace tallyra {

namespace {

constexpr QChar kMinusSign(0x2212);

QLinearGradient heightGradient() {
    QLinearGradient gradient;
    gradient.setColorAt(0.0, QColor(40, 40, 200));
    gradient.setColorAt(0.35, QColor(40, 190, 220));
    gradient.setColorAt(0.6, QColor(90, 200, 60));
    gradient.setColorAt(0.8, QColor(240, 220, 40));
    gradient.setColorAt(1.0, QColor(220, 40, 30));
    return gradient;
}

// Grid lines and labels at round values, chosen as the 2-D axes choose
// theirs (steps of 1, 2, 2.5 or 5 times a power of ten) and written as
// they write them; the axis keeps the data's range.
class RoundTickFormatter : public QValue3DAxisFormatter {
protected:
    QValue3DAxisFormatter* createNewInstance() const override { return new RoundTickFormatter; }

    void recalculate() override {
        gridPositions().clear();
        subGridPositions().clear();
        labelPositions().clear();
        labelStrings().clear();
        const double low = axis()->min(), high = axis()->max();
        if (!(high > low)) {
            gridPositions() << 0.0f;
            labelPositions() << 0.0f;
            labelStrings() << QLocale::c().toString(low, 'g', 6).replace('-', kMinusSign);
            return;
        }
        for (const auto& [value, label] : surfaceAxisTicks(low, high)) {
            const auto at = static_cast<float>((value - low) / (high - low));
            gridPositions() << at;
            labelPositions() << at;
            labelStrings() << label;
        }
    }
};

// Beyond this many rows or columns the grid lines would only darken the
// surface and slow every frame.
constexpr std::size_t kMaxWireframeSide = 60;

QSurface3DSeries* newSeries(QSurfaceDataArray* rows, bool wireframe) {
    auto* series = new QSurface3DSeries;
    series->dataProxy()->resetArray(rows);
    series->setDrawMode(wireframe ? QSurface3DSeries::DrawSurfaceAndWireframe
                                  : QSurface3DSeries::DrawSurface);
    series->setFlatShadingEnabled(false);
    series->setBaseGradient(heightGradient());
    series->setColorStyle(Q3DTheme::ColorStyleRangeGradient);
    return series;
}

// Rows first..last of the columns first..last as surface data (x, z along
// the grid, y the height).
QSurfaceDataArray* block(const NumericGrid& g, std::size_t r0, std::size_t r1, std::size_t c0,
                         std::size_t c1) {
    auto* rows = new QSurfaceDataArray;
    rows->reserve(static_cast<qsizetype>(r1 - r0 + 1));
    for (std::size_t r = r0; r <= r1; ++r) {
        auto* row = new QSurfaceDataRow;
        row->reserve(static_cast<qsizetype>(c1 - c0 + 1));
        for (std::size_t c = c0; c <= c1; ++c)
            row->append(QSurfaceDataItem(QVector3D(static_cast<float>(g.xs[c]),
                                                   static_cast<float>(g.at(r, c)),
                                                   static_cast<float>(g.ys[r]))));
        rows->append(row);
    }
    return rows;
}

} // namespace

std::vector<std::pair<double, QString>> surfaceAxisTicks(double low, double high) {
    QCPAxisTicker ticker;
    ticker.setTickCount(kSurfaceTickCount);
    QVector<double> ticks;
    QVector<QString> labels;
    ticker.generate(QCPRange(low, high), QLocale::c(), 'g', 6, ticks, nullptr, &labels);
    // The step's rounding slack: a tick at an end of the range belongs to it.
    const double slack = (high - low) * 1e-9;
    std::vector<std::pair<double, QString>> inside;
    for (qsizetype i = 0; i < ticks.size(); ++i)
        if (ticks[i] >= low - slack && ticks[i] <= high + slack)
            // The wide minus sign: a hyphen is a speck on a far label.
            inside.emplace_back(ticks[i], labels[i].replace('-', kMinusSign));
    return inside;
}

void resetSurfaceView(Q3DSurface& graph) {
    Q3DCamera* camera = graph.scene()->activeCamera();
    camera->setCameraPreset(Q3DCamera::CameraPresetIsometricRight);
    camera->setZoomLevel(kSurfaceZoom);
    // Looking at the floor's level raises the graph in the picture, so the
    // labels in front of the floor are not cut off at its bottom.
    camera->setTarget(QVector3D(0, kSurfaceTargetHeight, 0));
}

void showSurface(Q3DSurface& graph, const ChartSpec& chart) {
    for (QSurface3DSeries* old : graph.seriesList()) {
        graph.removeSeries(old);
        delete old;
    }
    // Shadows cost more than the surface itself on a software renderer.
    graph.setShadowQuality(QAbstract3DGraph::ShadowQualityNone);
    Q3DTheme* theme = graph.activeTheme();
    theme->setType(Q3DTheme::ThemeQt);
    QFont font = theme->font();
    font.setPointSize(40); // labels are drawn at a size relative to this
    // Bold strokes survive the shrinking of far labels; thin ones fade out.
    font.setBold(true);
    theme->setFont(font);
    resetSurfaceView(graph);
    graph.axisX()->setTitle(QString::fromStdString(chart.bottom.title));
    graph.axisY()->setTitle(QString::fromStdString(chart.left.title));
    graph.axisZ()->setTitle(QString::fromStdString(chart.depth ? chart.depth->title : ""));
    for (QValue3DAxis* axis : {graph.axisX(), graph.axisY(), graph.axisZ()}) {
        axis->setTitleVisible(true);
        axis->setFormatter(new RoundTickFormatter);
        // Labels turned part of the way to the viewer: lying flat on the
        // floor they are squeezed to a sliver.
        axis->setLabelAutoRotation(30);
    }
    if (!chart.grid)
        return;
    const NumericGrid g = numericGrid(*chart.grid);
    if (g.xs.empty() || g.ys.empty())
        return;
    bool complete = true;
    for (double v : g.z)
        complete = complete && std::isfinite(v);
    const std::size_t nx = g.xs.size(), ny = g.ys.size();
    const bool wireframe = std::max(nx, ny) <= kMaxWireframeSide;
    if (complete) {
        graph.addSeries(newSeries(block(g, 0, ny - 1, 0, nx - 1), wireframe));
        return;
    }
    // Holes: one strip per pair of rows and run of columns whose four
    // corners all have values.
    auto has = [&](std::size_t r, std::size_t c) { return std::isfinite(g.at(r, c)); };
    for (std::size_t r = 0; r + 1 < ny; ++r) {
        std::size_t c = 0;
        while (c < nx) {
            if (!(has(r, c) && has(r + 1, c))) {
                ++c;
                continue;
            }
            std::size_t end = c;
            while (end + 1 < nx && has(r, end + 1) && has(r + 1, end + 1))
                ++end;
            if (end > c)
                graph.addSeries(newSeries(block(g, r, r + 1, c, end), wireframe));
            c = end + 1;
        }
    }
}

bool openGLAvailable() {
    if (QGuiApplication::platformName() == "offscreen")
        return false;
    QOpenGLContext context;
    if (!context.create())
        return false;
    QOffscreenSurface surface;
    surface.create();
    return surface.isValid() && context.makeCurrent(&surface);
}

void prepareChartApplication(const std::vector<ChartSpec>& charts) {
    if (QCoreApplication::instance())
        return;
    const bool surface = std::any_of(charts.begin(), charts.end(), [](const ChartSpec& c) {
        return c.grid && c.grid->type == GridChartType::Surface;
    });
    if (!surface || qEnvironmentVariableIsEmpty("DISPLAY"))
        return ensureChartApplication();
    qputenv("QT_QPA_PLATFORM", "xcb");
    static int argc = 1;
    static char name[] = "tallyra";
    static char* argv[] = {name, nullptr};
    // Lives until the process ends, as the offscreen one does.
    new QApplication(argc, argv);
}

QImage renderSurfaceImage(const ChartSpec& chart, int width, int height) {
    ensureChartApplication();
    if (!openGLAvailable())
        throw Error("The 3D surface plot '" + chart.caption +
                    "' needs OpenGL, and no display with OpenGL was found; run under a display "
                    "(for example xvfb-run) to draw it.");
    Q3DSurface graph;
    graph.resize(width, height);
    showSurface(graph, chart);
    return graph.renderToImage(0, QSize(width, height));
}

void exportSurfaceChart(const ChartSpec& chart, const std::string& path, ChartFileFormat format,
                        int width, int height) {
    const QImage image = renderSurfaceImage(chart, width, height);
    std::filesystem::path temporary(path);
    temporary += ".part";
    const QString file = QString::fromStdString(temporary.string());
    bool written = false;
    switch (format) {
    case ChartFileFormat::Png: written = image.save(file, "PNG"); break;
    case ChartFileFormat::Jpeg: written = image.save(file, "JPEG"); break;
    case ChartFileFormat::Pdf: {
        QPdfWriter writer(file);
        writer.setTitle(QString::fromStdString(chart.caption));
        QPainter painter;
        if ((written = painter.begin(&writer))) {
            const QRect page = painter.viewport();
            painter.drawImage(QRect(page.topLeft(), image.size().scaled(page.size(),
                                                                         Qt::KeepAspectRatio)),
                              image);
            written = painter.end();
        }
        break;
    }
    case ChartFileFormat::Svg: {
        QSvgGenerator generator;
        generator.setFileName(file);
        generator.setSize(image.size());
        generator.setTitle(QString::fromStdString(chart.caption));
        QPainter painter;
        if ((written = painter.begin(&generator))) {
            painter.drawImage(0, 0, image);
            written = painter.end();
        }
        break;
    }
    }
    std::error_code ec;
    if (written && std::filesystem::exists(temporary, ec))
        std::filesystem::rename(temporary, path, ec);
    if (!written || ec) {
        std::filesystem::remove(temporary, ec);
        throw Error("The chart could not be written to '" + path + "'.");
    }
}

} // namespace tallyra
