/*
 * Maps each chart dialog's class name to a factory that builds that dialog on a given parent
 * widget, so anything that opens dialogs through the registry by class name can reach the chart
 * dialogs.
 */
#include "gui/charts/chart_dialogs.h"

#include "gui/charts/box_plot_dialog.h"
#include "gui/charts/chart_type_dialogs.h"
#include "gui/charts/histogram_dialog.h"
#include "gui/charts/line_dialog.h"
#include "gui/dialogs/dialog_registry.h"

namespace tallyra {

void registerChartDialogs(DialogRegistry& registry) {
    // Each call makes a new dialog on the parent it is given. The string key is the only link to
    // the class, so it must match the name callers ask for.
    registry.add("TLinefrm", [](QWidget* p) { return new TLinefrm(p); });
    registry.add("THisfrm", [](QWidget* p) { return new THisfrm(p); });
    registry.add("TBoxPlot", [](QWidget* p) { return new TBoxPlot(p); });
    registry.add("THLine", [](QWidget* p) { return new THLine(p); });
    registry.add("TArea", [](QWidget* p) { return new TArea(p); });
    registry.add("TPointfrm", [](QWidget* p) { return new TPointfrm(p); });
    registry.add("TBarfrm", [](QWidget* p) { return new TBarfrm(p); });
    registry.add("THBar", [](QWidget* p) { return new THBar(p); });
    registry.add("TPiefrm", [](QWidget* p) { return new TPiefrm(p); });
    registry.add("TShapefrm", [](QWidget* p) { return new TShapefrm(p); });
    registry.add("TFLine", [](QWidget* p) { return new TFLine(p); });
    registry.add("TArrowfrm", [](QWidget* p) { return new TArrowfrm(p); });
}

} // namespace tallyra
