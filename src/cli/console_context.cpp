#include "cli/console_context.h"

#include "core/workspace/workbench.h"

#include <ostream>

namespace tallyra {

Workbook& ConsoleContext::worksheetForOutput(Workbook& active) {
    if (!workbench_) return AnalysisContext::worksheetForOutput(active);
    return workbench_->worksheetForOutput().book;
}

void ConsoleContext::showMessage(const std::string& text) {
    messages_ << "Tallyra: " << text << '\n';
    ++count_;
}

void ConsoleContext::showWarning(const std::string& text) {
    messages_ << "Warning: " << text << '\n';
    ++count_;
}

void ConsoleContext::resultWarning(const std::string& text) {
    // Counted: the run gave a result that is not to be trusted.
    AnalysisContext::resultWarning(text);
    messages_ << text << '\n';
    ++count_;
}

void ConsoleContext::dataWarningWritten(const std::string& text) {
    // Counted: the report stands on fewer values than the column holds.
    messages_ << text << '\n';
    ++count_;
}

} // namespace tallyra
