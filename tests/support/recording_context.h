#pragma once

#include "core/analysis/context.h"

#include <string>
#include <vector>

namespace tallyra::test {

// Records what an analysis shows, in order, for tests to compare.
class RecordingContext : public AnalysisContext {
public:
    void showMessage(const std::string& text) override { messages.push_back(text); }
    void showWarning(const std::string& text) override { warnings.push_back(text); }

    std::vector<std::string> messages;
    std::vector<std::string> warnings;
};

} // namespace tallyra::test
