/*
 * Builds the distribution calculator dialog for one distribution and turns its entries into a
 * calculator command. The constructor lays out the column list, the three mode radios, two
 * parameter boxes labelled and shown as calculatorDistribution() describes, and the column and
 * constant input rows. A focus filter on the input column and both storage boxes records the box
 * that Select writes into and enables Select. Select and a switch of input disable it again.
 * options() reads every box when Ok is pressed, and runAnalysis runs the command at once.
 */
#include "gui/stats/distributions/calculator_dialogs.h"

#include "gui/dialogs/dialog_controls.h"

#include "gui/workspace.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tallyra {


TCalcDisFrm::TCalcDisFrm(CalculatorDistribution distribution, QWidget* parent)
    : AnalysisDialog(parent), distribution_(distribution) {
    const CalculatorDistributionInfo& info = calculatorDistribution(distribution);
    setWindowTitle(info.caption);

    ListBox1 = makeColumnList(this, false);
    setColumnList(ListBox1, nullptr);

    auto* modes = new QGroupBox(this);
    DensityOption = new QRadioButton("Probability density", modes);
    CumulativeOption = new QRadioButton("Cumulative probability", modes);
    InverseOption = new QRadioButton("Inverse cumulative probability", modes);
    // Density is the starting mode, and options() also falls back to it when neither of the other
    // two radios is checked.
    DensityOption->setChecked(true);
    auto* modeLayout = new QVBoxLayout(modes);
    modeLayout->addWidget(DensityOption);
    modeLayout->addWidget(CumulativeOption);
    modeLayout->addWidget(InverseOption);

    Param1Edit = makeEdit("Param1Edit", "", this);
    Param2Edit = makeEdit("Param2Edit", "", this);
    Param1Label = new QLabel(info.first.label, this);
    Param2Label = new QLabel(info.second.label, this);
    Param1Label->setBuddy(Param1Edit);
    Param2Label->setBuddy(Param2Edit);
    auto* parameters = new QGridLayout;
    // secondAboveFirst swaps the grid rows. With it set, firstRow is 1, so Param1 goes to row 1
    // and Param2 to row 1 - 1 = 0. Without it, Param1 sits in row 0 and Param2 in row 1.
    const int firstRow = info.secondAboveFirst ? 1 : 0;
    parameters->addWidget(Param1Label, firstRow, 0);
    parameters->addWidget(Param1Edit, firstRow, 1);
    parameters->addWidget(Param2Label, 1 - firstRow, 0);
    parameters->addWidget(Param2Edit, 1 - firstRow, 1);
    // A Hidden parameter keeps its widgets but only hides them; options() still reads their text.
    const bool hasFirst = info.first.kind != ParameterKind::Hidden;
    const bool hasSecond = info.second.kind != ParameterKind::Hidden;
    Param1Label->setVisible(hasFirst);
    Param1Edit->setVisible(hasFirst);
    Param2Label->setVisible(hasSecond);
    Param2Edit->setVisible(hasSecond);

    auto* inputs = new QWidget(this);
    ColumnOption = new QRadioButton("Input column:", inputs);
    ConstantOption = new QRadioButton("Input constant:", inputs);
    ColumnOption->setChecked(true);
    ColumnEdit = makeEdit("ColumnEdit", "", inputs);
    ColumnStorageEdit = makeEdit("ColumnStorageEdit", "", inputs);
    ConstantEdit = makeEdit("ConstantEdit", "", inputs);
    ConstantStorageEdit = makeEdit("ConstantStorageEdit", "", inputs);
    auto* inputLayout = new QGridLayout(inputs);
    inputLayout->setContentsMargins(0, 0, 0, 0);
    inputLayout->addWidget(ColumnOption, 0, 0);
    inputLayout->addWidget(ColumnEdit, 0, 1);
    inputLayout->addWidget(new QLabel("Optional storage:", inputs), 0, 2);
    inputLayout->addWidget(ColumnStorageEdit, 0, 3);
    inputLayout->addWidget(ConstantOption, 1, 0);
    inputLayout->addWidget(ConstantEdit, 1, 1);
    inputLayout->addWidget(new QLabel("Optional storage:", inputs), 1, 2);
    inputLayout->addWidget(ConstantStorageEdit, 1, 3);

    Button1 = makeButton("&Select", "Button1", this);
    Button2 = makeButton("&Ok", "Button2", this);
    Button3 = makeButton("&Cancel", "Button3", this);
    // Select stays off until one of the filtered boxes receives the focus.
    Button1->setEnabled(false);

    auto* right = new QVBoxLayout;
    right->addWidget(modes);
    right->addLayout(parameters);
    right->addWidget(inputs);
    right->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(ListBox1, 1);
    top->addLayout(right, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(buttons);

    // ConstantEdit gets no filter, so focusing it never retargets Select and Select can never
    // write into it.
    for (QLineEdit* edit : {ColumnEdit, ColumnStorageEdit, ConstantStorageEdit})
        edit->installEventFilter(this);
    // Runs once before the toggled connection exists, so the constant boxes start disabled to
    // match the checked Column radio.
    inputOptionChanged();

    // Only ColumnOption is watched; toggled fires on both check and uncheck, so a switch to
    // Constant is caught as well.
    connect(ColumnOption, &QRadioButton::toggled, this, [this] { inputOptionChanged(); });
    connect(Button1, &QPushButton::clicked, this, [this] { selectClicked(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { selectClicked(); });
    connect(Button2, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(Button3, &QPushButton::clicked, this, [this] { reject(); });
}

DistributionCalculatorOptions TCalcDisFrm::options() const {
    DistributionCalculatorOptions o;
    o.distribution = distribution_;
    // Inverse is tested first, then Cumulative; the three radios share one parent, so only one of
    // them is checked at a time.
    o.mode = InverseOption->isChecked()      ? CalculatorMode::Inverse
             : CumulativeOption->isChecked() ? CalculatorMode::Cumulative
                                             : CalculatorMode::Density;
    o.firstParameter = Param1Edit->text().toStdString();
    o.secondParameter = Param2Edit->text().toStdString();
    o.input = ColumnOption->isChecked() ? CalculatorInput::Column : CalculatorInput::Constant;
    o.inputColumn = ColumnEdit->text().toStdString();
    o.columnStorage = ColumnStorageEdit->text().toStdString();
    o.constant = ConstantEdit->text().toStdString();
    o.constantStorage = ConstantStorageEdit->text().toStdString();
    return o;
}

// Calls QDialog::reject directly rather than AnalysisDialog::reject, so the dialog is only hidden
// and its entries stay.
void TCalcDisFrm::reject() {
    QDialog::reject();
}

void TCalcDisFrm::runAnalysis() {
    runCommand(toCommandLine(options())); // the worksheet windows follow a stored column
}

bool TCalcDisFrm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // Any FocusIn retargets Select; for an object that is not a line edit the cast gives null,
        // which disables Select.
        selectTarget_ = qobject_cast<QLineEdit*>(watched);
        Button1->setEnabled(selectTarget_ != nullptr);
    }
    // The event then goes on to the base filter instead of being consumed here.
    return AnalysisDialog::eventFilter(watched, event);
}

void TCalcDisFrm::selectClicked() {
    QListWidgetItem* item = ListBox1->currentItem();
    // Nothing is written unless a box is targeted and the list's current item is also selected.
    if (!Button1->isEnabled() || !selectTarget_ || !item || !item->isSelected()) return;
    const QString ref = item->text();
    // Takes the text after the first colon, so "C2:Weight" gives "Weight"; with no colon indexOf
    // returns -1 and the whole text is used.
    const std::string name = ref.mid(ref.indexOf(':') + 1).toStdString();
    selectTarget_->setText(QString::fromStdString(quoteColumnName(name)));
    // Select turns itself off after one write, so another pick needs the box to get the focus
    // again.
    Button1->setEnabled(false);
}

void TCalcDisFrm::inputOptionChanged() {
    const bool column = ColumnOption->isChecked();
    ColumnEdit->setEnabled(column);
    ColumnStorageEdit->setEnabled(column);
    ConstantEdit->setEnabled(!column);
    ConstantStorageEdit->setEnabled(!column);
    // Select never writes into a box that was just disabled.
    if (selectTarget_ && !selectTarget_->isEnabled()) {
        selectTarget_ = nullptr;
        Button1->setEnabled(false);
    }
}


} // namespace tallyra
