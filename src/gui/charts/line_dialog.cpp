/*
 * Line form: runs a command built from the input with kind Line, true only when Reported.
 */
#include "gui/charts/line_dialog.h"

#include "core/charts/chart_commands.h"

namespace tallyra {

TLinefrm::TLinefrm(QWidget* parent) : TBasicChartfrm(parent) { setWindowTitle("Line"); }

bool TLinefrm::drawCharts(Workbook&, const ChartInput& input, AnalysisContext&) {
    ChartTypeSettings line;
    line.kind = ChartKind::Line;
    return runCommand(toCommandLine(chartCommandOptions(line, input))) == RunOutcome::Reported;
}

} // namespace tallyra
