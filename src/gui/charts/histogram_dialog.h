#pragma once

#include "gui/charts/basic_chart_dialog.h"

namespace tallyra {

// Graph > "Histogram": one histogram per graph row, input mode fixed to
// "X Axis", with "Edit Attributes" for the kind and the intervals.
class THisfrm : public TBasicChartfrm {
    Q_OBJECT
public:
    explicit THisfrm(QWidget* parent = nullptr);

    QPushButton* Button5; // &Edit Attributes

protected:
    bool drawCharts(Workbook& book, const ChartInput& input, AnalysisContext& context) override;
};

} // namespace tallyra
