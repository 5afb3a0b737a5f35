/*
 * Builds the dialogs that analyze factorial designs and draw their plots, and registers them by
 * key. TAFE, TMix, TARep and TMEPlot share TFactorialDialog's response, factor and first-row
 * entries, turn them into an options struct and pass its command line to runCommand. TAFE can open
 * TIntt, which needs at least two factors and a first factor with two or more levels. TIntt lists
 * one row per interaction name and lets the user pick a worksheet column for each row. Its
 * "Column" cells reach the analysis only while its checkbox is ticked and enabled. TIntPlot reuses
 * the two-way ANOVA dialog's column entries.
 */
#include "gui/stats/doe/factorial_dialogs.h"

#include "core/analysis/context.h"
#include "core/stats/doe/doe_commands.h"
#include "core/stats/doe/factorial_analysis.h"
#include "core/stats/doe/factorial_plots.h"
#include "core/stats/doe/mixed_factorial_analysis.h"
#include "core/stats/doe/replicated_factorial_analysis.h"
#include "gui/dialogs/dialog_controls.h"
#include "gui/dialogs/dialog_registry.h"
#include "gui/stats/doe/design_dialogs.h"
#include "gui/workspace.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tallyra {

// Each key is paired with a factory that builds a new dialog under the given parent widget.
void registerDoeDialogs(DialogRegistry& registry) {
    registry.add("TFullDOE", [](QWidget* p) { return new TFullDOE(p); });
    registry.add("TFracDOE", [](QWidget* p) { return new TFracDOE(p); });
    registry.add("TAFE", [](QWidget* p) { return new TAFE(p); });
    registry.add("TMix", [](QWidget* p) { return new TMix(p); });
    registry.add("TARep", [](QWidget* p) { return new TARep(p); });
    // Each menu keeps its own instance of the plot dialogs.
    registry.add("TMEPlot", [](QWidget* p) { return new TMEPlot(p); });
    registry.add("TIntPlot", [](QWidget* p) { return new TIntPlot(p); });
    registry.add("TMEPlot.Anova", [](QWidget* p) { return new TMEPlot(p); });
    registry.add("TIntPlot.Anova", [](QWidget* p) { return new TIntPlot(p); });
}

namespace {

// Returns null when no workspace is current, so every message and validation below is guarded by
// this check.
AnalysisContext* currentContext() {
    Workspace* w = Workspace::current();
    return w ? &w->analysisContext() : nullptr;
}

// A cell that was never set has no item, and it reads as an empty string instead of being
// dereferenced.
QString cellText(const QTableWidget* grid, int row, int col) {
    const QTableWidgetItem* item = grid->item(row, col);
    return item ? item->text() : QString();
}

} // namespace

// ---- TIntt ----

TIntt::TIntt(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Analyze Factorial Design - Interaction");
    CheckBox1 = new QCheckBox("Calculate interaction?", this);
    CheckBox1->setObjectName("CheckBox1");
    ListBox1 = makeColumnList(this, false);
    ListBox1->setEnabled(false);
    StringGrid1 = new QTableWidget(0, 2, this);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->setHorizontalHeaderLabels({"Interaction", "Column"});
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    Button1 = makeButton("&Select", "Button1", this);
    Button2 = makeButton("&Ok", "Button2", this);
    Button3 = makeButton("&Cancel", "Button3", this);
    auto* sides = new QHBoxLayout;
    sides->addWidget(ListBox1);
    sides->addWidget(StringGrid1, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Button1, Button2, Button3}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CheckBox1);
    layout->addLayout(sides);
    layout->addLayout(buttons);
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { checkChanged(); });
    connect(Button1, &QPushButton::clicked, this, [this] { selectClicked(); });
    // A double-click on a column does the same as the Select button.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { selectClicked(); });
    connect(Button2, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
}

