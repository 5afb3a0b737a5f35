#pragma once

#include "gui/charts/chart_export.h"

#include "core/charts/chart_description.h"
#include "gui/charts/chart_renderer.h"

#include <QWidget>

#include <map>

class QAction;
class QActionGroup;
class QCPItemLine;
class QCustomPlot;
class QLabel;
class QMouseEvent;
class QTimer;
class QToolBar;

namespace tallyra {

// A chart window: the content of an MDI child (702 × 551, white, captioned
// "Chart" until a chart sets it) showing one ChartSpec with QCustomPlot,
// under a command bar: pointer, zoom (rubber band and wheel), pan, reset
// view, copy, save (PNG, JPEG, PDF, SVG), print, the chart editor, and the
// Draw Line and Drag Point tools. Closing the window destroys it.
class TMyChart : public QWidget {
    Q_OBJECT
public:
    // The command bar's exclusive modes.
    enum class Mode { Pointer, Zoom, Pan, DrawLine, DragPoint };

    explicit TMyChart(QWidget* parent = nullptr);
    ~TMyChart() override;

    QToolBar* TeeCommander1;
    QCustomPlot* Chart1;

    const ChartSpec& chart() const { return chart_; }
    // Shows `chart` (caption, axes, series) with its automatic ranges.
    void setChart(const ChartSpec& chart);

    // Plays the series animation when the chart has one: the animated series
    // grows in ChartSpec::kAnimationSteps steps, redrawn at each.
    void playAnimation();
    bool isAnimating() const;
    // Completes a running animation at once.
    void finishAnimation();

    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    QAction* modeAction(Mode mode) const { return modeActions_.at(mode); }

    // Back to the chart's own ranges after zooming and panning.
    void resetView();
    void copyImage();
    // Saves what is shown. A name with a known extension (.png, .jpg, .jpeg,
    // .pdf, .svg) is saved in that format; a name without one gets the
    // extension of `chosen` (the save dialog's filter) and that format.
    // Returns the path written, or throws Error naming the reason.
    QString saveChart(const QString& path, ChartFileFormat chosen = ChartFileFormat::Png);
    void printChart();
    // The chart editor; Ok shows the edited chart.
    void editChart();
    // Removes the drawn line that is selected; false when none is.
    bool deleteSelectedLine();

signals:
    // The window is closing (it is destroyed afterwards).
    void closing();
    void animationFinished();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void render(const ChartSpec& chart, bool keepView);
    void animationStep();
    void plotMousePress(QMouseEvent* event);
    void plotMouseMove(QMouseEvent* event);
    void plotMouseRelease(QMouseEvent* event);
    QAction* addModeAction(Mode mode, const QString& text, const QString& picture = {});

    ChartSpec chart_;
    RenderedChart rendered_;
    Mode mode_ = Mode::Pointer;
    QActionGroup* modes_;
    std::map<Mode, QAction*> modeActions_;
    QLabel* hint_;

    QCPItemLine* drawing_ = nullptr; // the line being drawn
    long dragIndex_ = -1;            // the point of the first series being dragged

    QTimer* animation_;
    int step_ = 0;
};

} // namespace tallyra
