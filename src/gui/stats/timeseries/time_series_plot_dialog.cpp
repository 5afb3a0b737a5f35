/*
 * Builds the Time Series Plot dialog on the shared single-variable base. It adds an index/calendar
 * choice, a calendar-label list filled from calendarLabelNames(), and start day, month and year
 * boxes. labelChoiceChanged enables the list and each box only when the current choice and list
 * item use them; it runs on each change and once at construction. runAnalysis reads every box and
 * runs the command with the dialog open, closing it only when the run reports.
 */
#include "gui/stats/timeseries/time_series_plot_dialog.h"

#include "core/stats/timeseries/correlogram_commands.h"
#include "core/stats/timeseries/time_series_plot.h"
#include "gui/dialogs/dialog_controls.h"
#include "gui/dialogs/dialog_registry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tallyra {

void registerTimeSeriesPlotDialog(DialogRegistry& registry) {
    registry.add("TTSPlot", [](QWidget* p) { return new TTSPlot(p); });
}

TTSPlot::TTSPlot(QWidget* parent) : TSgBasicfrm(parent) {
    setWindowTitle("Time Series Plot");
    // hide() keeps the widget alive, so base code that refers to Button5 still finds it.
    Button5->hide();
    RadioButton1 = new QRadioButton("Index", this);
    RadioButton1->setObjectName("RadioButton1");
    RadioButton2 = new QRadioButton("Calendar :", this);
    RadioButton2->setObjectName("RadioButton2");
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    for (const std::string& name : calendarLabelNames())
        ComboBox1->addItem(QString::fromStdString(name));
    Edit3 = makeEdit("Edit3", "", this);
    Edit4 = makeEdit("Edit4", "", this);
    Edit5 = makeEdit("Edit5", "", this);
    QVBoxLayout* options = optionsLayout();
    options->addWidget(RadioButton1);
    options->addWidget(RadioButton2);
    options->addWidget(ComboBox1);
    options->addWidget(labelFor("Start   Day :", Edit3, this));
    options->addWidget(Edit3);
    options->addWidget(labelFor("Month :", Edit4, this));
    options->addWidget(Edit4);
    options->addWidget(labelFor("Year :", Edit5, this));
    options->addWidget(Edit5);
    RadioButton1->setChecked(true);
    // The two radio buttons are exclusive, so any change of choice also toggles RadioButton2; one
    // connection covers both buttons.
    connect(RadioButton2, &QRadioButton::toggled, this, [this] { labelChoiceChanged(); });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { labelChoiceChanged(); });
    // setChecked ran before these connections, so the initial enabled state must be set by hand
    // here.
    labelChoiceChanged();
}

void TTSPlot::labelChoiceChanged() {
    const bool calendar = RadioButton2->isChecked();
    // The list index is cast straight to CalendarLabels, so the order of calendarLabelNames() must
    // match the enum's order. For example, DayMonth enables Edit3 and Edit4 but leaves Edit5
    // disabled.
    const auto kind = static_cast<CalendarLabels>(ComboBox1->currentIndex());
    ComboBox1->setEnabled(calendar);
    Edit3->setEnabled(calendar && (kind == CalendarLabels::Day || kind == CalendarLabels::DayMonth ||
                                   kind == CalendarLabels::DayMonthYear));
    Edit4->setEnabled(calendar && (kind == CalendarLabels::Month ||
                                   kind == CalendarLabels::DayMonth ||
                                   kind == CalendarLabels::DayMonthYear));
    Edit5->setEnabled(calendar &&
                      (kind == CalendarLabels::Year || kind == CalendarLabels::DayMonthYear));
}

// Disabled boxes are still read and passed on. No separate check runs first; any outcome other
// than Reported leaves the dialog open.
void TTSPlot::runAnalysis() {
    TimeSeriesPlotOptions o;
    o.variable = Edit1->text().toStdString();
    o.firstDataRow = Edit2->text().toStdString();
    o.calendar = RadioButton2->isChecked();
    o.labels = ComboBox1->currentText().toStdString();
    o.day = Edit3->text().toStdString();
    o.month = Edit4->text().toStdString();
    o.year = Edit5->text().toStdString();
    if (runCommand(toCommandLine(o)) == RunOutcome::Reported)
        accept();
}

} // namespace tallyra
