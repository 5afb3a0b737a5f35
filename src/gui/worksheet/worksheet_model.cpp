#include "gui/worksheet/worksheet_model.h"

#include "core/worksheet/workbook.h"

#include <algorithm>

namespace tallyra {

namespace {
constexpr int kMinRows = 100;
constexpr int kMinCols = 26;
} // namespace

WorksheetModel::WorksheetModel(Workbook* book, QObject* parent)
    : QAbstractTableModel(parent), book_(book) {
    reload();
}

void WorksheetModel::reload() {
    beginResetModel();
    rows_ = std::max(kMinRows, book_->lastRow() + 20);
    cols_ = std::max(kMinCols, book_->lastCol() + 5);
    endResetModel();
}

int WorksheetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int WorksheetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : cols_;
}

QVariant WorksheetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    int row = index.row() + 1, col = index.column() + 1;
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        if (book_->typeRC(row, col) == 0)
            return {};
        return QString::fromStdString(book_->textRC(row, col));
    }
    if (role == Qt::TextAlignmentRole) {
        int type = book_->typeRC(row, col);
        if (type == 1 || type == -1)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant WorksheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return columnLetters(section + 1);
    return section + 1;
}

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
