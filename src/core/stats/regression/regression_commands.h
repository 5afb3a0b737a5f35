#pragma once

#include "core/command/command_line.h"

namespace tallyra {

class CommandRegistry;
struct MultipleRegressionOptions;
struct DummyRegressionOptions;

// Registers "regress" and "dummy-regress".
void registerRegressionCommands(CommandRegistry& registry);

// The commands that run these options (what the dialogs' Ok runs).
CommandLine toCommandLine(const MultipleRegressionOptions& options);
CommandLine toCommandLine(const DummyRegressionOptions& options);

} // namespace tallyra
