/*
 * Shows the workspace's command history in a list and lets the user act on it through a context
 * menu. refresh rebuilds the list from the workspace's history entries in order, so row i stands
 * for entry i; runSelectedAgain and the menu actions rely on that match. writeHistoryFile writes
 * the history's script text through a QSaveFile and throws Error on any failure. saveHistoryAs
 * asks for a path, adds a .tsc suffix when none was typed, and turns that Error into a message box
 * through runReportingErrors.
 */
#include "gui/app/history_window.h"

#include "core/error.h"
#include "gui/dialogs/analysis_dialog.h"
#include "gui/message_box.h"
#include "gui/workspace.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QSaveFile>
#include <QVBoxLayout>

namespace tallyra {

THistory::THistory(Workspace& workspace, QWidget* parent) : QWidget(parent), workspace_(workspace) {
    setWindowTitle("History");
    List = new QListWidget(this);
    List->setObjectName("List");
    List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(List);

    // The menu is built anew on each request, so the enabling of its items follows the selection
    // and row count at that moment; it lives only until exec returns.
    connect(List, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        const bool selected = !List->selectedItems().isEmpty();
        menu.addAction("&Run Again", this, &THistory::runSelectedAgain)->setEnabled(selected);
        menu.addAction("&Copy", this, [this] {
            QApplication::clipboard()->setText(selectedText());
        })->setEnabled(selected);
        menu.addSeparator();
        // Save emits saveRequested instead of writing here, so the owner of this widget decides
        // which workspace and parent window the file dialog uses.
        menu.addAction("Save History &As...", this, &THistory::saveRequested)
            ->setEnabled(List->count() > 0);
        // The list is not emptied here; it shows the cleared history only once refresh runs again.
        menu.addAction("C&lear", this, [this] { workspace_.clearHistory(); })
            ->setEnabled(List->count() > 0);
        menu.exec(List->viewport()->mapToGlobal(at));
    });
    refresh();
}

void THistory::refresh() {
    // clear deletes the old items, so after the loop item i matches entries[i].
    List->clear();
    for (const HistoryEntry& entry : workspace_.history().entries()) {
        auto* item = new QListWidgetItem(QString::fromStdString(entry.command), List);
        item->setToolTip(entry.worksheetFile.empty()
                             ? QString("Worksheet not saved")
                             : QString::fromStdString(entry.worksheetFile));
        // A run that failed stays visible, greyed: it is never run again.
        if (entry.isComment())
            item->setForeground(List->palette().color(QPalette::Disabled, QPalette::Text));
    }
    // The newest command is last, so it is scrolled into view.
    List->scrollToBottom();
}

// Rows are walked in list order rather than taken from selectedItems(), so the copied lines keep
// history order whatever order they were clicked in. With nothing selected the result is an empty
// string.
QString THistory::selectedText() const {
    QStringList lines;
    for (int i = 0; i < List->count(); ++i)
        if (List->item(i)->isSelected())
            lines << List->item(i)->text();
    return lines.join('\n');
}

void THistory::runSelectedAgain() {
    // Running adds to the history and so refills the list: take the entries first.
    std::vector<HistoryEntry> chosen;
    const auto& entries = workspace_.history().entries();
    // Both counts bound the loop, so a list and a history that have drifted apart never index past
    // the entries.
    for (int i = 0; i < List->count() && i < static_cast<int>(entries.size()); ++i)
        if (List->item(i)->isSelected())
            chosen.push_back(entries[static_cast<std::size_t>(i)]);
    // One busy cursor covers every run; runReportingErrors returns false after it has shown an
    // error, and the remaining chosen entries are then not run.
    BusyCursor busy;
    for (const HistoryEntry& entry : chosen)
        if (!runReportingErrors(this, [&] { workspace_.runAgain(entry); }))
            return;
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
// short write leaves any earlier file at `path` as it was. The message names the path and the
// file's error string.
void writeHistoryFile(const Workspace& workspace, const QString& path) {
    QSaveFile file(path);
    const std::string text = workspace.history().scriptText();
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !file.commit())
        throw Error("The history could not be written to " + path.toStdString() + ": " +
                    file.errorString().toStdString());
}

// An empty path means the dialog was cancelled, which returns false with no message.
bool saveHistoryAs(QWidget* parent, const Workspace& workspace) {
    QString path = QFileDialog::getSaveFileName(parent, "Save History As", QString(),
                                                "Tallyra script (*.tsc);;Text (*.txt)");
    if (path.isEmpty())
        return false;
    // The suffix is added only when none was typed: "notes" becomes "notes.tsc", while "notes.txt"
    // is kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += ".tsc";
    return runReportingErrors(parent, [&] { writeHistoryFile(workspace, path); });
}

} // namespace tallyra
