/*
 * TWorkSheet joins a document's workbook to a WorksheetGrid view, a WorksheetModel, an undo stack
 * and a tab bar of sheets. Grid keys, context menu actions and dialogs become CellsCommand or
 * RowsColumnsCommand objects that go through pushCommand, so edits can be undone and their errors
 * appear as messages. Selections are read from the grid as 1-based ranges in the order the user
 * made them; commands that act on data pass them through effective, which cuts ranges reaching the
 * grid's end down to the used range. Every change of the undo index except clearing history emits
 * modified, and switching sheets runs from a tab through showSheet and sheetShown back to
 * rebuildTabs, with syncingTabs_ stopping the loop.
 */
#include "gui/worksheet/worksheet_window.h"

#include "core/error.h"
#include "core/workspace/workbench.h"
#include "gui/message_box.h"
#include "gui/worksheet/cell_text.h"
#include "gui/worksheet/clipboard_text.h"
#include "gui/worksheet/find_replace_dialog.h"
#include "gui/worksheet/format_cells_dialog.h"
#include "gui/worksheet/goto_dialog.h"
#include "gui/worksheet/sort_dialog.h"
#include "gui/worksheet/worksheet_commands.h"
#include "gui/worksheet/worksheet_grid.h"
#include "gui/worksheet/worksheet_model.h"
#include "gui/worksheet/worksheet_printer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTabBar>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace tallyra {

namespace {
// Rows and columns added when the user scrolls to the end of the grid.
constexpr int kScrollRows = 100;
constexpr int kScrollCols = 10;
} // namespace

TWorkSheet::TWorkSheet(WorksheetDoc& doc, QWidget* parent) : QWidget(parent), doc_(doc) {
    setWindowTitle(QString::fromStdString(doc.caption));
    // The stack exists before the model so the model can push typed edits on it from the start.
    undoStack_ = new QUndoStack(this);
    model_ = new WorksheetModel(&doc.book, this);
    model_->setUndoStack(undoStack_);

    F1Book611 = new WorksheetGrid(this);
    F1Book611->setObjectName("F1Book611");
    // setModel gives the grid its selection model, and the grid's own listener on it is connected
    // there, before the connections below.
    F1Book611->setModel(model_);
    sheetTabs_ = new QTabBar(this);
    sheetTabs_->setShape(QTabBar::RoundedSouth);
    sheetTabs_->setExpanding(false);
    sheetTabs_->setDrawBase(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(F1Book611, 1);
    layout->addWidget(sheetTabs_, 0, Qt::AlignLeft);

    createActions();

    connect(F1Book611, &WorksheetGrid::customContextMenuRequested, this,
            &TWorkSheet::showContextMenu);
    connect(F1Book611, &WorksheetGrid::clearRequested, this, &TWorkSheet::clearContents);
    connect(F1Book611, &WorksheetGrid::copyRequested, this, &TWorkSheet::editCopy);
    connect(F1Book611, &WorksheetGrid::cutRequested, this, &TWorkSheet::editCut);
    connect(F1Book611, &WorksheetGrid::pasteRequested, this, &TWorkSheet::editPaste);
    connect(F1Book611, &WorksheetGrid::undoRequested, this, &TWorkSheet::undo);
    connect(F1Book611, &WorksheetGrid::redoRequested, this, &TWorkSheet::redo);
    // Connected after the grid's own listener, so selectedRanges already holds the new ranges when
    // this runs.
    connect(F1Book611->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TWorkSheet::selectionChanged);
    // Selecting a block that is already selected changes nothing in the selection model, so the
    // grid reports it through this signal instead.
    connect(F1Book611, &WorksheetGrid::selectionRepeated, this, &TWorkSheet::selectionChanged);
    connect(undoStack_, &QUndoStack::indexChanged, this, [this] {
        // indexChanged fires on push, undo, redo and clear; only clearing history is kept from
        // counting as a change.
        if (!clearingHistory_) emit modified();
    });
    connect(model_, &WorksheetModel::sheetShown, this, [this] {
        rebuildTabs();
        // A sheet switch resets the model, which can leave no current cell; the cursor then goes
        // to A1.
        if (!F1Book611->currentIndex().isValid()) selectRange({1, 1, 1, 1});
    });
    connect(sheetTabs_, &QTabBar::currentChanged, this, [this](int index) {
        // rebuildTabs removes and adds tabs, which emits currentChanged; syncingTabs_ keeps that
        // from switching sheets again, and index -1, sent when the last tab goes, is ignored. Tabs
        // count from 0, sheets from 1.
        if (!syncingTabs_ && index >= 0) model_->showSheet(index + 1);
    });
    // The grid has no end: reaching the last row or column adds more.
    connect(F1Book611->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // value > 0 keeps a grid with nothing to scroll from growing; each time the bar reaches
        // its new maximum, another 100 rows are added.
        if (value > 0 && value == F1Book611->verticalScrollBar()->maximum())
            model_->growRows(kScrollRows);
    });
    connect(F1Book611->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value > 0 && value == F1Book611->horizontalScrollBar()->maximum())
            model_->growCols(kScrollCols);
    });

    // Tabs and cursor are set up once the view and model are connected.
    rebuildTabs();
    selectRange({1, 1, 1, 1});
}

