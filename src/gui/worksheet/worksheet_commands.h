#pragma once

#include "core/worksheet/sheet.h"
#include "gui/worksheet/cell_formats.h"
#include "gui/worksheet/cell_range.h"

#include <QUndoCommand>

#include <functional>
#include <vector>

namespace tallyra {

class WorksheetModel;

// The contents and formats of a range of one sheet, kept so that an edit can
// be undone exactly (every cell type, formula results included).
class RangeSnapshot {
  public:
    RangeSnapshot() = default;
    RangeSnapshot(const Sheet& sheet, const SheetFormats& formats, const CellRange& range);
    // Puts the range back as it was; cells the edit filled are emptied again.
    void restore(Sheet& sheet, SheetFormats& formats) const;

  private:
    CellRange range_{1, 1, 0, 0};
    CellRange used_{1, 1, 0, 0}; // the part of range_ that held cells
    Sheet cells_;                // used_ copied to its top-left corner
    std::vector<SheetFormats::Entry> formats_;
};

// An edit of cells in some ranges of one sheet: typing, paste, cut, clear,
// sort, replace, formats. The first redo runs the edit; after that redo and
// undo put back the snapshots taken after and before it.
class CellsCommand : public QUndoCommand {
  public:
    using Edit = std::function<void(Sheet&, SheetFormats&)>;

    CellsCommand(WorksheetModel& model, const QString& text, std::vector<CellRange> ranges,
                 Edit edit);

    void redo() override;
    void undo() override;

  private:
    void notify();

    WorksheetModel& model_;
    int sheet_;
    std::vector<CellRange> ranges_;
    Edit edit_;
    std::vector<RangeSnapshot> before_;
    std::vector<RangeSnapshot> after_;
};

// Inserting or deleting whole rows or columns of one sheet. A deletion keeps
// the cells and formats it removes, so undo restores them.
class RowsColumnsCommand : public QUndoCommand {
  public:
    enum Kind { InsertRows, DeleteRows, InsertColumns, DeleteColumns };

    RowsColumnsCommand(WorksheetModel& model, Kind kind, int first, int count);

    void redo() override;
    void undo() override;

  private:
    void apply(Kind kind);

    WorksheetModel& model_;
    int sheet_;
    Kind kind_;
    int first_;
    int count_;
    RangeSnapshot removed_;
};

} // namespace tallyra
