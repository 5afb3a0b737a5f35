/*
 * Builds six smoothing and decomposition dialogs on a shared base. The base lays out the variable
 * list, the first-row box, the forecast boxes and five buttons, and each subclass then inserts its
 * own option widgets. Each subclass's runAnalysis reads the boxes into its options struct, asks
 * the core check function whether they pass while the dialog is open, and passes that verdict and
 * the built command line to runChecked. runChecked runs the command after the dialog has closed,
 * announces a workbook change when a storage dialog existed and the run reported, and reopens the
 * dialog on request. The storage and graph dialogs sit in guarded pointers that are read only when
 * set.
 */
#include "gui/stats/timeseries/smoothing_dialogs.h"

#include "core/stats/timeseries/decomposition.h"
#include "core/stats/timeseries/exponential_smoothing.h"
#include "core/stats/timeseries/moving_average.h"
#include "core/stats/timeseries/smoothing_commands.h"
#include "core/stats/timeseries/trend.h"
#include "core/stats/timeseries/winters.h"
#include "gui/dialogs/dialog_controls.h"
#include "gui/dialogs/dialog_registry.h"
#include "gui/workspace.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tallyra {

// The keys are the class names, so each dialog is looked up by the same string as its type.
void registerSmoothingDialogs(DialogRegistry& registry) {
    registry.add("TTrend", [](QWidget* p) { return new TTrend(p); });
    registry.add("TMovAvg", [](QWidget* p) { return new TMovAvg(p); });
    registry.add("TSgExpSM", [](QWidget* p) { return new TSgExpSM(p); });
    registry.add("TDbExpSM", [](QWidget* p) { return new TDbExpSM(p); });
    registry.add("TWMtd", [](QWidget* p) { return new TWMtd(p); });
    registry.add("TDecomp", [](QWidget* p) { return new TDecomp(p); });
}

// ---- TTimeSeriesDialog ----

TTimeSeriesDialog::TTimeSeriesDialog(const QString& caption, const QString& storageCaption,
                                     const QStringList& storageBoxes,
                                     std::vector<std::string> storageItems, QWidget* parent)
    : AnalysisDialog(parent), storageCaption_(storageCaption), storageBoxes_(storageBoxes),
      storageItems_(std::move(storageItems)) {
    setWindowTitle(caption);
    ListBox1 = makeColumnList(this, false);
    Edit1 = makeEdit("Edit1", "", this);
    Edit2 = makeEdit("Edit2", "2", this);
    CheckBox1 = new QCheckBox("Generate forecasts", this);
    CheckBox1->setObjectName("CheckBox1");
    Edit3 = makeEdit("Edit3", "", this);
    Edit4 = makeEdit("Edit4", "", this);
    Label3 = labelFor("Number of forecasts :", Edit3, this);
    Label4 = labelFor("Starting from origin :", Edit4, this);
    Button1 = makeButton("&Select", "Button1", this);
    Button2 = makeButton("&Ok", "Button2", this);
    Button3 = makeButton("&Cancel", "Button3", this);
    Button4 = makeButton("S&torage", "Button4", this);
    Button5 = makeButton("&Graphs", "Button5", this);
    // options_ is the column that receives the subclasses' widgets. The forecast widgets are
    // appended to it just below, so widgets that subclasses insert later from slot 0 land at the
    // top of options_, ahead of the forecast widgets.
    options_ = layOutAnalysisDialog(this, ListBox1,
                                    {labelFor("Variable :", Edit1, this), Edit1,
                                     labelFor("Row of Beginning:", Edit2, this), Edit2},
                                    {Button1, Button2, Button3, Button4, Button5});
    for (QWidget* w : std::initializer_list<QWidget*>{CheckBox1, Label3, Edit3, Label4, Edit4})
        options_->addWidget(w);
    // toggled fires only on a change and the box starts unticked, so without this call the
    // forecast boxes would stay enabled until the first tick.
    forecastsToggled(false);
    setColumnList(ListBox1, Edit1);
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) { forecastsToggled(on); });
    // Select copies only an item that is both current and selected; a current row that has been
    // deselected leaves Edit1 as it was.
    connect(Button1, &QPushButton::clicked, this, [this] {
        QListWidgetItem* item = ListBox1->currentItem();
        if (item && item->isSelected()) Edit1->setText(item->text());
    });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { Edit1->setText(item->text()); });
    connect(Button2, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(Button3, &QPushButton::clicked, this, [this] { cancelClicked(); });
    // storeItems maps the ticked boxes back onto storageItems_ by position, so storageBoxes_ and
    // storageItems_ must list the same series in the same order.
    connect(Button4, &QPushButton::clicked, this,
            [this] { TStorageDialog::showIn(St, storageCaption_, storageBoxes_, this); });
    connect(Button5, &QPushButton::clicked, this, [this] { TGph::showIn(Gph, this); });
}

