/*
 * Chart window around a QCustomPlot: renderChart draws the stored ChartSpec, and the command bar
 * picks interaction modes and resets, copies, saves, prints or edits it. chart_ is the source of
 * truth; drawn lines and dragged points are written into it so re-renders, saves and the editor
 * see them. rendered_ holds the plot items of the last render. A 15 ms timer grows one series from
 * zero; setChart and editChart finish it, closing stops it.
 */
#include "gui/charts/my_chart.h"

#include "core/error.h"
#include "gui/charts/chart_editor.h"
#include "gui/charts/chart_export.h"
#include "gui/charts/chart_options_dialog.h"
#include "gui/dialogs/analysis_dialog.h"
#include "gui/message_box.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <qcustomplot.h>

#include <cmath>

namespace tallyra {

namespace {

// Pixels within which a press picks a point to drag.
constexpr double kPickDistance = 10;

// The hint for each mode; setMode also copies it into the tooltip.
QString modeHint(TMyChart::Mode mode) {
    switch (mode) {
    case TMyChart::Mode::Pointer: return "Click a drawn line to select it";
    case TMyChart::Mode::Zoom: return "Drag a rectangle or turn the wheel to zoom";
    case TMyChart::Mode::Pan: return "Drag to move the chart";
    case TMyChart::Mode::DrawLine: return "Drag to draw a line";
    case TMyChart::Mode::DragPoint: return "Drag a point of the first series";
    }
    return {};
}

// The command bar's hint: it takes the width the buttons leave and shows as
// much of its text as fits there (all of it in its tooltip), so that the
// bar fits a window of the smallest size without an overflow arrow.
class HintLabel : public QLabel {
public:
    using QLabel::QLabel;

    // Only an ellipsis plus padding is required, so the hint shrinks instead of pushing buttons
    // into an overflow menu.
    QSize minimumSizeHint() const override {
        return QSize(fontMetrics().horizontalAdvance(QStringLiteral("…")) + 2 * kHintPadding,
                     QLabel::minimumSizeHint().height());
    }

protected:
    // Text is elided at the right to the width there is, e.g. "Drag a rectangle…".
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect room = contentsRect().adjusted(kHintPadding, 0, -kHintPadding, 0);
        painter.drawText(room, Qt::AlignVCenter | Qt::AlignLeft,
                         fontMetrics().elidedText(text(), Qt::ElideRight, room.width()));
    }

private:
    static constexpr int kHintPadding = 4;
};

// The animated copy of a chart at fraction t of its values.
ChartSpec grownChart(const ChartSpec& chart, double t) {
    // chart.animatedSeries must index an existing series, which playAnimation checks. At t = 0.25
    // a value of 8 is drawn as 2: horizontal bars scale their x values, other series y, box plots
    // also their five statistics and outliers.
    ChartSpec step = chart;
    step.legend = false;
    ChartSeries& s = step.series[*chart.animatedSeries];
    if (s.kind == SeriesKind::HorizontalBar) {
        for (double& x : s.x)
            x *= t;
    } else {
        for (double& y : s.y)
            y *= t;
    }
    if (s.box) {
        for (double* v : {&s.box->lowerWhisker, &s.box->q1, &s.box->median, &s.box->q3,
                          &s.box->upperWhisker})
            *v *= t;
        for (double& v : s.box->outliers)
            v *= t;
    }
    return step;
}

} // namespace

