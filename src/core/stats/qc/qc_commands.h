#pragma once

#include "core/command/command_line.h"
#include "core/stats/qc/attribute_charts.h"
#include "core/stats/qc/unequal_attribute_charts.h"

namespace tallyra {

class CommandRegistry;
struct XbarChartOptions;
struct RChartOptions;
struct SChartOptions;
struct EwmaChartOptions;

// Registers the control charts: "xbar-chart", "r-chart", "s-chart",
// "p-chart", "np-chart", "u-chart", "c-chart", "p-chart-unequal",
// "np-chart-unequal", "u-chart-unequal", "general-np-chart" and "ewma-chart".
void registerControlChartCommands(CommandRegistry& registry);

// The commands that run these options (what the dialogs' Ok runs).
CommandLine toCommandLine(const XbarChartOptions& options);
CommandLine toCommandLine(const RChartOptions& options);
CommandLine toCommandLine(const SChartOptions& options);
CommandLine toCommandLine(AttributeChartKind kind, const AttributeChartOptions& options);
CommandLine toCommandLine(UnequalChartKind kind, const UnequalChartOptions& options);
CommandLine toCommandLine(const EwmaChartOptions& options);

} // namespace tallyra
