#include "gui/dialogs/base_dialogs.h"

#include "core/worksheet/selection_checks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tallyra {

namespace {

// The column list: bold 16-pixel font, 20-pixel rows.
QListWidget* makeColumnList(QWidget* parent, bool multiSelection) {
    auto* list = new QListWidget(parent);
    list->setObjectName("ListBox1");
    QFont font = list->font();
    font.setBold(true);
    font.setPixelSize(16);
    list->setFont(font);
    list->setStyleSheet("QListWidget::item { height: 20px; }");
    list->setSelectionMode(multiSelection ? QAbstractItemView::ExtendedSelection
                                          : QAbstractItemView::SingleSelection);
    list->setMinimumWidth(200);
    return list;
}

QPushButton* makeButton(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QLineEdit* makeEdit(const char* name, const QString& text, QWidget* parent) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    return edit;
}

QPlainTextEdit* makeMemo(QWidget* parent) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName("Memo1");
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    return memo;
}

QLabel* labelFor(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// Lays out: column list on the left, the given boxes and the options on the
// right, buttons in a row below. Returns the options layout.
QVBoxLayout* layOut(QDialog* dialog, QListWidget* list, const std::vector<QWidget*>& rightSide,
                    const std::vector<QPushButton*>& buttons) {
    auto* right = new QVBoxLayout;
    for (QWidget* w : rightSide)
        right->addWidget(w);
    auto* options = new QVBoxLayout;
    right->addLayout(options);
    right->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(list, 1);
    top->addLayout(right, 1);
    auto* row = new QHBoxLayout;
    for (QPushButton* b : buttons)
        row->addWidget(b);
    auto* outer = new QVBoxLayout(dialog);
    outer->addLayout(top);
    outer->addLayout(row);
    return options;
}

QString joinLines(const QString& text, const QString& line) {
    if (text.isEmpty() || text.endsWith('\n'))
        return text + line;
    return text + '\n' + line;
}

} // namespace

// ---- TBasicfrm ----

TBasicfrm::TBasicfrm(QWidget* parent) : AnalysisDialog(parent) {
    ListBox1 = makeColumnList(this, true);
    Memo1 = makeMemo(this);
    Edit1 = makeEdit("Edit1", "2", this);
    Button1 = makeButton("&Select", "Button1", this);
    Button2 = makeButton("&Graphs", "Button2", this);
    Button3 = makeButton("&Ok", "Button3", this);
    Button4 = makeButton("&Cancel", "Button4", this);
    variablesLabel_ = labelFor("&Variables :", Memo1, this);
    options_ = layOut(this, ListBox1,
                      {variablesLabel_, Memo1, labelFor("Row of Beginning :", Edit1, this), Edit1},
                      {Button1, Button2, Button3, Button4});
    connect(Button1, &QPushButton::clicked, this, [this] { selectClicked(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { selectClicked(); });
    connect(Button2, &QPushButton::clicked, this, [this] { graphsClicked(); });
    connect(Button3, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(Button4, &QPushButton::clicked, this, [this] { cancelClicked(); });
}

std::vector<std::string> TBasicfrm::variableLines() const {
    return selectionLines(Memo1->toPlainText().toStdString());
}

void TBasicfrm::selectClicked() {
    QString text = Memo1->toPlainText();
    for (int i = 0; i < ListBox1->count(); ++i)
        if (ListBox1->item(i)->isSelected())
            text = joinLines(text, ListBox1->item(i)->text());
    Memo1->setPlainText(text);
}

void TBasicfrm::showEvent(QShowEvent* event) {
    fillColumnList(ListBox1);
    Memo1->setFocus();
    Memo1->selectAll();
    AnalysisDialog::showEvent(event);
}

void TBasicfrm::hideEvent(QHideEvent* event) {
    ListBox1->clear();
    AnalysisDialog::hideEvent(event);
}

// ---- TDVBasicfrm ----

TDVBasicfrm::TDVBasicfrm(QWidget* parent) : AnalysisDialog(parent) {
    ListBox1 = makeColumnList(this, false);
    Edit1 = makeEdit("Edit1", "", this);
    Memo1 = makeMemo(this);
    Edit2 = makeEdit("Edit2", "2", this);
    Button1 = makeButton("&Select", "Button1", this);
    Button5 = makeButton("&Graphy", "Button5", this);
    Button2 = makeButton("&Ok", "Button2", this);
    Button3 = makeButton("&Cancel", "Button3", this);
    options_ = layOut(this, ListBox1,
                      {labelFor("Response :", Edit1, this), Edit1,
                       labelFor("Predictors :", Memo1, this), Memo1,
                       labelFor("Row of Beginning :", Edit2, this), Edit2},
                      {Button1, Button5, Button2, Button3});
    connect(Button1, &QPushButton::clicked, this, [this] { selectClicked(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { selectClicked(); });
    connect(Button5, &QPushButton::clicked, this, [this] { graphyClicked(); });
    connect(Button2, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(Button3, &QPushButton::clicked, this, [this] { cancelClicked(); });
}

std::vector<std::string> TDVBasicfrm::predictorLines() const {
    return selectionLines(Memo1->toPlainText().toStdString());
}

bool TDVBasicfrm::validateVariables() {
    PredictorCheck check =
        tallyra::validateVariables(Edit1->text().toStdString(), predictorLines(), context());
    if (check == PredictorCheck::ClearPredictors)
        Memo1->clear();
    return check == PredictorCheck::Valid;
}

void TDVBasicfrm::selectClicked() {
    QListWidgetItem* item = ListBox1->currentItem();
    if (!item || !item->isSelected())
        return;
    if (Edit1->text().isEmpty())
        Edit1->setText(item->text());
    else
        Memo1->setPlainText(joinLines(Memo1->toPlainText(), item->text()));
}

void TDVBasicfrm::showEvent(QShowEvent* event) {
    fillColumnList(ListBox1);
    Edit1->setFocus();
    Edit1->selectAll();
    AnalysisDialog::showEvent(event);
}

void TDVBasicfrm::hideEvent(QHideEvent* event) {
    ListBox1->clear();
    AnalysisDialog::hideEvent(event);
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
    options_ = layOut(this, ListBox1,
                      {labelFor("Variable :", Edit1, this), Edit1,
                       labelFor("Row of Beginning:", Edit2, this), Edit2},
                      {Button1, Button5, Button2, Button3});
    connect(Button1, &QPushButton::clicked, this, [this] { selectClicked(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { selectClicked(); });
    connect(Button5, &QPushButton::clicked, this, [this] { graphyClicked(); });
    connect(Button2, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(Button3, &QPushButton::clicked, this, [this] { cancelClicked(); });
}

bool TSgBasicfrm::validateVariable() {
    return tallyra::validateVariable(Edit1->text().toStdString(), context());
}

void TSgBasicfrm::selectClicked() {
    QListWidgetItem* item = ListBox1->currentItem();
    if (item && item->isSelected())
        Edit1->setText(item->text());
}

void TSgBasicfrm::showEvent(QShowEvent* event) {
    fillColumnList(ListBox1);
    Edit1->setFocus();
    Edit1->selectAll();
    AnalysisDialog::showEvent(event);
}

void TSgBasicfrm::hideEvent(QHideEvent* event) {
    ListBox1->clear();
    AnalysisDialog::hideEvent(event);
}

} // namespace tallyra
