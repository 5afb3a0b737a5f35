#pragma once

#include <optional>
#include <string>

namespace tallyra {

class AnalysisContext;

// What a control chart's limit-options dialog holds ("Xbar - Options" and
// its siblings). A chart's options struct derives from it, so the command
// binds these fields beside the chart's own.
struct LimitOptions {
    // The dialog has been opened ("O&ption" pressed at least once): from
    // then on the chart takes its confidence level and bounds from it.
    bool optionsDialog = false;
    std::string confidence = "0.9973"; // "Confident Level :"
    bool upperChecked = false;         // "Place bound on upper sigma limits at :"
    std::string upperBound;
    bool lowerChecked = false; // "Place bound on  lower sigma limits at :"
    std::string lowerBound;
};

// The limit options as numbers.
struct LimitSettings {
    double confidence = 0.9973;
    std::optional<double> upper; // a checked upper bound
    std::optional<double> lower; // a checked lower bound
};

// The check of the options dialog's Ok, in its order: "Confident level null
// or error!", "Confident level error!" (not inside (0, 1)), "Upper bound of
// sigma limits null or error!", "Lower bound of sigma limits null or
// error!" (a checked bound that is not a number) and "Upper bound must be
// larger than lower bound!" (equal bounds pass). Returns nullopt after a
// message.
std::optional<LimitSettings> checkLimitOptions(const LimitOptions& options,
                                               AnalysisContext& context);

// The settings a chart uses: the checked dialog's when it has been opened,
// otherwise confidence 0.9973 without bounds. nullopt after a message.
std::optional<LimitSettings> limitSettings(const LimitOptions& options, AnalysisContext& context);

} // namespace tallyra
