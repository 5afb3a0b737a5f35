#include "gui/charts/chart_dialogs.h"

#include "gui/charts/box_plot_dialog.h"
#include "gui/charts/histogram_dialog.h"
#include "gui/charts/line_dialog.h"
#include "gui/dialogs/dialog_registry.h"

namespace tallyra {

void registerChartDialogs(DialogRegistry& registry) {
    registry.add("TLinefrm", [](QWidget* p) { return new TLinefrm(p); });
    registry.add("THisfrm", [](QWidget* p) { return new THisfrm(p); });
    registry.add("TBoxPlot", [](QWidget* p) { return new TBoxPlot(p); });
}

} // namespace tallyra
