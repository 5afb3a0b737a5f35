#pragma once

namespace tallyra {

class AnalysisContext;
class Workbook;

// What dialogs need from the main window: the worksheets analyses read and
// write, and the context through which they report. The main window
// installs the one instance; tests install a fake.
class Workspace {
public:
    virtual ~Workspace() = default;

    // The workbook of ActiveWorkSheet, or null when no worksheet window is
    // active.
    virtual Workbook* activeWorkbook() = 0;
    // The workbook of the primary worksheet (WorkSheet).
    virtual Workbook* primaryWorkbook() = 0;
    // Messages, the session report and charts.
    virtual AnalysisContext& analysisContext() = 0;
    // Called after an analysis wrote cells, so that the worksheet windows
    // show them.
    virtual void workbookChanged(Workbook& book) = 0;

    static Workspace* current();
    static void setCurrent(Workspace* workspace);
};

} // namespace tallyra
