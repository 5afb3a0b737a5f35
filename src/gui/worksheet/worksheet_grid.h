#pragma once

#include "gui/worksheet/cell_range.h"

#include <QTableView>

#include <functional>
#include <vector>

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

    // The selected ranges as the user made them, in order: a drag is one
    // range however the selection model splits it, and each Ctrl+click or
    // Ctrl+drag adds one. Selections made otherwise (headers, Select All,
    // deselecting) are taken from the selection model as it reports them.
    std::vector<CellRange> selectedRanges() const;
    // Runs `change` on the selection model with `ranges` standing for the
    // ranges it makes (a window selecting ranges itself).
    void changeSelection(std::vector<CellRange> ranges, const std::function<void()>& change);
    void setSelectionModel(QItemSelectionModel* selectionModel) override;

  signals:
    // The user selected cells with the mouse or keys, and the selection
    // model did not report it because the cells were selected already.
    void selectionRepeated();
    void clearRequested();
    void copyRequested();
    void cutRequested();
    void pasteRequested();
    void undoRequested();
    void redoRequested();

  protected:
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    // Ctrl+End goes to the last used cell, not to the end of the grid.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

  private:
    // The selection model changed without this view knowing the shape.
    void takeRangesFromModel();

    std::vector<CellRange> ranges_;
    bool shapingSelection_ = false;
    bool modelReported_ = false;

    // The signal a key stands for, or nullptr.
    void (WorksheetGrid::*signalFor(QKeyEvent* event) const)();
};

} // namespace tallyra
