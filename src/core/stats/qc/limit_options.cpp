/*
 * Converts the limit-options dialog's text into numbers for a control chart. limitSettings is the
 * entry point: it returns defaults until the dialog has been opened, and only after that runs
 * checkLimitOptions, which stops at the first bad field.
 */
#include "core/stats/qc/limit_options.h"

#include "core/analysis/context.h"
#include "core/worksheet/number_text.h"

namespace tallyra {

std::optional<LimitSettings> checkLimitOptions(const LimitOptions& options,
                                               AnalysisContext& context) {
    LimitSettings settings;
    const std::optional<double> level = parseNumberText(options.confidence);
    if (!level) {
        context.showMessage("Confident level null or error!");
        return std::nullopt;
    }
    // Written as a negation so NaN is rejected too, since every comparison with NaN is false; 0
    // and 1 themselves fail.
    if (!(*level > 0 && *level < 1)) {
        context.showMessage("Confident level error!");
        return std::nullopt;
    }
    settings.confidence = *level;
    // An unchecked bound's text is never parsed, so any text there is ignored.
    if (options.upperChecked) {
        settings.upper = parseNumberText(options.upperBound);
        if (!settings.upper) {
            context.showMessage("Upper bound of sigma limits null or error!");
            return std::nullopt;
        }
    }
    if (options.lowerChecked) {
        settings.lower = parseNumberText(options.lowerBound);
        if (!settings.lower) {
            context.showMessage("Lower bound of sigma limits null or error!");
            return std::nullopt;
        }
    }
    // Compared only when both bounds are checked; equal bounds pass.
    if (settings.upper && settings.lower && *settings.upper < *settings.lower) {
        context.showMessage("Upper bound must be larger than lower bound!");
        return std::nullopt;
    }
    return settings;
}

std::optional<LimitSettings> limitSettings(const LimitOptions& options, AnalysisContext& context) {
    // Without the dialog no check runs and no message appears: confidence 0.9973, no bounds.
    if (!options.optionsDialog)
        return LimitSettings{};
    return checkLimitOptions(options, context);
}

} // namespace tallyra
