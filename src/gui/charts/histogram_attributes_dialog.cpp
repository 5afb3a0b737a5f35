/*
 * Implements the single shared histogram attributes dialog. The QPointer holds the instance made
 * by showShared and becomes null if that dialog is destroyed, so instance() then reports none.
 * Last accepted settings and their interval text are put back on every show and every Cancel; only
 * Ok replaces them, after a chosen count parses.
 */
#include "gui/charts/histogram_attributes_dialog.h"

#include "gui/workspace.h"
#include "core/analysis/context.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tallyra {

namespace {

QPointer<THisAttb> sharedInstance;

// Messages go through the program's context when there is one.
class MessageBoxContext : public AnalysisContext {
public:
    void showMessage(const std::string& text) override {
        if (Workspace* w = Workspace::current())
            w->analysisContext().showMessage(text);
    }
    void showWarning(const std::string& text) override {
        if (Workspace* w = Workspace::current())
            w->analysisContext().showWarning(text);
    }
};

} // namespace

THisAttb::THisAttb(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Histogram - Attributes");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* kinds = new QGroupBox("Type of Histogram :", this);
    auto* kindLayout = new QVBoxLayout(kinds);
    RB1 = new QButtonGroup(this);
    // Button ids equal the HistogramKind values, so checkedId() converts straight back in accept.
    for (int i = 0; i < kHistogramKindCount; ++i) {
        auto* button = new QRadioButton(histogramKindName(static_cast<HistogramKind>(i)), kinds);
        RB1->addButton(button, i);
        kindLayout->addWidget(button);
    }
    auto* intervals = new QGroupBox("Definition of Intervals :", this);
    RB3 = new QRadioButton("Automatic", intervals);
    RB4 = new QRadioButton("Number of Intervals :", intervals);
    Edit1 = new QLineEdit(intervals);
    Edit1->setObjectName("Edit1");
    auto* intervalLayout = new QVBoxLayout(intervals);
    intervalLayout->addWidget(RB3);
    auto* chosen = new QHBoxLayout;
    chosen->addWidget(RB4);
    chosen->addWidget(Edit1);
    intervalLayout->addLayout(chosen);

    Button1 = new QPushButton("&Ok", this);
    Button1->setObjectName("Button1");
    Button2 = new QPushButton("&Cancel", this);
    Button2->setObjectName("Button2");
    connect(Button1, &QPushButton::clicked, this, &THisAttb::accept);
    connect(Button2, &QPushButton::clicked, this, &THisAttb::reject);
    connect(RB4, &QRadioButton::toggled, this, &THisAttb::enableIntervals);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(kinds);
    layout->addWidget(intervals);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Shows default settings and an empty field, so a kind is checked before the first show.
    showAttributes(accepted_, QString());
}

void THisAttb::showAttributes(const HistogramAttributes& a, const QString& intervals) {
    // a.kind must have a button; button() returns null for an unknown id.
    RB1->button(static_cast<int>(a.kind))->setChecked(true);
    (a.chosenIntervals ? RB4 : RB3)->setChecked(true);
    Edit1->setText(intervals);
    enableIntervals();
}

void THisAttb::enableIntervals() {
    const bool on = RB4->isChecked();
    Edit1->setEnabled(on);
    Edit1->setStyleSheet(on ? "background: white" : "background: lightgray");
}

void THisAttb::showEvent(QShowEvent* event) {
    showAttributes(accepted_, acceptedText_);
    QDialog::showEvent(event);
}

void THisAttb::accept() {
    HistogramAttributes a;
    // checkedId() is -1 when nothing is checked, which falls back to kind 0.
    a.kind = static_cast<HistogramKind>(std::max(0, RB1->checkedId()));
    a.chosenIntervals = RB4->isChecked();
    if (a.chosenIntervals) {
        MessageBoxContext messages;
        // An unparsed count returns without closing, keeping the input and the accepted settings.
        std::optional<int> count = parseIntervalCount(Edit1->text().toStdString(), messages);
        if (!count)
            return;
        a.intervals = *count;
    }
    accepted_ = a;
    // The text is kept even for Automatic, so it reappears next time.
    acceptedText_ = Edit1->text();
    QDialog::accept();
}

void THisAttb::reject() {
    showAttributes(accepted_, acceptedText_);
    QDialog::reject();
}

THisAttb* THisAttb::instance() { return sharedInstance; }

void THisAttb::showShared(QWidget* parent) {
    // Made only once; later calls reshow it with the first parent.
    if (!sharedInstance)
        sharedInstance = new THisAttb(parent);
    sharedInstance->exec();
}

} // namespace tallyra
