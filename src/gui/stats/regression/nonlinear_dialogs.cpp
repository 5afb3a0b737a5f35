/*
 * Builds the nonlinear regression dialog and two helpers: an options dialog for the fit settings
 * and the model, and a graphs dialog with an extra data-fitted choice. The main dialog creates
 * each helper on its first button press and keeps it in a QPointer. options() then copies the
 * response, one predictor, the first row and whatever the helpers hold into
 * NonlinearRegressionOptions. The main dialog owns the weights dialog's slot; the options dialog
 * opens that dialog and the main dialog reads it. Both helpers delete themselves on Cancel, which
 * empties their slot, so later reads skip them.
 */
#include "gui/stats/regression/nonlinear_dialogs.h"

#include "core/stats/regression/nonlinear_commands.h"
#include "core/stats/regression/nonlinear_models.h"
#include "core/worksheet/selection_checks.h"
#include "gui/dialogs/dialog_controls.h"
#include "gui/dialogs/dialog_registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <charconv>

namespace tallyra {

namespace {

// Order matters: fill() uses the combo index to pick from nonlinearMethodNames(), so these six
// items must stay in the same order as that list.
const char* const kMethodItems[] = {
    "Simplex : Nelder-Mead optimization method.",
    "Marquardt : Marquardt optimization method.",
    "BFGS : Quasi-Newton optimization method (Broyden-Fletcher-Goldfarb-Shanno Hessian update).",
    "DFP: Quasi-Newton optimization method (Davidson-Fletcher-Power Hessian update).",
    "ConjGradFR: Conjugate Gradient optimization method (Fletcher-Reeves).",
    "ConjGradPR : Conjugate Gradient optimization method (Polak-Ribiere).",
};

// Adds the items in order, so a non-empty list leaves the combo at index 0.
QComboBox* makeCombo(const char* name, const std::vector<std::string>& items, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    for (const std::string& item : items) combo->addItem(QString::fromStdString(item));
    return combo;
}

} // namespace

void registerNonlinearDialogs(DialogRegistry& registry) {
    registry.add("TNLRegfrm", [](QWidget* p) { return new TNLRegfrm(p); });
}

// ---- TNLRegOption ----

TNLRegOption::TNLRegOption(QPointer<TRegWgt>& weightSlot, QWidget* parent)
    : QDialog(parent), weightSlot_(weightSlot) {
    setWindowTitle("NonLinearRegression Option");
    auto* settings = new QGroupBox("Settings", this);
    ChkBoxUseWeights = new QCheckBox("Use weights ?  ", settings);
    ChkBoxUseWeights->setObjectName("ChkBoxUseWeights");
    EditAlpha = makeEdit("EditAlpha", "0.05", settings); // the coefficients' intervals
    EditFormat = makeEdit("EditFormat", "0.0000", settings);
    EditGradTol = makeEdit("EditGradTol", "1.49e-08", settings);
    EditMaxIter = makeEdit("EditMaxIter", "20000", settings);
    EditTol = makeEdit("EditTol", "1.00e-06", settings);
    EditStepSize = makeEdit("EditStepSize", "1.00e-05", settings);
    ComboMethod = new QComboBox(settings);
    ComboMethod->setObjectName("ComboMethod");
    for (const char* item : kMethodItems) ComboMethod->addItem(item);
    ButtonWeights = makeButton("Edit", "ButtonWeights", settings);
    auto* grid = new QGridLayout(settings);
    grid->addWidget(ChkBoxUseWeights, 0, 0, 1, 2);
    int row = 1;
    // Each label and box pair takes the next grid row, giving rows 1 to 6 below the check box; the
    // method combo then lands on row 7 and the weights button on row 8.
    for (auto [text, edit] : {std::pair{"Alpha :", EditAlpha}, {"Format String :", EditFormat},
                              {"GradTolerance :", EditGradTol}, {"MaxIteration :", EditMaxIter},
                              {"Tolerance :", EditTol}, {"Numerical grad step size :", EditStepSize}}) {
        grid->addWidget(labelFor(text, edit, settings), row, 0);
        grid->addWidget(edit, row++, 1);
    }
    grid->addWidget(labelFor("Optimization method :", ComboMethod, settings), row, 0);
    grid->addWidget(ComboMethod, row++, 1);
    grid->addWidget(new QLabel("Weights(optional) :", settings), row, 0);
    grid->addWidget(ButtonWeights, row, 1);

    auto* models = new QGroupBox("Models", this);
    // fill() sends ComboModel's index as the model number, so the order of the name list defines
    // the model numbers.
    ComboModel = makeCombo("ComboModel", nonlinearModelNames(), models);
    ComboFunction1 = makeCombo("ComboFunction1", userFunctionItems(), models);
    ComboPower1 = makeCombo("ComboPower1", userPowerItems(), models);
    ComboFunction2 = makeCombo("ComboFunction2", userFunctionItems(), models);
    ComboPower2 = makeCombo("ComboPower2", userPowerItems(), models);
    EditA = makeEdit("EditA", "0", models);
    EditB = makeEdit("EditB", "0", models);
    EditC = makeEdit("EditC", "0", models);
    EditStart = makeEdit("EditStart", "", models);
    auto* modelLayout = new QVBoxLayout(models);
    modelLayout->addWidget(labelFor("NLReg Models :", ComboModel, models));
    modelLayout->addWidget(ComboModel);
    modelLayout->addWidget(labelFor("Start values B[0], B[1], ... :", EditStart, models));
    modelLayout->addWidget(EditStart);
    auto* user = new QHBoxLayout;
    user->addWidget(new QLabel("Y = a + b * ", models));
    user->addWidget(ComboFunction1);
    user->addWidget(new QLabel("(X ", models));
    user->addWidget(ComboPower1);
    user->addWidget(new QLabel(")+ c *", models));
    user->addWidget(ComboFunction2);
    user->addWidget(new QLabel("(X ", models));
    user->addWidget(ComboPower2);
    user->addWidget(new QLabel(")", models));
    modelLayout->addLayout(user);
    modelLayout->addWidget(new QLabel("Initial Coefficients Value :", models));
    auto* starts = new QHBoxLayout;
    for (auto [text, edit] : {std::pair{"a = ", EditA}, {"b = ", EditB}, {"c = ", EditC}}) {
        starts->addWidget(labelFor(text, edit, models));
        starts->addWidget(edit);
    }
    modelLayout->addLayout(starts);

    Button1 = makeButton("&Ok", "Button1", this);
    Button2 = makeButton("&Cancel", "Button2", this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(settings);
    layout->addWidget(models);
    layout->addLayout(buttons);

    // The start box stays empty until the model changes. Each change overwrites any typed start
    // values with the new model's defaults, then enables the controls that model uses.
    connect(ComboModel, &QComboBox::currentIndexChanged, this, [this] {
        EditStart->setText(QString::fromStdString(defaultStartText()));
        updateUserControls();
    });
    connect(ButtonWeights, &QPushButton::clicked, this, [this] {
        // The weights dialog is parented to the main dialog, not to this one, so it outlives this
        // dialog's delete-on-Cancel and keeps its entries in the main dialog's slot.
        if (!weightSlot_) weightSlot_ = new TRegWgt(parentWidget());
        weightSlot_->exec();
    });
    // Ok uses the plain accept and keeps the instance with its entries; Cancel goes through the
    // overridden reject, which deletes it.
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &TNLRegOption::reject);
    updateUserControls();
}

void TNLRegOption::updateUserControls() {
    const int model = ComboModel->currentIndex();
    // Only the user model uses the function, power and a/b/c controls; any other model uses the
    // start box unless it is closed-form.
    const bool user = model == kUserModel;
    for (QWidget* w : std::initializer_list<QWidget*>{ComboFunction1, ComboPower1, ComboFunction2,
                                                      ComboPower2, EditA, EditB, EditC})
        w->setEnabled(user);
    EditStart->setEnabled(!user && !isClosedFormModel(model));
}

std::string TNLRegOption::defaultStartText() const {
    const int model = ComboModel->currentIndex();
    // The user model and closed-form models take no start values. For any other model, values 1
    // and 0.5 give "1, 0.5"; std::to_chars writes the shortest text that reads back to the same
    // double, which fits the 32-byte buffer.
    if (model == kUserModel || isClosedFormModel(model)) return "";
    std::string text;
    for (double v : modelStartValues(model)) {
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
        if (!text.empty()) text += ", ";
        text.append(buffer, end);
    }
    return text;
}

void TNLRegOption::fill(NonlinearRegressionOptions& o) const {
    o.useWeights = ChkBoxUseWeights->isChecked();
    o.format = EditFormat->text().toStdString();
    o.gradTolerance = EditGradTol->text().toStdString();
    o.maxIteration = EditMaxIter->text().toStdString();
    o.tolerance = EditTol->text().toStdString();
    o.stepSize = EditStepSize->text().toStdString();
    o.method = nonlinearMethodNames()[static_cast<std::size_t>(ComboMethod->currentIndex())];
    // The model goes out as its decimal combo index.
    o.model = std::to_string(ComboModel->currentIndex());
    o.function1 = ComboFunction1->currentText().toStdString();
    o.power1 = ComboPower1->currentText().toStdString();
    o.function2 = ComboFunction2->currentText().toStdString();
    o.power2 = ComboPower2->currentText().toStdString();
    o.a = EditA->text().toStdString();
    o.b = EditB->text().toStdString();
    o.c = EditC->text().toStdString();
    o.alpha = EditAlpha->text().toStdString();
    // Start values other than the model's own go with the command.
    const std::string start = EditStart->text().trimmed().toStdString();
    // Start values are sent only when the box is enabled and they differ from the defaults. For
    // example, " 1, 0.5 " trims to the default "1, 0.5", so o.start stays unset.
    if (EditStart->isEnabled() && start != defaultStartText()) o.start = start;
}

void TNLRegOption::reject() {
    QDialog::reject();
    // Once deletion runs, the main dialog's QPointer becomes null, so the next O&ption press
    // builds a fresh dialog and options() reports optionsSet as false.
    deleteLater();
}

// ---- TNLGph ----

TNLGph::TNLGph(QWidget* parent) : TGph(parent) {
    DataFitted = new QCheckBox("Data Fitted Graph", this);
    DataFitted->setObjectName("DataFitted");
    // Puts the check box at index 4 of the base dialog's vertical layout. If the layout is not a
    // QVBoxLayout, the box is created but not placed.
    if (auto* box = qobject_cast<QVBoxLayout*>(layout())) box->insertWidget(4, DataFitted);
}

void TNLGph::reject() {
    QDialog::reject();
    deleteLater();
}

// ---- TNLRegfrm ----

TNLRegfrm::TNLRegfrm(QWidget* parent) : AnalysisDialog(parent) {
    setWindowTitle("NonLinearReg");
    ListBox1 = makeColumnList(this, false);
    Edit1 = makeEdit("Edit1", "", this);
    Memo1 = makeMemo("Memo1", this);
    Edit2 = makeEdit("Edit2", "2", this);
    Button1 = makeButton("&Select", "Button1", this);
    Button2 = makeButton("&Graphs", "Button2", this);
    Button3 = makeButton("O&ption", "Button3", this);
    Button4 = makeButton("&Ok", "Button4", this);
    Button5 = makeButton("&Cancel", "Button5", this);
    layOutAnalysisDialog(this, ListBox1,
                         {labelFor("Response :", Edit1, this), Edit1,
                          labelFor("Predictors :", Memo1, this), Memo1,
                          labelFor("Row of Beginning :", Edit2, this), Edit2},
                         {Button1, Button2, Button3, Button4, Button5});
    setColumnList(ListBox1, Edit1);
    connect(Button1, &QPushButton::clicked, this, [this] { selectClicked(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { selectClicked(); });
    connect(Button2, &QPushButton::clicked, this, [this] {
        // Built on the first press and reused afterwards, so the ticks persist between openings
        // until Cancel deletes the dialog.
        if (!NLGph) NLGph = new TNLGph(this);
        NLGph->exec();
    });
    connect(Button3, &QPushButton::clicked, this, [this] {
        if (!NLRegOption) NLRegOption = new TNLRegOption(NLRegWgt, this);
        NLRegOption->exec();
    });
    connect(Button4, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(Button5, &QPushButton::clicked, this, [this] { cancelClicked(); });
}

void TNLRegfrm::selectClicked() {
    QListWidgetItem* item = ListBox1->currentItem();
    if (!item || !item->isSelected()) return;
    // The first Select fills the response; each later one replaces the single predictor.
    if (Edit1->text().isEmpty())
        Edit1->setText(item->text());
    else
        Memo1->setPlainText(item->text()); // one predictor: the new one replaces it
}

NonlinearRegressionOptions TNLRegfrm::options() const {
    NonlinearRegressionOptions o;
    o.response = Edit1->text().toStdString();
    const std::vector<std::string> lines = selectionLines(Memo1->toPlainText().toStdString());
    // Only the first line of the predictors box becomes the predictor.
    if (!lines.empty()) o.predictor = lines.front();
    o.firstDataRow = Edit2->text().toStdString();
    // When the options dialog was never opened, or was cancelled, none of its fields are filled
    // and they keep their struct defaults.
    o.optionsSet = NLRegOption != nullptr;
    if (NLRegOption) NLRegOption->fill(o);
    // The weights column is read whenever the weights dialog exists, even if "Use weights ?" is
    // unticked; o.useWeights carries that choice separately.
    if (NLRegWgt) {
        o.weights = NLRegWgt->Edit1->text().toStdString();
        o.weightsFirstRow = NLRegWgt->Edit2->text().toStdString();
    }
    if (NLGph) {
        o.graphs = NLGph->tickedKinds();
        o.fittedGraph = NLGph->DataFitted->isChecked();
    }
    return o;
}

void TNLRegfrm::runAnalysis() {
    const NonlinearRegressionOptions o = options();
    const std::vector<std::string> lines = selectionLines(Memo1->toPlainText().toStdString());
    // The check sees every line of the predictors box, not only the first. ClearPredictors empties
    // the box, and that result, like every other one except Valid, stops the run.
    const PredictorCheck check = validateVariables(o.response, lines, context());
    if (check == PredictorCheck::ClearPredictors) Memo1->clear();
    if (check != PredictorCheck::Valid) return;
    BusyCursor busy;
    // Unlike the QC dialogs, this method does not use runCommand's outcome to close the dialog.
    runCommand(toCommandLine(o));
}

} // namespace tallyra
