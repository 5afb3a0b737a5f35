#pragma once

#include "core/selection/range_text.h"
#include "core/selection/select_range_commands.h"
#include "gui/worksheet/cell_range.h"

#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tallyra {

// The window that copies selected ranges onto a new sheet: modeless and on
// top, so that the user selects in the worksheet while it is open. Its
// range text follows the grid's selection changes; Ok copies the active
// worksheet's selected ranges through the select-range command.
class TSlRg : public QDialog {
    Q_OBJECT
  public:
    explicit TSlRg(QWidget* parent = nullptr);

    // The selected ranges of the active worksheet, in selection order.
    using RangesSource = std::function<std::vector<CellRange>()>;
    void setRangesSource(RangesSource source) { source_ = std::move(source); }

    // Shows the window with an empty range text.
    void showWindow();
    // A worksheet grid's selection changed; `ranges` are its selected ranges.
    void selectionChanged(const std::vector<CellRange>& ranges);
    // What Ok runs, with the ranges selected now.
    SelectRangeOptions options() const;

    QLineEdit* Edit1;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QPushButton* Button1;
    QPushButton* Button2;

  protected:
    TSlRg(QWidget* parent, bool byRows);

  private:
    void okClicked();

    bool byRows_;
    RangeText rangeText_;
    RangesSource source_;
};

// The window by rows: the same, except that rows always become columns, so
// its rearrange box is hidden.
class TSlR : public TSlRg {
    Q_OBJECT
  public:
    explicit TSlR(QWidget* parent = nullptr);
};

} // namespace tallyra
