#pragma once

#include <QMdiArea>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QStringList>

#include <functional>

class QMdiSubWindow;

namespace tallyra {

class TMyChart;

// The size a chart window of any kind opens at (where the area has room).
inline constexpr QSize kChartWindowSize(702, 551);

// Where chart windows live: the main window's MDI area. The GUI context
// opens and finds chart windows through it.
class ChartHost : public QObject {
    Q_OBJECT
public:
    // Puts a window's content into the area and shows it; the main window
    // passes its own so that charts are arranged like its other children.
    using AddWindow = std::function<QMdiSubWindow*(QWidget* content, const QString& caption)>;

    explicit ChartHost(QMdiArea* area, AddWindow add = {}, QObject* parent = nullptr);

    QMdiArea* area() const { return area_; }

    // A new, empty chart window in the area, shown at 702 × 551.
    TMyChart* openChartWindow();
    // Shows a chart window's content (of any kind) in the area: placed and
    // sized by the main window like its other children, or at 702 × 551
    // without one. Null without an area: the content is shown on its own.
    QMdiSubWindow* showWindow(QWidget* content);
    // The chart windows of the area, in the area's order.
    QList<TMyChart*> chartWindows() const;
    // The captions of all child windows of the area, in its order.
    QStringList windowCaptions() const;

private:
    QPointer<QMdiArea> area_;
    AddWindow add_;
};

} // namespace tallyra
