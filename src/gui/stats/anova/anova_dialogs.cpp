/*
 * Builds the one-way and two-way analysis-of-variance dialogs, registers them under names so each
 * can be created for a parent widget, and turns their entries into command lines. The one-way
 * dialog collects response columns in a memo, one per line, together with alpha and the row of
 * beginning. The Graphs window's ticked kinds also go into its command. The two-way dialog fills
 * three single-column boxes in turn: response, row factor, column factor. An event filter tracks
 * the box that has focus, and Select writes the chosen column there and moves on. Its entries are
 * validated before the command is run after close.
 */
#include "gui/stats/anova/anova_dialogs.h"

#include "core/stats/anova/anova_commands.h"
#include "core/stats/anova/one_way_anova.h"
#include "core/stats/anova/two_way_anova.h"
#include "core/worksheet/selection_checks.h"
#include "gui/dialogs/dialog_controls.h"
#include "gui/dialogs/dialog_registry.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tallyra {


void registerAnovaDialogs(DialogRegistry& registry) {
    // The names are the keys callers use to create the dialogs; each lambda makes a new dialog
    // with the given parent.
    registry.add("TOneWayANOVA", [](QWidget* p) { return new TOneWayANOVA(p); });
    registry.add("TTWANOVA", [](QWidget* p) { return new TTWANOVA(p); });
}

// ---- TOneWayANOVA ----

