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

    // The batch runner's open worksheets: `open` and `use` switch between
    // them, and a design goes into a new one, as in the program's window.
    void setWorkbench(Workbench* workbench) { workbench_ = workbench; }
    Workbench* workbench() override { return workbench_; }
    Workbook& worksheetForOutput(Workbook& active) override;

protected:
    void dataWarningWritten(const std::string& text) override;

private:
    std::ostream& messages_;
    int count_ = 0;
    Workbench* workbench_ = nullptr;
};

} // namespace tallyra
