/*
 * Three dialog bases built from the same parts: a column list, a few edit fields and a row of
 * buttons, laid out by layOutAnalysisDialog. Select or a double-click copies column names from the
 * list into the fields. TBasicfrm appends every selected column to Memo1, TDVBasicfrm fills the
 * response field first and then adds predictors, and TSgBasicfrm sets its single variable. Ok and
 * Cancel go to AnalysisDialog, and checks on the chosen names are left to the selection_checks
 * functions.
 */
#include "gui/dialogs/base_dialogs.h"

#include "core/worksheet/selection_checks.h"
#include "gui/dialogs/dialog_controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tallyra {

namespace {

// Puts line on its own line after text without doubling breaks: "A" with "B" gives A and B on two
// lines, a text already ending in a line break gets no second one, and an empty text gives just
// "B".
QString joinLines(const QString& text, const QString& line) {
    if (text.isEmpty() || text.endsWith('\n'))
        return text + line;
    return text + '\n' + line;
}

} // namespace

// ---- TBasicfrm ----

TBasicfrm::TBasicfrm(QWidget* parent) : AnalysisDialog(parent) {
    ListBox1 = makeColumnList(this, true);
    Memo1 = makeMemo("Memo1", this);
    Edit1 = makeEdit("Edit1", "2", this);
    Button1 = makeButton("&Select", "Button1", this);
    Button2 = makeButton("&Graphs", "Button2", this);
    Button3 = makeButton("&Ok", "Button3", this);
    Button4 = makeButton("&Cancel", "Button4", this);
    variablesLabel_ = labelFor("&Variables :", Memo1, this);
    options_ = layOutAnalysisDialog(this, ListBox1,
                      {variablesLabel_, Memo1, labelFor("Row of Beginning :", Edit1, this), Edit1},
                      {Button1, Button2, Button3, Button4});
    connect(Button1, &QPushButton::clicked, this, [this] { selectClicked(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { selectClicked(); });
    connect(Button2, &QPushButton::clicked, this, [this] { graphsClicked(); });
    connect(Button3, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(Button4, &QPushButton::clicked, this, [this] { cancelClicked(); });
    // Memo1 gets the focus with its text selected each time the dialog is shown.
    setColumnList(ListBox1, Memo1);
}

std::vector<std::string> TBasicfrm::variableLines() const {
    // Read from the memo's current text on each call, so names typed or edited by hand count as
    // much as selected ones.
    return selectionLines(Memo1->toPlainText().toStdString());
}

void TBasicfrm::selectClicked() {
    // Every selected item is appended in list order after what the memo already holds; a name
    // already there is added again.
    QString text = Memo1->toPlainText();
    for (int i = 0; i < ListBox1->count(); ++i)
        if (ListBox1->item(i)->isSelected())
            text = joinLines(text, ListBox1->item(i)->text());
    Memo1->setPlainText(text);
}

// ---- TDVBasicfrm ----

TDVBasicfrm::TDVBasicfrm(QWidget* parent) : AnalysisDialog(parent) {
    ListBox1 = makeColumnList(this, false);
    Edit1 = makeEdit("Edit1", "", this);
    Memo1 = makeMemo("Memo1", this);
    Edit2 = makeEdit("Edit2", "2", this);
    Button1 = makeButton("&Select", "Button1", this);
    Button5 = makeButton("&Graphy", "Button5", this);
    Button2 = makeButton("&Ok", "Button2", this);
    Button3 = makeButton("&Cancel", "Button3", this);
    options_ = layOutAnalysisDialog(this, ListBox1,
                      {labelFor("Response :", Edit1, this), Edit1,
                       labelFor("Predictors :", Memo1, this), Memo1,
                       labelFor("Row of Beginning :", Edit2, this), Edit2},
                      {Button1, Button5, Button2, Button3});
    connect(Button1, &QPushButton::clicked, this, [this] { selectClicked(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { selectClicked(); });
    connect(Button5, &QPushButton::clicked, this, [this] { graphyClicked(); });
    connect(Button2, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(Button3, &QPushButton::clicked, this, [this] { cancelClicked(); });
    setColumnList(ListBox1, Edit1);
}

std::vector<std::string> TDVBasicfrm::predictorLines() const {
    return selectionLines(Memo1->toPlainText().toStdString());
}

bool TDVBasicfrm::validateVariables() {
    PredictorCheck check =
        tallyra::validateVariables(Edit1->text().toStdString(), predictorLines(), context());
    // ClearPredictors empties the predictor memo and, like every result other than Valid, makes
    // this return false.
    if (check == PredictorCheck::ClearPredictors)
        Memo1->clear();
    return check == PredictorCheck::Valid;
}

void TDVBasicfrm::selectClicked() {
    // Only the current item counts, and only while it is selected, since a control-click can leave
    // it current but unselected.
    QListWidgetItem* item = ListBox1->currentItem();
    if (!item || !item->isSelected())
        return;
    // The first selection fills an empty response; later ones are appended to the predictors.
    if (Edit1->text().isEmpty())
        Edit1->setText(item->text());
    else
        Memo1->setPlainText(joinLines(Memo1->toPlainText(), item->text()));
}

// ---- TSgBasicfrm ----

TSgBasicfrm::TSgBasicfrm(QWidget* parent) : AnalysisDialog(parent) {
    ListBox1 = makeColumnList(this, false);
    Edit1 = makeEdit("Edit1", "", this);
    Edit2 = makeEdit("Edit2", "2", this);
    Button1 = makeButton("&Select", "Button1", this);
    Button2 = makeButton("&Ok", "Button2", this);
    Button3 = makeButton("&Cancel", "Button3", this);
    Button5 = makeButton("&Graphy", "Button5", this);
    options_ = layOutAnalysisDialog(this, ListBox1,
                      {labelFor("Variable :", Edit1, this), Edit1,
                       labelFor("Row of Beginning:", Edit2, this), Edit2},
                      {Button1, Button5, Button2, Button3});
    connect(Button1, &QPushButton::clicked, this, [this] { selectClicked(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { selectClicked(); });
    connect(Button5, &QPushButton::clicked, this, [this] { graphyClicked(); });
    connect(Button2, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(Button3, &QPushButton::clicked, this, [this] { cancelClicked(); });
    // Edit1 is the field focused and selected when the dialog shows.
    setColumnList(ListBox1, Edit1);
}

bool TSgBasicfrm::validateVariable() {
    return tallyra::validateVariable(Edit1->text().toStdString(), context());
}

void TSgBasicfrm::selectClicked() {
    QListWidgetItem* item = ListBox1->currentItem();
    // Replaces whatever variable was there, since this dialog takes one.
    if (item && item->isSelected())
        Edit1->setText(item->text());
}

} // namespace tallyra
