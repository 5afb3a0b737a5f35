#pragma once

#include "core/command/command_line.h"

namespace tallyra {

class CommandRegistry;
struct CapabilityOptions;
struct ParetoOptions;
struct ProbabilityPlotOptions;

// Registers "capability", "pareto", "normal-plot" and "weibull-plot".
void registerQcMoreCommands(CommandRegistry& registry);

// The commands that run these options (what the dialogs' Ok runs).
CommandLine toCommandLine(const CapabilityOptions& options);
CommandLine toCommandLine(const ParetoOptions& options);
CommandLine toNormalPlotCommand(const ProbabilityPlotOptions& options);
CommandLine toWeibullPlotCommand(const ProbabilityPlotOptions& options);

} // namespace tallyra
