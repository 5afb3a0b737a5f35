#pragma once

namespace tallyra {

class CommandRegistry;

// Registers "oneway-anova" and "twoway-anova".
void registerAnovaCommands(CommandRegistry& registry);

} // namespace tallyra
