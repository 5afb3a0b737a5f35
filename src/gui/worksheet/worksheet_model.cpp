/*
 * Presents the current sheet of a Workbook as a Qt table model, turning the view's 0-based indexes
 * into the sheet's 1-based rows and columns and back. rows_ and cols_ are the extent the view
 * sees, not the sheet's size: reload computes them from the used range plus a margin,
 * ensureMargins, growRows and growCols only enlarge them, and the row and column methods first
 * change the sheet and its formats and then announce matching insertions or removals. Formats are
 * kept per Sheet address in formats_, and formatAt reads the current sheet's entry. Typed text
 * becomes a CellsCommand, pushed on the undo stack or run once and deleted when there is none.
 */
#include "gui/worksheet/worksheet_model.h"

#include "core/worksheet/number_text.h"
#include "core/worksheet/workbook.h"
#include "gui/worksheet/cell_text.h"
#include "gui/worksheet/worksheet_commands.h"

#include <QUndoStack>

#include <algorithm>
#include <cmath>

namespace tallyra {

namespace {
// The smallest grid, even for an empty sheet, and the empty rows and columns kept past the last
// used cell: a sheet whose last row is 500 shows 520 rows, one whose last row is 30 still shows
// 100.
constexpr int kMinRows = 100;
constexpr int kMinCols = 26;
constexpr int kRowMargin = 20;
constexpr int kColMargin = 5;
} // namespace

// Sizes rows_ and cols_ from the workbook straight away, so the first view that attaches sees the
// full extent.
WorksheetModel::WorksheetModel(Workbook* book, QObject* parent)
    : QAbstractTableModel(parent), book_(book) {
    reload();
}

void WorksheetModel::reload() {
    // A reset, not row insertions, because the extent can shrink as well as grow; views drop their
    // cached indexes, and the selection is lost with them.
    beginResetModel();
    // For example lastRow 0 gives 100 rows, lastRow 500 gives 520, and lastRow 50,000,000 is held
    // at kMaxViewRows.
    rows_ = std::min(kMaxViewRows, std::max(kMinRows, book_->lastRow() + kRowMargin));
    // Columns follow the same rule without the upper clamp: lastCol 30 gives 35, lastCol 3 gives
    // 26.
    cols_ = std::max(kMinCols, book_->lastCol() + kColMargin);
    endResetModel();
}

void WorksheetModel::resetDocument() {
    // Formats of every sheet go before the resize, then sheetShown lets listeners rebuild their
    // sheet tabs for the new workbook.
    formats_.clear();
    reload();
    emit sheetShown(currentSheet());
}

int WorksheetModel::currentSheet() const {
    return book_->sheetNumber();
}

void WorksheetModel::showSheet(int number) {
    // Asking for the sheet already shown does nothing, so no reset and no signal.
    if (number == book_->sheetNumber()) return;
    book_->setSheet(number);
    // The extent is recomputed after setSheet, from whatever the workbook reports for its now
    // current sheet.
    reload();
    emit sheetShown(number);
}

const CellFormat* WorksheetModel::formatAt(int row, int col) const {
    // find rather than formatsOf: operator[] would insert an empty entry, which this const lookup
    // must not do; a sheet with no entry or an empty one has no formats.
    auto it = formats_.find(&book_->sheet());
    if (it == formats_.end() || it->second.empty()) return nullptr;
    return it->second.at(row, col);
}

// Grows only, never shrinks, so clearing cells leaves the extra rows in place; insertions instead
// of a reset keep the view's scroll position and selection. Example: rows_ 100 and a last row of
// 95 want 115, so view rows 100 to 114 are inserted.
void WorksheetModel::ensureMargins() {
    int wantRows = std::min(kMaxViewRows, std::max(kMinRows, book_->lastRow() + kRowMargin));
    if (wantRows > rows_) {
        beginInsertRows({}, rows_, wantRows - 1);
        rows_ = wantRows;
        endInsertRows();
    }
    int wantCols = std::min(kMaxCols, std::max(kMinCols, book_->lastCol() + kColMargin));
    if (wantCols > cols_) {
        beginInsertColumns({}, cols_, wantCols - 1);
        cols_ = wantCols;
        endInsertColumns();
    }
}

void WorksheetModel::growRows(int count) {
    // A negative count counts as zero, and at the cap nothing is inserted: rows_ 39,999,950 plus
    // 100 is clamped to 40,000,000, adding 50.
    int want = std::min(kMaxViewRows, rows_ + std::max(count, 0));
    if (want > rows_) {
        beginInsertRows({}, rows_, want - 1);
        rows_ = want;
        endInsertRows();
    }
}

void WorksheetModel::growCols(int count) {
    // Same as growRows, capped at kMaxCols.
    int want = std::min(kMaxCols, cols_ + std::max(count, 0));
    if (want > cols_) {
        beginInsertColumns({}, cols_, want - 1);
        cols_ = want;
        endInsertColumns();
    }
}

void WorksheetModel::cellsChanged(const CellRange& range) {
    // Margins first, so that cells written past the shown area become rows and columns before
    // dataChanged names them.
    ensureMargins();
    // Clamped to the model's extent because indexes past rows_ or cols_ are invalid; a write
    // wholly outside the shown area sends no signal.
    CellRange shown = range.clampedTo(rows_, cols_);
    if (shown.isEmpty()) return;
    emit dataChanged(index(shown.row1 - 1, shown.col1 - 1), index(shown.row2 - 1, shown.col2 - 1));
}

// The sheet changes first: the row count the view sees must match it as soon
// as the model's notification ends.
void WorksheetModel::insertSheetRows(int row, int count) {
    Sheet& sheet = book_->sheet();
    sheet.insertRows(row, count);
    formatsOf(sheet).insertRows(row, count);
    // Inserting would push the view past its row cap, so a full reset recomputes the clamped
    // extent instead.
    if (rows_ + count > kMaxViewRows) {
        reload();
        return;
    }
    // Only an insertion at or before the end of the shown rows is announced: with rows_ 120,
    // inserting at row 121 adds rows at the end, while one at row 200 changes nothing visible and
    // is left to ensureMargins.
    if (row - 1 <= rows_) {
        // 1-based sheet rows to view rows: inserting 3 at row 5 announces view rows 4 to 6.
        beginInsertRows({}, row - 1, row + count - 2);
        rows_ += count;
        endInsertRows();
    }
    ensureMargins();
}

void WorksheetModel::deleteSheetRows(int row, int count) {
    Sheet& sheet = book_->sheet();
    sheet.deleteRows(row, count);
    formatsOf(sheet).deleteRows(row, count);
    // Only the part of the deletion that lies in the shown rows is announced: rows_ 120 and 20
    // rows deleted from row 110 remove view rows 109 to 119, leaving 109 rows.
    int last = std::min(rows_, row + count - 1);
    if (row <= last) {
        beginRemoveRows({}, row - 1, last - 1);
        rows_ -= last - row + 1;
        endRemoveRows();
    }
    // Tops the margin back up if the deletion left fewer rows than the used range needs.
    ensureMargins();
}

void WorksheetModel::insertSheetCols(int col, int count) {
    Sheet& sheet = book_->sheet();
    sheet.insertCols(col, count);
    formatsOf(sheet).insertCols(col, count);
    if (col - 1 <= cols_) {
        // Limited to the room left under kMaxCols; with the columns already at the cap no
        // insertion is announced.
        int add = std::min(count, kMaxCols - cols_);
        if (add > 0) {
            beginInsertColumns({}, col - 1, col + add - 2);
            cols_ += add;
            endInsertColumns();
        }
    }
    ensureMargins();
    // Cells right of the insertion moved; a capped column count can hide that.
    cellsChanged({1, col, rows_, cols_});
}

void WorksheetModel::deleteSheetCols(int col, int count) {
    Sheet& sheet = book_->sheet();
    sheet.deleteCols(col, count);
    formatsOf(sheet).deleteCols(col, count);
    // Same clipping to the shown columns as deleteSheetRows.
    int last = std::min(cols_, col + count - 1);
    if (col <= last) {
        beginRemoveColumns({}, col - 1, last - 1);
        cols_ -= last - col + 1;
        endRemoveColumns();
    }
    ensureMargins();
}

void WorksheetModel::storeTypedText(Sheet& sheet, int row, int col, const QString& text) {
    // Only a truly empty text clears; blanks alone go on to the number test.
    if (text.isEmpty()) {
        sheet.clearRC(row, col);
        return;
    }
    // The number is read from the trimmed text, but a text that is not a number is stored
    // untrimmed.
    if (auto number = parseNumberText(text.trimmed().toStdString()))
        sheet.setNumberRC(row, col, *number);
    else
        sheet.setTextRC(row, col, text.toStdString());
}

QString WorksheetModel::displayText(const Sheet& sheet, int row, int col,
                                    const CellFormat* format) {
    int type = sheet.typeRC(row, col);
    if (type == kEmpty) return {};
    // Fixed decimals apply only to numeric cells with decimals set; a non-finite value falls
    // through to the general text. Example: 3.14159 with 2 decimals shows "3.14".
    if (format && format->decimals >= 0 && isNumericType(type)) {
        double value = sheet.numberRC(row, col);
        if (std::isfinite(value)) return QString::number(value, 'f', format->decimals);
    }
    return gridCellText(sheet, row, col);
}

int WorksheetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int WorksheetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : cols_;
}