// Only the enabled state changes: text typed into Edit3 and Edit4 is kept while they are disabled,
// and forecastCount and forecastOrigin still return it.
void TTimeSeriesDialog::forecastsToggled(bool on) {
    // Disabled boxes take the style's grey background.
    for (QWidget* w : std::initializer_list<QWidget*>{Label3, Edit3, Label4, Edit4})
        w->setEnabled(on);
}

// The label and the box take consecutive insertion slots, so each pair stays together and pairs
// appear in the order they are added.
QLineEdit* TTimeSeriesDialog::addOptionBox(const QString& label, const char* name,
                                           const QString& text) {
    QLineEdit* box = makeEdit(name, text, this);
    addOptionWidget(labelFor(label, box, this));
    addOptionWidget(box);
    return box;
}

void TTimeSeriesDialog::addOptionWidget(QWidget* widget) {
    // optionCount_ counts only widgets added here, so each new one goes right after the previous
    // subclass widget. For example, TSgExpSM fills slots 0 to 5 with the weight label and box, a
    // label, the count label and box, and a final label.
    options_->insertWidget(optionCount_++, widget);
}

// These return the raw, untrimmed text; judging it is left to the core check functions.
std::string TTimeSeriesDialog::variable() const {
    return Edit1->text().toStdString();
}
std::string TTimeSeriesDialog::firstDataRow() const {
    return Edit2->text().toStdString();
}
std::string TTimeSeriesDialog::forecastCount() const {
    return Edit3->text().toStdString();
}
std::string TTimeSeriesDialog::forecastOrigin() const {
    return Edit4->text().toStdString();
}

// Each ticked index is looked up with at(), so an index past storageItems_ throws
// std::out_of_range. For example, in TTrend box 1 ("Residuals (detrended data)") yields
// "residuals". With no storage dialog the list is empty.
std::vector<std::string> TTimeSeriesDialog::storeItems() const {
    std::vector<std::string> items;
    if (St)
        for (int index : St->tickedSeries())
            items.push_back(storageItems_.at(static_cast<std::size_t>(index)));
    return items;
}

// Empty when no graph dialog exists.
std::vector<std::string> TTimeSeriesDialog::graphs() const {
    return Gph ? Gph->tickedKinds() : std::vector<std::string>{};
}

void TTimeSeriesDialog::runChecked(bool checked, CommandLine command) {
    // A failed check runs nothing, and the dialog is neither closed nor run.
    if (!checked) return;
    // Whether storage exists is read now and captured by value, so the deferred run never consults
    // St after the dialog has closed.
    const bool stores = storageExists();
    runAfterClose([this, command = std::move(command), stores] {
        const RunOutcome outcome = runCommand(command);
        // The workbook is announced as changed only when a storage dialog existed and the run
        // reported; otherwise the run is not treated as having written to the sheet.
        if (stores && outcome == RunOutcome::Reported)
            if (Workbook* book = activeWorkbook()) workspace().workbookChanged(*book);
        // A refused column or origin reopens this same dialog for correction.
        if (outcome == RunOutcome::ShowDialogAgain) showAgain();
    });
}

