/*
 * Implements undoable worksheet edits on top of QUndoCommand. RangeSnapshot copies a range's cells
 * and formats so they can be put back later. CellsCommand snapshots its ranges around a one-time
 * edit function, then restores the before or after states on undo and redo. RowsColumnsCommand
 * inserts or deletes rows or columns and snapshots what a deletion removes. Both commands remember
 * the sheet that was current when they were made and show it before acting.
 */
#include "gui/worksheet/worksheet_commands.h"

#include "core/worksheet/workbook.h"
#include "gui/worksheet/worksheet_model.h"

#include <QObject>

namespace tallyra {

// ---- RangeSnapshot ----

RangeSnapshot::RangeSnapshot(const Sheet& sheet, const SheetFormats& formats,
                             const CellRange& range)
    : range_(range), used_(range.clampedTo(sheet.lastRow(), sheet.lastCol())),
      formats_(formats.extract(range)) {
    // Cells are copied only from used_, the range clamped to the sheet's last row and column, and
    // placed at 1,1 of cells_. Formats are taken for the whole range. A range entirely outside
    // that area stores no cells.
    if (!used_.isEmpty())
        cells_.copyRange(sheet, used_.row1, used_.col1, used_.row2, used_.col2, 1, 1);
}

void RangeSnapshot::restore(Sheet& sheet, SheetFormats& formats) const {
    // Clamps against the sheet as it stands now, so cells added since the snapshot are cleared
    // before the saved ones return.
    CellRange clear = range_.clampedTo(sheet.lastRow(), sheet.lastCol());
    if (!clear.isEmpty()) sheet.clearRange(clear.row1, clear.col1, clear.row2, clear.col2);
    if (!used_.isEmpty())
        sheet.copyRange(cells_, 1, 1, used_.rowCount(), used_.colCount(), used_.row1, used_.col1);
    // Formats follow the same order: clear the whole range, then put back the extracted ones.
    formats.clearRange(range_);
    formats.restore(formats_);
}

// ---- CellsCommand ----

CellsCommand::CellsCommand(WorksheetModel& model, const QString& text,
                           std::vector<CellRange> ranges, Edit edit)
    : QUndoCommand(text), model_(model), sheet_(model.currentSheet()), ranges_(std::move(ranges)),
      edit_(std::move(edit)) {}

// Reports every range of the command, whether or not its cells actually changed.
void CellsCommand::notify() {
    for (const CellRange& r : ranges_)
        model_.cellsChanged(r);
}

void CellsCommand::redo() {
    // The command acts on the sheet that was current when it was built, even if the user has
    // switched sheets since.
    model_.showSheet(sheet_);
    Sheet& sheet = model_.book().sheetAt(sheet_);
    SheetFormats& formats = model_.formatsOf(sheet);
    if (edit_) {
        // On the first redo, before-states are taken just ahead of the edit, one per range.
        for (const CellRange& r : ranges_)
            before_.emplace_back(sheet, formats, r);
        try {
            edit_(sheet, formats);
        } catch (...) {
            // A failed edit leaves nothing half done.
            for (auto it = before_.rbegin(); it != before_.rend(); ++it)
                it->restore(sheet, formats);
            // edit_ is kept, so a later redo runs the edit again with fresh before-states. The
            // exception still reaches the caller.
            before_.clear();
            notify();
            throw;
        }
        // Clearing the function makes every later redo restore after_ instead of running the edit
        // again.
        edit_ = nullptr;
        for (const CellRange& r : ranges_)
            after_.emplace_back(sheet, formats, r);
    } else {
        // Restores in the same range order in which the after-states were taken.
        for (const RangeSnapshot& s : after_)
            s.restore(sheet, formats);
    }
    notify();
}

void CellsCommand::undo() {
    model_.showSheet(sheet_);
    Sheet& sheet = model_.book().sheetAt(sheet_);
    SheetFormats& formats = model_.formatsOf(sheet);
    // Backwards, in case ranges overlap.
    for (auto it = before_.rbegin(); it != before_.rend(); ++it)
        it->restore(sheet, formats);
    notify();
}

// ---- RowsColumnsCommand ----

namespace {

// Gives the command's undo text for each kind.
QString rowsColumnsText(RowsColumnsCommand::Kind kind) {
    switch (kind) {
    case RowsColumnsCommand::InsertRows:
        return QObject::tr("Insert Rows");
    case RowsColumnsCommand::DeleteRows:
        return QObject::tr("Delete Rows");
    case RowsColumnsCommand::InsertColumns:
        return QObject::tr("Insert Columns");
    case RowsColumnsCommand::DeleteColumns:
        return QObject::tr("Delete Columns");
    }
    return {};
}

} // namespace

// first and count are in rows or columns, depending on kind.
RowsColumnsCommand::RowsColumnsCommand(WorksheetModel& model, Kind kind, int first, int count)
    : QUndoCommand(rowsColumnsText(kind)), model_(model), sheet_(model.currentSheet()), kind_(kind),
      first_(first), count_(count) {}

void RowsColumnsCommand::apply(Kind kind) {
    model_.showSheet(sheet_);
    Sheet& sheet = model_.book().sheetAt(sheet_);
    SheetFormats& formats = model_.formatsOf(sheet);
    // Example: first 5 and count 3 cover rows or columns 5 to 7.
    int last = first_ + count_ - 1;
    switch (kind) {
    case InsertRows:
        model_.insertSheetRows(first_, count_);
        break;
    case InsertColumns:
        model_.insertSheetCols(first_, count_);
        break;
    case DeleteRows:
        // A deletion snapshots the full width of the rows, or the full height of the columns,
        // before they go. Each redo takes a fresh snapshot.
        removed_ = RangeSnapshot(sheet, formats, {first_, 1, last, kMaxCols});
        model_.deleteSheetRows(first_, count_);
        break;
    case DeleteColumns:
        removed_ = RangeSnapshot(sheet, formats, {1, first_, kMaxRows, last});
        model_.deleteSheetCols(first_, count_);
        break;
    }
}

void RowsColumnsCommand::redo() {
    apply(kind_);
}

void RowsColumnsCommand::undo() {
    switch (kind_) {
    case InsertRows:
        // Undoing an insertion deletes the same rows or columns.
        apply(DeleteRows);
        break;
    case InsertColumns:
        apply(DeleteColumns);
        break;
    case DeleteRows:
    case DeleteColumns: {
        // Inserts blank rows or columns at first_, then fills them from the snapshot taken at
        // deletion.
        apply(kind_ == DeleteRows ? InsertRows : InsertColumns);
        Sheet& sheet = model_.book().sheetAt(sheet_);
        removed_.restore(sheet, model_.formatsOf(sheet));
        int last = first_ + count_ - 1;
        // Reports the restored area, the full width or height, so the view redraws the refilled
        // cells.
        model_.cellsChanged(kind_ == DeleteRows ? CellRange{first_, 1, last, kMaxCols}
                                                : CellRange{1, first_, kMaxRows, last});
        break;
    }
    }
}

} // namespace tallyra