QVariant WorksheetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // View index to 1-based sheet row and column.
    return cellData(index.row() + 1, index.column() + 1, role);
}

// Takes sheet coordinates, not view indexes, so the printer can read cells that lie beyond the
// rows the view holds.
QVariant WorksheetModel::cellData(int row, int col, int role) const {
    const Sheet& sheet = book_->sheet();
    switch (role) {
    case Qt::DisplayRole:
        if (sheet.typeRC(row, col) == kEmpty) return {};
        return displayText(sheet, row, col, formatAt(row, col));
    case Qt::EditRole:
        // The editor gets the general text of the cell, never the rounded display text.
        return gridCellText(sheet, row, col);
    case Qt::TextAlignmentRole: {
        const CellFormat* format = formatAt(row, col);
        Qt::Alignment horizontal = format ? format->alignment : Qt::Alignment();
        // With no stored alignment, numbers go right and everything else left; vertical centring
        // is added either way.
        if (!horizontal)
            horizontal = isNumericType(sheet.typeRC(row, col)) ? Qt::AlignRight : Qt::AlignLeft;
        return QVariant::fromValue(horizontal | Qt::AlignVCenter);
    }
    case GeneralNumberRole: {
        const CellFormat* format = formatAt(row, col);
        // Set only when the display text is not already fixed by decimals, so the grid and the
        // printer refit only general numbers.
        if (isNumericType(sheet.typeRC(row, col)) && !(format && format->decimals >= 0))
            return sheet.numberRC(row, col);
        return {};
    }
    case Qt::FontRole:
        if (const CellFormat* format = formatAt(row, col); format && format->font)
            return *format->font;
        return {};
    default:
        return {};
    }
}

