#pragma once

namespace tallyra {

class CommandRegistry;

// Registers "kruskal-wallis" and "friedman".
void registerRankTestCommands(CommandRegistry& registry);

} // namespace tallyra
