#pragma once

#include "core/command/command_line.h"

namespace tallyra {

class CommandRegistry;
struct OneWayAnovaOptions;
struct TwoWayAnovaOptions;

// Registers "oneway-anova" and "twoway-anova".
void registerAnovaCommands(CommandRegistry& registry);

// The commands that run these options (what the dialogs' Ok runs).
CommandLine toCommandLine(const OneWayAnovaOptions& options);
CommandLine toCommandLine(const TwoWayAnovaOptions& options);

} // namespace tallyra
