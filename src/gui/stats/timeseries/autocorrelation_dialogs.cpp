/*
 * Builds the autocorrelation, autocovariance and partial autocorrelation dialogs on the
 * single-variable base dialog and turns their entries into a command. TAcf adds the lag choice,
 * the lag box and the store box, and gathers everything in runAnalysis. It checks the variable
 * first, then the lag entry, and only then runs the command after the dialog closes. The two
 * descendants change captions and override commandFor, the one step that decides which command the
 * shared options become.
 */
#include "gui/stats/timeseries/autocorrelation_dialogs.h"

#include "core/stats/timeseries/correlogram.h"
#include "core/stats/timeseries/correlogram_commands.h"
#include "gui/dialogs/dialog_registry.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tallyra {

void registerAutocorrelationDialogs(DialogRegistry& registry) {
    registry.add("TAcf", [](QWidget* p) { return new TAcf(p); });
    registry.add("TAtCov", [](QWidget* p) { return new TAtCov(p); });
    registry.add("TPacf", [](QWidget* p) { return new TPacf(p); });
}

// ---- TAcf ----

TAcf::TAcf(QWidget* parent) : TSgBasicfrm(parent) {
    setWindowTitle("Autocorrelation");
    Button5->setText("&Graphs");
    RadioButton1 = new QRadioButton("Default number of lags", this);
    RadioButton1->setObjectName("RadioButton1");
    RadioButton2 = new QRadioButton("Number of lags:", this);
    RadioButton2->setObjectName("RadioButton2");
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName("Edit3");
    CheckBox1 = new QCheckBox("Store ACF", this);
    CheckBox1->setObjectName("CheckBox1");
    optionsLayout()->addWidget(RadioButton1);
    optionsLayout()->addWidget(RadioButton2);
    optionsLayout()->addWidget(Edit3);
    optionsLayout()->addWidget(CheckBox1);
    RadioButton1->setChecked(true);
    // Only RadioButton2's toggle is watched. The two radio buttons share a parent and are
    // auto-exclusive, so checking either one toggles it.
    connect(RadioButton2, &QRadioButton::toggled, this, [this] { lagChoiceChanged(); });
    // Called once directly because the setChecked above ran before the connection existed; this
    // leaves the lag box disabled at the start.
    lagChoiceChanged();
}

// The lag box takes input only while its choice is selected.
void TAcf::lagChoiceChanged() {
    Edit3->setEnabled(RadioButton2->isChecked());
}

void TAcf::graphyClicked() {
    TGph::showIn(AcfGph, this);
}

CommandLine TAcf::commandFor(const AutocorrelationOptions& options) const {
    return toCommandLine(options);
}

void TAcf::runAnalysis() {
    if (!validateVariable())
        return;
    AutocorrelationOptions o;
    o.variable = Edit1->text().toStdString();
    o.firstDataRow = Edit2->text().toStdString();
    // The flag is true when a custom lag count is chosen. The box's text goes along either way,
    // even while the box is disabled.
    o.numberOfLags = RadioButton2->isChecked();
    o.lags = Edit3->text().toStdString();
    o.store = CheckBox1->isChecked();
    if (AcfGph)
        o.graphs = AcfGph->tickedKinds();
    if (!checkLagEntry(o.numberOfLags, o.lags, context()))
        return;
    // commandFor is virtual, so TAtCov and TPacf each build their own command from these same
    // options.
    runCommandAfterClose(commandFor(o));
}

// ---- TAtCov ----

TAtCov::TAtCov(QWidget* parent) : TAcf(parent) {
    setWindowTitle("Autocovariance ");
    CheckBox1->setText("Store AutoCov");
}

CommandLine TAtCov::commandFor(const AutocorrelationOptions& options) const {
    AutocovarianceOptions o;
    // Copies the shared fields through the base reference; any fields that exist only for
    // autocovariance keep their defaults.
    static_cast<AutocorrelationOptions&>(o) = options;
    return toCommandLine(o);
}

// ---- TPacf ----

TPacf::TPacf(QWidget* parent) : TAcf(parent) {
    setWindowTitle("Partial autocorrelation");
    CheckBox1->setText("Store PACF");
    // The lag controls are only hidden. runAnalysis still reads and checks them with RadioButton1
    // checked, while the command built below takes no lag fields.
    RadioButton1->hide();
    RadioButton2->hide();
    Edit3->hide();
}

CommandLine TPacf::commandFor(const AutocorrelationOptions& options) const {
    return toCommandLine(PartialAutocorrelationOptions{options.variable, options.firstDataRow,
                                                       options.store, options.graphs});
}

} // namespace tallyra
