#pragma once

#include "core/command/command_line.h"

namespace tallyra {

class CommandRegistry;
struct FriedmanOptions;
struct KruskalWallisOptions;

// Registers "kruskal-wallis" and "friedman".
void registerRankTestCommands(CommandRegistry& registry);

// The commands that run these options (what the dialogs' Ok runs).
CommandLine toCommandLine(const KruskalWallisOptions& options);
CommandLine toCommandLine(const FriedmanOptions& options);

} // namespace tallyra
