#pragma once

#include "core/analysis/context.h"

#include <chrono>
#include <iosfwd>

namespace tallyra {

// The batch runner's context: messages go to the error stream, one per line,
// so that standard output carries only results.
class ConsoleContext : public AnalysisContext {
public:
    explicit ConsoleContext(std::ostream& messages) : messages_(messages) {}

    // A one-line progress bar on `messages` for runs longer than 0.3 s (for
    // a terminal only: the bar is redrawn in place).
    void setProgressBar(bool shown) { bar_.shown = shown; }
    Progress& progress() override { return bar_; }
    void runStarting() override { bar_.clear(); bar_.started = false; }
    // Takes the bar off the line (the runs have ended).
    void endProgress() { bar_.clear(); }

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
    class ProgressBar : public Progress {
    public:
        explicit ProgressBar(std::ostream& out) : out_(out) {}
        void step(double fraction) override;
        void clear();
        bool shown = false;
        bool started = false;

    private:
        std::ostream& out_;
        std::chrono::steady_clock::time_point start_, drawn_;
        bool onLine_ = false;
        int spin_ = 0;
    };

    std::ostream& messages_;
    ProgressBar bar_{messages_};
    int count_ = 0;
    Workbench* workbench_ = nullptr;
};

} // namespace tallyra
