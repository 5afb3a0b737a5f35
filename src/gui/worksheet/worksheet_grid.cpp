#include "gui/worksheet/worksheet_grid.h"

#include "gui/worksheet/cell_text.h"
#include "gui/worksheet/worksheet_model.h"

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