TOneWayANOVA::TOneWayANOVA(QWidget* parent) : AnalysisDialog(parent) {
    setWindowTitle("One-Way Analysis of Variance");
    ListBox1 = makeColumnList(this, true);
    Memo1 = makeMemo("Memo1", this);
    setColumnList(ListBox1, Memo1);
    Edit1 = makeEdit("Edit1", "0.05", this);
    Edit2 = makeEdit("Edit2", "1", this);
    Edit2->setEnabled(false);
    Edit2->hide();
    BgRow = makeEdit("BgRow", "2", this);
    Button1 = makeButton("&Select", "Button1", this);
    Button2 = makeButton("&Ok", "Button2", this);
    Button3 = makeButton("&Cancel", "Button3", this);
    Button4 = makeButton("&Graphs", "Button4", this);
    // Only the labelled boxes and the four buttons are passed to the layout.
    layOutAnalysisDialog(this, ListBox1,
           {labelFor("Response:", Memo1, this), Memo1, labelFor("Alpha:", Edit1, this), Edit1,
            labelFor("Row of Beginning:", BgRow, this), BgRow},
           {Button1, Button2, Button3, Button4});
    connect(Button1, &QPushButton::clicked, this, [this] { selectClicked(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { selectClicked(); });
    connect(Button2, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(Button3, &QPushButton::clicked, this, [this] { cancelClicked(); });
    // The graphs window is kept in OneWayANVGph; runAnalysis reads its ticked kinds when it
    // exists.
    connect(Button4, &QPushButton::clicked, this, [this] { TGph::showIn(OneWayANVGph, this); });
}

void TOneWayANOVA::selectClicked() {
    QString text = Memo1->toPlainText();
    for (int i = 0; i < ListBox1->count(); ++i)
        if (ListBox1->item(i)->isSelected()) {
            // A newline is added only when the memo has text that does not already end in one, so
            // each column sits on its own line. Example: memo "A" with B and C selected becomes
            // "A\nB\nC".
            if (!text.isEmpty() && !text.endsWith('\n')) text += '\n';
            text += ListBox1->item(i)->text();
        }
    Memo1->setPlainText(text);
}

void TOneWayANOVA::runAnalysis() {
    // The memo lines go through selectionLines; alpha and the starting row are passed as typed;
    // without a graphs window no graph kinds are requested.
    OneWayAnovaOptions options{selectionLines(Memo1->toPlainText().toStdString()),
                               Edit1->text().toStdString(), BgRow->text().toStdString(),
                               OneWayANVGph ? OneWayANVGph->tickedKinds()
                                            : std::vector<std::string>{}};
    // The one-way entries are not checked here, unlike the two-way dialog's.
    runCommand(toCommandLine(options));
}

// ---- TTWANOVA ----

TTWANOVA::TTWANOVA(QWidget* parent) : AnalysisDialog(parent) {
    setWindowTitle("Two-Way Analysis of Variance");
    ListBox1 = makeColumnList(this, false);
    RpEdit = makeEdit("RpEdit", "", this);
    setColumnList(ListBox1, RpEdit);
    RFEdit = makeEdit("RFEdit", "", this);
    CFEdit = makeEdit("CFEdit", "", this);
    BgRow = makeEdit("BgRow", "2", this);
    RpLabel = labelFor("Response :", RpEdit, this);
    RFLabel = labelFor("Row Factor : ", RFEdit, this);
    CFLabel = labelFor("Column Factor :", CFEdit, this);
    Button1 = makeButton("&Select", "Button1", this);
    Button2 = makeButton("&Ok", "Button2", this);
    Button3 = makeButton("&Cancel", "Button3", this);
    Button4 = makeButton("&Graphs", "Button4", this);
    layOutAnalysisDialog(this, ListBox1,
           {RpLabel, RpEdit, RFLabel, RFEdit, CFLabel, CFEdit,
            labelFor("Row of Beginning  :", BgRow, this), BgRow},
           {Button1, Button2, Button3, Button4});
    // Until a box gets focus, Select fills the response box.
    current_ = RpEdit;
    for (QLineEdit* box : {RpEdit, RFEdit, CFEdit})
        box->installEventFilter(this);
    connect(Button1, &QPushButton::clicked, this, [this] { selectClicked(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { selectClicked(); });
    connect(Button2, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(Button3, &QPushButton::clicked, this, [this] { cancelClicked(); });
    connect(Button4, &QPushButton::clicked, this, [this] { graphsClicked(); });
}

TwoWayColumns TTWANOVA::columns() const {
    return {RpEdit->text().toStdString(), RFEdit->text().toStdString(),
            CFEdit->text().toStdString(), BgRow->text().toStdString()};
}

bool TTWANOVA::eventFilter(QObject* watched, QEvent* event) {
    // Only FocusIn is acted on; the base filter still sees every event and decides whether it is
    // consumed.
    if (event->type() == QEvent::FocusIn) current_ = qobject_cast<QLineEdit*>(watched);
    return AnalysisDialog::eventFilter(watched, event);
}

void TTWANOVA::selectClicked() {
    QListWidgetItem* item = ListBox1->currentItem();
    // A current row that is not selected is ignored, as is an empty list.
    if (!item || !item->isSelected()) return;
    current_->setText(item->text());
    // The order cycles Response, Row Factor, Column Factor, then back to Response.
    QLineEdit* next = current_ == RpEdit ? RFEdit : current_ == RFEdit ? CFEdit : RpEdit;
    next->setFocus();
    // current_ is set here too, since setFocus may not deliver a FocusIn at once, for example
    // while the window is inactive.
    current_ = next;
}

void TTWANOVA::runAnalysis() {
    const TwoWayColumns entries = columns();
    // Nothing runs when validateTwoWayEntries rejects the entries.
    if (!validateTwoWayEntries(entries, context())) return;
    runCommandAfterClose(commandFor(entries));
}

CommandLine TTWANOVA::commandFor(const TwoWayColumns& columns) const {
    return toCommandLine(TwoWayAnovaOptions{columns, tickedGraphs()});
}

void TTWANOVA::graphsClicked() {
    TGph::showIn(TWAGph, this);
}

// With no graphs window, no graph kinds are ticked.
std::vector<std::string> TTWANOVA::tickedGraphs() const {
    return TWAGph ? TWAGph->tickedKinds() : std::vector<std::string>{};
}

void TTWANOVA::showEvent(QShowEvent* event) {
    current_ = RpEdit; // Select fills the response box first
    AnalysisDialog::showEvent(event);
}

} // namespace tallyra
