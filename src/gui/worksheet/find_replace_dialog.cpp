/*
 * Builds the Find and Replace dialog, which searches nothing itself. Find Next, Replace and
 * Replace All each emit a signal carrying search() and, for the two replace buttons,
 * replacement(). Both are read from the controls at the moment of the click. setReplaceMode
 * switches between the Find and Replace layouts, and the constructor leaves the dialog in Find
 * mode.
 */
#include "gui/worksheet/find_replace_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tallyra {

FindReplaceDialog::FindReplaceDialog(QWidget* parent) : QDialog(parent) {
    what_ = new QLineEdit;
    what_->setObjectName("what");
    with_ = new QLineEdit;
    with_->setObjectName("with");
    matchCase_ = new QCheckBox(tr("Match &case"));
    matchCase_->setObjectName("matchCase");
    wholeCell_ = new QCheckBox(tr("Match entire cell c&ontents"));
    wholeCell_->setObjectName("wholeCell");
    auto* whatLabel = new QLabel(tr("Fi&nd what:"));
    // The buddy gives the label's &n mnemonic to the field, so Alt+N moves focus there.
    whatLabel->setBuddy(what_);
    withLabel_ = new QLabel(tr("R&eplace with:"));
    withLabel_->setBuddy(with_);

    auto* findNext = new QPushButton(tr("&Find Next"));
    // Default button: pressing Enter in a field triggers Find Next.
    findNext->setDefault(true);
    replace_ = new QPushButton(tr("&Replace"));
    replaceAll_ = new QPushButton(tr("Replace &All"));
    auto* close = new QPushButton(tr("Close"));

    auto* fields = new QGridLayout;
    fields->addWidget(whatLabel, 0, 0);
    fields->addWidget(what_, 0, 1);
    fields->addWidget(withLabel_, 1, 0);
    fields->addWidget(with_, 1, 1);
    fields->addWidget(matchCase_, 2, 0, 1, 2);
    fields->addWidget(wholeCell_, 3, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(findNext);
    buttons->addWidget(replace_);
    buttons->addWidget(replaceAll_);
    buttons->addWidget(close);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);

    // The lambdas read the fields at click time, so edits made between clicks apply to the next
    // request.
    connect(findNext, &QPushButton::clicked, this, [this] { emit findNextRequested(search()); });
    connect(replace_, &QPushButton::clicked, this,
            [this] { emit replaceRequested(search(), replacement()); });
    connect(replaceAll_, &QPushButton::clicked, this,
            [this] { emit replaceAllRequested(search(), replacement()); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // Called last, after every widget it shows or hides exists.
    setReplaceMode(false);
}

void FindReplaceDialog::setReplaceMode(bool replace) {
    setWindowTitle(replace ? tr("Replace") : tr("Find"));
    withLabel_->setVisible(replace);
    with_->setVisible(replace);
    replace_->setVisible(replace);
    replaceAll_->setVisible(replace);
    // Resizes the window to fit the rows just hidden or shown.
    adjustSize();
}

CellSearch FindReplaceDialog::search() const {
    // Built fresh from the controls on each call, in the order text, match case, whole cell.
    return {what_->text(), matchCase_->isChecked(), wholeCell_->isChecked()};
}

QString FindReplaceDialog::replacement() const {
    return with_->text();
}

} // namespace tallyra
