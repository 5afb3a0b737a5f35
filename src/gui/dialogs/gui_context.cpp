#include "gui/dialogs/gui_context.h"

#include "gui/dialogs/analysis_dialog.h"
#include "gui/dialogs/dialog_registry.h"
#include "gui/message_box.h"

#include <QApplication>

namespace tallyra {

namespace {

// Messages belong to the window the user is looking at: the running dialog
// if there is one.
QWidget* messageParent(QWidget* fallback) {
    QWidget* active = QApplication::activeModalWidget();
    return active ? active : fallback;
}

} // namespace

GuiAnalysisContext::GuiAnalysisContext(QWidget* window, DialogRegistry& dialogs,
                                       std::function<ReportWriter&()> session)
    : window_(window), report_(dialogs, std::move(session)) {}

void GuiAnalysisContext::showMessage(const std::string& text) {
    showTallyraMessage(messageParent(window_), QString::fromStdString(text));
}

void GuiAnalysisContext::showWarning(const std::string& text) {
    showTallyraWarning(messageParent(window_), QString::fromStdString(text));
}

void GuiAnalysisContext::DialogClosingReport::showReportEnd() {
    if (AnalysisDialog* dialog = dialogs_.runningDialog())
        dialog->accept();
    session_().showReportEnd();
}

} // namespace tallyra
