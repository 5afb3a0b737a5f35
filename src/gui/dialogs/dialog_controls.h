#pragma once

#include <QString>

#include <vector>

class QLabel;
class QLineEdit;
class QDialog;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tallyra {

// The controls every analysis dialog is built from, made the same way
// everywhere.

// The column list: bold 16-pixel font, 20-pixel rows; several items
// selectable or one.
QListWidget* makeColumnList(QWidget* parent, bool multiSelection);
// A push button that does not take Enter as the dialog's default.
QPushButton* makeButton(const QString& text, const char* name, QWidget* parent);
QLineEdit* makeEdit(const char* name, const QString& text, QWidget* parent);
// A selection box of one column reference per line.
QPlainTextEdit* makeMemo(const char* name, QWidget* parent);
// A label whose access key moves the focus to `buddy`.
QLabel* labelFor(const QString& text, QWidget* buddy, QWidget* parent);

// The layout of analysis dialogs: the column list on the left, the given
// boxes and then the options on the right, the buttons in a row below.
// Returns the options' layout, for a dialog's own controls.
QVBoxLayout* layOutAnalysisDialog(QDialog* dialog, QListWidget* list,
                                  const std::vector<QWidget*>& rightSide,
                                  const std::vector<QPushButton*>& buttons);

} // namespace tallyra
