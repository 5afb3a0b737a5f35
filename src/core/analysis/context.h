#pragma once

#include <memory>
#include <string>

namespace tallyra {

class ReportDocument;
class ReportWriter;

// Everything an analysis may do besides computing: it talks to the user only
// through this interface. The GUI implements it with message boxes, the
// session window and chart windows; the batch runner with the console; tests
// with a recorder.
class AnalysisContext {
public:
    AnalysisContext();
    virtual ~AnalysisContext();
    AnalysisContext(const AnalysisContext&) = delete;
    AnalysisContext& operator=(const AnalysisContext&) = delete;

    // A modal message box captioned "Tallyra" with an OK button.
    virtual void showMessage(const std::string& text) = 0;
    // A warning dialog with an OK button (a non-numeric cell in a column).
    virtual void showWarning(const std::string& text) = 0;

    // Where the analysis writes its report. By default an in-memory
    // ReportDocument this context owns (created on first use); the GUI
    // returns the session window.
    virtual ReportWriter& report();

    // The in-memory report written so far, or nullptr when report() was
    // overridden or never used.
    const ReportDocument* reportDocument() const { return document_.get(); }

private:
    std::unique_ptr<ReportDocument> document_;
};

} // namespace tallyra
