/*
 * Dialogs for the chart types of the Graph menu. Each subclass passes its ChartKind and caption to
 * TChartTypefrm, adds its own controls to the extraButtons() row and, where it has options,
 * overrides settings(). On Ok, drawCharts asks the virtual settings() for the type's choices and
 * merges them with the table input into chart command options. It turns those options into a
 * command line and runs it. The pie dialog fixes the shared input mode and shows its own pair of
 * label modes in its place.
 */
#include "gui/charts/chart_type_dialogs.h"

#include "core/charts/chart_commands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>

namespace tallyra {

namespace {

// Sets the object name alongside the text, so each button also carries the given name.
QRadioButton* radio(const char* text, const char* name, QWidget* parent) {
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

TChartTypefrm::TChartTypefrm(ChartKind kind, const char* caption, QWidget* parent)
    : TBasicChartfrm(parent), kind_(kind) {
    setWindowTitle(caption);
    // The horizontal types name their label mode after the bottom axis.
    const QList<QRadioButton*> modes = TBasicChartfrm::RadioGroup1->findChildren<QRadioButton*>();
    for (int i = 0; i < modes.size(); ++i)
        modes[i]->setText(chartInputModeName(kind, static_cast<ChartInputMode>(i)));
}

// The base carries only the kind. Subclasses start from it and add the choices their controls
// hold.
ChartTypeSettings TChartTypefrm::settings() const {
    ChartTypeSettings s;
    s.kind = kind_;
    return s;
}

// The book and context go unused; everything the run needs travels in the command line. The dialog
// counts as done only when the outcome is Reported.
bool TChartTypefrm::drawCharts(Workbook&, const ChartInput& input, AnalysisContext&) {
    return runCommand(toCommandLine(chartCommandOptions(settings(), input))) ==
           RunOutcome::Reported;
}

THLine::THLine(QWidget* parent) : TChartTypefrm(ChartKind::HorizLine, "HorizLine", parent) {}
TArea::TArea(QWidget* parent) : TChartTypefrm(ChartKind::Area, "Area", parent) {}
TPointfrm::TPointfrm(QWidget* parent)
    : TChartTypefrm(ChartKind::Point, "Point(Scatter)", parent) {}
THBar::THBar(QWidget* parent) : TChartTypefrm(ChartKind::HorizBar, "Horizontal Bar", parent) {}
TFLine::TFLine(QWidget* parent) : TChartTypefrm(ChartKind::Stairs, "Stairs Line", parent) {}
TArrowfrm::TArrowfrm(QWidget* parent) : TChartTypefrm(ChartKind::Arrows, "Arrows", parent) {}

TBarfrm::TBarfrm(QWidget* parent)
    : TChartTypefrm(ChartKind::Bar, "Bar,Pyramid,Cylinder", parent) {
    // The three buttons share the dialog as parent, so Qt's auto-exclusivity lets only one be
    // checked. Checking RB1 means a style is always chosen.
    RB1 = radio("Bar", "RB1", this);
    RB2 = radio("Pyramid", "RB2", this);
    RB3 = radio("Cylinder", "RB3", this);
    RB1->setChecked(true);
    CheckBox1 = new QCheckBox("   Stack", this);
    CheckBox1->setObjectName("CheckBox1");
    for (QWidget* w : {static_cast<QWidget*>(RB1), static_cast<QWidget*>(RB2),
                       static_cast<QWidget*>(RB3), static_cast<QWidget*>(CheckBox1)})
        extraButtons()->addWidget(w);
    extraButtons()->addStretch();
}

ChartTypeSettings TBarfrm::settings() const {
    ChartTypeSettings s = TChartTypefrm::settings();
    // RB2 is tested before RB3. When neither is checked, the bar is a plain rectangle.
    s.barStyle = RB2->isChecked()   ? BarStyle::Pyramid
                 : RB3->isChecked() ? BarStyle::Cylinder
                                    : BarStyle::Rectangle;
    s.stack = CheckBox1->isChecked();
    return s;
}

TPiefrm::TPiefrm(QWidget* parent) : TChartTypefrm(ChartKind::Pie, "Pie", parent) {
    // The shared mode is fixed to YAxis at once. The pie's own RadioGroup1 member hides the base's
    // member of the same name, which stays reachable as TBasicChartfrm::RadioGroup1.
    fixInputMode(ChartInputMode::YAxis);
    RadioGroup1 = new QGroupBox(this);
    RadioGroup1->setObjectName("RadioGroup1");
    noLabel = new QRadioButton(chartInputModeName(ChartKind::Pie, ChartInputMode::YAxis),
                               RadioGroup1);
    withLabel = new QRadioButton(chartInputModeName(ChartKind::Pie, ChartInputMode::YWithLabel),
                                 RadioGroup1);
    noLabel->setChecked(true);
    auto* layout = new QHBoxLayout(RadioGroup1);
    layout->addWidget(noLabel);
    layout->addWidget(withLabel);
    extraButtons()->addWidget(RadioGroup1);
    extraButtons()->addStretch();
    // toggled fires both on checking and on unchecking. Watching noLabel alone therefore catches a
    // switch either way, since the two buttons are exclusive within the group.
    connect(noLabel, &QRadioButton::toggled, this, [this] { applyMode(); });
    // Sets the initial YAxis mode and the grid header before the dialog is first shown.
    applyMode();
}

void TPiefrm::applyMode() {
    setInputMode(withLabel->isChecked() ? ChartInputMode::YWithLabel : ChartInputMode::YAxis);
    // The pie's single column holds values.
    StringGrid1->horizontalHeaderItem(1)->setText("Value");
}

void TPiefrm::showEvent(QShowEvent* event) {
    TChartTypefrm::showEvent(event);
    // Reapplied on each show, so the mode and header match the radio buttons whenever the dialog
    // appears again.
    applyMode();
}

TShapefrm::TShapefrm(QWidget* parent) : TChartTypefrm(ChartKind::Shapes, "Shapes", parent) {
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    // Filled in kShapeStyles order, so combo index i maps back to kShapeStyles[i] in settings().
    for (ShapeStyle style : kShapeStyles)
        ComboBox1->addItem(shapeStyleName(style));
    auto* label = new QLabel("Shape Style :", this);
    label->setBuddy(ComboBox1);
    extraButtons()->addWidget(label);
    extraButtons()->addWidget(ComboBox1);
    extraButtons()->addStretch();
}

ChartTypeSettings TShapefrm::settings() const {
    ChartTypeSettings s = TChartTypefrm::settings();
    // currentIndex() is -1 when nothing is selected; the clamp falls back to the first style.
    s.shapeStyle = kShapeStyles[std::max(0, ComboBox1->currentIndex())];
    return s;
}

} // namespace tallyra
