/*
 * Builds the design-of-experiments dialogs: a full factorial design and a two-level fractional
 * one, each with a factor grid dialog opened by Factors.... Each factor dialog is created on first
 * use and kept in a QPointer slot of its owner. Cancel, or a change in the number of factors,
 * destroys it, and Ok refuses to run until a factor dialog exists. runAnalysis copies the combo
 * boxes and grid columns into options and adds the run-order state as a seed. After a successful
 * run it tells the workspace that the active workbook changed.
 */
#include "gui/stats/doe/design_dialogs.h"

#include "core/analysis/context.h"
#include "core/stats/doe/doe_commands.h"
#include "core/stats/doe/fractional_factorial.h"
#include "core/stats/doe/full_factorial.h"
#include "core/stats/doe/run_order.h"
#include "gui/dialogs/dialog_controls.h"
#include "gui/workspace.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tallyra {

namespace {

// Creates the grid with one column per header, no row headers and no rows; prepare() adds the rows
// later.
QTableWidget* makeGrid(const QStringList& headers, QWidget* parent) {
    auto* grid = new QTableWidget(0, headers.size(), parent);
    grid->setObjectName("StringGrid1");
    grid->setHorizontalHeaderLabels(headers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

QString cellText(const QTableWidget* grid, int row, int col) {
    const QTableWidgetItem* item = grid->item(row, col);
    // A cell that was never set has no item and reads as an empty string.
    return item ? item->text() : QString();
}

void setCell(QTableWidget* grid, int row, int col, const QString& text, bool editable = true) {
    auto* item = new QTableWidgetItem(text);
    // Cells marked non-editable, used for the factor letter column, keep their text fixed.
    if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    grid->setItem(row, col, item);
}

std::vector<std::string> gridColumn(const QTableWidget* grid, int col) {
    std::vector<std::string> cells;
    for (int r = 0; r < grid->rowCount(); ++r)
        cells.push_back(cellText(grid, r, col).trimmed().toStdString());
    return cells;
}

void layOutGridDialog(QDialog* dialog, QTableWidget* grid, QPushButton* ok, QPushButton* cancel) {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(grid);
    layout->addLayout(buttons);
}

QComboBox* makeCountBox(const char* name, int from, int to, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    // For example, a range of 2 to 10 gives nine items, "2" through "10".
    for (int i = from; i <= to; ++i) box->addItem(QString::number(i));
    return box;
}

// Shows a factor dialog of `slot`, creating it on first use; its Cancel
// forgets it.
template <class Dialog>
void showFactorDialog(QPointer<Dialog>& slot, int count, QWidget* parent) {
    // prepare runs on every showing, so a dialog that already exists is resized to the current
    // count before exec.
    if (!slot) slot = new Dialog(parent);
    slot->prepare(count);
    if (slot->exec() == QDialog::Rejected) {
        // deleteLater defers the destruction to the event loop, while the slot is cleared at once
        // so runAnalysis immediately sees no factors.
        slot->deleteLater();
        slot = nullptr;
    }
}

} // namespace

void designWritten() {
    // Needs both a current workspace and an active workbook; without either, nothing is signalled.
    if (Workspace* w = Workspace::current())
        if (Workbook* book = w->activeWorkbook()) w->workbookChanged(*book);
}

// ---- TFactors ----

TFactors::TFactors(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Create Factorial Design - Factors");
    StringGrid1 = makeGrid({"Factor", "Name", "Low", "High"}, this);
    Button1 = makeButton("&Ok", "Button1", this);
    Button2 = makeButton("&Cancel", "Button2", this);
    layOutGridDialog(this, StringGrid1, Button1, Button2);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

// A row that already has a name, a low and a high keeps them. A row with any of the three empty is
// reset to a new letter with -1 and 1. nextLetter_ keeps counting across calls, so a reset row
// takes the next index and not its old letter.
void TFactors::prepare(int count) {
    // Shrinking drops the extra rows together with their entries; growing adds empty rows, which
    // the loop then fills.
    StringGrid1->setRowCount(count);
    for (int r = 0; r < count; ++r) {
        if (!cellText(StringGrid1, r, 1).isEmpty() && !cellText(StringGrid1, r, 2).isEmpty() &&
            !cellText(StringGrid1, r, 3).isEmpty())
            continue;
        const QString letter = QString::fromStdString(factorLetter(nextLetter_++));
        setCell(StringGrid1, r, 0, letter, false);
        setCell(StringGrid1, r, 1, letter);
        setCell(StringGrid1, r, 2, "-1");
        setCell(StringGrid1, r, 3, "1");
    }
}

TwoLevelFactors TFactors::factors() const {
    // Returns the names, lows and highs in grid row order, as trimmed text.
    return {gridColumn(StringGrid1, 1), gridColumn(StringGrid1, 2), gridColumn(StringGrid1, 3)};
}

// ---- TGFactors ----

TGFactors::TGFactors(QWidget* parent) : QDialog(parent) {
    setWindowTitle("General Design - Factors");
    StringGrid1 = makeGrid({"Factor", "Name", "Levels", "Level Values"}, this);
    Button1 = makeButton("&Ok", "Button1", this);
    Button2 = makeButton("&Cancel", "Button2", this);
    layOutGridDialog(this, StringGrid1, Button1, Button2);
    connect(Button1, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TGFactors::prepare(int count) {
    StringGrid1->setRowCount(count);
    for (int r = 0; r < count; ++r) {
        // Only the name decides here: a row that has a name keeps its levels and level values,
        // even when they are empty.
        if (!cellText(StringGrid1, r, 1).isEmpty()) continue;
        const QString letter = QString::fromStdString(factorLetter(nextLetter_++));
        setCell(StringGrid1, r, 0, letter, false);
        setCell(StringGrid1, r, 1, letter);
    }
}

std::vector<std::string> TGFactors::column(int index) const {
    return gridColumn(StringGrid1, index);
}

void TGFactors::okClicked() {
    Workspace* w = Workspace::current();
    // Levels and values are checked only when a workspace exists, so without one Ok accepts
    // unchecked; a refused check keeps the dialog open.
    if (w && !validateGeneralFactors(column(2), column(3), w->analysisContext())) return;
    accept();
}

// ---- TFullDOE ----

TFullDOE::TFullDOE(QWidget* parent) : AnalysisDialog(parent) {
    setWindowTitle("Full Factorial Design");
    RadioGroup1 = new QGroupBox("Type of Design", this);
    RadioGroup1->setObjectName("RadioGroup1");
    TwoLevelButton = new QRadioButton("2-level factorial design(default generators)", RadioGroup1);
    GeneralButton = new QRadioButton("General full factorial design", RadioGroup1);
    TwoLevelButton->setChecked(true);
    auto* radios = new QVBoxLayout(RadioGroup1);
    radios->addWidget(TwoLevelButton);
    radios->addWidget(GeneralButton);
    FactorCom = makeCountBox("FactorCom", 2, 10, this);
    RepCom = makeCountBox("RepCom", 1, 10, this);
    BlocCom = new QComboBox(this);
    BlocCom->setObjectName("BlocCom");
    Button1 = makeButton("&Factors...", "Button1", this);
    Button2 = makeButton("&Ok", "Button2", this);
    Button3 = makeButton("&Cancel", "Button3", this);

    auto* form = new QVBoxLayout;
    form->addWidget(RadioGroup1);
    form->addWidget(labelFor("Number of factors :", FactorCom, this));
    form->addWidget(FactorCom);
    form->addWidget(labelFor("Number of replicates :", RepCom, this));
    form->addWidget(RepCom);
    form->addWidget(labelFor("Number of blocks :", BlocCom, this));
    form->addWidget(BlocCom);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Button1, Button2, Button3}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // Runs once before the connections, so the block choices match the starting counts of 2
    // factors and 1 replicate.
    rebuildBlocks();
    connect(FactorCom, &QComboBox::currentIndexChanged, this, [this] { factorsChanged(); });
    connect(RepCom, &QComboBox::currentIndexChanged, this, [this] { rebuildBlocks(); });
    connect(GeneralButton, &QRadioButton::toggled, this, [this] { typeChanged(); });
    connect(Button1, &QPushButton::clicked, this, [this] { factorsClicked(); });
    connect(Button2, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(Button3, &QPushButton::clicked, this, [this] { cancelClicked(); });
}

void TFullDOE::rebuildBlocks() {
    BlocCom->clear();
    for (int b : blockChoices(FactorCom->currentText().toInt(), RepCom->currentText().toInt()))
        BlocCom->addItem(QString::number(b));
    // Every rebuild selects the first choice, so an earlier block pick is lost.
    BlocCom->setCurrentIndex(0);
}

void TFullDOE::factorsChanged() {
    rebuildBlocks();
    // The factor dialogs were set up for the old number of factors.
    delete Factors;
    delete GFactors;
}

void TFullDOE::typeChanged() {
    const bool general = GeneralButton->isChecked();
    // A general design always uses the first block choice and cannot change it.
    if (general) BlocCom->setCurrentIndex(0);
    BlocCom->setEnabled(!general);
}

void TFullDOE::factorsClicked() {
    const int count = FactorCom->currentText().toInt();
    // The design-type radio decides which of the two factor dialogs opens; each dialog keeps its
    // own entries.
    if (GeneralButton->isChecked())
        showFactorDialog(GFactors, count, this);
    else
        showFactorDialog(Factors, count, this);
}

void TFullDOE::runAnalysis() {
    // The check passes when either factor dialog exists; the options below then take grid columns
    // only from the dialog that matches the chosen design type.
    if (!Factors && !GFactors) {
        context().showMessage("Please reset factors.");
        return;
    }
    FullFactorialOptions o;
    o.general = GeneralButton->isChecked();
    o.factors = FactorCom->currentText().toStdString();
    o.replicates = RepCom->currentText().toStdString();
    o.blocks = BlocCom->currentText().toStdString();
    if (o.general && GFactors) {
        o.names = GFactors->column(1);
        o.levels = GFactors->column(2);
        o.levelValues = GFactors->column(3);
    } else if (!o.general && Factors) {
        const TwoLevelFactors f = Factors->factors();
        o.names = f.names;
        o.lows = f.lows;
        o.highs = f.highs;
    }
    // The generator's state goes with the command, so that the history
    // replays the same run order.
    o.seed = std::to_string(runOrderState());
    // The command is built now and captured by value. After the dialog closes, a ShowDialogAgain
    // outcome reopens it, and any other outcome marks the workbook as changed.
    runAfterClose([this, command = toCommandLine(o)] {
        if (runCommand(command) == RunOutcome::ShowDialogAgain)
            showAgain();
        else
            designWritten();
    });
}

// ---- TFracDOE ----

TFracDOE::TFracDOE(QWidget* parent) : AnalysisDialog(parent) {
    setWindowTitle("2-level fraction factorial design");
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    FactorCom = makeCountBox("FactorCom", 3, 10, this);
    RepCom = makeCountBox("RepCom", 1, 10, this);
    Button1 = makeButton("&Factors...", "Button1", this);
    Button2 = makeButton("&Ok", "Button2", this);
    Button3 = makeButton("&Cancel", "Button3", this);

    auto* headings = new QHBoxLayout;
    for (const char* h : {"Designs", "Runs", "2**(k-p)"}) headings->addWidget(new QLabel(h, this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(headings);
    layout->addWidget(ListBox1);
    layout->addWidget(labelFor("Number of factors :", FactorCom, this));
    layout->addWidget(FactorCom);
    layout->addWidget(labelFor("Number of replicates :", RepCom, this));
    layout->addWidget(RepCom);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Button1, Button2, Button3}) buttons->addWidget(b);
    layout->addLayout(buttons);

    rebuildFractions();
    // Changing the count rebuilds the list, which selects the first fraction again, and discards
    // the factor dialog.
    connect(FactorCom, &QComboBox::currentIndexChanged, this, [this] {
        rebuildFractions();
        delete Factors2; // set up for the old number of factors
    });
    connect(Button1, &QPushButton::clicked, this, [this] { factorsClicked(); });
    connect(Button2, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(Button3, &QPushButton::clicked, this, [this] { cancelClicked(); });
}

void TFracDOE::rebuildFractions() {
    ListBox1->clear();
    const int k = FactorCom->currentText().toInt();
    // Adds one list row for each p that fractionChoices(k) returns, in that order; row 0 is then
    // made current.
    for (int p : fractionChoices(k))
        ListBox1->addItem(QString::fromStdString(fractionItemText(k, p)));
    ListBox1->setCurrentRow(0);
}

void TFracDOE::showEvent(QShowEvent* event) {
    // Every showing starts from the first fraction, whatever was picked before.
    ListBox1->setCurrentRow(0);
    AnalysisDialog::showEvent(event);
}

void TFracDOE::factorsClicked() {
    showFactorDialog(Factors2, FactorCom->currentText().toInt(), this);
}

void TFracDOE::runAnalysis() {
    if (!Factors2) {
        context().showMessage("Please reset factors.");
        return;
    }
    FractionalFactorialOptions o;
    o.factors = FactorCom->currentText().toStdString();
    o.replicates = RepCom->currentText().toStdString();
    // Row r stands for the fraction 1/2^(r+1), so row 0 gives "1/2" and row 2 gives "1/8"; no
    // current row (-1) counts as row 0.
    const int row = std::max(ListBox1->currentRow(), 0);
    o.fraction = "1/" + std::to_string(1 << (row + 1));
    const TwoLevelFactors f = Factors2->factors();
    o.names = f.names;
    o.lows = f.lows;
    o.highs = f.highs;
    // The same run-order state goes with this command as with the full design, so the history can
    // replay this run order too.
    o.seed = std::to_string(runOrderState());
    // Runs while the dialog is open; only a Reported outcome signals the workbook change and
    // closes the dialog, and any other outcome leaves it open.
    if (runCommand(toCommandLine(o)) == RunOutcome::Reported) {
        designWritten();
        accept();
    }
}

} // namespace tallyra
