#pragma once

namespace tallyra {

class DialogRegistry;

// Registers the dialog of every analysis that exists, by the dialog class
// name its menu row names (TBasicStat, TCorFrm ...). Menu rows whose dialog
// is not registered are shown disabled.
void registerAnalysisDialogs(DialogRegistry& registry);

} // namespace tallyra