TMyChart::TMyChart(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Chart");
    resize(702, 551);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    TeeCommander1 = new QToolBar(this);
    TeeCommander1->setObjectName("TeeCommander1");
    TeeCommander1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Chart1 = new QCustomPlot(this);
    Chart1->setObjectName("Chart1");
    Chart1->setBackground(Qt::white);
    Chart1->setNoAntialiasingOnDrag(true);
    Chart1->setFocusPolicy(Qt::StrongFocus);

    modes_ = new QActionGroup(this);
    modes_->setExclusive(true);
    addModeAction(Mode::Pointer, "Pointer");
    addModeAction(Mode::Zoom, "Zoom");
    addModeAction(Mode::Pan, "Pan");
    TeeCommander1->addSeparator();
    TeeCommander1->addAction("Reset", this, &TMyChart::resetView);
    TeeCommander1->addAction("Copy", this, &TMyChart::copyImage);
    TeeCommander1->addAction("Save...", this, [this] {
        static const QStringList filters = {"PNG image (*.png)", "JPEG image (*.jpg)",
                                            "PDF document (*.pdf)", "SVG drawing (*.svg)"};
        static const ChartFileFormat formats[] = {ChartFileFormat::Png, ChartFileFormat::Jpeg,
                                                  ChartFileFormat::Pdf, ChartFileFormat::Svg};
        QString filter = filters[0];
        // The caption as the offered name, without characters a file name cannot hold.
        QString name = windowTitle();
        name.replace(QRegularExpression(R"([/\\:*?"<>|])"), "_");
        const QString path = QFileDialog::getSaveFileName(this, "Save Chart", name + ".png",
                                                          filters.join(";;"), &filter);
        if (path.isEmpty())
            return;
        // The chosen filter's position picks the format; an unknown filter (index -1) gives PNG.
        const auto chosen = formats[std::max<qsizetype>(0, filters.indexOf(filter))];
        runReportingErrors(this, [&] { saveChart(path, chosen); });
    });
    TeeCommander1->addAction("Print...", this, &TMyChart::printChart);
    TeeCommander1->addAction("Edit...", this, &TMyChart::editChart);
    TeeCommander1->addSeparator();
    // The pictures beside the program, when they are there.
    addModeAction(Mode::DrawLine, "Draw Line", "DrawLine.BMP");
    addModeAction(Mode::DragPoint, "Drag Point", "DragPoint.BMP");
    TeeCommander1->addSeparator();
    hint_ = new HintLabel(TeeCommander1);
    hint_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    TeeCommander1->addWidget(hint_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(TeeCommander1);
    layout->addWidget(Chart1, 1);

    animation_ = new QTimer(this);
    animation_->setInterval(15);
    connect(animation_, &QTimer::timeout, this, &TMyChart::animationStep);

    connect(Chart1, &QCustomPlot::mousePress, this, &TMyChart::plotMousePress);
    connect(Chart1, &QCustomPlot::mouseMove, this, &TMyChart::plotMouseMove);
    connect(Chart1, &QCustomPlot::mouseRelease, this, &TMyChart::plotMouseRelease);
    // Needs every mode action and the hint made above: at() throws for a mode never added.
    setMode(Mode::Pointer);
    // An empty chart until one is set.
    chart_.title = "TChart";
    // An empty chart titled "TChart" shows until setChart supplies one.
    render(chart_, false);
}

TMyChart::~TMyChart() = default;

QAction* TMyChart::addModeAction(Mode mode, const QString& text, const QString& picture) {
    auto* action = new QAction(text, this);
    if (!picture.isEmpty()) {
        // A picture missing beside the executable leaves the action text-only.
        const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(picture);
        if (QFileInfo::exists(path))
            action->setIcon(QIcon(path));
    }
    action->setCheckable(true);
    modes_->addAction(action);
    TeeCommander1->addAction(action);
    connect(action, &QAction::triggered, this, [this, mode] { setMode(mode); });
    // Remembered by mode so setMode can check it when the mode changes from code.
    modeActions_[mode] = action;
    return action;
}

void TMyChart::setMode(Mode mode) {
    mode_ = mode;
    modeActions_.at(mode)->setChecked(true);
    hint_->setText(modeHint(mode));
    hint_->setToolTip(hint_->text());
    // The wheel zooms in every mode; dragging means what the mode says.
    QCP::Interactions interactions = QCP::iRangeZoom;
    // Dragging pans only in Pan, items select only in Pointer, and a rubber band zooms only in
    // Zoom.
    if (mode == Mode::Pan)
        interactions |= QCP::iRangeDrag;
    if (mode == Mode::Pointer)
        interactions |= QCP::iSelectItems;
    Chart1->setInteractions(interactions);
    Chart1->setSelectionRectMode(mode == Mode::Zoom ? QCP::srmZoom : QCP::srmNone);
    // A line being drawn or a point being dragged stops following the mouse.
    drawing_ = nullptr;
    dragIndex_ = -1;
}

void TMyChart::setChart(const ChartSpec& chart) {
    finishAnimation();
    chart_ = chart;
    setWindowTitle(QString::fromStdString(chart.caption));
    render(chart_, false);
}

void TMyChart::render(const ChartSpec& chart, bool keepView) {
    // Ranges are read before renderChart sets its own, so keepView can restore them and dragging
    // or animation does not move the view.
    const QCPRange x = Chart1->xAxis->range(), y = Chart1->yAxis->range();
    rendered_ = renderChart(*Chart1, chart);
    if (keepView) {
        Chart1->xAxis->setRange(x);
        Chart1->yAxis->setRange(y);
    }
    // Queued, so several renders in one event-loop pass draw once.
    Chart1->replot(QCustomPlot::rpQueuedReplot);
}

void TMyChart::playAnimation() {
    if (!chart_.animatedSeries || *chart_.animatedSeries >= chart_.series.size())
        return;
    // The axes stay at the full chart's ranges while the series grows.
    rendered_ = renderChart(*Chart1, chart_);
    // Ticks advance step_ from 1; the first render above sets the full chart's ranges, kept by
    // every later frame.
    step_ = 0;
    animation_->start();
}

bool TMyChart::isAnimating() const { return animation_->isActive(); }

void TMyChart::finishAnimation() {
    if (!animation_->isActive())
        return;
    // The next step becomes the last: it stops the timer, draws the full chart and emits
    // animationFinished at once.
    step_ = ChartSpec::kAnimationSteps - 1;
    animationStep();
}

void TMyChart::animationStep() {
    ++step_;
    // After k - 1 partial frames at 1/k, 2/k and so on, the full chart is drawn, keeping the view.
    if (step_ >= ChartSpec::kAnimationSteps) {
        animation_->stop();
        render(chart_, true);
        emit animationFinished();
        return;
    }
    render(grownChart(chart_, static_cast<double>(step_) / ChartSpec::kAnimationSteps), true);
}

void TMyChart::resetView() {
    // Undoes zoom and pan by applying the chart's own axis ranges.
    applyAxisRanges(*Chart1, chart_);
    Chart1->replot();
}

void TMyChart::copyImage() { QApplication::clipboard()->setPixmap(Chart1->toPixmap()); }

QString TMyChart::saveChart(const QString& path, ChartFileFormat chosen) {
    QString target = path;
    ChartFileFormat format = chosen;
    // A recognised extension overrides the chosen format; otherwise the chosen format's extension
    // is appended.
    const QString suffix = QFileInfo(path).suffix();
    try {
        format = parseChartFileFormat(suffix.toStdString());
    } catch (const Error&) {
        // No extension, or one that is not a picture's: the chosen format's.
        target += chartFileExtension(chosen);
    }
    // Folder checks give a specific message before savePlotFile is tried; each failure throws
    // Error for the caller.
    const QFileInfo folder(QFileInfo(target).absolutePath());
    if (!folder.isDir())
        throw Error("The chart could not be saved: the folder " + folder.filePath().toStdString() +
                    " does not exist.");
    if (!folder.isWritable())
        throw Error("The chart could not be saved: the folder " + folder.filePath().toStdString() +
                    " cannot be written to.");
    if (!savePlotFile(*Chart1, target, format, windowTitle()))
        throw Error("The chart could not be written to " + target.toStdString() + ".");
    return target;
}

void TMyChart::printChart() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QCPPainter painter(&printer);
    // Fits the plot's on-screen size to the page keeping its aspect: a 700 × 500 plot on a 7000 ×
    // 9000 page scales by min(10, 18) = 10.
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const int width = Chart1->viewport().width(), height = Chart1->viewport().height();
    const double scale = std::min(page.width() / width, page.height() / height);
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    painter.scale(scale, scale);
    Chart1->toPainter(&painter, width, height);
}

