#pragma once

namespace tallyra {

class DialogRegistry;

// Registers the chart input dialogs by their class names: "TLinefrm",
// "THisfrm", "TBoxPlot" and the chart types "THLine", "TArea", "TPointfrm",
// "TBarfrm", "THBar", "TPiefrm", "TShapefrm", "TFLine", "TArrowfrm".
void registerChartDialogs(DialogRegistry& registry);

} // namespace tallyra
