#pragma once

#include "core/command/command_line.h"

namespace tallyra {

class CommandRegistry;
struct NonlinearRegressionOptions;

// Registers "nonlinear".
void registerNonlinearCommands(CommandRegistry& registry);

// The command that runs these options (what the dialog's Ok runs).
CommandLine toCommandLine(const NonlinearRegressionOptions& options);

} // namespace tallyra
