/*
 * Builds the modal chart options dialog and keeps one shared instance in a file-local QPointer.
 * showShared creates the dialog on first use and runs it with exec(). Ok accepts it and leaves the
 * instance alive with its choices. The overridden reject (Cancel, Escape) clears the pointer and
 * schedules deletion, so the next showShared starts from the defaults. options() reads the widgets
 * into a ChartOptions value. Clicking overlay fills the target list from the current workspace's
 * window captions and shows it. Turning on separate pages hides the list again, whether the user
 * does it or chartWindowClosed does.
 */
#include "gui/charts/chart_options_dialog.h"

#include "core/analysis/context.h"
#include "gui/workspace.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tallyra {

namespace {

// A QPointer becomes null when the dialog is deleted, so instance() never hands out a destroyed
// dialog.
QPointer<TChartOpt> sharedInstance;

QComboBox* baseBox(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    // Editable, so any base can be typed in; options() takes the text as it stands, without
    // checking it.
    box->setEditable(true);
    // The offered bases are 10, 2 and e.
    box->addItems({"10", "2", "2.71828182845905"});
    box->setCurrentIndex(0);
    return box;
}

// A titled group of two exclusive choices, the second followed by `extra`.
QGroupBox* choiceGroup(const QString& title, QRadioButton* first, QRadioButton* second,
                       QWidget* extra) {
    auto* group = new QGroupBox(title);
    // Parented to the group box, so the group box owns it. It makes the two buttons exclusive as a
    // pair.
    auto* buttons = new QButtonGroup(group);
    buttons->addButton(first);
    buttons->addButton(second);
    auto* layout = new QGridLayout(group);
    layout->addWidget(first, 0, 0);
    layout->addWidget(second, 1, 0);
    layout->addWidget(extra, 1, 1);
    // The first choice starts checked: no transformation, and separate pages.
    first->setChecked(true);
    return group;
}

QRadioButton* radio(const QString& text, const char* name) {
    auto* button = new QRadioButton(text);
    button->setObjectName(name);
    return button;
}

} // namespace

TChartOpt::TChartOpt(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Chart Option");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    RB1 = radio("None", "RB1");
    RB2 = radio("Logarithm", "RB2");
    ComboBox2 = baseBox(this, "ComboBox2");
    RB3 = radio("None", "RB3");
    RB4 = radio("Logarithm", "RB4");
    ComboBox3 = baseBox(this, "ComboBox3");
    RB5 = radio("Each graph on a separate page", "RB5");
    RB6 = radio("Overlay graphs on the same page", "RB6");
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setMinimumContentsLength(24);
    // Hidden until overlay is chosen; fillOverlayList shows it.
    ComboBox1->hide();
    MarkChk = new QCheckBox("Marks", this);
    MarkChk->setObjectName("MarkChk");
    AniChk = new QCheckBox("Animation", this);
    AniChk->setObjectName("AniChk");

    auto* misc = new QGroupBox("Miscellaneous function:");
    auto* miscLayout = new QHBoxLayout(misc);
    miscLayout->addWidget(MarkChk);
    miscLayout->addWidget(AniChk);

    Button1 = new QPushButton("&Ok", this);
    Button1->setObjectName("Button1");
    Button2 = new QPushButton("&Cancel", this);
    Button2->setObjectName("Button2");
    // Ok goes to the base accept, so the shared instance survives with its settings.
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    // Cancel goes through the overridden reject, which discards the dialog.
    connect(Button2, &QPushButton::clicked, this, &TChartOpt::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(choiceGroup("Transformation fo X Axis:", RB1, RB2, ComboBox2));
    layout->addWidget(choiceGroup("Transformation for Y Axis:", RB3, RB4, ComboBox3));
    layout->addWidget(choiceGroup("Generation of Multiple Graphs:", RB5, RB6, ComboBox1));
    layout->addWidget(misc);
    layout->addLayout(buttons);
    // A fixed size lets the dialog grow and shrink as the target list is shown and hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Connected to clicked rather than toggled, so the list is refilled on every click, even when
    // overlay is already checked, and never by a programmatic change.
    connect(RB6, &QRadioButton::clicked, this, &TChartOpt::fillOverlayList);
    // Connected to toggled, so a programmatic check hides the list too, as in chartWindowClosed.
    connect(RB5, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            ComboBox1->hide();
    });
}

void TChartOpt::fillOverlayList() {
    std::vector<std::string> captions;
    // With no current workspace, the caption list stays empty.
    if (Workspace* workspace = Workspace::current())
        captions = workspace->analysisContext().windowCaptions();
    ComboBox1->clear();
    // overlayTargets decides which captions are offered as targets.
    for (const std::string& target : overlayTargets(captions))
        ComboBox1->addItem(QString::fromStdString(target));
    ComboBox1->setCurrentIndex(0);
    ComboBox1->show();
}

ChartOptions TChartOpt::options() const {
    ChartOptions o;
    o.logX = RB2->isChecked();
    // The base goes out as typed text. Turning it into a number is left to the reader of
    // ChartOptions.
    o.baseX = ComboBox2->currentText().toStdString();
    o.logY = RB4->isChecked();
    o.baseY = ComboBox3->currentText().toStdString();
    o.overlay = RB6->isChecked();
    // A target is passed only with overlay on; separate pages give an empty string even when the
    // list still holds a name.
    o.overlayTarget = o.overlay ? ComboBox1->currentText().toStdString() : std::string();
    o.marks = MarkChk->isChecked();
    o.animation = AniChk->isChecked();
    return o;
}

TChartOpt* TChartOpt::instance() { return sharedInstance; }

void TChartOpt::showShared(QWidget* parent) {
    if (!sharedInstance)
        sharedInstance = new TChartOpt(parent);
    // Blocks until the dialog closes. After a Cancel, the shared pointer is already null when
    // exec() returns.
    sharedInstance->exec();
}

void TChartOpt::chartWindowClosed() {
    // Does nothing when no instance exists. Checking RB5 triggers the toggled handler, which hides
    // the target list.
    if (sharedInstance)
        sharedInstance->RB5->setChecked(true);
}

void TChartOpt::reject() {
    QDialog::reject();
    // Only the shared dialog clears the pointer; any other instance is still scheduled for
    // deletion.
    if (sharedInstance == this)
        sharedInstance = nullptr;
    // deleteLater rather than delete, because reject runs while the dialog is still handling its
    // own events.
    deleteLater();
}

} // namespace tallyra
