#pragma once

#include "gui/worksheet/cell_range.h"
#include "gui/worksheet/range_sort.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;

namespace tallyra {

// Asks how to sort the rows of a range: up to three key columns of the
// range, each ascending or descending, and whether its first row holds
// column names that stay in place.
class SortDialog : public QDialog {
    Q_OBJECT
  public:
    explicit SortDialog(const CellRange& range, QWidget* parent = nullptr);

    std::vector<SortKey> keys() const;
    bool firstRowHoldsNames() const;

  private:
    struct KeyRow {
        QComboBox* column;
        QComboBox* order;
    };
    CellRange range_;
    std::vector<KeyRow> rows_;
    QCheckBox* header_;
};

} // namespace tallyra
