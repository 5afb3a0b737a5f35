/*
 * Builds the Kruskal–Wallis and Friedman dialogs and registers them. TKWTest uses an event filter
 * to track which of its two column boxes last had focus, so Select fills that box and then moves
 * the focus to the other one. Its run checks the entries, adds the graph kinds ticked in KWGph,
 * and hands the command over to run after the dialog closes. TFdman reuses the two-way ANOVA
 * dialog and supplies only its command and its graph choices. Those choices come from the static
 * FMGph, which all TFdman instances share.
 */
#include "gui/stats/nonparametric/rank_test_dialogs.h"

#include "core/stats/nonparametric/friedman.h"
#include "core/stats/nonparametric/kruskal_wallis.h"
#include "core/stats/nonparametric/rank_test_commands.h"
#include "gui/dialogs/dialog_registry.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tallyra {

void registerRankTestDialogs(DialogRegistry& registry) {
    registry.add("TKWTest", [](QWidget* p) { return new TKWTest(p); });
    registry.add("TFdman", [](QWidget* p) { return new TFdman(p); });
}

// ---- TKWTest ----

TKWTest::TKWTest(QWidget* parent) : TSgBasicfrm(parent) {
    setWindowTitle("Kruskal - Wallis Test");
    // Relabels the inherited label whose buddy is Edit1.
    for (QLabel* label : findChildren<QLabel*>())
        if (label->buddy() == Edit1) label->setText("&Response :");
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName("Edit3");
    auto* factorLabel = new QLabel("&Factor :", this);
    factorLabel->setBuddy(Edit3);
    optionsLayout()->addWidget(factorLabel);
    optionsLayout()->addWidget(Edit3);
    Button5->setText("&Graphs");
    // Starts at the response box; showEvent resets it, so the first Select after each opening
    // fills Edit1.
    current_ = Edit1;
    Edit1->installEventFilter(this);
    Edit3->installEventFilter(this);
}

bool TKWTest::eventFilter(QObject* watched, QEvent* event) {
    // Only Edit1 and Edit3 have this filter, so the cast always gives one of the two boxes.
    if (event->type() == QEvent::FocusIn) current_ = qobject_cast<QLineEdit*>(watched);
    return TSgBasicfrm::eventFilter(watched, event);
}

void TKWTest::showEvent(QShowEvent* event) {
    TSgBasicfrm::showEvent(event);
    current_ = Edit1;
}

void TKWTest::selectClicked() {
    QListWidgetItem* item = ListBox1->currentItem();
    // Needs a current item that is also selected; otherwise the boxes stay as they are.
    if (!item || !item->isSelected()) return;
    current_->setText(item->text());
    QLineEdit* other = current_ == Edit1 ? Edit3 : Edit1;
    other->setFocus();
    current_ = other;
}

void TKWTest::graphyClicked() {
    TGph::showIn(KWGph, this);
}

void TKWTest::runAnalysis() {
    const KruskalWallisOptions entries{
        Edit1->text().toStdString(), Edit3->text().toStdString(), Edit2->text().toStdString(), {}};
    // Invalid entries stop the run here, before any graph kinds are added to the options.
    if (!validateKruskalWallisEntries(entries, context())) return;
    KruskalWallisOptions options = entries;
    if (KWGph) options.graphs = KWGph->tickedKinds();
    runCommandAfterClose(toCommandLine(options));
}

// The data were refused: the dialog comes back, with the normal cursor, for
// correction; an Ok there runs again.
// ---- TFdman ----

QPointer<TGph> TFdman::FMGph;

TFdman::TFdman(QWidget* parent) : TTWANOVA(parent) {
    setWindowTitle("Friedman");
    RFLabel->setText("&Treatment : ");
    CFLabel->setText("&Blocks :");
}

CommandLine TFdman::commandFor(const TwoWayColumns& columns) const {
    return toCommandLine(FriedmanOptions{columns, tickedGraphs()});
}

// Owned by the main window, not by this dialog, so that it survives Cancel.
void TFdman::graphsClicked() {
    TGph::showIn(FMGph, parentWidget());
}

std::vector<std::string> TFdman::tickedGraphs() const {
    // Until FMGph has been opened, no graph kinds are sent.
    return FMGph ? FMGph->tickedKinds() : std::vector<std::string>{};
}

} // namespace tallyra
