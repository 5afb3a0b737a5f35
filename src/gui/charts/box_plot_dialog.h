#pragma once

#include "gui/charts/basic_chart_dialog.h"

namespace tallyra {

// Graph > "Box Plot": one box per graph row, input mode fixed to "Y Axis".
class TBoxPlot : public TBasicChartfrm {
    Q_OBJECT
public:
    explicit TBoxPlot(QWidget* parent = nullptr);

protected:
    bool drawCharts(Workbook& book, const ChartInput& input, AnalysisContext& context) override;
};

} // namespace tallyra