TWorkSheet::~TWorkSheet() = default;

void TWorkSheet::createActions() {
    // Actions with keys fire only while focus is in this widget or its children, so another
    // window's grid does not react.
    auto make = [this](const QString& caption, const char* keys, void (TWorkSheet::*slot)()) {
        auto* action = new QAction(caption, this);
        if (keys) {
            action->setShortcut(QKeySequence(QString::fromLatin1(keys)));
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    copyAction_ = make("Copy", "Shift+Ctrl+C", &TWorkSheet::editCopy);
    cutAction_ = make("Cut", "Shift+Ctrl+X", &TWorkSheet::editCut);
    pasteAction_ = make("Paste", "Shift+Ctrl+P", &TWorkSheet::editPaste);
    formatAction_ = make("Format Cells", nullptr, &TWorkSheet::formatCells);
    insertRowsAction_ = make("Rows", nullptr, &TWorkSheet::insertRows);
    insertColumnsAction_ = make("Columns", nullptr, &TWorkSheet::insertColumns);
    clearAction_ = make("Contents Del", nullptr, &TWorkSheet::clearContents);
    deleteRowAction_ = make("Row", nullptr, &TWorkSheet::deleteRows);
    deleteColumnAction_ = make("Column", nullptr, &TWorkSheet::deleteColumns);
    findAction_ = make("Find...", "Shift+Ctrl+F", &TWorkSheet::find);
    replaceAction_ = make("Replace...", "Shift+Ctrl+R", &TWorkSheet::replace);
    sortAction_ = make("Sort...", "Shift+Ctrl+S", &TWorkSheet::sort);
    gotoAction_ = make("Goto...", "Shift+Ctrl+G", &TWorkSheet::goTo);

    // Copy, Cut and Paste lead the menu, then Format Cells, Insert and Delete submenus, then Find,
    // Replace, Sort and Goto.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    PopupMenu1->addAction(copyAction_);
    PopupMenu1->addAction(cutAction_);
    PopupMenu1->addAction(pasteAction_);
    PopupMenu1->addAction(formatAction_);
    insertMenu_ = PopupMenu1->addMenu("Insert");
    insertMenu_->addAction(insertRowsAction_);
    insertMenu_->addAction(insertColumnsAction_);
    deleteMenu_ = PopupMenu1->addMenu("Delete");
    deleteMenu_->addAction(clearAction_);
    deleteMenu_->addAction(deleteRowAction_);
    deleteMenu_->addAction(deleteColumnAction_);
    PopupMenu1->addAction(findAction_);
    PopupMenu1->addAction(replaceAction_);
    PopupMenu1->addAction(sortAction_);
    PopupMenu1->addAction(gotoAction_);
    // Adds the keyed actions to this widget so their keys work outside the menu too.
    setGridShortcutsEnabled(true);
}

void TWorkSheet::setGridShortcutsEnabled(bool enabled) {
    // Only the seven actions with keys are listed; format, insert and delete have no keys to
    // switch.
    for (QAction* action : {copyAction_, cutAction_, pasteAction_, findAction_, replaceAction_,
                            sortAction_, gotoAction_}) {
        // Tied to the menu alone, a key only works while the menu is open.
        action->setShortcutContext(enabled ? Qt::WidgetWithChildrenShortcut : Qt::WidgetShortcut);
        if (enabled)
            addAction(action);
        else
            removeAction(action);
    }
}

// ---- Selection ----

bool TWorkSheet::gridHasFocus() const {
    // Asks the window for its focus widget, so an open cell editor inside the grid counts as the
    // grid having focus.
    QWidget* focus = F1Book611->window()->focusWidget();
    return focus && (focus == F1Book611 || F1Book611->isAncestorOf(focus));
}

bool TWorkSheet::manipCommandsEnabled() const {
    return hasSelection() && gridHasFocus();
}

bool TWorkSheet::canEditPaste() const {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // Paste is offered only for non-empty text on the clipboard.
    return data && data->hasText() && !data->text().isEmpty();
}

int TWorkSheet::selectionCount() const {
    return static_cast<int>(F1Book611->selectedRanges().size());
}

CellRange TWorkSheet::selectionEx(int index) const {
    const std::vector<CellRange> ranges = F1Book611->selectedRanges();
    // An index outside the selection gives {1, 1, 0, 0}, a range whose end lies before its start.
    if (index < 0 || index >= static_cast<int>(ranges.size())) return {1, 1, 0, 0};
    return ranges[static_cast<std::size_t>(index)];
}

std::vector<CellRange> TWorkSheet::selectedRanges() const {
    return F1Book611->selectedRanges();
}

std::vector<CellRange> TWorkSheet::selectedDataRanges() const {
    std::vector<CellRange> ranges;
    for (const CellRange& r : selectedRanges())
        ranges.push_back(effective(r));
    return ranges;
}

CellPos TWorkSheet::currentCell() const {
    QModelIndex current = F1Book611->currentIndex();
    // With no current index the cursor counts as A1.
    if (!current.isValid()) return {1, 1};
    return {current.row() + 1, current.column() + 1};
}

// The range holding the cursor, else the range made last, else the cursor cell alone: with B2:C3
// and E5:E9 selected and the cursor on E6, the result is E5:E9.
CellRange TWorkSheet::activeRange() const {
    CellPos cur = currentCell();
    std::vector<CellRange> ranges = selectedRanges();
    for (const CellRange& r : ranges)
        if (r.contains(cur.row, cur.col)) return r;
    if (!ranges.empty()) return ranges.back();
    return {cur.row, cur.col, cur.row, cur.col};
}

CellRange TWorkSheet::effective(const CellRange& range) const {
    CellRange r = range;
    // Only a range reaching the last shown row is cut, to the used rows but never above its own
    // first row. With 120 rows shown and data to row 40, B1:B120 becomes B1:B40, while B100:B120
    // becomes B100:B100.
    if (r.row2 >= model_->rowCount())
        r.row2 = std::max(r.row1, std::min(r.row2, doc_.book.lastRow()));
    // Same rule for the last shown column and the last used column.
    if (r.col2 >= model_->columnCount())
        r.col2 = std::max(r.col1, std::min(r.col2, doc_.book.lastCol()));
    return r;
}

void TWorkSheet::ensureVisibleArea(int row, int col) {
    // Grows past the requested cell with a margin of 20 rows or 5 columns: row 150 in a 120-row
    // grid grows it by 50 to 170.
    if (row > model_->rowCount()) model_->growRows(row - model_->rowCount() + 20);
    if (col > model_->columnCount()) model_->growCols(col - model_->columnCount() + 5);
}

void TWorkSheet::selectRange(const CellRange& range) {
    // Indexes past the model's extent are invalid, so the area is grown before they are built.
    ensureVisibleArea(range.row2, range.col2);
    QModelIndex topLeft = model_->index(range.row1 - 1, range.col1 - 1);
    QModelIndex bottomRight = model_->index(range.row2 - 1, range.col2 - 1);
    QItemSelectionModel* selection = F1Book611->selectionModel();
    // NoUpdate moves the cursor without touching the selection, which the next call replaces.
    selection->setCurrentIndex(topLeft, QItemSelectionModel::NoUpdate);
    // Passing the range tells the grid its shape, so it holds this one range rather than the
    // selection model's pieces.
    F1Book611->changeSelection({range}, [&] {
        selection->select(QItemSelection(topLeft, bottomRight), QItemSelectionModel::ClearAndSelect);
    });
    F1Book611->scrollTo(topLeft);
}

// Like selectRange but appending to the ranges already selected, and without scrolling.
void TWorkSheet::addSelectionRange(const CellRange& range) {
    ensureVisibleArea(range.row2, range.col2);
    QModelIndex topLeft = model_->index(range.row1 - 1, range.col1 - 1);
    QModelIndex bottomRight = model_->index(range.row2 - 1, range.col2 - 1);
    QItemSelectionModel* selection = F1Book611->selectionModel();
    selection->setCurrentIndex(topLeft, QItemSelectionModel::NoUpdate);
    std::vector<CellRange> ranges = selectedRanges();
    ranges.push_back(range);
    F1Book611->changeSelection(std::move(ranges), [&] {
        selection->select(QItemSelection(topLeft, bottomRight), QItemSelectionModel::Select);
    });
}

void TWorkSheet::restoreSelection(const std::vector<CellRange>& ranges, CellPos current) {
    QItemSelection selection;
    std::vector<CellRange> kept;
    for (CellRange r : ranges) {
        // The saved ranges are clamped to the new extent; a range left empty, such as one on
        // deleted rows past the end, is dropped.
        r = r.clampedTo(model_->rowCount(), model_->columnCount());
        if (!r.isEmpty()) {
            selection.select(model_->index(r.row1 - 1, r.col1 - 1),
                             model_->index(r.row2 - 1, r.col2 - 1));
            kept.push_back(r);
        }
    }
    // The cursor cell may lie past the extent, so the area is grown before its index is made.
    ensureVisibleArea(current.row, current.col);
    F1Book611->selectionModel()->setCurrentIndex(model_->index(current.row - 1, current.col - 1),
                                                 QItemSelectionModel::NoUpdate);
    F1Book611->changeSelection(std::move(kept), [&] {
        // One ClearAndSelect call for all kept ranges, so listeners see a single change.
        F1Book611->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    });
}

// ---- Menus and tabs ----

void TWorkSheet::updateContextMenuEnabling() {
    bool enabled = manipCommandsEnabled();
    // Everything is disabled unless cells are selected and the grid has focus; paste also needs
    // clipboard text.
    for (QAction* action : {cutAction_, copyAction_, formatAction_, insertMenu_->menuAction(),
                            deleteMenu_->menuAction(), sortAction_, findAction_, replaceAction_})
        action->setEnabled(enabled);
    pasteAction_->setEnabled(enabled && canEditPaste());
}

void TWorkSheet::showContextMenu(const QPoint& pos) {
    updateContextMenuEnabling();
    // exec blocks until the menu closes, so the actions are enabled again only after the choice
    // has run.
    PopupMenu1->exec(F1Book611->viewport()->mapToGlobal(pos));
    // Keys keep working afterwards; each command checks the selection itself.
    for (QAction* action : PopupMenu1->actions())
        action->setEnabled(true);
}

void TWorkSheet::rebuildTabs() {
    syncingTabs_ = true;
    // Tabs are rebuilt from scratch from the workbook, in sheet order.
    while (sheetTabs_->count() > 0)
        sheetTabs_->removeTab(0);
    const Workbook& book = doc_.book;
    for (int n = 1; n <= book.numSheets(); ++n)
        sheetTabs_->addTab(QString::fromStdString(book.sheetAt(n).name()));
    // Sheet numbers count from 1, tab indexes from 0.
    sheetTabs_->setCurrentIndex(book.sheetNumber() - 1);
    // A workbook with one sheet shows no tab bar.
    sheetTabs_->setVisible(book.numSheets() > 1);
    syncingTabs_ = false;
}

void TWorkSheet::reloadFromDocument() {
    // Forgetting the history is no edit.
    clearingHistory_ = true;
    undoStack_->clear();
    clearingHistory_ = false;
    // resetDocument drops formats and emits sheetShown; the explicit rebuildTabs and A1 selection
    // follow either way.
    model_->resetDocument();
    setWindowTitle(QString::fromStdString(doc_.caption));
    rebuildTabs();
    selectRange({1, 1, 1, 1});
    emit selectionChanged();
}

// Unlike reloadFromDocument, the history and formats stay; selection and cursor are saved first
// because the model reset clears them.
void TWorkSheet::refresh() {
    std::vector<CellRange> ranges = selectedRanges();
    CellPos current = currentCell();
    model_->reload();
    rebuildTabs();
    restoreSelection(ranges, current);
}

// ---- Edits ----

void TWorkSheet::showMessage(const QString& text) {
    showTallyraMessage(this, text);
}

bool TWorkSheet::pushCommand(QUndoCommand* command) {
    try {
        // push runs the command's redo at once; an Error thrown there ends up in the handler
        // below.
        undoStack_->push(command);
        return true;
    } catch (const Error& e) {
        // The stack never took the command.
        delete command;
        showMessage(QString::fromStdString(e.what()));
        // Callers use false to skip the selection changes that follow a successful edit.
        return false;
    }
}

void TWorkSheet::editCopy() {
    if (!hasSelection()) return;
    // Only the active range is copied, cut to the used data, as tab-separated text and as HTML;
    // the clipboard takes ownership of the mime data.
    CellRange range = effective(activeRange());
    const Sheet& sheet = doc_.book.sheet();
    auto* data = new QMimeData;
    data->setText(rangeToTabText(sheet, range));
    data->setHtml(rangeToHtml(sheet, range));
    QApplication::clipboard()->setMimeData(data);
}

void TWorkSheet::editCut() {
    if (!hasSelection()) return;
    editCopy();
    // The clear runs on the same range as the copy and touches contents only; the formats of the
    // cut cells stay.
    CellRange range = effective(activeRange());
    pushCommand(new CellsCommand(*model_, tr("Cut"), {range}, [range](Sheet& sheet, SheetFormats&) {
        sheet.clearRange(range.row1, range.col1, range.row2, range.col2);
    }));
}

void TWorkSheet::editPaste() {
    // An empty or unreadable clipboard pastes nothing.
    QList<QStringList> rows = parseTabText(QApplication::clipboard()->text());
    if (rows.isEmpty()) return;
    // The block is as wide as the longest clipboard row.
    qsizetype width = 0;
    for (const QStringList& fields : rows)
        width = std::max(width, fields.size());
    CellRange at = activeRange();
    // Rejected before any cell is written when the block would pass the sheet's last row or
    // column.
    if (at.row1 - 1 + rows.size() > kMaxRows || at.col1 - 1 + width > kMaxCols) {
        showMessage(tr("The data on the clipboard do not fit into the worksheet here."));
        return;
    }
    // Example: 3 rows whose longest has 4 fields, pasted at C5, cover C5:F7.
    CellRange range{at.row1, at.col1, at.row1 + int(rows.size()) - 1, at.col1 + int(width) - 1};
    auto edit = [range, rows](Sheet& sheet, SheetFormats&) {
        for (int i = 0; i < rows.size(); ++i)
            for (int j = 0; j < range.colCount(); ++j)
                WorksheetModel::storeTypedText(sheet, range.row1 + i, range.col1 + j,
                                               j < rows[i].size() ? rows[i][j] : QString());
    };
    // The pasted block becomes the selection only when the command went through.
    if (pushCommand(new CellsCommand(*model_, tr("Paste"), {range}, edit))) selectRange(range);
}

void TWorkSheet::clearContents() {
    if (!hasSelection()) return;
    std::vector<CellRange> ranges;
    for (const CellRange& r : selectedRanges())
        ranges.push_back(effective(r));
    // One command for all ranges, so a single undo restores every cleared range.
    pushCommand(new CellsCommand(*model_, tr("Clear Contents"), ranges,
                                 [ranges](Sheet& sheet, SheetFormats&) {
                                     for (const CellRange& r : ranges)
                                         sheet.clearRange(r.row1, r.col1, r.row2, r.col2);
                                 }));
}

void TWorkSheet::pushRowsColumns(int kind, int first, int count) {
    // Saved before the command because the row and column operations can reset the model and with
    // it the selection.
    std::vector<CellRange> ranges = selectedRanges();
    CellPos current = currentCell();
    if (pushCommand(new RowsColumnsCommand(*model_, RowsColumnsCommand::Kind(kind), first, count)))
        restoreSelection(ranges, current);
}

void TWorkSheet::insertRows() {
    if (!hasSelection()) return;
    // The active range's first row and height: with B3:D5 active, 3 rows are inserted at row 3.
    CellRange r = activeRange();
    pushRowsColumns(RowsColumnsCommand::InsertRows, r.row1, r.rowCount());
}

void TWorkSheet::insertColumns() {
    if (!hasSelection()) return;
    // The active range's first column and width: with B3:D5 active, 3 columns are inserted at
    // column B.
    CellRange r = activeRange();
    pushRowsColumns(RowsColumnsCommand::InsertColumns, r.col1, r.colCount());
}

void TWorkSheet::deleteRows() {
    if (!hasSelection()) return;
    // Deletes every row the active range spans, starting at its first row.
    CellRange r = activeRange();
    pushRowsColumns(RowsColumnsCommand::DeleteRows, r.row1, r.rowCount());
}

void TWorkSheet::deleteColumns() {
    if (!hasSelection()) return;
    // Deletes every column the active range spans, starting at its first column.
    CellRange r = activeRange();
    pushRowsColumns(RowsColumnsCommand::DeleteColumns, r.col1, r.colCount());
}

void TWorkSheet::applyFormat(const CellFormat& format) {
    if (!hasSelection()) return;
    std::vector<CellRange> ranges;
    for (const CellRange& r : selectedRanges())
        ranges.push_back(effective(r));
    pushCommand(new CellsCommand(*model_, tr("Format Cells"), ranges,
                                 [ranges, format](Sheet&, SheetFormats& formats) {
                                     for (const CellRange& r : ranges)
                                         for (int row = r.row1; row <= r.row2; ++row)
                                             for (int col = r.col1; col <= r.col2; ++col)
                                                 formats.set(row, col, format);
                                 }));
}

void TWorkSheet::formatCells() {
    if (!hasSelection()) return;
    CellPos cur = currentCell();
    // The dialog starts from the cursor cell's format, or a default one for an unformatted cell.
    const CellFormat* current = model_->formatAt(cur.row, cur.col);
    FormatCellsDialog dialog(current ? *current : CellFormat(), F1Book611->font(), this);
    dialog.centreOnScreen();
    if (dialog.exec() == QDialog::Accepted) applyFormat(dialog.format());
}

// ---- Find and replace ----

bool TWorkSheet::findNext(const CellSearch& search) {
    const Workbook& book = doc_.book;
    CellRange used{1, 1, book.lastRow(), book.lastCol()};
    // The search runs over the used range, starting from the cursor cell.
    std::optional<CellPos> found = findNextCell(book.sheet(), search, used, currentCell());
    if (!found) return false;
    // A match becomes the single selected cell and is scrolled into view.
    selectRange({found->row, found->col, found->row, found->col});
    return true;
}

bool TWorkSheet::replaceCurrent(const CellSearch& search, const QString& with) {
    CellPos cur = currentCell();
    QString text = gridCellText(doc_.book.sheet(), cur.row, cur.col);
    bool replaced = false;
    // The current cell is replaced only if it matches; storeTypedText then stores the result, so a
    // result that reads as a number becomes a number.
    if (search.matches(text)) {
        QString result = search.replaced(text, with);
        replaced = pushCommand(
            new CellsCommand(*model_, tr("Replace"), {{cur.row, cur.col, cur.row, cur.col}},
                             [cur, result](Sheet& sheet, SheetFormats&) {
                                 WorksheetModel::storeTypedText(sheet, cur.row, cur.col, result);
                             }));
    }
    // The search moves on whether or not a replacement happened; the result is true if either
    // succeeded.
    bool found = findNext(search);
    return replaced || found;
}

int TWorkSheet::replaceAll(const CellSearch& search, const QString& with) {
    const Workbook& book = doc_.book;
    CellRange used{1, 1, book.lastRow(), book.lastCol()};
    std::vector<CellRange> areas;
    CellRange single = activeRange();
    // A single selected cell means the whole used range; any other selection limits the
    // replacement to its ranges, clamped to the used range.
    if (selectionCount() == 1 && single.rowCount() == 1 && single.colCount() == 1)
        areas.push_back(used);
    else
        for (const CellRange& r : selectedRanges())
            areas.push_back(r.clampedTo(used.row2, used.col2));

    // Column by column, so that neighbouring changed cells make one range.
    std::map<std::pair<int, int>, QString> changes; // (col, row) -> new text
    std::vector<CellRange> ranges;
    for (const CellRange& area : areas) {
        for (int col = area.col1; col <= area.col2; ++col) {
            for (int row = area.row1; row <= area.row2; ++row) {
                // The map is keyed by (column, row), so a cell covered by overlapping ranges
                // changes once.
                if (book.typeRC(row, col) == kEmpty || changes.count({col, row})) continue;
                QString text = gridCellText(book.sheet(), row, col);
                if (!search.matches(text)) continue;
                changes[{col, row}] = search.replaced(text, with);
                // A match directly below the last range in the same column extends it: matches at
                // B2, B3 and B4 give B2:B4, and B6 starts a new range.
                if (!ranges.empty() && ranges.back().col1 == col && ranges.back().row2 == row - 1)
                    ranges.back().row2 = row;
                else
                    ranges.push_back({row, col, row, col});
            }
        }
    }
    // No matches, no command and no undo step.
    if (changes.empty()) return 0;
    int count = static_cast<int>(changes.size());
    pushCommand(new CellsCommand(*model_, tr("Replace All"), ranges,
                                 [changes = std::move(changes)](Sheet& sheet, SheetFormats&) {
                                     for (const auto& [cell, text] : changes)
                                         WorksheetModel::storeTypedText(sheet, cell.second,
                                                                        cell.first, text);
                                 }));
    return count;
}

void TWorkSheet::find() {
    // The dialog is built once and kept; its signals are connected only on that first call.
    if (!findDialog_) {
        findDialog_ = new FindReplaceDialog(this);
        connect(findDialog_, &FindReplaceDialog::findNextRequested, this,
                [this](const CellSearch& search) {
                    if (!findNext(search))
                        showMessage(tr("No cell matches \"%1\".").arg(search.text));
                });
        connect(findDialog_, &FindReplaceDialog::replaceRequested, this,
                [this](const CellSearch& search, const QString& with) {
                    if (!replaceCurrent(search, with))
                        showMessage(tr("No cell matches \"%1\".").arg(search.text));
                });
        connect(findDialog_, &FindReplaceDialog::replaceAllRequested, this,
                [this](const CellSearch& search, const QString& with) {
                    int n = replaceAll(search, with);
                    showMessage(n == 0 ? tr("No cell matches \"%1\".").arg(search.text)
                                       : tr("%n cell(s) changed.", nullptr, n));
                });
    }
    findDialog_->setReplaceMode(false);
    findDialog_->show();
    findDialog_->raise();
    findDialog_->activateWindow();
}

void TWorkSheet::replace() {
    find();
    // The dialog opens through find, which sets find mode, and is switched to replace mode
    // afterwards.
    findDialog_->setReplaceMode(true);
}

// ---- Sort, go to, print ----

void TWorkSheet::sortSelection(const std::vector<SortKey>& keys, bool firstRowHoldsNames) {
    if (!hasSelection() || keys.empty()) return;
    CellRange range = effective(activeRange());
    // The rows past the last used row are left out of the sort.
    range.row2 = std::min(range.row2, doc_.book.lastRow()); // empty rows sort last anyway
    // A header row stays in place and is excluded from the sort; fewer than 2 rows left means
    // nothing to sort.
    if (firstRowHoldsNames) ++range.row1;
    if (range.rowCount() < 2) return;
    // A key on a column outside the range cancels the whole sort.
    for (const SortKey& key : keys)
        if (key.col < range.col1 || key.col > range.col2) return;
    auto edit = [range, keys](Sheet& sheet, SheetFormats& formats) {
        std::vector<int> order = sortRangeRows(sheet, range, keys);
        // Formats travel with their rows.
        std::vector<int> moved(order.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            moved[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
        // The range's formats are taken out and cleared, then written back on their rows' new
        // positions.
        std::vector<SheetFormats::Entry> entries = formats.extract(range);
        formats.clearRange(range);
        for (SheetFormats::Entry& e : entries)
            e.row = range.row1 + moved[static_cast<std::size_t>(e.row - range.row1)];
        formats.restore(entries);
    };
    pushCommand(new CellsCommand(*model_, tr("Sort"), {range}, edit));
}

void TWorkSheet::sort() {
    if (!hasSelection()) return;
    // The dialog gets the same range, cut to the data, that sortSelection sorts.
    SortDialog dialog(effective(activeRange()), this);
    if (dialog.exec() == QDialog::Accepted)
        sortSelection(dialog.keys(), dialog.firstRowHoldsNames());
}

bool TWorkSheet::goToReference(const QString& reference) {
    std::optional<CellRange> range = GotoDialog::parseReference(reference);
    // An unreadable reference returns false without touching the selection.
    if (!range) return false;
    selectRange(*range);
    // Focus goes back to the grid so typing continues in the selected cell.
    F1Book611->setFocus();
    return true;
}

void TWorkSheet::goTo() {
    GotoDialog dialog(this);
    if (dialog.exec() == QDialog::Accepted && !goToReference(dialog.reference()))
        showMessage(tr("\"%1\" is not a cell reference such as B12.").arg(dialog.reference()));
}

int TWorkSheet::printTo(QPrinter& printer) {
    // Returns the page count; printer failures come back as Error.
    return printWorksheet(printer, *model_, *F1Book611);
}

void TWorkSheet::print() {
    // Only the last used row is checked before the print dialog opens.
    if (doc_.book.lastRow() == 0) {
        showMessage(tr("The worksheet is empty: there is nothing to print."));
        return;
    }
    // High resolution gives the printer a large dpi, which printWorksheet turns into its scale
    // factor.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    try {
        printTo(printer);
    } catch (const Error& e) {
        showMessage(QString::fromStdString(e.what()));
    }
}

void TWorkSheet::undo() {
    // Undo and redo come from the grid's keys and run on this window's own stack.
    undoStack_->undo();
}

void TWorkSheet::redo() {
    undoStack_->redo();
}

} // namespace tallyra
