/*
 * Sizes each dialog when it is shown so its content and caption fit. The event filter catches Show
 * events of dialogs other than message boxes and file dialogs and calls fit. fit first gives every
 * visible table grid a minimum size covering up to twelve rows and all columns. It then grows the
 * dialog to its layout's hint and to the caption's width, capped by the screen and the dialog's
 * maximum size. A dialog is never made smaller.
 */
#include "gui/dialogs/dialog_fit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace tallyra {

namespace {

// Rows a grid shows before it scrolls.
constexpr int kGridRows = 12;
// Room the window manager takes beside the caption: icon and buttons.
constexpr int kCaptionFrame = 160;

// The grid's height counts the frame, the header and at most kGridRows rows; for example, 20 rows
// of 22 pixels count only 12, adding 264 pixels.
void fitGrid(QTableView* grid) {
    const int frame = 2 * grid->frameWidth();
    QHeaderView* rows = grid->verticalHeader();
    QHeaderView* columns = grid->horizontalHeader();
    const int rowCount = grid->model() ? grid->model()->rowCount() : 0;
    // frameWidth is the border on one side, so it is doubled for both sides.
    int height = frame + (columns->isHidden() ? 0 : columns->sizeHint().height());
    for (int r = 0; r < std::min(rowCount, kGridRows); ++r)
        height += grid->rowHeight(r);
    // Each column as wide as its heading and cells need (a stretched last
    // column's current size says nothing yet).
    int width = frame + (rows->isHidden() ? 0 : rows->sizeHint().width());
    const int columnCount = grid->model() ? grid->model()->columnCount() : 0;
    for (int c = 0; c < columnCount; ++c)
        if (!grid->isColumnHidden(c))
            width += std::max({static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(c), columns->sectionSizeHint(c),
                               columns->stretchLastSection() && c == columnCount - 1
                                   ? columns->defaultSectionSize()
                                   : columns->sectionSize(c)});
    // Only a grid with more than kGridRows rows gets a vertical scroll bar, so only then is the
    // bar's width added.
    if (rowCount > kGridRows)
        width += grid->verticalScrollBar()->sizeHint().width();
    // The width only grows past an existing minimum, and the height is at least twice the frame,
    // so an empty grid still shows.
    grid->setMinimumSize(std::max(grid->minimumWidth(), width), std::max(height, 2 * frame));
    // The maximum height is raised when needed, so a lower maximum cannot cut off the minimum just
    // set.
    grid->setMaximumHeight(std::max(grid->maximumHeight(), height));
}

} // namespace

void DialogFitter::fit(QDialog* dialog) {
    for (QTableView* grid : dialog->findChildren<QTableView*>())
        if (grid->isVisibleTo(dialog))
            fitGrid(grid);
    // Activating the layout first makes the size hints read below reflect the grids' new minimums.
    if (QLayout* layout = dialog->layout())
        layout->activate();
    QSize want = dialog->sizeHint().expandedTo(dialog->minimumSizeHint());
    // A dialog without a layout gives little in its size hint, so the bounding box of its children
    // plus an 8-pixel margin is used.
    if (!dialog->layout())
        want = want.expandedTo(QSize(dialog->childrenRect().right() + 8,
                                     dialog->childrenRect().bottom() + 8));
    QFont caption = QApplication::font();
    caption.setBold(true);
    // The caption is measured in the bold application font; a title 200 pixels wide needs a dialog
    // at least 360 pixels wide.
    want.setWidth(std::max(want.width(), QFontMetrics(caption).horizontalAdvance(
                                             dialog->windowTitle()) + kCaptionFrame));
    if (const QScreen* screen = dialog->screen())
        want = want.boundedTo(screen->availableGeometry().size());
    // Growing from the current size keeps any larger size the dialog already has, and the maximum
    // size still caps the result.
    const QSize size = dialog->size().expandedTo(want).boundedTo(dialog->maximumSize());
    if (size != dialog->size())
        dialog->resize(size);
}

bool DialogFitter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        // Qt's own dialogs size themselves.
        if (dialog && !qobject_cast<QMessageBox*>(dialog) && !qobject_cast<QFileDialog*>(dialog))
            fit(dialog);
    }
    // Returning false lets the Show event go on to the dialog.
    return false;
}

} // namespace tallyra
