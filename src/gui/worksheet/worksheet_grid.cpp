#include "gui/worksheet/worksheet_grid.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace tallyra {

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
