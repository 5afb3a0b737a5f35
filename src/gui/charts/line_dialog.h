#pragma once

#include "gui/charts/basic_chart_dialog.h"

namespace tallyra {

// Graph > "Line": a line series per graph row.
class TLinefrm : public TBasicChartfrm {
    Q_OBJECT
public:
    explicit TLinefrm(QWidget* parent = nullptr);

protected:
    bool drawCharts(Workbook& book, const ChartInput& input, AnalysisContext& context) override;
};

} // namespace tallyra
