#pragma once

#include <QAbstractTableModel>

namespace tallyra {

class Workbook;

// A table model over the current sheet of a workbook. It reads cells on
// demand, so a sheet of a million rows opens at once; the view always shows
// at least a spreadsheet-sized empty area beyond the used range.
class WorksheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit WorksheetModel(Workbook* book, QObject* parent = nullptr);

    // Call after the workbook changed behind the model's back.
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Spreadsheet column letters: 1 → "A", 27 → "AA".
    static QString columnLetters(int col);

private:
    Workbook* book_;
    int rows_ = 0;
    int cols_ = 0;
};

} // namespace tallyra
