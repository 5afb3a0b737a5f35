/*
 * Registers and builds four quality-control dialogs: a Pareto chart, normal and Weibull
 * probability plots, and a capability analysis. Each dialog copies its boxes' text into an options
 * struct, turns that into a command line and runs it. It calls accept only when runCommand returns
 * RunOutcome::Reported, so any other outcome leaves it open for correction. The Pareto and
 * capability dialogs track which box the next Select fills. The capability dialog also passes on
 * the histogram attributes dialog's interval count when one was chosen there.
 */
#include "gui/stats/qc/qc_more_dialogs.h"

#include "core/stats/qc/capability.h"
#include "core/stats/qc/pareto.h"
#include "core/stats/qc/probability_plot.h"
#include "core/stats/qc/qc_more_commands.h"
#include "gui/dialogs/dialog_controls.h"
#include "gui/charts/histogram_attributes_dialog.h"
#include "gui/dialogs/dialog_registry.h"

#include <QEvent>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace tallyra {

void registerQcMoreDialogs(DialogRegistry& registry) {
    // Keys are the class names, and each lambda builds a new dialog under the given parent.
    registry.add("TPrt", [](QWidget* p) { return new TPrt(p); });
    registry.add("TNPP", [](QWidget* p) { return new TNPP(p); });
    registry.add("TWPP", [](QWidget* p) { return new TWPP(p); });
    registry.add("TCAPA", [](QWidget* p) { return new TCAPA(p); });
}

// ---- TPrt ----

