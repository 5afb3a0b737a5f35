/*
 * Builds the limit-options dialog for control charts: a confidence level that defaults to 0.9973,
 * and two optional bounds whose boxes are greyed until their check box is ticked. A chart dialog
 * keeps one instance in a QPointer slot, and showIn creates it there on first use, so later
 * openings reuse the entries. options() reads the entries back for the chart's command. Ok checks
 * them against the current workspace before closing, and Cancel restores every default before
 * closing.
 */
#include "gui/stats/qc/limit_options_dialog.h"

#include "gui/workspace.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tallyra {

namespace {

// A value box is white and usable only while its check box is ticked.
void setBoxEnabled(QLineEdit* box, bool enabled) {
    box->setEnabled(enabled);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, enabled ? Qt::white : QColor(212, 208, 200));
    box->setPalette(palette);
}

} // namespace

TXbarOpt::TXbarOpt(const QString& caption, bool boundsOnly, QWidget* parent) : QDialog(parent) {
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    Edit1 = new QLineEdit("0.9973", this);
    Edit1->setObjectName("Edit1");
    Label1 = new QLabel("Confident Level :", this);
    Label1->setBuddy(Edit1);
    CheckBox1 = new QCheckBox("Place bound on upper sigma limits at :", this);
    CheckBox1->setObjectName("CheckBox1");
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName("Edit2");
    CheckBox2 = new QCheckBox("Place bound on  lower sigma limits at :", this);
    CheckBox2->setObjectName("CheckBox2");
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName("Edit3");
    Button1 = new QPushButton("&Ok", this);
    Button1->setObjectName("Button1");
    Button2 = new QPushButton("&Cancel", this);
    Button2->setObjectName("Button2");
    // Neither button becomes the default on focus, so pressing Enter in a value box does not fire
    // Ok or Cancel.
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(CheckBox1, 1, 0);
    grid->addWidget(Edit2, 1, 1);
    grid->addWidget(CheckBox2, 2, 0);
    grid->addWidget(Edit3, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // With a fixed size constraint the dialog takes its size hint, so it shrinks when the level
    // row is hidden below.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (boundsOnly) {
        // The level stays at its default and is never used.
        Label1->hide();
        Edit1->hide();
    }
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { updateBoxes(); });
    connect(CheckBox2, &QCheckBox::toggled, this, [this] { updateBoxes(); });
    connect(Button1, &QPushButton::clicked, this, &TXbarOpt::accept);
    connect(Button2, &QPushButton::clicked, this, &TXbarOpt::reject);
    // Called once here so both bound boxes start disabled, because neither check box starts
    // ticked.
    updateBoxes();
}

void TXbarOpt::updateBoxes() {
    setBoxEnabled(Edit2, CheckBox1->isChecked());
    setBoxEnabled(Edit3, CheckBox2->isChecked());
}

LimitOptions TXbarOpt::options() const {
    LimitOptions o;
    o.optionsDialog = true;
    o.confidence = Edit1->text().toStdString();
    o.upperChecked = CheckBox1->isChecked();
    o.upperBound = Edit2->text().toStdString();
    o.lowerChecked = CheckBox2->isChecked();
    o.lowerBound = Edit3->text().toStdString();
    return o;
}

void TXbarOpt::accept() {
    // With no current workspace the entries are accepted unchecked; with one, a failed check
    // returns early and the dialog stays open.
    Workspace* workspace = Workspace::current();
    if (workspace && !checkLimitOptions(options(), workspace->analysisContext()))
        return;
    QDialog::accept();
}

void TXbarOpt::reject() {
    // These are the constructor's defaults. The instance survives in its slot, so after Cancel
    // options() returns these values rather than the cancelled entries.
    Edit1->setText("0.9973");
    Edit2->clear();
    Edit3->clear();
    CheckBox1->setChecked(false);
    CheckBox2->setChecked(false);
    QDialog::reject();
}

void TXbarOpt::showIn(QPointer<TXbarOpt>& slot, const QString& caption, bool boundsOnly,
                      QWidget* parent) {
    if (!slot)
        slot = new TXbarOpt(caption, boundsOnly, parent);
    // The caption is set on every call because an existing instance may have been built for
    // another chart; boundsOnly takes effect only when the dialog is created.
    slot->setWindowTitle(caption);
    slot->exec();
}

} // namespace tallyra
