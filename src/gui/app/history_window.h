#pragma once

#include <QWidget>

#include <functional>

class QListWidget;

namespace tallyra {

class Workspace;

// The History window: every command run in this program session, one per
// line, with the worksheet file it ran on as the line's tooltip. Its context
// menu runs a command again on the active worksheet, copies the selected
// commands and saves the history as a script.
class THistory : public QWidget {
    Q_OBJECT
public:
    explicit THistory(Workspace& workspace, QWidget* parent = nullptr);

    // Shows the workspace's history as it is now.
    void refresh();
    // Runs the selected commands again, in order, each on the worksheet it
    // was recorded on (Workspace::runAgain); comment lines are skipped; an
    // Error is shown in a message box and stops the rest.
    void runSelectedAgain();
    // The selected commands, one per line.
    QString selectedText() const;

    QListWidget* List;

signals:
    // "Save History As..." chosen in the context menu.
    void saveRequested();

private:
    Workspace& workspace_;
};

// Asks for a file and writes the workspace's history there as a script.
// Returns false when the user cancelled or writing failed (with a message).
bool saveHistoryAs(QWidget* parent, const Workspace& workspace);
// Writes the history as a script to `path`. Throws Error when it cannot.
void writeHistoryFile(const Workspace& workspace, const QString& path);

} // namespace tallyra