void TMyChart::editChart() {
    // Finishes any animation so the editor starts from the full chart.
    finishAnimation();
    ChartEditor editor(chart_, this);
    if (editor.exec() == QDialog::Accepted)
        setChart(editor.chart());
}

// rendered_.lines and chart_.lines hold the same lines at the same index, since plotMouseRelease
// appends to both, so erasing index i from each keeps them matched; only the first selected line
// goes per call.
bool TMyChart::deleteSelectedLine() {
    for (std::size_t i = 0; i < rendered_.lines.size(); ++i) {
        if (!rendered_.lines[i]->selected())
            continue;
        Chart1->removeItem(rendered_.lines[i]);
        rendered_.lines.erase(rendered_.lines.begin() + static_cast<std::ptrdiff_t>(i));
        chart_.lines.erase(chart_.lines.begin() + static_cast<std::ptrdiff_t>(i));
        Chart1->replot();
        return true;
    }
    return false;
}

void TMyChart::keyPressEvent(QKeyEvent* event) {
    // Delete is consumed only when it removed a line.
    if (event->key() == Qt::Key_Delete && deleteSelectedLine())
        return;
    QWidget::keyPressEvent(event);
}

void TMyChart::closeEvent(QCloseEvent* event) {
    // Stops the timer so no frame renders into a closing window.
    animation_->stop();
    emit closing();
    TChartOpt::chartWindowClosed();
    QWidget::closeEvent(event);
}

