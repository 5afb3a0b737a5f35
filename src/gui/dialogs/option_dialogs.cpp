/*
 * Small modal option dialogs. TGph offers four graph kinds as check boxes, and TStorageDialog one
 * check box per named series; both share an Ok and Cancel row and a fixed size. Each has a static
 * showIn that keeps the dialog in a caller-owned QPointer slot. TGph's dialog survives Cancel with
 * every box cleared. TStorageDialog's is deleted on Cancel and rebuilt next time, so its ticks
 * persist only after Ok.
 */
#include "gui/dialogs/option_dialogs.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tallyra {

namespace {

QCheckBox* makeBox(const QString& text, const char* name, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

// Ok and Cancel in a row, wired to accept and reject.
QHBoxLayout* okCancelRow(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel) {
    // The button names follow the Button1 and Button2 naming of the analysis dialogs.
    ok = new QPushButton("&Ok", dialog);
    ok->setObjectName("Button1");
    cancel = new QPushButton("&Cancel", dialog);
    cancel->setObjectName("Button2");
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

} // namespace

TGph::TGph(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Graphs");
    // Turns off the title bar's context-help button.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    Sca = makeBox("Scatter", "Sca", this);
    Hisg = makeBox("Histogram", "Hisg", this);
    Boxp = makeBox("Boxplot", "Boxp", this);
    TS = makeBox("Time Series", "TS", this);
    auto* layout = new QVBoxLayout(this);
    for (QCheckBox* box : {Sca, Hisg, Boxp, TS})
        layout->addWidget(box);
    QPushButton *ok, *cancel;
    layout->addLayout(okCancelRow(this, ok, cancel));
    // The fixed size constraint makes the dialog take exactly the layout's size, with no resizing.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Cancel, including Escape, clears every tick, so a cancelled showing leaves no graph kind
// selected.
void TGph::reject() {
    for (QCheckBox* box : {Sca, Hisg, Boxp, TS})
        box->setChecked(false);
    QDialog::reject();
}

void TGph::showIn(QPointer<TGph>& slot, QWidget* parent) {
    // The dialog is made once per slot; later calls reuse it with the ticks left by the last Ok.
    if (!slot)
        slot = new TGph(parent);
    slot->exec();
}

std::vector<std::string> TGph::tickedKinds() const {
    std::vector<std::string> kinds;
    // Kinds come in the order scatter, histogram, timeseries, boxplot, not the on-screen order;
    // with all four ticked the result is those four in that order.
    if (Sca->isChecked())
        kinds.push_back("scatter");
    if (Hisg->isChecked())
        kinds.push_back("histogram");
    if (TS->isChecked())
        kinds.push_back("timeseries");
    if (Boxp->isChecked())
        kinds.push_back("boxplot");
    return kinds;
}

TStorageDialog::TStorageDialog(const QString& caption, const QStringList& series,
                               QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel("Storage", this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    for (const QString& name : series) {
        auto* box = new QCheckBox(name, this);
        // boxes_ follows the order of series, so a box's index is its series index.
        boxes_.push_back(box);
        layout->addWidget(box);
    }
    layout->addLayout(okCancelRow(this, Button1, Button2));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TStorageDialog::showIn(QPointer<TStorageDialog>& slot, const QString& caption,
                            const QStringList& series, QWidget* parent) {
    if (!slot)
        slot = new TStorageDialog(caption, series, parent);
    if (slot->exec() == QDialog::Rejected) {
        // After Cancel the slot is emptied and the dialog deleted, so the next showIn builds it
        // fresh with no ticks.
        slot->deleteLater();
        slot = nullptr;
    }
}

std::vector<int> TStorageDialog::tickedSeries() const {
    std::vector<int> ticked;
    // Returns indices into the series list; ticking the first and third of three series gives {0,
    // 2}.
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        if (boxes_[i]->isChecked())
            ticked.push_back(static_cast<int>(i));
    return ticked;
}

} // namespace tallyra
