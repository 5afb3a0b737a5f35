/*
 * Builds the multiple linear and dummy-variable regression dialogs with their option, result and
 * weight companions, and turns their entries into a regression command. TBasicReg holds its
 * companions in guarded pointers and creates each one the first time it is used. At run time
 * settings() reads whichever companions exist and leaves the settings' own values in place for the
 * rest. TDVReg reuses all of this but supplies its own weight slot and number format through the
 * two virtual accessors, so the two commands never share a weight dialog or a format. The weight
 * dialogs and formats live at file scope, which lets TRegOption's Cancel delete both weight
 * dialogs and lets a format outlive a discarded option dialog.
 */
#include "gui/stats/regression/regression_dialogs.h"

#include "core/stats/regression/dummy_regression.h"
#include "core/stats/regression/multiple_regression.h"
#include "core/stats/regression/regression_commands.h"
#include "core/worksheet/selection_checks.h"
#include "gui/dialogs/dialog_controls.h"
#include "gui/dialogs/dialog_registry.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tallyra {

namespace {

// The weight dialogs of the two regressions and their report formats: the
// option dialog's Cancel forgets both weight dialogs, and a format outlives
// a discarded dialog.
QPointer<TRegWgt> RegWgt;
QPointer<TRegWgt> DVRegWgt;
// A format is used as is until an option dialog exists. After that, every settings() call copies
// that dialog's format box over it, and the box starts at kFormat.
std::string regressionFormat = "0.00000";
std::string dvRegressionFormat = "0.00000";

// These are the defaults the option dialog shows when it is built and puts back on its Cancel.
constexpr const char* kAlpha = "0.05";
constexpr const char* kFormat = "0.0000";

// A spin box whose number is changed only by its arrows.
class LevelSpinBox : public QSpinBox {
public:
    // Because the text is read-only, typed values cannot get in, so the level stays within the
    // range 2 … 10. With no wrapping, pressing up at 10 leaves the value at 10.
    explicit LevelSpinBox(QWidget* parent) : QSpinBox(parent) {
        lineEdit()->setReadOnly(true);
        setRange(2, 10);
        setValue(2);
        setWrapping(false);
        setObjectName("UpDown1");
    }
};

} // namespace

// Only the two command dialogs are registered; each of them creates its companions on demand.
void registerRegressionDialogs(DialogRegistry& registry) {
    registry.add("TBasicReg", [](QWidget* p) { return new TBasicReg(p); });
    registry.add("TDVReg", [](QWidget* p) { return new TDVReg(p); });
}

// ---- TRegWgt ----

TRegWgt::TRegWgt(QWidget* parent) : TSgBasicfrm(parent) {
    setWindowTitle("Weights");
    Button5->hide();
    // Relabels whichever label is the buddy of the column box, so the base dialog's caption text
    // does not need to be known here.
    for (QLabel* label : findChildren<QLabel*>())
        if (label->buddy() == Edit1) label->setText("Weights :");
    // Cancel keeps the dialog but clears it.
    disconnect(Button3, &QPushButton::clicked, this, nullptr);
    connect(Button3, &QPushButton::clicked, this, &TRegWgt::reject);
}

void TRegWgt::runAnalysis() {
    // Ok closes only when validateVariable() accepts the column; otherwise the dialog stays open
    // for correction.
    if (validateVariable()) accept();
}

// Escape and the window's close button also reach this through QDialog. The row box goes back to
// "2", the same default TBasicReg gives its own row box.
void TRegWgt::reject() {
    Edit1->clear();
    Edit2->setText("2");
    QDialog::reject();
}

// ---- TRegOption ----

TRegOption::TRegOption(QPointer<TRegWgt>& weightSlot, QWidget* parent)
    : QDialog(parent), weightSlot_(weightSlot) {
    setWindowTitle("Regression - Option");
    auto* group = new QGroupBox("Additional settings : ", this);
    ChkBoxUseWeights = new QCheckBox("Use weights ?", group);
    ChkBoxUseWeights->setObjectName("ChkBoxUseWeights");
    ChkBoxRemoveInt = new QCheckBox("Remove intercept ?", group);
    ChkBoxRemoveInt->setObjectName("ChkBoxRemoveInt");
    Edit1 = makeEdit("Edit1", kAlpha, group);
    Edit2 = makeEdit("Edit2", kFormat, group);
    Button1 = makeButton("Edit", "Button1", group);
    Button2 = makeButton("&Ok", "Button2", this);
    Button3 = makeButton("&Cancel", "Button3", this);
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(ChkBoxUseWeights);
    inner->addWidget(ChkBoxRemoveInt);
    inner->addWidget(labelFor("Alpha  : ", Edit1, group));
    inner->addWidget(Edit1);
    inner->addWidget(labelFor("Format string : ", Edit2, group));
    inner->addWidget(Edit2);
    auto* weights = new QHBoxLayout;
    weights->addWidget(new QLabel("Weights (optional) : ", group));
    weights->addWidget(Button1);
    inner->addLayout(weights);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    // The weight dialog is created in the owning command's slot, so that command's settings()
    // finds it. If the dialog in the slot was deleted, the QPointer reads null and a new, empty
    // dialog is made.
    connect(Button1, &QPushButton::clicked, this, [this] {
        if (!weightSlot_) weightSlot_ = new TRegWgt(this);
        weightSlot_->exec();
    });
    connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button3, &QPushButton::clicked, this, &TRegOption::reject);
}

