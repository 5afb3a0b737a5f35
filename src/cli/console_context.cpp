/*
 * Implements the batch runner's context: each message, warning, result warning and data warning is
 * written as one line to the error stream and adds one to the count that decides the exit code.
 * Each one first clears the progress bar, so its text never shares a line with a half-drawn bar.
 * The bar starts its clock on its first step and draws nothing until 300 ms have passed, then
 * redraws at most every 100 ms. Output worksheets come from the workbench when one is set.
 */
#include "cli/console_context.h"

#include "core/workspace/workbench.h"

#include <algorithm>
#include <ostream>
#include <string>

namespace tallyra {

Workbook& ConsoleContext::worksheetForOutput(Workbook& active) {
    // Without a workbench, the base class decides where output goes.
    if (!workbench_) return AnalysisContext::worksheetForOutput(active);
    return workbench_->worksheetForOutput().book;
}

void ConsoleContext::ProgressBar::step(double fraction) {
    if (!shown)
        return;
    const auto now = std::chrono::steady_clock::now();
    // The first step after runStarting only starts the clock; nothing is drawn.
    if (!started) {
        started = true;
        start_ = now;
        return;
    }
    using std::chrono::milliseconds;
    // Short runs draw nothing. Once drawn, redraws are spaced by at least 100 ms.
    if (now - start_ < milliseconds(300) || (onLine_ && now - drawn_ < milliseconds(100)))
        return;
    drawn_ = now;
    constexpr int kWidth = 30;
    std::string bar(kWidth, ' ');
    std::string tail;
    if (fraction >= 0) {
        // Fractions above 1 are clamped. For 0.5: filled = int(15 + 0.5) = 15 and the tail reads "
        // 50 %".
        const int filled = static_cast<int>(std::min(fraction, 1.0) * kWidth + 0.5);
        bar.replace(0, static_cast<std::size_t>(filled), static_cast<std::size_t>(filled), '#');
        tail = " " + std::to_string(static_cast<int>(std::min(fraction, 1.0) * 100)) + " %";
    } else {
        // Work of unknown length: a block that moves.
        const int at = spin_++ % (kWidth - 3);
        bar.replace(static_cast<std::size_t>(at), 3, "###");
        tail = " working";
    }
    out_ << "\r[" << bar << "]" << tail << std::flush;
    onLine_ = true;
}

void ConsoleContext::ProgressBar::clear() {
    if (!onLine_)
        return;
    // A carriage return followed by the ANSI erase-to-end-of-line code leaves the cursor at the
    // start of an empty line.
    out_ << "\r\033[K" << std::flush;
    onLine_ = false;
}

void ConsoleContext::showMessage(const std::string& text) {
    bar_.clear();
    messages_ << "Tallyra: " << text << '\n';
    ++count_;
}

void ConsoleContext::showWarning(const std::string& text) {
    bar_.clear();
    messages_ << "Warning: " << text << '\n';
    ++count_;
}

void ConsoleContext::resultWarning(const std::string& text) {
    // Counted: the run gave a result that is not to be trusted.
    AnalysisContext::resultWarning(text);
    bar_.clear();
    messages_ << text << '\n';
    ++count_;
}

void ConsoleContext::dataWarningWritten(const std::string& text) {
    // Counted: the report stands on fewer values than the column holds.
    bar_.clear();
    messages_ << text << '\n';
    ++count_;
}

} // namespace tallyra
