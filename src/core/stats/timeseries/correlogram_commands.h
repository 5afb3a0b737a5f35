#pragma once

#include "core/command/command_line.h"

namespace tallyra {

class CommandRegistry;
struct AutocorrelationOptions;
struct AutocovarianceOptions;
struct PartialAutocorrelationOptions;
struct TimeSeriesPlotOptions;

// Registers "acf", "autocovariance", "pacf" and "tsplot".
void registerCorrelogramCommands(CommandRegistry& registry);

// The commands that run these options (what the dialogs' Ok runs).
CommandLine toCommandLine(const AutocorrelationOptions& options);
CommandLine toCommandLine(const AutocovarianceOptions& options);
CommandLine toCommandLine(const PartialAutocorrelationOptions& options);
CommandLine toCommandLine(const TimeSeriesPlotOptions& options);

} // namespace tallyra