TPrt::TPrt(QWidget* parent) : AnalysisDialog(parent) {
    setWindowTitle("Pareto Chart");
    ListBox1 = makeColumnList(this, false);
    RadioButton1 = new QRadioButton("Chart defects data in :", this);
    RadioButton2 = new QRadioButton("Chart defects table", this);
    // Raw-data mode is the default, so the modeChosen call below disables the label and frequency
    // boxes at start.
    RadioButton1->setChecked(true);
    Edit1 = makeEdit("Edit1", "", this);
    LabelEdit = makeEdit("LabelEdit", "", this);
    FreqEdit = makeEdit("FreqEdit", "", this);
    Edit2 = makeEdit("Edit2", "2", this);
    Button1 = makeButton("&Select", "Button1", this);
    Button2 = makeButton("&Ok", "Button2", this);
    Button3 = makeButton("&Cancel", "Button3", this);
    layOutAnalysisDialog(this, ListBox1,
                         {RadioButton1, Edit1, RadioButton2, labelFor("Label in :", LabelEdit, this),
                          LabelEdit, labelFor("Frequencies in :", FreqEdit, this), FreqEdit,
                          labelFor("Row of Beginning:", Edit2, this), Edit2},
                         {Button1, Button2, Button3});
    setColumnList(ListBox1, Edit1);
    // Starting at the label box means the first Select in table mode fills the labels and the next
    // one fills the frequencies.
    selectTarget_ = LabelEdit;
    modeChosen();
    connect(RadioButton1, &QRadioButton::toggled, this, [this] { modeChosen(); });
    connect(Button1, &QPushButton::clicked, this, [this] { selectClicked(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { selectClicked(); });
    connect(Button2, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(Button3, &QPushButton::clicked, this, [this] { cancelClicked(); });
}

void TPrt::modeChosen() {
    const bool table = RadioButton2->isChecked();
    Edit1->setEnabled(!table);
    LabelEdit->setEnabled(table);
    FreqEdit->setEnabled(table);
    // Entering table mode restarts the label/frequency alternation at the label box. Leaving it
    // does not touch selectTarget_, which raw mode never reads.
    if (table) {
        selectTarget_ = LabelEdit;
        LabelEdit->setFocus();
    }
}

void TPrt::selectClicked() {
    QListWidgetItem* item = ListBox1->currentItem();
    // Does nothing when no item is current or the current item is not selected.
    if (!item || !item->isSelected())
        return;
    if (!RadioButton2->isChecked()) {
        Edit1->setText(item->text());
        return;
    }
    selectTarget_->setText(item->text());
    // For example, in table mode one Select fills LabelEdit and moves focus to FreqEdit; the next
    // Select fills FreqEdit and moves back to LabelEdit.
    selectTarget_ = selectTarget_ == LabelEdit ? FreqEdit : LabelEdit;
    selectTarget_->setFocus();
}

void TPrt::runAnalysis() {
    // The first field is the table-mode flag; every box's text goes in as it stands.
    ParetoOptions options{RadioButton2->isChecked(), Edit1->text().toStdString(),
                          LabelEdit->text().toStdString(), FreqEdit->text().toStdString(),
                          Edit2->text().toStdString()};
    BusyCursor busy;
    if (runCommand(toCommandLine(options)) == RunOutcome::Reported)
        accept();
}

// ---- TNPP, TWPP ----

TNPP::TNPP(QWidget* parent) : TSgBasicfrm(parent) {
    setWindowTitle("Probability Plot -  Normal");
    // TWPP inherits this constructor, so both plots hide the base form's Button5.
    Button5->hide();
}

void TNPP::runAnalysis() {
    const ProbabilityPlotOptions options{Edit1->text().toStdString(), Edit2->text().toStdString()};
    // commandFor is virtual, so TWPP reuses this method and only changes which command builder is
    // used.
    if (runCommand(commandFor(options)) == RunOutcome::Reported)
        accept();
}

CommandLine TNPP::commandFor(const ProbabilityPlotOptions& options) const {
    return toNormalPlotCommand(options);
}

TWPP::TWPP(QWidget* parent) : TNPP(parent) { setWindowTitle("Probability Plot -  Weibull"); }

CommandLine TWPP::commandFor(const ProbabilityPlotOptions& options) const {
    return toWeibullPlotCommand(options);
}

// ---- TCAPA ----

TCAPA::TCAPA(QWidget* parent) : AnalysisDialog(parent) {
    setWindowTitle("Capability Analysis (Normal Distribution)");
    ListBox1 = makeColumnList(this, false);
    Edit1 = makeEdit("Edit1", "", this);
    SgSize = makeEdit("SgSize", "", this);
    LB = makeEdit("LB", "", this);
    UB = makeEdit("UB", "", this);
    HmEdit = makeEdit("HmEdit", "", this);
    HsEdit = makeEdit("HsEdit", "", this);
    BgRow = makeEdit("BgRow", "2", this);
    Button1 = makeButton("&Select", "Button1", this);
    Button2 = makeButton("&Ok", "Button2", this);
    Button3 = makeButton("&Cancel", "Button3", this);
    layOutAnalysisDialog(
        this, ListBox1,
        {labelFor("Data :", Edit1, this), Edit1, labelFor("Subgroup size :", SgSize, this), SgSize,
         new QLabel("(use a constant or an ID column)", this), labelFor("Lower spec :", LB, this),
         LB, labelFor("Upper spec :", UB, this), UB, labelFor("Historical mean :", HmEdit, this),
         HmEdit, new QLabel("(Optional)", this), labelFor("Historical sigma :", HsEdit, this),
         HsEdit, new QLabel("(Optional)", this), labelFor("Row of Beginning:", BgRow, this), BgRow},
        {Button1, Button2, Button3});
    setColumnList(ListBox1, Edit1);
    current_ = Edit1;
    // Focus-in events on these two boxes update current_, so Select fills whichever of them had
    // the focus last.
    for (QLineEdit* box : {Edit1, SgSize})
        box->installEventFilter(this);
    connect(Button1, &QPushButton::clicked, this, [this] { selectClicked(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { selectClicked(); });
    connect(Button2, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(Button3, &QPushButton::clicked, this, [this] { cancelClicked(); });
}

bool TCAPA::eventFilter(QObject* watched, QEvent* event) {
    // Only FocusIn changes current_; every event still goes on to the base filter.
    if (event->type() == QEvent::FocusIn)
        current_ = qobject_cast<QLineEdit*>(watched);
    return AnalysisDialog::eventFilter(watched, event);
}

void TCAPA::selectClicked() {
    QListWidgetItem* item = ListBox1->currentItem();
    if (!item || !item->isSelected())
        return;
    current_->setText(item->text());
    // After each fill Select moves to the other box: data, then subgroup size, then data again.
    current_ = current_ == Edit1 ? SgSize : Edit1;
    current_->setFocus();
}

void TCAPA::runAnalysis() {
    CapabilityOptions options{Edit1->text().toStdString(), SgSize->text().toStdString(),
                              LB->text().toStdString(),    UB->text().toStdString(),
                              HmEdit->text().toStdString(), HsEdit->text().toStdString(),
                              BgRow->text().toStdString(), ""};
    // The histogram's number of intervals, once chosen in its attributes.
    if (THisAttb* attributes = THisAttb::instance(); attributes && attributes->attributes().chosenIntervals)
        options.intervals = std::to_string(attributes->attributes().intervals);
    BusyCursor busy;
    if (runCommand(toCommandLine(options)) == RunOutcome::Reported)
        accept();
}

} // namespace tallyra
