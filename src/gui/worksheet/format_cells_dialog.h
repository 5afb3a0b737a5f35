#pragma once

#include "gui/worksheet/cell_formats.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QRadioButton;
class QSpinBox;

namespace tallyra {

// The grid's cell-format dialog: number decimals, horizontal alignment and
// font, on three pages. It opens centred on the screen at 400 × 420.
class FormatCellsDialog : public QDialog {
    Q_OBJECT
  public:
    // `initial` fills the pages; `gridFont` is the font a cell has without
    // one of its own.
    FormatCellsDialog(const CellFormat& initial, const QFont& gridFont, QWidget* parent = nullptr);

    // The format the pages describe. A font equal to the grid's is no font
    // of its own.
    CellFormat format() const;

    // Left = screen width / 2 − 200, top = screen height / 2 − 210, 400 × 420.
    void centreOnScreen();

  private:
    QFont gridFont_;
    QFont initialFont_;
    QString initialFamily_;
    int initialSize_ = 0;
    QRadioButton* general_;
    QRadioButton* fixed_;
    QSpinBox* decimals_;
    QComboBox* alignment_;
    QFontComboBox* family_;
    QSpinBox* size_;
    QCheckBox* bold_;
    QCheckBox* italic_;
};

} // namespace tallyra