// The checkbox is disabled first and enabled again only when there are at least two factors and
// the first factor has at least two levels. Each earlier return leaves the grid and the stored
// factors_ and c_ unchanged.
void TIntt::prepare(const std::vector<std::string>& factors, const std::string& response,
                    const std::string& firstDataRow) {
    response_ = response;
    AnalysisDialog::fillColumnList(ListBox1);
    CheckBox1->setEnabled(false);
    if (factors.empty()) {
        if (auto* context = currentContext()) context->showMessage("Factors null or error.");
        return;
    }
    if (factors.size() == 1) {
        if (auto* context = currentContext())
            context->showMessage("Not enough factors.Use 2 or more columns of equal length");
        return;
    }
    Workspace* w = Workspace::current();
    // With no workspace or no active workbook the level count is 0, which the next check rejects
    // just like a one-level factor.
    const int levels =
        w && w->activeWorkbook() ? firstFactorLevels(*w->activeWorkbook(), factors[0], firstDataRow)
                                 : 0;
    if (levels < 2) return;
    CheckBox1->setEnabled(true);
    // interactionRowNames receives levels − 1, for example 2 when the first factor has three
    // levels.
    const std::vector<std::string> rows = interactionRowNames(factors, levels - 1);
    // The grid keeps its entries while it still describes the same pairs.
    if (factors != factors_ || levels - 1 != c_) {
        // Setting the row count to zero first drops every old item, so no earlier Column entry
        // survives a change of factors or levels.
        StringGrid1->setRowCount(0);
        StringGrid1->setRowCount(static_cast<int>(rows.size()));
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            auto* name = new QTableWidgetItem(QString::fromStdString(rows[static_cast<std::size_t>(r)]));
            // Name cells are read-only, so only column 1 can be typed into or filled by Select.
            name->setFlags(name->flags() & ~Qt::ItemIsEditable);
            StringGrid1->setItem(r, 0, name);
            StringGrid1->setItem(r, 1, new QTableWidgetItem);
        }
        // Starting on the first Column cell lets repeated Select clicks fill the rows from top to
        // bottom.
        StringGrid1->setCurrentCell(0, 1);
    }
    // The factors and level count are stored only after the comparison, so the next prepare call
    // can tell whether the grid still fits.
    factors_ = factors;
    c_ = levels - 1;
    // Re-applies the list's enabled state now that the checkbox may have become enabled.
    checkChanged();
}

std::vector<std::string> TIntt::columnCells() const {
    std::vector<std::string> cells;
    for (int r = 0; r < StringGrid1->rowCount(); ++r)
        cells.push_back(cellText(StringGrid1, r, 1).trimmed().toStdString());
    return cells;
}

void TIntt::checkChanged() {
    ListBox1->setEnabled(CheckBox1->isChecked() && CheckBox1->isEnabled());
}

void TIntt::selectClicked() {
    // Select does nothing while the list is disabled, and this also covers double-clicks.
    if (!ListBox1->isEnabled()) return;
    QListWidgetItem* item = ListBox1->currentItem();
    const int row = StringGrid1->currentRow();
    if (!item || row < 0) return;
    // Replaces whatever item the current row's Column cell held, then moves down one row. On the
    // last row the cursor stays put, so another Select overwrites that cell.
    StringGrid1->setItem(row, 1, new QTableWidgetItem(item->text()));
    if (row + 1 < StringGrid1->rowCount()) StringGrid1->setCurrentCell(row + 1, 1);
}

void TIntt::okClicked() {
    // Validation runs only when the box is ticked. When there is no context or validation fails,
    // the dialog stays open.
    if (CheckBox1->isChecked()) {
        AnalysisContext* context = currentContext();
        if (!context ||
            !validateInteractionColumns(factors_, response_, columnCells(), c_, *context))
            return;
    }
    accept();
}

// ---- TFactorialDialog ----

