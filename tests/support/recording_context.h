#pragma once

#include "core/analysis/context.h"
#include "core/report/report_document.h"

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

// The report's lines so far, as text.
inline std::vector<std::string> lines(const AnalysisContext& ctx) {
    std::vector<std::string> out;
    if (ctx.reportDocument())
        for (const auto& p : ctx.reportDocument()->paragraphs())
            out.push_back(p.text());
    return out;
}

} // namespace tallyra::test
