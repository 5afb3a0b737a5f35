#include "gui/charts/box_plot_dialog.h"

#include "core/charts/box_plot_chart.h"

namespace tallyra {

TBoxPlot::TBoxPlot(QWidget* parent) : TBasicChartfrm(parent) {
    setWindowTitle("Boxplot");
    fixInputMode(ChartInputMode::YAxis);
}

bool TBoxPlot::drawCharts(Workbook& book, const ChartInput& input, AnalysisContext& context) {
    return runBoxPlotChart(book, input, context);
}

} // namespace tallyra
