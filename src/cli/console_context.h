#pragma once

#include "core/analysis/context.h"

#include <iosfwd>

namespace tallyra {

// The batch runner's context: messages go to the error stream, one per line,
// so that standard output carries only results.
class ConsoleContext : public AnalysisContext {
public:
    explicit ConsoleContext(std::ostream& messages) : messages_(messages) {}

    void showMessage(const std::string& text) override;
    void showWarning(const std::string& text) override;
    void resultWarning(const std::string& text) override;
    int messageCount() const { return count_; }

protected:
    void dataWarningWritten(const std::string& text) override;

private:
    std::ostream& messages_;
    int count_ = 0;
};

} // namespace tallyra
