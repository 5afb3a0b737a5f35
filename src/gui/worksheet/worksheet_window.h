#pragma once

#include "gui/worksheet/cell_formats.h"
#include "gui/worksheet/cell_range.h"
#include "gui/worksheet/cell_search.h"
#include "gui/worksheet/range_sort.h"

#include <QWidget>

#include <vector>

class QAction;
class QMenu;
class QPrinter;
class QTabBar;
class QUndoCommand;
class QUndoStack;

namespace tallyra {

struct WorksheetDoc;
class FindReplaceDialog;
class WorksheetGrid;
class WorksheetModel;

// A worksheet window: the grid over the current sheet of a document, the
// sheet tabs (shown when the workbook has more than one sheet) and the
// context menu of grid commands. The main window puts it into an MDI child
// window; the document belongs to the Workbench.
//
// Every edit goes through the window's undo stack. Cell formats are kept by
// the window's model and are not written to files.
class TWorkSheet : public QWidget {
    Q_OBJECT
  public:
    explicit TWorkSheet(WorksheetDoc& doc, QWidget* parent = nullptr);
    ~TWorkSheet() override;

    WorksheetDoc& document() const { return doc_; }
    WorksheetGrid* grid() const { return F1Book611; }
    WorksheetModel* model() const { return model_; }
    QUndoStack* undoStack() const { return undoStack_; }
    QMenu* contextMenu() const { return PopupMenu1; }
    QTabBar* sheetTabs() const { return sheetTabs_; }

    // ---- Selection ----
    bool hasSelection() const { return selectionCount() > 0; }
    // True when the grid (or a cell editor in it) is its window's focus widget.
    bool gridHasFocus() const;
    // The rule of the grid commands of the context menu and the Manip menu:
    // at least one selected range and the grid holds the input focus.
    bool manipCommandsEnabled() const;
    // True when the clipboard holds text to paste.
    bool canEditPaste() const;
    // The selected ranges in the order they were selected; index from 0.
    int selectionCount() const;
    CellRange selectionEx(int index) const;
    // The selected ranges in order, each cut to the used range where it
    // reaches past it (a whole row or column selected by its header).
    std::vector<CellRange> selectedDataRanges() const;
    // The selected range that holds the current cell (the last one when
    // none does); the current cell alone when nothing is selected.
    CellRange activeRange() const;
    CellPos currentCell() const;
    // Makes `range` the only selection, with the current cell at its
    // top-left corner, and scrolls to it.
    void selectRange(const CellRange& range);
    // Adds a range to the selection, as a Ctrl+drag does.
    void addSelectionRange(const CellRange& range);

    // Applies the enabling rule to the context menu's items.
    void updateContextMenuEnabling();
    // The context menu's actions carry their keys (Shift+Ctrl+C and so on)
    // while the focus is in this window. A main window whose Manip menu uses
    // the same keys turns them off here, so that no key is claimed twice;
    // the menu still shows them.
    void setGridShortcutsEnabled(bool enabled);

    // ---- The grid commands without their dialogs ----
    // Selects the next cell after the current one that matches; false when
    // no cell of the used range matches.
    bool findNext(const CellSearch& search);
    // Replaces in the current cell when it matches, then finds the next
    // match; false when there was nothing to replace or find.
    bool replaceCurrent(const CellSearch& search, const QString& with);
    // Replaces in every matching cell of the selection (of the whole used
    // range when a single cell is selected) as one undo step; returns the
    // number of cells changed.
    int replaceAll(const CellSearch& search, const QString& with);
    // Sorts the rows of the active range by the keys; with
    // `firstRowHoldsNames` its first row stays in place.
    void sortSelection(const std::vector<SortKey>& keys, bool firstRowHoldsNames);
    // Selects the cell or range a reference such as B12 or A2:C10 names;
    // false when the text is no reference.
    bool goToReference(const QString& reference);
    // Gives every selected cell the format.
    void applyFormat(const CellFormat& format);
    // Prints the used range of the current sheet; returns the page count.
    int printTo(QPrinter& printer);

  public slots:
    void editCut();
    void editCopy();
    void editPaste();
    void formatCells();
    void insertRows();
    void insertColumns();
    void clearContents();
    void deleteRows();
    void deleteColumns();
    void find();
    void replace();
    void sort();
    void goTo();
    void print();
    void undo();
    void redo();
    // After the document's workbook was replaced (a file was read into it):
    // shows the new contents, forgets formats and the undo history.
    void reloadFromDocument();
    // After cells or sheets were changed behind the grid (an analysis wrote
    // columns, a sheet was added): shows them, keeping formats and history.
    void refresh();

  signals:
    // After the selection changed.
    void selectionChanged();
    // After any edit, undo or redo of the cells.
    void modified();

  private:
    void createActions();
    void showContextMenu(const QPoint& pos);
    void rebuildTabs();
    // A selected range with the empty margin the view adds cut off: a whole
    // row or column selected by its header reaches only to the used range.
    CellRange effective(const CellRange& range) const;
    std::vector<CellRange> selectedRanges() const;
    void restoreSelection(const std::vector<CellRange>& ranges, CellPos current);
    void ensureVisibleArea(int row, int col);
    // Pushes an edit; an error of the core is shown and nothing changes.
    bool pushCommand(QUndoCommand* command);
    void pushRowsColumns(int kind, int first, int count);
    void showMessage(const QString& text);

    WorksheetDoc& doc_;
    QUndoStack* undoStack_;
    WorksheetModel* model_;
    WorksheetGrid* F1Book611;
    QTabBar* sheetTabs_;
    QMenu* PopupMenu1;
    QMenu* insertMenu_;
    QMenu* deleteMenu_;
    FindReplaceDialog* findDialog_ = nullptr;
    bool syncingTabs_ = false;
    bool clearingHistory_ = false;

    QAction* copyAction_;
    QAction* cutAction_;
    QAction* pasteAction_;
    QAction* formatAction_;
    QAction* insertRowsAction_;
    QAction* insertColumnsAction_;
    QAction* clearAction_;
    QAction* deleteRowAction_;
    QAction* deleteColumnAction_;
    QAction* findAction_;
    QAction* replaceAction_;
    QAction* sortAction_;
    QAction* gotoAction_;
};

} // namespace tallyra
