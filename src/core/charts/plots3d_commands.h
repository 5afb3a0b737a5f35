#pragma once

#include "core/charts/plots3d.h"
#include "core/command/command_line.h"

namespace tallyra {

class CommandRegistry;

// Registers "contour", "dot3d", "surface" and "bubble".
void registerPlot3DCommands(CommandRegistry& registry);

// The command lines of runs with these options.
CommandLine toCommandLine(const ContourOptions& options);
CommandLine toCommandLine(const Dot3DOptions& options);
CommandLine toCommandLine(const SurfaceOptions& options);
CommandLine toCommandLine(const BubbleOptions& options);

} // namespace tallyra
