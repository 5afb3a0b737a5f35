/*
 * Box plot dialog: fixes the input mode to Y Axis and draws by running a command line built from
 * the input.
 */
#include "gui/charts/box_plot_dialog.h"

#include "core/charts/chart_commands.h"

namespace tallyra {

TBoxPlot::TBoxPlot(QWidget* parent) : TBasicChartfrm(parent) {
    setWindowTitle("Boxplot");
    fixInputMode(ChartInputMode::YAxis);
}

bool TBoxPlot::drawCharts(Workbook&, const ChartInput& input, AnalysisContext&) {
    // Succeeds only when the command's outcome is Reported.
    return runCommand(toCommandLine(boxPlotCommandOptions(input))) == RunOutcome::Reported;
}

} // namespace tallyra