void TMyChart::plotMousePress(QMouseEvent* event) {
    const QPointF pos = event->position();
    const double x = Chart1->xAxis->pixelToCoord(pos.x());
    const double y = Chart1->yAxis->pixelToCoord(pos.y());
    if (mode_ == Mode::DrawLine) {
        drawing_ = new QCPItemLine(Chart1);
        drawing_->start->setCoords(x, y);
        drawing_->end->setCoords(x, y);
        drawing_->setPen(QPen(Qt::black, 1));
        drawing_->setSelectedPen(QPen(Qt::blue, 2));
        Chart1->replot(QCustomPlot::rpQueuedReplot);
    } else if (mode_ == Mode::DragPoint && !chart_.series.empty()) {
        // The nearest point of the first series, if close enough.
        const ChartSeries& s = chart_.series.front();
        // Picks the nearest point within 10 pixels by squared distance: 6 right and 8 down is 100
        // and still picked; only indexes in both s.x and s.y are tried.
        double best = kPickDistance * kPickDistance;
        dragIndex_ = -1;
        for (std::size_t i = 0; i < s.x.size() && i < s.y.size(); ++i) {
            const double dx = Chart1->xAxis->coordToPixel(s.x[i]) - pos.x();
            const double dy = Chart1->yAxis->coordToPixel(s.y[i]) - pos.y();
            if (dx * dx + dy * dy <= best) {
                best = dx * dx + dy * dy;
                dragIndex_ = static_cast<long>(i);
            }
        }
    }
}

void TMyChart::plotMouseMove(QMouseEvent* event) {
    // Acts only while the left button is held.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPointF pos = event->position();
    const double x = Chart1->xAxis->pixelToCoord(pos.x());
    const double y = Chart1->yAxis->pixelToCoord(pos.y());
    if (drawing_) {
        drawing_->end->setCoords(x, y);
        Chart1->replot(QCustomPlot::rpQueuedReplot);
    } else if (dragIndex_ >= 0) {
        // Written into chart_ so the moved point is saved and edited, then re-rendered keeping the
        // view.
        ChartSeries& s = chart_.series.front();
        s.x[static_cast<std::size_t>(dragIndex_)] = x;
        s.y[static_cast<std::size_t>(dragIndex_)] = y;
        render(chart_, true);
    }
}

void TMyChart::plotMouseRelease(QMouseEvent*) {
    if (drawing_) {
        const QPointF a = drawing_->start->coords(), b = drawing_->end->coords();
        // A click without movement gives a zero-length line, which is discarded.
        if (a == b) {
            Chart1->removeItem(drawing_);
        } else {
            chart_.lines.push_back({a.x(), a.y(), b.x(), b.y()});
            rendered_.lines.push_back(drawing_);
        }
        drawing_ = nullptr;
        Chart1->replot(QCustomPlot::rpQueuedReplot);
    }
    // Ends any point drag, whatever the mode.
    dragIndex_ = -1;
}

} // namespace tallyra
