/*
 * Builds the variables and attribute control chart dialogs on TXbar's layout and registers them.
 * Each subclass hides the rows it does not use, changes labels, and overrides commandLine to fill
 * its own options struct. Each struct first receives the shared limit options from the option
 * dialog through withLimits. runAnalysis closes the dialog only when the command reports. TPbar
 * covers the equal-size attribute charts by kind. TDSSPbar covers the unequal-size charts and maps
 * its kind onto an equal-size kind for the inherited layout. Depending on alternateSelect_, Select
 * fills only Edit1 or alternates between Edit1 and SgSize.
 */
#include "gui/stats/qc/control_chart_dialogs.h"

#include "core/stats/qc/ewma_chart.h"
#include "core/stats/qc/qc_commands.h"
#include "core/stats/qc/variables_charts.h"
#include "gui/dialogs/dialog_controls.h"
#include "gui/dialogs/dialog_registry.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace tallyra {

void registerControlChartDialogs(DialogRegistry& registry) {
    registry.add("TXbar", [](QWidget* p) { return new TXbar(p); });
    registry.add("TRbar", [](QWidget* p) { return new TRbar(p); });
    registry.add("TSbar", [](QWidget* p) { return new TSbar(p); });
    registry.add("TPbar", [](QWidget* p) { return new TPbar(p); });
    registry.add("TNPbar", [](QWidget* p) { return new TNPbar(p); });
    registry.add("TUbar", [](QWidget* p) { return new TUbar(p); });
    registry.add("TCbar", [](QWidget* p) { return new TCbar(p); });
    registry.add("TDSSPbar", [](QWidget* p) { return new TDSSPbar(p); });
    registry.add("TDSNP", [](QWidget* p) { return new TDSNP(p); });
    registry.add("TDSU", [](QWidget* p) { return new TDSU(p); });
    registry.add("TGNP", [](QWidget* p) { return new TGNP(p); });
    registry.add("TEWMA", [](QWidget* p) { return new TEWMA(p); });
}

namespace {

// Builds the gray hint label shown beside an entry box.
QLabel* hint(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet("color: gray");
    return label;
}

std::string text(const QLineEdit* box) { return box->text().toStdString(); }

// Copies the dialog's shared entries into a chart's options.
template <class Options>
Options withLimits(const LimitOptions& limits) {
    Options o;
    // Copying through the LimitOptions base reference sets only the base part; the chart-specific
    // fields stay default for the caller to fill. Options must derive from LimitOptions.
    static_cast<LimitOptions&>(o) = limits;
    return o;
}

} // namespace

// ---- TXbar ----

