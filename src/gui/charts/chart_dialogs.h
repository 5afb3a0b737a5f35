#pragma once

namespace tallyra {

class DialogRegistry;

// Registers the chart input dialogs by their class names: "TLinefrm",
// "THisfrm" and "TBoxPlot".
void registerChartDialogs(DialogRegistry& registry);

} // namespace tallyra
