/*
 * Builds one form for the hypothesis tests, plus nine variants that differ only in caption, test
 * kind and which boxes are hidden. TZTestfrm adds Sigma, Test Mean, the alternative and the
 * confidence level to the base dialog's options column. options() gathers these together with the
 * base dialog's variables, first row and ticked graph kinds. Ok validates the entries while the
 * dialog is open and records the test kind in a file-scope variable. It then hands a copy of the
 * entries to runAfterClose, which runs the command once the dialog has closed and shows the dialog
 * again when the outcome asks for it.
 */
#include "gui/stats/tests/hypothesis_test_dialogs.h"

#include "gui/dialogs/dialog_registry.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tallyra {

namespace {

// Which test the calculation run executes: set by Ok just before the run
// starts, read once when it begins.
TestKind pendingTestKind = TestKind::ZTest;

// The caption is the edit's buddy, so the caption's & shortcut moves focus to the edit. labelOut
// lets the caller keep the caption so it can be hidden together with its box.
QLineEdit* addEdit(QVBoxLayout* layout, QWidget* parent, const QString& label, const char* name,
                   const QString& text, QLabel** labelOut = nullptr) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    auto* caption = new QLabel(label, parent);
    caption->setBuddy(edit);
    layout->addWidget(caption);
    layout->addWidget(edit);
    if (labelOut) *labelOut = caption;
    return edit;
}

} // namespace

TZTestfrm::TZTestfrm(QWidget* parent) : TZTestfrm(TestKind::ZTest, "Z Test", parent) {}

TZTestfrm::TZTestfrm(TestKind kind, const QString& caption, QWidget* parent)
    : TBasicfrm(parent), kind_(kind) {
    setWindowTitle(caption);
    QVBoxLayout* layout = optionsLayout();
    Sigma = addEdit(layout, this, "&Sigma :", "Sigma", "", &SigmaLabel);
    TestMean = addEdit(layout, this, "&Test Mean :", "TestMean", "", &TestMeanLabel);
    AlternBox = new QComboBox(this);
    AlternBox->setObjectName("AlternBox");
    // options() passes the current item's text unchanged, so these three strings are exactly what
    // reaches the command.
    AlternBox->addItems({"less than", "not equal", "greater than"});
    auto* alternLabel = new QLabel("&Alternative :", this);
    alternLabel->setBuddy(AlternBox);
    layout->addWidget(alternLabel);
    layout->addWidget(AlternBox);
    Edit2 = addEdit(layout, this, "&Confident Level :", "Edit2", "0.95");
}

HypothesisTestOptions TZTestfrm::options() const {
    HypothesisTestOptions o;
    o.variables = variableLines();
    o.firstDataRow = Edit1->text().toStdString();
    o.sigma = Sigma->text().toStdString();
    o.testMean = TestMean->text().toStdString();
    o.alternative = AlternBox->currentText().toStdString();
    o.confidenceLevel = Edit2->text().toStdString();
    if (graphDialog) o.graphs = graphDialog->tickedKinds();
    return o;
}

void TZTestfrm::hideSigma() {
    SigmaLabel->hide();
    Sigma->hide();
}

void TZTestfrm::hideTestMean() {
    TestMeanLabel->hide();
    TestMean->hide();
}

// The lambda captures the checked entries by value, so the deferred run uses what was validated,
// not whatever the boxes hold later.
void TZTestfrm::runAnalysis() {
    const HypothesisTestOptions entries = options();
    if (!validateEntries(kind_, entries, context())) return;
    // runPendingTest reads this back when the deferred run begins.
    pendingTestKind = kind_;
    runAfterClose([this, entries] { runPendingTest(entries); });
}

void TZTestfrm::runPendingTest(const HypothesisTestOptions& entries) {
    const TestKind kind = pendingTestKind;
    // Only the ShowDialogAgain outcome reopens the dialog; any other outcome leaves it closed.
    if (runCommand(toCommandLine(kind, entries)) == RunOutcome::ShowDialogAgain) showAgain();
}

void TZTestfrm::graphsClicked() {
    TGph::showIn(graphDialog, this);
}

TTTestOS::TTTestOS(QWidget* parent)
    : TZTestfrm(TestKind::TTestOneSample, "T test - one sample", parent) {
    hideSigma();
}

TSTestOS::TSTestOS(QWidget* parent)
    : TZTestfrm(TestKind::SignTestOneSample, "Sign Test - one sample", parent) {
    hideSigma();
}

TWRST::TWRST(QWidget* parent)
    : TZTestfrm(TestKind::WilcoxonOneSample, "Wilcoxon Rank Sum Test - one-sample", parent) {
    hideSigma();
}

TCSTest::TCSTest(QWidget* parent) : TZTestfrm(TestKind::ChiSquare, "Chi Squared Test", parent) {
    hideTestMean();
}

TSTTS::TSTTS(QWidget* parent)
    : TSTTS(TestKind::SignTestPaired, "Sign Test - two sample paired", parent) {}

// Both boxes are hidden, but options() still reads them, so their empty text is sent along with
// the entries.
TSTTS::TSTTS(TestKind kind, const QString& caption, QWidget* parent)
    : TZTestfrm(kind, caption, parent) {
    hideSigma();
    hideTestMean();
}

TWRSTT::TWRSTT(QWidget* parent)
    : TSTTS(TestKind::WilcoxonPaired, "Wilcoxon Rank Sum Test - two sample paired", parent) {}

TTTPool::TTTPool(QWidget* parent)
    : TSTTS(TestKind::TTestPooled, "T Test - two sample pooled", parent) {}

TTTPair::TTTPair(QWidget* parent)
    : TSTTS(TestKind::TTestPaired, "T Test - two sample paired", parent) {}

TFTestMd::TFTestMd(QWidget* parent) : TSTTS(TestKind::FTest, "F Test", parent) {}

// Each name maps to a factory that creates that dialog with the given parent.
void registerHypothesisTestDialogs(DialogRegistry& registry) {
    registry.add("TZTestfrm", [](QWidget* p) { return new TZTestfrm(p); });
    registry.add("TTTestOS", [](QWidget* p) { return new TTTestOS(p); });
    registry.add("TSTestOS", [](QWidget* p) { return new TSTestOS(p); });
    registry.add("TWRST", [](QWidget* p) { return new TWRST(p); });
    registry.add("TCSTest", [](QWidget* p) { return new TCSTest(p); });
    registry.add("TSTTS", [](QWidget* p) { return new TSTTS(p); });
    registry.add("TWRSTT", [](QWidget* p) { return new TWRSTT(p); });
    registry.add("TTTPool", [](QWidget* p) { return new TTTPool(p); });
    registry.add("TTTPair", [](QWidget* p) { return new TTTPair(p); });
    registry.add("TFTestMd", [](QWidget* p) { return new TFTestMd(p); });
}

} // namespace tallyra
