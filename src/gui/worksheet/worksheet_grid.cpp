#include "gui/worksheet/worksheet_grid.h"

#include "gui/worksheet/cell_text.h"
#include "gui/worksheet/worksheet_model.h"

#include "core/worksheet/workbook.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace tallyra {

namespace {

// Rounds numbers in general format to the width of their column instead of
// cutting digits off.
class GridDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        QVariant number = index.data(WorksheetModel::GeneralNumberRole);
        if (!number.isValid()) return;
        // The item's text margins, as the style draws them.
        int width = option->rect.width() - 8;
        option->text = fitNumberText(number.toDouble(), option->fontMetrics, width);
    }
};

} // namespace

WorksheetGrid::WorksheetGrid(QWidget* parent) : QTableView(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    // Fixed section sizes keep the headers from measuring a million rows.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setDefaultSectionSize(80);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setItemDelegate(new GridDelegate(this));
}

// ---- The user's ranges ----

void WorksheetGrid::setSelectionModel(QItemSelectionModel* selectionModel) {
    QTableView::setSelectionModel(selectionModel);
    ranges_.clear();
    // Connected before any other listener, so that they see the ranges.
    connect(selectionModel, &QItemSelectionModel::selectionChanged, this, [this] {
        modelReported_ = true;
        if (!shapingSelection_) takeRangesFromModel();
    });
}

void WorksheetGrid::takeRangesFromModel() {
    ranges_.clear();
    for (const QItemSelectionRange& r : selectionModel()->selection())
        ranges_.push_back({r.top() + 1, r.left() + 1, r.bottom() + 1, r.right() + 1});
}

std::vector<CellRange> WorksheetGrid::selectedRanges() const {
    if (!selectionModel() || !selectionModel()->hasSelection()) return {};
    return ranges_;
}

void WorksheetGrid::changeSelection(std::vector<CellRange> ranges,
                                    const std::function<void()>& change) {
    ranges_ = std::move(ranges);
    const bool before = shapingSelection_;
    shapingSelection_ = true;
    change();
    shapingSelection_ = before;
}

void WorksheetGrid::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    // The cells the view selects for this rectangle, found as it finds them.
    const QModelIndex tl = indexAt(QPoint(std::min(rect.left(), rect.right()),
                                          std::min(rect.top(), rect.bottom())));
    const QModelIndex br = indexAt(QPoint(std::max(rect.left(), rect.right()),
                                          std::max(rect.top(), rect.bottom())));
    // A Ctrl+click on a cell not yet selected toggles it on: it selects.
    if ((command & QItemSelectionModel::Toggle) && tl.isValid() && tl == br &&
        !selectionModel()->isSelected(tl))
        command = (command & ~QItemSelectionModel::Toggle) | QItemSelectionModel::Select;
    const bool shaped = tl.isValid() && br.isValid() &&
                        !(command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)) &&
                        (command & QItemSelectionModel::Select);
    if (!shaped) {
        // Deselecting cuts ranges apart: the selection model's pieces it is.
        QTableView::setSelection(rect, command);
        return;
    }
    const CellRange range{tl.row() + 1, tl.column() + 1, br.row() + 1, br.column() + 1};
    std::vector<CellRange> ranges = ranges_;
    if (command & QItemSelectionModel::Clear)
        ranges = {range}; // a fresh click or drag
    else if ((command & QItemSelectionModel::Current) && !ranges.empty())
        ranges.back() = range; // dragging or Shift extends the range being made
    else
        ranges.push_back(range); // Ctrl+click starts another
    modelReported_ = false;
    changeSelection(std::move(ranges), [&] { QTableView::setSelection(rect, command); });
    // Selecting the same block again is still a selection the user made.
    if (!modelReported_) emit selectionRepeated();
}

QModelIndex WorksheetGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    auto* sheetModel = qobject_cast<WorksheetModel*>(model());
    if (action == MoveEnd && (modifiers & Qt::ControlModifier) && sheetModel) {
        const Workbook& book = sheetModel->book();
        return sheetModel->index(std::max(book.lastRow(), 1) - 1, std::max(book.lastCol(), 1) - 1);
    }
    return QTableView::moveCursor(action, modifiers);
}

void (WorksheetGrid::*WorksheetGrid::signalFor(QKeyEvent* event) const)() {
    if (state() == EditingState) return nullptr;
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier)
        return &WorksheetGrid::clearRequested;
    if (event->matches(QKeySequence::Copy)) return &WorksheetGrid::copyRequested;
    if (event->matches(QKeySequence::Cut)) return &WorksheetGrid::cutRequested;
    if (event->matches(QKeySequence::Paste)) return &WorksheetGrid::pasteRequested;
    if (event->matches(QKeySequence::Undo)) return &WorksheetGrid::undoRequested;
    if (event->matches(QKeySequence::Redo) ||
        (event->key() == Qt::Key_Y && event->modifiers() == Qt::ControlModifier))
        return &WorksheetGrid::redoRequested;
    return nullptr;
}

bool WorksheetGrid::event(QEvent* event) {
    // Claim our keys before the main window's shortcuts see them.
    if (event->type() == QEvent::ShortcutOverride && signalFor(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QTableView::event(event);
}

void WorksheetGrid::keyPressEvent(QKeyEvent* event) {
    if (auto signal = signalFor(event)) {
        (this->*signal)();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void WorksheetGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTableView::closeEditor(editor, hint);
    // Enter commits and steps down, as in any spreadsheet.
    if (hint == QAbstractItemDelegate::SubmitModelCache) {
        QModelIndex next = currentIndex().siblingAtRow(currentIndex().row() + 1);
        if (next.isValid()) setCurrentIndex(next);
    }
}

} // namespace tallyra