TFactorialDialog::TFactorialDialog(const QString& caption, QWidget* parent) : TDVBasicfrm(parent) {
    setWindowTitle(caption);
    // Relabels the inherited label whose buddy is Memo1.
    for (QLabel* label : findChildren<QLabel*>())
        if (label->buddy() == Memo1) label->setText("Factors :");
    Memo2 = makeMemo("Memo2", this);
    Memo2->hide();
}

// ---- TAFE ----

TAFE::TAFE(QWidget* parent)
    : TFactorialDialog("Analyze Factorial Design - Equal Level Size", parent) {
    // The inherited Button5 becomes "&Interaction"; its clicks reach graphyClicked.
    Button5->setText("&Interaction");
}

void TAFE::graphyClicked() {
    // The interaction dialog is created on first use and kept while it is accepted, so its grid
    // entries carry over to the next prepare call if the factors and levels are unchanged.
    if (!Intt) Intt = new TIntt(this);
    Intt->prepare(predictorLines(), Edit1->text().toStdString(), Edit2->text().toStdString());
    // A Cancel throws the interaction dialog away, so the next click builds a fresh one with an
    // empty grid.
    if (Intt->exec() == QDialog::Rejected) {
        Intt->deleteLater();
        Intt = nullptr; // the analysis runs without interactions
    }
}

void TAFE::runAnalysis() {
    FactorialAnalysisOptions o;
    o.response = Edit1->text().toStdString();
    o.factors = predictorLines();
    o.firstDataRow = Edit2->text().toStdString();
    // These are the same two conditions that enable the column list in TIntt.
    if (Intt && Intt->CheckBox1->isChecked() && Intt->CheckBox1->isEnabled()) {
        o.interactions = true;
        o.interactionColumns = Intt->columnCells();
    }
    runCommand(toCommandLine(o));
    Memo2->clear();
}

// ---- TMix ----

TMix::TMix(QWidget* parent) : TFactorialDialog("Analyze Factorial Design - Mixture", parent) {
    // Hidden and disabled, so this dialog offers no interaction option; TARep does the same, while
    // TMEPlot only hides the button.
    Button5->hide();
    Button5->setEnabled(false);
}

void TMix::runAnalysis() {
    runCommand(toCommandLine(MixedFactorialAnalysisOptions{
        Edit1->text().toStdString(), predictorLines(), Edit2->text().toStdString()}));
    Memo2->clear();
}

// ---- TARep ----

TARep::TARep(QWidget* parent)
    : TFactorialDialog("Analyze Factorial Design - Replicates", parent) {
    Button5->hide();
    Button5->setEnabled(false);
}

void TARep::runAnalysis() {
    // Unlike TAFE and TMix, this run leaves Memo2 as it is.
    runCommand(toCommandLine(ReplicatedFactorialAnalysisOptions{
        Edit1->text().toStdString(), predictorLines(), Edit2->text().toStdString()}));
}

// ---- TMEPlot ----

TMEPlot::TMEPlot(QWidget* parent) : TFactorialDialog("Main Effects Plot", parent) {
    Button5->hide();
}

void TMEPlot::runAnalysis() {
    const MainEffectsPlotOptions o{Edit1->text().toStdString(), predictorLines(),
                                   Edit2->text().toStdString()};
    // Closes only when the command reports; any other outcome keeps the dialog open with its
    // entries.
    if (runCommand(toCommandLine(o)) == RunOutcome::Reported) accept();
}

// ---- TIntPlot ----

TIntPlot::TIntPlot(QWidget* parent) : TTWANOVA(parent) {
    setWindowTitle("Interaction Plot");
    RFLabel->setText("First Factor : ");
    CFLabel->setText("Second Factor :");
    Button4->hide();
}

void TIntPlot::runAnalysis() {
    InteractionPlotOptions o;
    // Assigning through the TwoWayColumns base fills only the column fields; the remaining plot
    // options keep their defaults.
    static_cast<TwoWayColumns&>(o) = columns();
    if (runCommand(toCommandLine(o)) == RunOutcome::Reported) accept();
}

} // namespace tallyra
