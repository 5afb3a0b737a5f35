/*
 * Builds the Sort dialog for one range: three rows, each with a column combo box and an order
 * combo box, plus a header check box. The column boxes carry the worksheet column number as item
 * data. keys() turns each row whose data is positive into a SortKey, in row order, so the top row
 * gives the first key.
 */
#include "gui/worksheet/sort_dialog.h"

#include "gui/worksheet/worksheet_model.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tallyra {

SortDialog::SortDialog(const CellRange& range, QWidget* parent) : QDialog(parent), range_(range) {
    setWindowTitle(tr("Sort"));
    auto* grid = new QGridLayout;
    // One caption per key row; the loop's bound of 3 must match this count.
    const char* captions[] = {"&Sort by:", "&Then by:", "Then b&y:"};
    for (int k = 0; k < 3; ++k) {
        KeyRow row{new QComboBox, new QComboBox};
        row.column->setObjectName(QString("key%1").arg(k + 1));
        row.order->setObjectName(QString("order%1").arg(k + 1));
        // Later keys may stay unused.
        if (k > 0) row.column->addItem(tr("(none)"), 0);
        for (int col = range.col1; col <= range.col2; ++col)
            row.column->addItem(tr("Column %1").arg(WorksheetModel::columnLetters(col)), col);
        row.order->addItem(tr("Ascending"));
        // Index 1, Descending, is the index keys() tests for.
        row.order->addItem(tr("Descending"));
        auto* label = new QLabel(tr(captions[k]));
        label->setBuddy(row.column);
        grid->addWidget(label, k, 0);
        grid->addWidget(row.column, k, 1);
        grid->addWidget(row.order, k, 2);
        rows_.push_back(row);
    }
    header_ = new QCheckBox(tr("&First row holds column names"));
    header_->setObjectName("header");

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(header_);
    layout->addWidget(buttons);
}

std::vector<SortKey> SortDialog::keys() const {
    std::vector<SortKey> out;
    for (const KeyRow& row : rows_) {
        int col = row.column->currentData().toInt();
        if (col > 0) out.push_back({col, row.order->currentIndex() == 1});
    }
    return out;
}

// Only reports the box; keys() does not depend on it.
bool SortDialog::firstRowHoldsNames() const {
    return header_->isChecked();
}

} // namespace tallyra