// ---- the six dialogs ----

TTrend::TTrend(QWidget* parent)
    : TTimeSeriesDialog("Trend Analysis", "Trend Analysis - Storage",
                        {"Fits (trend line)", "Residuals (detrended data)", "Forecasts"},
                        {"fits", "residuals", "forecasts"}, parent) {
    // The four radio buttons share the group as parent, and Qt radio buttons are auto-exclusive
    // among siblings, so ticking one unticks the others.
    auto* group = new QGroupBox("Model Type :", this);
    group->setObjectName("RadioGroup1");
    auto* layout = new QVBoxLayout(group);
    const char* items[] = {"Linear", "Quadratic", "Power", "Exponential"};
    for (int i = 0; i < 4; ++i) {
        RadioGroup1[i] = new QRadioButton(items[i], group);
        layout->addWidget(RadioGroup1[i]);
    }
    // Linear starts checked, so one model is always chosen.
    RadioGroup1[0]->setChecked(true);
    addOptionWidget(group);
}

// The same pattern runs in all six dialogs. The boxes are read into the options, and the command
// line is built even when the check fails; runChecked then discards it.
void TTrend::runAnalysis() {
    TrendOptions o;
    o.variable = variable();
    o.firstDataRow = firstDataRow();
    for (int i = 0; i < 4; ++i)
        if (RadioGroup1[i]->isChecked()) o.model = trendModelNames()[static_cast<std::size_t>(i)];
    o.forecasts = CheckBox1->isChecked();
    o.forecastCount = forecastCount();
    o.forecastOrigin = forecastOrigin();
    o.storage = storageExists();
    o.store = storeItems();
    o.graphs = graphs();
    runChecked(checkTrendOptions(o, context()), toCommandLine(o));
}

TMovAvg::TMovAvg(QWidget* parent)
    : TTimeSeriesDialog("Moving Average", "Moving Average - Storage ",
                        {"Moving averages", "Fits", "Residuals", "Forecasts"},
                        {"averages", "fits", "residuals", "forecasts"}, parent) {
    Edit5 = addOptionBox("MA length :", "Edit5", "");
}

void TMovAvg::runAnalysis() {
    MovingAverageOptions o;
    o.variable = variable();
    o.firstDataRow = firstDataRow();
    o.length = Edit5->text().toStdString();
    o.forecasts = CheckBox1->isChecked();
    o.forecastCount = forecastCount();
    o.forecastOrigin = forecastOrigin();
    o.storage = storageExists();
    o.store = storeItems();
    o.graphs = graphs();
    runChecked(checkMovingAverageOptions(o, context()), toCommandLine(o));
}

TSgExpSM::TSgExpSM(QWidget* parent)
    : TTimeSeriesDialog("Single Exponential Smoothing", "Single Exponential Smoothing - Storage",
                        {"Smoothed data", "Fits", "Residuals", "Forecasts"},
                        {"smoothed", "fits", "residuals", "forecasts"}, parent) {
    // Both weights default to 0.2, and the initial count defaults to 6.
    Edit5 = addOptionBox("Weight :", "Edit5", "0.2");
    addOptionWidget(new QLabel("Set initial smoothed value :", this));
    // The label, box and trailing "observations" label read as one sentence around the count box.
    Edit6 = addOptionBox("Use average of first ", "Edit6", "6");
    addOptionWidget(new QLabel("observations", this));
}

void TSgExpSM::runAnalysis() {
    SingleExpOptions o;
    o.variable = variable();
    o.firstDataRow = firstDataRow();
    o.weight = Edit5->text().toStdString();
    o.initialCount = Edit6->text().toStdString();
    o.forecasts = CheckBox1->isChecked();
    o.forecastCount = forecastCount();
    o.forecastOrigin = forecastOrigin();
    o.storage = storageExists();
    o.store = storeItems();
    o.graphs = graphs();
    runChecked(checkSingleExpOptions(o, context()), toCommandLine(o));
}

