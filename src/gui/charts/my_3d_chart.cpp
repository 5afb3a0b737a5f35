/*
 * Window for a surface chart drawn by a Q3DSurface, an OpenGL window embedded through a widget
 * container. setChart keeps a copy of the chart, titles the window with its caption, draws it with
 * showSurface and resets the camera. The copy is what PDF and SVG export use. Copy, save and print
 * take their picture from image(), a render of the surface at its current size.
 */
#include "gui/charts/my_3d_chart.h"

#include "core/error.h"
#include "gui/charts/chart_export.h"
#include "gui/charts/chart_host.h"
#include "gui/charts/surface_renderer.h"
#include "gui/dialogs/analysis_dialog.h"
#include "gui/message_box.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtDataVisualization/Q3DSurface>

namespace tallyra {

TMy3DChart::TMy3DChart(QWidget* parent) : QWidget(parent) {
    setWindowTitle("My3DChart");
    setAttribute(Qt::WA_DeleteOnClose);
    TeeCommander1 = new QToolBar(this);
    TeeCommander1->setObjectName("TeeCommander1");
    TeeCommander1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Created without a parent; the container made from it below takes ownership.
    VtChart1 = new Q3DSurface;
    VtChart1->setObjectName("VtChart1");
    VtChart1->activeTheme()->setType(Q3DTheme::ThemeQt);
    QWidget* container = QWidget::createWindowContainer(VtChart1, this);
    container->setMinimumSize(100, 100);
    container->setFocusPolicy(Qt::StrongFocus);

    TeeCommander1->addAction("Reset", this, &TMy3DChart::resetView);
    TeeCommander1->addAction("Copy", this, &TMy3DChart::copyImage);
    TeeCommander1->addAction("Save...", this, [this] {
        QString name = windowTitle();
        // Characters a file name cannot hold become underscores: "a/b" is offered as "a_b.png".
        name.replace(QRegularExpression(R"([/\\:*?"<>|])"), "_");
        const QString path = QFileDialog::getSaveFileName(
            this, "Save Chart", name + ".png",
            "PNG image (*.png);;JPEG image (*.jpg);;PDF document (*.pdf);;SVG drawing (*.svg)");
        if (!path.isEmpty())
            runReportingErrors(this, [&] { saveChart(path); });
    });
    TeeCommander1->addAction("Print...", this, &TMy3DChart::printChart);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(TeeCommander1);
    layout->addWidget(container, 1);
    resize(kChartWindowSize);
}

void TMy3DChart::setChart(const ChartSpec& chart) {
    chart_ = chart;
    setWindowTitle(QString::fromStdString(chart.caption));
    showSurface(*VtChart1, chart);
    resetView();
}

void TMy3DChart::resetView() { resetSurfaceView(*VtChart1); }

QImage TMy3DChart::image() const {
    // The standard chart window size stands in before the surface has a size; 0 requests no
    // multisampling.
    const QSize size = VtChart1->size().isEmpty() ? kChartWindowSize : VtChart1->size();
    return VtChart1->renderToImage(0, size);
}

void TMy3DChart::copyImage() { QApplication::clipboard()->setImage(image()); }

QString TMy3DChart::saveChart(const QString& path) {
    QString target = path;
    ChartFileFormat format = ChartFileFormat::Png;
    try {
        // Without a recognised extension the format stays PNG and ".png" is appended: "chart" is
        // saved as "chart.png".
        format = parseChartFileFormat(QFileInfo(path).suffix().toStdString());
    } catch (const Error&) {
        target += ".png";
    }
    const QImage picture = image();
    const QString part = target + ".part";
    bool written = false;
    // Raster pictures go to a ".part" file first; the target is removed before renaming because
    // QFile::rename does not overwrite, so a failed write leaves an existing target untouched.
    if (format == ChartFileFormat::Png || format == ChartFileFormat::Jpeg) {
        written = picture.save(part, format == ChartFileFormat::Png ? "PNG" : "JPEG");
        if (written) {
            QFile::remove(target);
            written = QFile::rename(part, target);
        }
    } else {
        // PDF and SVG hold the picture as the batch runner writes it.
        exportSurfaceChart(chart_, target.toStdString(), format, picture.width(),
                           picture.height());
        written = true;
    }
    if (!written) {
        QFile::remove(part);
        // The partial file is removed and an Error naming the target is thrown for the caller to
        // report.
        throw Error("The chart could not be saved to '" + target.toStdString() + "'.");
    }
    return target;
}

void TMy3DChart::printChart() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QImage picture = image();
    QPainter painter(&printer);
    const QRect page = painter.viewport();
    // Scaled to the page keeping its aspect ratio, drawn from the top-left corner.
    painter.drawImage(QRect(page.topLeft(), picture.size().scaled(page.size(), Qt::KeepAspectRatio)),
                      picture);
}

void TMy3DChart::closeEvent(QCloseEvent* event) {
    // Emitted before the base handling; the window is deleted on close.
    emit closing();
    QWidget::closeEvent(event);
}

TMy3DChart* openSurfaceWindow(ChartHost& host, const ChartSpec& chart, QWidget* messageParent) {
    // Checked before any window is built; the caller gets null and must handle it.
    if (!openGLAvailable()) {
        showTallyraMessage(messageParent,
                           "The 3D surface plot needs OpenGL, which this display does not offer.");
        return nullptr;
    }
    auto* window = new TMy3DChart;
    window->setChart(chart);
    host.showWindow(window);
    return window;
}

} // namespace tallyra
