#pragma once

#include <QString>

namespace tallyra {

class DialogRegistry;

// Registers the dialog of every analysis that exists, by the dialog class
// name its menu row names (TBasicStat, TCorFrm ...). Menu rows whose dialog
// is not registered are shown disabled.
void registerAnalysisDialogs(DialogRegistry& registry);

// The command a registered dialog runs, whose help page F1 in the dialog
// opens (TBasicStat: "describe"); empty for an unknown dialog.
QString helpCommandOfDialog(const QString& dialog);

} // namespace tallyra
