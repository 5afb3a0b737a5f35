#pragma once

#include "gui/worksheet/cell_formats.h"
#include "gui/worksheet/cell_range.h"

#include <QAbstractTableModel>

#include <unordered_map>

class QUndoStack;

namespace tallyra {

class Sheet;
class Workbook;

// A table model over the current sheet of a workbook. It reads cells on
// demand and never walks the sheet, so a sheet of a million rows opens at
// once; the view shows a margin of empty rows and columns beyond the used
// range, which grows as the user scrolls or types past it.
//
// Edits typed into the view go through the undo stack when one is set. The
// cell formats of every sheet live here, in the GUI: the files do not keep
// them.
class WorksheetModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit WorksheetModel(Workbook* book, QObject* parent = nullptr);

    // data() role: the value of a number shown in general format (no fixed
    // decimals), so that a view can round it to fit its column.
    static constexpr int GeneralNumberRole = Qt::UserRole + 1;

    // Views measure their rows in int pixels, so the grid shows at most this
    // many rows; a sheet may hold more, and analyses still read them.
    static constexpr int kMaxViewRows = 40'000'000;

    Workbook& book() { return *book_; }
    const Workbook& book() const { return *book_; }

    // Call after the workbook changed behind the model's back (an analysis
    // wrote columns, a sheet was added). Cell formats stay.
    void reload();
    // Call after the workbook was replaced by a file: formats are dropped too.
    void resetDocument();

    // Typed edits are pushed on this stack as undoable commands; without a
    // stack they are applied directly.
    void setUndoStack(QUndoStack* stack) { undoStack_ = stack; }

    // The current sheet's number (from 1); showSheet makes another current.
    int currentSheet() const;
    void showSheet(int number);

    SheetFormats& formatsOf(const Sheet& sheet) { return formats_[&sheet]; }
    // The format of a cell of the current sheet, or nullptr.
    const CellFormat* formatAt(int row, int col) const;

    // Tell the views that cells of the current sheet were written.
    void cellsChanged(const CellRange& range);
    // Whole rows and columns of the current sheet, with their formats.
    void insertSheetRows(int row, int count);
    void deleteSheetRows(int row, int count);
    void insertSheetCols(int col, int count);
    void deleteSheetCols(int col, int count);

    // More empty area, for scrolling past the end.
    void growRows(int count);
    void growCols(int count);

    // Stores typed text the way the grid does: empty clears the cell, a text
    // that reads completely as a number (surrounding blanks allowed) becomes
    // that number, anything else is kept as text exactly as typed.
    static void storeTypedText(Sheet& sheet, int row, int col, const QString& text);
    // The cell's text as the grid shows it under a format.
    static QString displayText(const Sheet& sheet, int row, int col, const CellFormat* format);

    // data() of a cell of the current sheet by its worksheet row and column.
    QVariant cellData(int row, int col, int role) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Spreadsheet column letters: 1 → "A", 27 → "AA".
    static QString columnLetters(int col);

  signals:
    // Another sheet became current (through showSheet or an undo).
    void sheetShown(int number);

  private:
    void ensureMargins();

    Workbook* book_;
    QUndoStack* undoStack_ = nullptr;
    int rows_ = 0;
    int cols_ = 0;
    std::unordered_map<const Sheet*, SheetFormats> formats_;
};

} // namespace tallyra