bool WorksheetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    int row = index.row() + 1, col = index.column() + 1;
    QString text = value.toString();
    // The text is stored into a scratch sheet to learn the type and text it would produce; if both
    // equal the current cell, retyping the same value returns true without adding an undo step.
    Sheet typed;
    storeTypedText(typed, 1, 1, text);
    const Sheet& sheet = book_->sheet();
    if (typed.typeRC(1, 1) == sheet.typeRC(row, col) &&
        typed.textRC(1, 1) == sheet.textRC(row, col))
        return true; // nothing changed: no undo step
    auto edit = [row, col, text](Sheet& sheet, SheetFormats&) {
        storeTypedText(sheet, row, col, text);
    };
    // The command covers just the edited cell, whose snapshot undo restores.
    auto* command = new CellsCommand(*this, tr("Typing"), {{row, col, row, col}}, edit);
    // push runs the command's first redo, which applies the edit; without a stack redo applies it
    // once and the command is discarded.
    if (undoStack_)
        undoStack_->push(command);
    else {
        command->redo();
        delete command;
    }
    return true;
}

Qt::ItemFlags WorksheetModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Every valid cell is selectable and editable; there are no read-only cells.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

QVariant WorksheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignCenter);
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return columnLetters(section + 1);
    // Row headers are the 1-based sheet row numbers.
    return section + 1;
}

// Bijective base 26, where 0 stands for Z in each digit: 28 gives rem 1 ("B") then 1 gives rem 0
// ("A"), so "AB"; 702 gives "ZZ". Values below 1 give an empty string.
QString WorksheetModel::columnLetters(int col) {
    QString letters;
    while (col > 0) {
        int rem = (col - 1) % 26;
        letters.prepend(QChar('A' + rem));
        col = (col - 1) / 26;
    }
    return letters;
}

} // namespace tallyra
