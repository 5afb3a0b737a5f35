/*
 * Keeps one dialog per command, created on first use, runs it modally and tracks the command run
 * last. run builds the dialog through the command's factory and wires its discard and help
 * signals. discard drops the dialog, so the next run builds a fresh one.
 */
#include "gui/dialogs/dialog_registry.h"

#include "gui/dialogs/analysis_dialog.h"

namespace tallyra {

DialogRegistry::DialogRegistry(QWidget* dialogParent, QObject* parent)
    : QObject(parent), dialogParent_(dialogParent) {}

void DialogRegistry::add(const QString& command, Factory factory) {
    // Adding a command again replaces its factory and keeps any dialog already made.
    slots_[command].factory = std::move(factory);
}

bool DialogRegistry::contains(const QString& command) const {
    return slots_.count(command) > 0;
}

QStringList DialogRegistry::commands() const {
    QStringList out;
    for (const auto& [command, slot] : slots_)
        out << command;
    return out;
}

AnalysisDialog* DialogRegistry::instance(const QString& command) const {
    auto it = slots_.find(command);
    return it == slots_.end() ? nullptr : it->second.dialog.data();
}

void DialogRegistry::run(const QString& command) {
    auto it = slots_.find(command);
    if (it == slots_.end())
        return;
    Slot& slot = it->second;
    if (!slot.dialog) {
        slot.dialog = slot.factory(dialogParent_);
        // The command is captured by value, because the lambda lives as long as the dialog.
        connect(slot.dialog, &AnalysisDialog::discardRequested, this,
                [this, command] { discard(command); });
        // The created dialog is captured, so the help signal carries the dialog that raised it.
        AnalysisDialog* created = slot.dialog;
        connect(created, &AnalysisDialog::helpRequested, this,
                [this, command, created] { emit helpRequested(command, created); });
    }
    // The guard turns null if the dialog is deleted, so runPendingWork runs only on a dialog that
    // still exists after exec.
    QPointer<AnalysisDialog> dialog = slot.dialog;
    running_ = dialog;
    dialog->exec();
    running_ = nullptr;
    // lastDialog is set even after Cancel; canEditLastDialog is then false because the slot is
    // empty.
    lastDialog_ = command;
    emit lastDialogChanged();
    if (dialog)
        dialog->runPendingWork();
}

bool DialogRegistry::canEditLastDialog() const {
    return !lastDialog_.isEmpty() && instance(lastDialog_);
}

void DialogRegistry::editLastDialog() {
    if (canEditLastDialog())
        run(lastDialog_);
}

void DialogRegistry::discard(const QString& command) {
    auto it = slots_.find(command);
    if (it == slots_.end() || !it->second.dialog)
        return;
    it->second.dialog->deleteLater();
    it->second.dialog = nullptr;
    emit lastDialogChanged();
}

} // namespace tallyra