// Puts back the four defaults, then deletes the weight dialogs of both regressions, not only this
// command's. Their QPointers turn null, so the next settings() leaves the weight fields unset and
// the Edit button builds a fresh dialog.
void TRegOption::reject() {
    ChkBoxUseWeights->setChecked(false);
    ChkBoxRemoveInt->setChecked(false);
    Edit1->setText(kAlpha);
    Edit2->setText(kFormat);
    delete RegWgt.data();
    delete DVRegWgt.data();
    QDialog::reject();
}

// ---- TRegResult ----

TRegResult::TRegResult(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Regression - Result");
    auto* group = new QGroupBox("Text report : ", this);
    auto* inner = new QVBoxLayout(group);
    // Each section box is ticked when it is created and added to the group's column in creation
    // order.
    auto box = [&](const char* text, const char* name) {
        auto* b = new QCheckBox(text, group);
        b->setObjectName(name);
        b->setChecked(true);
        inner->addWidget(b);
        return b;
    };
    ChkBoxRegCoeff = box("Regression coefficients", "ChkBoxRegCoeff");
    ChkBoxRegStats = box("Basic regression statistics", "ChkBoxRegStats");
    ChkBoxRes = box("Residuals", "ChkBoxRes");
    ChkBoxDescStat = box("Descriptive statistics", "ChkBoxDescStat");
    ChkBoxCorr = box("Correlation matrix", "ChkBoxCorr");
    ChkBoxSerCorr = box("Serial correlation", "ChkBoxSerCorr");
    Button1 = makeButton("&Ok", "Button1", this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(Button1);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

// ---- TBasicReg ----

TBasicReg::TBasicReg(QWidget* parent) : AnalysisDialog(parent) {
    setWindowTitle("Multiple Linear Regression");
    ListBox1 = makeColumnList(this, false);
    Edit1 = makeEdit("Edit1", "", this);
    setColumnList(ListBox1, Edit1);
    Memo1 = makeMemo("Memo1", this);
    Edit2 = makeEdit("Edit2", "2", this);
    PredictorsLabel = labelFor("Predictors:", Memo1, this);
    Button1 = makeButton("&Select", "Button1", this);
    Button2 = makeButton("O&ption", "Button2", this);
    Button3 = makeButton("&Results", "Button3", this);
    Button4 = makeButton("&Graphs", "Button4", this);
    Button5 = makeButton("&Ok", "Button5", this);
    Button6 = makeButton("&Cancel", "Button6", this);
    // The returned layout is the column that holds the option rows. It is kept in options_ so
    // TDVReg can append its level row.
    options_ = layOutAnalysisDialog(
        this, ListBox1,
        {labelFor("Response:", Edit1, this), Edit1, PredictorsLabel, Memo1,
         labelFor("Row of Beginning :", Edit2, this), Edit2},
        {Button1, Button2, Button3, Button4, Button5, Button6});
    // Focus events on these two boxes reach eventFilter(), which records whether Select fills the
    // response or appends predictors.
    Edit1->installEventFilter(this);
    Memo1->installEventFilter(this);
    // The list allows several selections only once a response is set. While the response is empty,
    // one click picks a single column for it.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { updateSelectionMode(); });
    connect(Button1, &QPushButton::clicked, this, [this] { selectClicked(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { selectClicked(); });
    connect(Button2, &QPushButton::clicked, this, [this] {
        // The virtual weightSlot() is called on click, after construction has finished, so a
        // TDVReg hands over its own slot, not TBasicReg's.
        if (!RegOption) RegOption = new TRegOption(weightSlot(), this);
        RegOption->exec();
    });
    connect(Button3, &QPushButton::clicked, this, [this] {
        if (!RegResult) RegResult = new TRegResult(this);
        RegResult->exec();
    });
    connect(Button4, &QPushButton::clicked, this, [this] { TGph::showIn(RegGph, this); });
    connect(Button5, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(Button6, &QPushButton::clicked, this, [this] { cancelClicked(); });
}

TBasicReg::~TBasicReg() = default;

// Returns a reference to the file-scope pointer, so writes through it, such as those by
// TRegOption's Edit button, land in that shared slot.
QPointer<TRegWgt>& TBasicReg::weightSlot() {
    return RegWgt;
}

std::string& TBasicReg::numberFormat() {
    return regressionFormat;
}

// Each showing starts with Select aimed at the response box and brings the list's selection mode
// in line with the response box's current text.
void TBasicReg::showEvent(QShowEvent* event) {
    responseHadFocus_ = true; // the response box takes the focus
    updateSelectionMode();
    AnalysisDialog::showEvent(event);
}

bool TBasicReg::eventFilter(QObject* watched, QEvent* event) {
    // Focus entering the response box sets the flag; focus entering the predictors box clears it.
    if (event->type() == QEvent::FocusIn) responseHadFocus_ = watched == Edit1;
    return AnalysisDialog::eventFilter(watched, event);
}

void TBasicReg::updateSelectionMode() {
    ListBox1->setSelectionMode(Edit1->text().isEmpty() ? QAbstractItemView::SingleSelection
                                                       : QAbstractItemView::ExtendedSelection);
}

// Selected items are collected in list order. Example: with focus last in the response box and A
// and B selected, only A goes into the response and focus moves to the predictors. Selecting B and
// C after that appends "B\nC" on a new line after any existing text.
void TBasicReg::selectClicked() {
    std::vector<QString> chosen;
    for (int i = 0; i < ListBox1->count(); ++i)
        if (ListBox1->item(i)->isSelected()) chosen.push_back(ListBox1->item(i)->text());
    if (chosen.empty()) return;
    if (responseHadFocus_) {
        Edit1->setText(chosen.front());
        Memo1->setFocus();
        responseHadFocus_ = false;
        return;
    }
    QString text = Memo1->toPlainText();
    for (const QString& item : chosen) {
        // A newline is added only when needed, so text that already ends in a newline gets no
        // blank line.
        if (!text.isEmpty() && !text.endsWith('\n')) text += '\n';
        text += item;
    }
    Memo1->setPlainText(text);
}

std::vector<std::string> TBasicReg::predictorLines() const {
    return selectionLines(Memo1->toPlainText().toStdString());
}

// Each companion contributes only if it exists. The format is the exception: when the option box
// is present it overwrites the command's stored format, and the stored format is always used. A
// format typed once therefore persists after the option dialog is gone.
RegressionSettings TBasicReg::settings() {
    RegressionSettings s;
    if (RegOption) {
        s.useWeights = RegOption->ChkBoxUseWeights->isChecked();
        s.removeIntercept = RegOption->ChkBoxRemoveInt->isChecked();
        s.alpha = RegOption->Edit1->text().toStdString();
        numberFormat() = RegOption->Edit2->text().toStdString();
    }
    s.format = numberFormat();
    // The weight column is read whether or not "Use weights ?" is ticked; the flag and the column
    // are sent separately.
    if (QPointer<TRegWgt>& weights = weightSlot()) {
        s.weights = weights->Edit1->text().toStdString();
        s.weightsFirstRow = weights->Edit2->text().toStdString();
    }
    if (RegResult) {
        s.coefficients = RegResult->ChkBoxRegCoeff->isChecked();
        s.statistics = RegResult->ChkBoxRegStats->isChecked();
        s.residuals = RegResult->ChkBoxRes->isChecked();
        s.descriptive = RegResult->ChkBoxDescStat->isChecked();
        s.correlation = RegResult->ChkBoxCorr->isChecked();
        s.serial = RegResult->ChkBoxSerCorr->isChecked();
    }
    if (RegGph) s.graphs = RegGph->tickedKinds();
    return s;
}

void TBasicReg::runAnalysis() {
    MultipleRegressionOptions options;
    // Assigning through the base reference fills the shared regression fields; the lines below set
    // the fields specific to multiple regression.
    static_cast<RegressionSettings&>(options) = settings();
    options.response = Edit1->text().toStdString();
    options.predictors = predictorLines();
    options.firstDataRow = Edit2->text().toStdString();
    runCommand(toCommandLine(options));
}

// ---- TDVReg ----

TDVReg::TDVReg(QWidget* parent) : TBasicReg(parent) {
    // Runs after TBasicReg has built its layout, so the level row is placed at the end of
    // options_.
    setWindowTitle("Dummy - Variable Regression");
    PredictorsLabel->setText("&Predictors(optional):");
    UpDown1 = new LevelSpinBox(this);
    auto* row = new QHBoxLayout;
    row->addWidget(labelFor("Dummy - variable Level:", UpDown1, this));
    row->addWidget(UpDown1);
    row->addWidget(new QLabel("(Seasonal Only)", this));
    options_->addLayout(row);
}

TDVReg::~TDVReg() = default;

QPointer<TRegWgt>& TDVReg::weightSlot() {
    return DVRegWgt;
}

std::string& TDVReg::numberFormat() {
    return dvRegressionFormat;
}

void TDVReg::runAnalysis() {
    DummyRegressionOptions options;
    static_cast<RegressionSettings&>(options) = settings();
    options.response = Edit1->text().toStdString();
    options.predictors = predictorLines();
    options.firstDataRow = Edit2->text().toStdString();
    // Apart from the level, the run matches TBasicReg's. For example, a spin value of 4 is sent as
    // "4".
    options.level = std::to_string(UpDown1->value());
    runCommand(toCommandLine(options));
}

} // namespace tallyra
