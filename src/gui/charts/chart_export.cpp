/*
 * Writes a QCustomPlot to a PNG, JPEG, PDF or SVG file, and can build that plot offscreen from a
 * chart description first. exportChart sends surface charts to their own exporter; for other
 * charts it makes sure an application exists, draws the chart into a fresh plot of the given size
 * and passes it to savePlotFile. savePlotFile writes to a sibling path ending in ".part" and
 * renames it onto the target only when the writer reported success and the file exists. The target
 * is therefore replaced whole or not at all.
 */
#include "gui/charts/chart_export.h"

#include "core/error.h"
#include "gui/charts/chart_renderer.h"
#include "gui/charts/surface_renderer.h"

#include <QSvgGenerator>

#include <qcustomplot.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace tallyra {

namespace {

bool writeSvg(QCustomPlot& plot, const QString& path, int width, int height,
              const QString& title) {
    QSvgGenerator generator;
    generator.setFileName(path);
    generator.setSize(QSize(width, height));
    // A view box equal to the size makes one SVG unit one plot pixel.
    generator.setViewBox(QRect(0, 0, width, height));
    generator.setTitle(title);
    QCPPainter painter;
    // If the painter cannot start on the generator, nothing is drawn and the export reports
    // failure.
    if (!painter.begin(&generator))
        return false;
    plot.toPainter(&painter, width, height);
    // The result of end() tells whether painting into the file finished.
    return painter.end();
}

} // namespace

bool savePlotFile(QCustomPlot& plot, const QString& path, ChartFileFormat format,
                  const QString& title) {
    // The widget's current size, so a chart window saves at the size it is shown.
    const int width = plot.width(), height = plot.height();
    const std::filesystem::path target(path.toStdString());
    std::filesystem::path temporary = target;
    // The suffix is appended to the whole name: "chart.png" becomes "chart.png.part". The format
    // comes from the switch, not from any extension.
    temporary += ".part";
    const QString file = QString::fromStdString(temporary.string());
    bool written = false;
    switch (format) {
    case ChartFileFormat::Png: written = plot.savePng(file, width, height); break;
    case ChartFileFormat::Jpeg: written = plot.saveJpg(file, width, height); break;
    case ChartFileFormat::Pdf:
        written = plot.savePdf(file, width, height, QCP::epAllowCosmetic, "Tallyra", title);
        break;
    case ChartFileFormat::Svg: written = writeSvg(plot, file, width, height, title); break;
    }
    std::error_code ec;
    // A writer can report success without leaving a file, so both conditions are checked before
    // the rename.
    if (written && std::filesystem::exists(temporary, ec)) {
        // An existing file at the target is replaced. A failed rename turns the result into false.
        std::filesystem::rename(temporary, target, ec);
        written = !ec;
    } else {
        written = false;
    }
    // Removes the partial file after any failure. An error from the removal is ignored.
    if (!written)
        std::filesystem::remove(temporary, ec);
    return written;
}

void exportChart(const ChartSpec& chart, const std::string& path, ChartFileFormat format,
                 int width, int height) {
    // Surface charts are drawn by their own renderer, with the same size.
    if (chart.grid && chart.grid->type == GridChartType::Surface)
        return exportSurfaceChart(chart, path, format, width, height);
    // The plot is a widget and needs an application even when nothing is shown.
    ensureChartApplication();
    QCustomPlot plot;
    plot.resize(width, height);
    renderChart(plot, chart);
    // Draws once at the new size, before the file is written.
    plot.replot();
    // The chart's caption becomes the document title of PDF and SVG files.
    if (!savePlotFile(plot, QString::fromStdString(path), format,
                      QString::fromStdString(chart.caption)))
        throw Error("The chart could not be written to '" + path + "'.");
}

} // namespace tallyra
