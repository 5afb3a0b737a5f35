/*
 * Adds the goodness-of-fit choices to the single-variable base dialog and turns them into a
 * command that runs after the dialog has closed. The constructor renames the base's Edit2 label to
 * the begin row and appends a group holding the distribution, the number of intervals and alpha.
 * runAnalysis checks the variable first, then copies each box into GoodnessOfFitOptions.
 */
#include "gui/stats/descriptive/goodness_of_fit_dialog.h"

#include "core/stats/descriptive/goodness_of_fit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tallyra {

TGoFfrm::TGoFfrm(QWidget* parent) : TSgBasicfrm(parent) {
    setWindowTitle("Goodness of Fit");
    Button5->setText("&Graphs");
    // The base label is found by its buddy rather than by its name, so Edit2's label is renamed
    // wherever the base placed it.
    for (QLabel* label : findChildren<QLabel*>())
        if (label->buddy() == Edit2)
            label->setText("&Begin Row :");

    auto* group = new QGroupBox("Fit for :", this);
    auto* layout = new QVBoxLayout(group);
    DTComBox = new QComboBox(group);
    DTComBox->setObjectName("DTComBox");
    DTComBox->addItems({"Normal", "Beta", "Exponential", "Gamma", "Rayleigh", "Weibull"});
    NoBin = new QSpinBox(group);
    NoBin->setObjectName("NoBin");
    // Intervals run from 0 to 100000 and start at 25; the count reaches the options as text, so 25
    // becomes "25".
    NoBin->setRange(0, 100000);
    NoBin->setValue(25);
    // Stepped by its arrows only, as the up-down control allows.
    if (auto* text = NoBin->findChild<QLineEdit*>())
        text->setReadOnly(true);
    Edit5 = new QLineEdit("0.05", group);
    Edit5->setObjectName("Edit5");
    const auto add = [&](const char* text, QWidget* box) {
        auto* label = new QLabel(text, group);
        label->setBuddy(box);
        layout->addWidget(label);
        layout->addWidget(box);
    };
    add("Distribution :", DTComBox);
    add("Number of intervals :", NoBin);
    add("Alpha :", Edit5);
    optionsLayout()->addWidget(group);
}

void TGoFfrm::graphyClicked() { TGph::showIn(GoFGph, this); }

void TGoFfrm::runAnalysis() {
    if (!validateVariable())
        return;
    GoodnessOfFitOptions o;
    o.variable = Edit1->text().toStdString();
    o.firstDataRow = Edit2->text().toStdString();
    o.distribution = DTComBox->currentText().toStdString();
    o.intervals = std::to_string(NoBin->value());
    o.alpha = Edit5->text().toStdString();
    // Graph kinds are copied only when the graph dialog exists; otherwise o.graphs is left
    // untouched.
    if (GoFGph)
        o.graphs = GoFGph->tickedKinds();
    runCommandAfterClose(toCommandLine(o));
}

} // namespace tallyra
