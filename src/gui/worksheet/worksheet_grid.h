#pragma once

#include <QTableView>

namespace tallyra {

// The grid view of a worksheet. It adds the keys users expect of a
// spreadsheet while no cell is being edited: Delete clears, the standard
// copy, cut, paste, undo and redo keys act on the cells (ahead of any window
// shortcut on the same keys), and Enter after typing moves down.
class WorksheetGrid : public QTableView {
    Q_OBJECT
  public:
    explicit WorksheetGrid(QWidget* parent = nullptr);

    bool isEditing() const { return state() == EditingState; }

  signals:
    void clearRequested();
    void copyRequested();
    void cutRequested();
    void pasteRequested();
    void undoRequested();
    void redoRequested();

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

  private:
    // The signal a key stands for, or nullptr.
    void (WorksheetGrid::*signalFor(QKeyEvent* event) const)();
};

} // namespace tallyra
