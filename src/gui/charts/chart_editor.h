#pragma once

#include "core/charts/chart_description.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace tallyra {

// The chart editor of a chart window ("Edit Chart"): the chart's title and
// legend, each axis's title and font size, range and logarithmic scale, and
// each series' visibility, colour, line width and marker. It edits a copy;
// Ok checks the axes and hands the copy back.
class ChartEditor : public QDialog {
    Q_OBJECT
public:
    explicit ChartEditor(const ChartSpec& chart, QWidget* parent = nullptr);

    // The edited chart (valid after Ok).
    const ChartSpec& chart() const { return chart_; }

    // Refuses axes that cannot be drawn (a range whose maximum is not above
    // its minimum, a logarithm base that is not a number > 0 other than 1)
    // with a message; otherwise takes the controls into the copy and closes.
    void accept() override;

    struct AxisControls {
        QLineEdit* title;
        QSpinBox* titleSize;
        QCheckBox* automatic;
        QLineEdit* minimum;
        QLineEdit* maximum;
        QCheckBox* logarithmic;
        QComboBox* base;
    };

    QLineEdit* titleEdit;
    QSpinBox* titleSize;
    QCheckBox* legendCheck;
    AxisControls bottomAxis;
    AxisControls leftAxis;
    QListWidget* seriesList;
    QCheckBox* seriesVisible;
    QPushButton* seriesColor;
    QDoubleSpinBox* lineWidth;
    QComboBox* marker;

private:
    QWidget* axisPage(AxisControls& controls, const ChartAxis& axis);
    void showSeries(int index);
    bool takeAxis(const AxisControls& controls, ChartAxis& axis, const char* name);

    ChartSpec chart_;
    int current_ = -1;
};

} // namespace tallyra
