#pragma once

#include "gui/dialogs/analysis_dialog.h"

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace tallyra {

// The three shapes of analysis dialog. Each lists the active worksheet's
// columns when shown (one column reference per line), moves selected list
// items into its selection boxes with Select or a double click, and keeps
// the boxes' texts between showings. Controls keep the names analysis
// dialogs refer to (ListBox1, Memo1, Edit1, Button1 ...). Analysis dialogs
// add their own option controls to optionsLayout().

// Several variables: Memo1 "&Variables :", Edit1 "Row of Beginning :".
class TBasicfrm : public AnalysisDialog {
    Q_OBJECT
public:
    explicit TBasicfrm(QWidget* parent = nullptr);

    QListWidget* ListBox1;
    QPlainTextEdit* Memo1;
    QLineEdit* Edit1; // first data row
    QPushButton* Button1; // &Select
    QPushButton* Button2; // &Graphs
    QPushButton* Button3; // &Ok
    QPushButton* Button4; // &Cancel

    // The non-blank lines of Memo1.
    std::vector<std::string> variableLines() const;

protected:
    // Select: every selected list item is appended to Memo1, in list order.
    virtual void selectClicked();
    // Graphs: the analysis's graph-option dialog (hidden when not overridden).
    virtual void graphsClicked() {}
    // Draws the analysis's graphs after a report; empty here.
    virtual void showGraphs() {}

    QVBoxLayout* optionsLayout() const { return options_; }
    QLabel* variablesLabel() const { return variablesLabel_; }

private:
    QVBoxLayout* options_;
    QLabel* variablesLabel_;
};

// A response and predictors: Edit1 "Response :", Memo1 "Predictors :",
// Edit2 "Row of Beginning :".
class TDVBasicfrm : public AnalysisDialog {
    Q_OBJECT
public:
    explicit TDVBasicfrm(QWidget* parent = nullptr);

    QListWidget* ListBox1;
    QLineEdit* Edit1; // response
    QPlainTextEdit* Memo1; // predictors
    QLineEdit* Edit2; // first data row
    QPushButton* Button1; // &Select
    QPushButton* Button5; // &Graphy
    QPushButton* Button2; // &Ok
    QPushButton* Button3; // &Cancel

    std::vector<std::string> predictorLines() const;
    // The response-and-predictors check; empties Memo1 where it says so.
    bool validateVariables();

protected:
    // Select: the response first, then predictors.
    virtual void selectClicked();
    virtual void graphyClicked() {}

    QVBoxLayout* optionsLayout() const { return options_; }

private:
    QVBoxLayout* options_;
};

// One variable: Edit1 "Variable :", Edit2 "Row of Beginning:".
class TSgBasicfrm : public AnalysisDialog {
    Q_OBJECT
public:
    explicit TSgBasicfrm(QWidget* parent = nullptr);

    QListWidget* ListBox1;
    QLineEdit* Edit1; // variable
    QLineEdit* Edit2; // first data row
    QPushButton* Button1; // &Select
    QPushButton* Button2; // &Ok
    QPushButton* Button3; // &Cancel
    QPushButton* Button5; // &Graphy

    // Edit1 holds a column reference, or "Data null or error." is shown.
    bool validateVariable();

protected:
    // Select: the selected item replaces Edit1.
    virtual void selectClicked();
    virtual void graphyClicked() {}

    QVBoxLayout* optionsLayout() const { return options_; }

private:
    QVBoxLayout* options_;
};

} // namespace tallyra
