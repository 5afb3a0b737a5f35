#include "gui/charts/line_dialog.h"

#include "core/charts/line_chart.h"

namespace tallyra {

TLinefrm::TLinefrm(QWidget* parent) : TBasicChartfrm(parent) { setWindowTitle("Line"); }

bool TLinefrm::drawCharts(Workbook& book, const ChartInput& input, AnalysisContext& context) {
    return runLineChart(book, input, context);
}

} // namespace tallyra
