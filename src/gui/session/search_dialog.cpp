/*
 * Builds a modeless Find or Replace dialog whose buttons only emit request signals; the owner
 * reads the fields through the getters and does the searching. Replace mode adds a second text
 * field plus Replace and Replace All buttons. In Find mode those widgets stay null, so replaceText
 * returns an empty string, setReplaceText does nothing, and the replace button getters return
 * null.
 */
#include "gui/session/search_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tallyra {

SearchDialog::SearchDialog(Mode mode, QWidget* parent) : QDialog(parent), mode_(mode) {
    bool replacing = mode == Mode::Replace;
    setWindowTitle(replacing ? "Replace" : "Find");
    // Modeless, so the session stays editable while the dialog is open.
    setModal(false);

    auto* fields = new QGridLayout;
    find_ = new QLineEdit;
    find_->setObjectName("findText");
    auto* findLabel = new QLabel("Fi&nd what:");
    // The buddy makes the label's mnemonic move focus to the field.
    findLabel->setBuddy(find_);
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(find_, 0, 1);
    if (replacing) {
        replaceWith_ = new QLineEdit;
        replaceWith_->setObjectName("replaceText");
        auto* replaceLabel = new QLabel("Re&place with:");
        replaceLabel->setBuddy(replaceWith_);
        fields->addWidget(replaceLabel, 1, 0);
        fields->addWidget(replaceWith_, 1, 1);
    }
    wholeWord_ = new QCheckBox("Match &whole word only");
    matchCase_ = new QCheckBox("Match &case");
    // The check boxes sit in rows 2 and 3 in both modes; Find mode leaves row 1 empty.
    fields->addWidget(wholeWord_, 2, 0, 1, 2);
    fields->addWidget(matchCase_, 3, 0, 1, 2);

    auto* buttons = new QVBoxLayout;
    findNext_ = new QPushButton("&Find Next");
    // As the default button, Find Next is what Enter triggers from the text fields.
    findNext_->setDefault(true);
    buttons->addWidget(findNext_);
    connect(findNext_, &QPushButton::clicked, this, &SearchDialog::findNextRequested);
    if (replacing) {
        replace_ = new QPushButton("&Replace");
        replaceAll_ = new QPushButton("Replace &All");
        buttons->addWidget(replace_);
        buttons->addWidget(replaceAll_);
        connect(replace_, &QPushButton::clicked, this, &SearchDialog::replaceRequested);
        connect(replaceAll_, &QPushButton::clicked, this, &SearchDialog::replaceAllRequested);
    }
    auto* cancel = new QPushButton("Cancel");
    // reject() only hides the dialog, so the instance and its field values are kept for the next
    // show.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    // Stretch factor 1 gives extra width to the fields rather than the button column.
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
}

QString SearchDialog::findText() const {
    return find_->text();
}
void SearchDialog::setFindText(const QString& text) {
    find_->setText(text);
}
QString SearchDialog::replaceText() const {
    return replaceWith_ ? replaceWith_->text() : QString();
}
void SearchDialog::setReplaceText(const QString& text) {
    if (replaceWith_) replaceWith_->setText(text);
}
bool SearchDialog::matchCase() const {
    return matchCase_->isChecked();
}
void SearchDialog::setMatchCase(bool on) {
    matchCase_->setChecked(on);
}
bool SearchDialog::wholeWord() const {
    return wholeWord_->isChecked();
}
void SearchDialog::setWholeWord(bool on) {
    wholeWord_->setChecked(on);
}

} // namespace tallyra
