#pragma once

#include "gui/worksheet/cell_search.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tallyra {

// The grid's Find and Replace dialog. It stays open beside the worksheet
// while the user searches; each button asks the worksheet to act.
class FindReplaceDialog : public QDialog {
    Q_OBJECT
  public:
    explicit FindReplaceDialog(QWidget* parent = nullptr);

    // Find shows only the search; Replace adds the replacement and its buttons.
    void setReplaceMode(bool replace);
    CellSearch search() const;
    QString replacement() const;

  signals:
    void findNextRequested(const tallyra::CellSearch& search);
    void replaceRequested(const tallyra::CellSearch& search, const QString& with);
    void replaceAllRequested(const tallyra::CellSearch& search, const QString& with);

  private:
    QLineEdit* what_;
    QLabel* withLabel_;
    QLineEdit* with_;
    QCheckBox* matchCase_;
    QCheckBox* wholeCell_;
    QPushButton* replace_;
    QPushButton* replaceAll_;
};

} // namespace tallyra
