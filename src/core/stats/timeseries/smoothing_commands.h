#pragma once

#include "core/command/command_line.h"

namespace tallyra {

class CommandRegistry;
struct TrendOptions;
struct MovingAverageOptions;
struct SingleExpOptions;
struct DoubleExpOptions;
struct WintersOptions;
struct DecompositionOptions;

// Registers "trend", "moving-average", "single-exp", "double-exp",
// "winters" and "decomposition".
void registerSmoothingCommands(CommandRegistry& registry);

// The commands that run these options (what the dialogs' Ok runs).
CommandLine toCommandLine(const TrendOptions& options);
CommandLine toCommandLine(const MovingAverageOptions& options);
CommandLine toCommandLine(const SingleExpOptions& options);
CommandLine toCommandLine(const DoubleExpOptions& options);
CommandLine toCommandLine(const WintersOptions& options);
CommandLine toCommandLine(const DecompositionOptions& options);

} // namespace tallyra
