#pragma once

#include "core/report/report_document.h"
#include "core/worksheet/workbook.h"
#include "gui/charts/chart_host.h"
#include "gui/dialogs/dialog_registry.h"
#include "gui/dialogs/gui_context.h"
#include "gui/workspace.h"

#include <QMdiArea>
#include <QWidget>

namespace tallyra::test {

// A workspace for dialog tests: one workbook, a report document standing
// in for the session, an MDI area for chart windows, the real dialog
// registry and GUI context.
class FakeWorkspace : public Workspace {
public:
    FakeWorkspace()
        : registry(&window), charts(&area),
          context(&window, registry, [this]() -> ReportWriter& { return session; }, &charts) {
        Workspace::setCurrent(this);
    }
    ~FakeWorkspace() override { Workspace::setCurrent(nullptr); }

    Workbook* activeWorkbook() override { return hasWorksheet ? &book : nullptr; }
    Workbook* primaryWorkbook() override { return &book; }
    AnalysisContext& analysisContext() override { return context; }
    void workbookChanged(Workbook&) override { ++changes; }

    QWidget window;
    Workbook book;
    ReportDocument session;
    DialogRegistry registry;
    QMdiArea area;
    ChartHost charts;
    GuiAnalysisContext context;
    bool hasWorksheet = true;
    int changes = 0;
};

} // namespace tallyra::test
