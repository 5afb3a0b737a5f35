#pragma once

#include <string>

namespace tallyra {

// Everything an analysis may do besides computing: it talks to the user only
// through this interface. The GUI implements it with message boxes, the
// session window and chart windows; the batch runner with the console; tests
// with a recorder.
class AnalysisContext {
public:
    virtual ~AnalysisContext() = default;

    // A modal message box captioned "Tallyra" with an OK button.
    virtual void showMessage(const std::string& text) = 0;
    // A warning dialog with an OK button (a non-numeric cell in a column).
    virtual void showWarning(const std::string& text) = 0;
};

} // namespace tallyra
