#pragma once

#include "gui/worksheet/cell_range.h"

#include <QDialog>

#include <optional>

class QLineEdit;

namespace tallyra {

// Asks for a cell or range to go to, as B12 or A2:C10.
class GotoDialog : public QDialog {
    Q_OBJECT
  public:
    explicit GotoDialog(QWidget* parent = nullptr);

    QString reference() const;

    // Reads "B12" or "A2:C10" (letters in either case); nullopt when the
    // text is no reference inside the worksheet's limits.
    static std::optional<CellRange> parseReference(const QString& text);

  private:
    QLineEdit* reference_;
};

} // namespace tallyra
