#pragma once

#include "core/command/command_line.h"

namespace tallyra {

class CommandRegistry;
struct FullFactorialOptions;
struct FractionalFactorialOptions;
struct FactorialAnalysisOptions;
struct MixedFactorialAnalysisOptions;
struct ReplicatedFactorialAnalysisOptions;
struct MainEffectsPlotOptions;
struct InteractionPlotOptions;

// Registers "full-factorial", "fractional-factorial", "factorial-analysis",
// "mixed-factorial-analysis", "main-effects-plot" and "interaction-plot".
void registerDoeCommands(CommandRegistry& registry);

// The commands that run these options (what the dialogs' Ok runs).
CommandLine toCommandLine(const FullFactorialOptions& options);
CommandLine toCommandLine(const FractionalFactorialOptions& options);
CommandLine toCommandLine(const FactorialAnalysisOptions& options);
CommandLine toCommandLine(const MixedFactorialAnalysisOptions& options);
CommandLine toCommandLine(const ReplicatedFactorialAnalysisOptions& options);
CommandLine toCommandLine(const MainEffectsPlotOptions& options);
CommandLine toCommandLine(const InteractionPlotOptions& options);

} // namespace tallyra