TDbExpSM::TDbExpSM(QWidget* parent)
    : TTimeSeriesDialog(
          "Double Exponential Smoothing", "Double Exponential Smoothing - Storage",
          {"Smoothed data", "Level estimates", "Trend estimates", "Fits", "Residuals", "Forecasts"},
          {"smoothed", "level", "trend", "fits", "residuals", "forecasts"}, parent) {
    addOptionWidget(new QLabel("Weight to use in smoothing :", this));
    Edit5 = addOptionBox("for level", "Edit5", "0.2");
    Edit6 = addOptionBox("for trend", "Edit6", "0.2");
}

void TDbExpSM::runAnalysis() {
    DoubleExpOptions o;
    o.variable = variable();
    o.firstDataRow = firstDataRow();
    o.levelWeight = Edit5->text().toStdString();
    o.trendWeight = Edit6->text().toStdString();
    o.forecasts = CheckBox1->isChecked();
    o.forecastCount = forecastCount();
    o.forecastOrigin = forecastOrigin();
    o.storage = storageExists();
    o.store = storeItems();
    o.graphs = graphs();
    runChecked(checkDoubleExpOptions(o, context()), toCommandLine(o));
}

TWMtd::TWMtd(QWidget* parent)
    : TTimeSeriesDialog(
          "Winters' Method (Multiplicative Version) ", "Winters' Method - Storage",
          {"Smoothed data", "Level estimates", "Trend estimates", "Seasonal estimates", "Fits",
           "Residuals", "Forecasts"},
          {"smoothed", "level", "trend", "seasonal", "fits", "residuals", "forecasts"}, parent) {
    // Edit7 is added first, so the season length sits above the three weights whatever the field
    // numbering suggests.
    Edit7 = addOptionBox("Seasonal length :", "Edit7", "");
    addOptionWidget(new QLabel("Weight to use in smoothing :", this));
    Edit5 = addOptionBox("Level :", "Edit5", "0.2");
    Edit6 = addOptionBox("Trend :", "Edit6", "0.2");
    Edit8 = addOptionBox("Seasonal :", "Edit8", "0.2");
}

void TWMtd::runAnalysis() {
    WintersOptions o;
    o.variable = variable();
    o.firstDataRow = firstDataRow();
    o.seasonLength = Edit7->text().toStdString();
    o.levelWeight = Edit5->text().toStdString();
    o.trendWeight = Edit6->text().toStdString();
    o.seasonalWeight = Edit8->text().toStdString();
    o.forecasts = CheckBox1->isChecked();
    o.forecastCount = forecastCount();
    o.forecastOrigin = forecastOrigin();
    o.storage = storageExists();
    o.store = storeItems();
    o.graphs = graphs();
    runChecked(checkWintersOptions(o, context()), toCommandLine(o));
}

TDecomp::TDecomp(QWidget* parent)
    : TTimeSeriesDialog(
          "Decomposition", "Decomposition - Storage",
          {"Trend Line", "Detrended data", "Seasonals", "Seasonally adjusted data", "Fits",
           "Residuals", "Forecasts"},
          {"trend-line", "detrended", "seasonals", "adjusted", "fits", "residuals", "forecasts"},
          parent) {
    // The season length starts empty, so the user must type one for the check to judge.
    Edit5 = addOptionBox("Seasonal length :", "Edit5", "");
}

void TDecomp::runAnalysis() {
    DecompositionOptions o;
    o.variable = variable();
    o.firstDataRow = firstDataRow();
    o.seasonLength = Edit5->text().toStdString();
    o.forecasts = CheckBox1->isChecked();
    o.forecastCount = forecastCount();
    o.forecastOrigin = forecastOrigin();
    o.storage = storageExists();
    o.store = storeItems();
    o.graphs = graphs();
    runChecked(checkDecompositionOptions(o, context()), toCommandLine(o));
}

} // namespace tallyra
