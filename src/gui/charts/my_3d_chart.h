#pragma once

#include "core/charts/chart_description.h"

#include <QImage>
#include <QWidget>

class QToolBar;
class Q3DSurface;

namespace tallyra {

class ChartHost;

// The three-dimensional chart window: the content of an MDI child, placed
// like every chart window, showing a surface chart that turns and zooms
// with the mouse (right button drag, wheel), under a command bar: reset
// view, copy, save (PNG, JPEG, PDF, SVG), print. Closing it destroys it.
class TMy3DChart : public QWidget {
    Q_OBJECT
public:
    explicit TMy3DChart(QWidget* parent = nullptr);

    QToolBar* TeeCommander1;
    Q3DSurface* VtChart1;

    const ChartSpec& chart() const { return chart_; }
    void setChart(const ChartSpec& chart);

    // The view as first shown (resetSurfaceView).
    void resetView();
    // The picture the graph shows now, at its size.
    QImage image() const;
    void copyImage();
    // Saves the picture; the format follows the extension (.png, .jpg,
    // .pdf, .svg; none: PNG). Throws Error when it cannot be written.
    QString saveChart(const QString& path);
    void printChart();

signals:
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ChartSpec chart_;
};

// Opens a surface chart in a new TMy3DChart of the host's area, placed as
// the host places every chart window. Without OpenGL it opens nothing and
// returns null after a message saying so.
TMy3DChart* openSurfaceWindow(ChartHost& host, const ChartSpec& chart, QWidget* messageParent);

} // namespace tallyra