TXbar::TXbar(QWidget* parent) : AnalysisDialog(parent) {
    setWindowTitle("Xbar Chart");
    ListBox1 = makeColumnList(this, false);
    Edit1 = makeEdit("Edit1", "", this);
    setColumnList(ListBox1, Edit1);
    SgSize = makeEdit("SgSize", "", this);
    HmEdit = makeEdit("HmEdit", "", this);
    HsEdit = makeEdit("HsEdit", "", this);
    // The weight starts at 0.2 and the first data row at 2. The weight row is hidden here, and
    // only TEWMA shows it.
    WeightEdit = makeEdit("WeightEdit", "0.2", this);
    BgRow = makeEdit("BgRow", "2", this);
    SizeLabel = labelFor("Subgroup size :", SgSize, this);
    SizeHint = hint("(use an constant or an ID column)", this);
    HmLabel = labelFor("Historical mean :", HmEdit, this);
    HmHint = hint("(Optional)", this);
    HsLabel = labelFor("Historical sigma :", HsEdit, this);
    HsHint = hint("(Optional)", this);
    WeightLabel = labelFor("Weight for EWMA :", WeightEdit, this);
    Button1 = makeButton("&Select", "Button1", this);
    Button2 = makeButton("O&ption", "Button2", this);
    Button3 = makeButton("&Ok", "Button3", this);
    Button4 = makeButton("&Cancel", "Button4", this);
    layOutAnalysisDialog(this, ListBox1,
                         {labelFor("Data :", Edit1, this), Edit1, SizeLabel, SgSize, SizeHint,
                          HmLabel, HmEdit, HmHint, HsLabel, HsEdit, HsHint, WeightLabel,
                          WeightEdit, labelFor("Row of Beginning:", BgRow, this), BgRow},
                         {Button1, Button2, Button3, Button4});
    WeightLabel->hide();
    WeightEdit->hide();
    current_ = Edit1;
    // Only Edit1 and SgSize report focus, so current_ is always one of them; focusing any other
    // box leaves it unchanged.
    for (QLineEdit* box : {Edit1, SgSize})
        box->installEventFilter(this);
    connect(Button1, &QPushButton::clicked, this, [this] { selectClicked(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { selectClicked(); });
    connect(Button2, &QPushButton::clicked, this, [this] {
        // The option dialog is kept in OptDialog. limitOptions reads from it and falls back to
        // default LimitOptions if it was never opened.
        TXbarOpt::showIn(OptDialog, optionsCaption(), boundsOnlyOptions(), this);
    });
    connect(Button3, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(Button4, &QPushButton::clicked, this, [this] { cancelClicked(); });
}

void TXbar::hideHistorical() {
    // The casts give the initializer list a single element type across labels and edit boxes.
    for (QWidget* w : {static_cast<QWidget*>(HmLabel), static_cast<QWidget*>(HmEdit),
                       static_cast<QWidget*>(HmHint)})
        w->hide();
    hideHistoricalSigma();
}

void TXbar::hideHistoricalSigma() {
    for (QWidget* w : {static_cast<QWidget*>(HsLabel), static_cast<QWidget*>(HsEdit),
                       static_cast<QWidget*>(HsHint)})
        w->hide();
}

LimitOptions TXbar::limitOptions() const { return OptDialog ? OptDialog->options() : LimitOptions{}; }

void TXbar::runAnalysis() {
    if (runCommand(commandLine()) == RunOutcome::Reported)
        accept();
}

CommandLine TXbar::commandLine() const {
    auto o = withLimits<XbarChartOptions>(limitOptions());
    o.data = text(Edit1);
    o.subgroupSize = text(SgSize);
    o.historicalMean = text(HmEdit);
    o.historicalSigma = text(HsEdit);
    o.firstDataRow = text(BgRow);
    return toCommandLine(o);
}

bool TXbar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        current_ = qobject_cast<QLineEdit*>(watched);
    return AnalysisDialog::eventFilter(watched, event);
}

void TXbar::showEvent(QShowEvent* event) {
    // Reset before the base handling, so every opening begins with the data box as the Select
    // target.
    current_ = Edit1;
    AnalysisDialog::showEvent(event);
}

void TXbar::selectClicked() {
    QListWidgetItem* item = ListBox1->currentItem();
    if (!item || !item->isSelected())
        return;
    // Without alternation, Select fills only Edit1 and leaves current_ untouched.
    if (!alternateSelect_) {
        Edit1->setText(item->text());
        return;
    }
    current_->setText(item->text());
    // For example, after Edit1 is filled, focus and current_ move to SgSize; the next Select fills
    // SgSize and returns to Edit1.
    QLineEdit* next = current_ == Edit1 ? SgSize : Edit1;
    next->setFocus();
    current_ = next;
}

// ---- TRbar, TSbar ----

TRbar::TRbar(QWidget* parent) : TXbar(parent) {
    setWindowTitle("R Chart");
    SizeHint->setText("(use a constant or an ID column)");
    // R and S charts take neither a historical mean nor a historical sigma.
    hideHistorical();
}

CommandLine TRbar::commandLine() const {
    auto o = withLimits<RChartOptions>(limitOptions());
    o.data = text(Edit1);
    o.subgroupSize = text(SgSize);
    o.firstDataRow = text(BgRow);
    return toCommandLine(o);
}

// TSbar keeps TRbar's layout and differs only in its title and its options struct.
TSbar::TSbar(QWidget* parent) : TRbar(parent) { setWindowTitle("S Chart"); }

CommandLine TSbar::commandLine() const {
    auto o = withLimits<SChartOptions>(limitOptions());
    o.data = text(Edit1);
    o.subgroupSize = text(SgSize);
    o.firstDataRow = text(BgRow);
    return toCommandLine(o);
}

// ---- TEWMA ----

TEWMA::TEWMA(QWidget* parent) : TXbar(parent) {
    setWindowTitle("EWMA Chart");
    SizeHint->setText("(use a constant or an ID column)");
    hideHistorical();
    WeightLabel->show();
    WeightEdit->show();
}

CommandLine TEWMA::commandLine() const {
    auto o = withLimits<EwmaChartOptions>(limitOptions());
    o.data = text(Edit1);
    o.subgroupSize = text(SgSize);
    o.weight = text(WeightEdit);
    o.firstDataRow = text(BgRow);
    return toCommandLine(o);
}

// ---- TPbar and the other equal-size attribute charts ----

namespace {

// Returns an empty caption for any value outside the four cases.
const char* attributeCaption(AttributeChartKind kind) {
    switch (kind) {
    case AttributeChartKind::P: return "P Chart";
    case AttributeChartKind::NP: return "NP Chart";
    case AttributeChartKind::U: return "U Chart";
    case AttributeChartKind::C: return "C Chart";
    }
    return "";
}

} // namespace

TPbar::TPbar(QWidget* parent, AttributeChartKind kind) : TXbar(parent), kind_(kind) {
    setWindowTitle(attributeCaption(kind));
    // The sample size here is a constant, so Select only ever fills the data box.
    alternateSelect_ = false;
    SizeLabel->setText("Sample size :");
    SizeHint->setText("(use a constant value)");
    // P and NP charts label the historical value as p; U and C label it mu.
    const bool proportion = kind == AttributeChartKind::P || kind == AttributeChartKind::NP;
    HmLabel->setText(proportion ? "Historical p :" : "Historical mu :");
    // Attribute charts use a single historical value, so the sigma row is hidden.
    hideHistoricalSigma();
    // The C chart has no sample size, and commandLine skips that field for it.
    if (kind == AttributeChartKind::C) {
        SizeLabel->hide();
        SgSize->hide();
        SizeHint->hide();
    }
}

QString TPbar::optionsCaption() const {
    switch (kind_) {
    case AttributeChartKind::P: return "Pbar - Options";
    case AttributeChartKind::NP: return "NPbar - Options";
    case AttributeChartKind::U: return "Ubar - Options";
    case AttributeChartKind::C: return "Cbar - Options";
    }
    return {};
}

CommandLine TPbar::commandLine() const {
    auto o = withLimits<AttributeChartOptions>(limitOptions());
    o.data = text(Edit1);
    if (kind_ != AttributeChartKind::C)
        o.sampleSize = text(SgSize);
    o.historical = text(HmEdit);
    o.firstDataRow = text(BgRow);
    return toCommandLine(kind_, o);
}

// ---- TDSSPbar and the other different-size charts ----

namespace {

const char* unequalCaption(UnequalChartKind kind) {
    switch (kind) {
    case UnequalChartKind::P: return "P Chart";
    case UnequalChartKind::NP: return "NP Chart";
    case UnequalChartKind::U: return "U Chart";
    case UnequalChartKind::GeneralNP: return "General NP Chart";
    }
    return "";
}

AttributeChartKind equalKind(UnequalChartKind kind) {
    // U maps to U; P, NP and GeneralNP all map to P, so those dialogs get the P layout with
    // "Historical p :" and a visible sample-size row.
    return kind == UnequalChartKind::U ? AttributeChartKind::U : AttributeChartKind::P;
}

} // namespace

TDSSPbar::TDSSPbar(QWidget* parent, UnequalChartKind kind)
    : TPbar(parent, equalKind(kind)), unequalKind_(kind) {
    setWindowTitle(unequalCaption(kind));
    // Set after TPbar's constructor cleared the flag, so Select alternates between the data box
    // and the sample-size column.
    alternateSelect_ = true;
    SizeHint->setText("(use a column of sample size)");
}

QString TDSSPbar::optionsCaption() const {
    switch (unequalKind_) {
    case UnequalChartKind::P: return "Pbar - Options";
    case UnequalChartKind::NP: return "NPbar - Options";
    case UnequalChartKind::U: return "Ubar - Options";
    case UnequalChartKind::GeneralNP: return "General NP - Options";
    }
    return {};
}

CommandLine TDSSPbar::commandLine() const {
    auto o = withLimits<UnequalChartOptions>(limitOptions());
    o.data = text(Edit1);
    o.sampleSize = text(SgSize);
    o.historical = text(HmEdit);
    o.firstDataRow = text(BgRow);
    // Uses unequalKind_ rather than the inherited kind_, so NP and General NP commands keep their
    // own kind even though their layout came from P.
    return toCommandLine(unequalKind_, o);
}

} // namespace tallyra
