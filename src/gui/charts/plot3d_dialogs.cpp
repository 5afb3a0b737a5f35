/*
 * The dialogs for plots of three columns reuse the two-way dialog's boxes, relabelled Z, Y and X.
 * Ok builds a command from those boxes and the first-row box, and closes the dialog only when
 * running that command reports. Each subclass supplies plotCommand. The contour plot adds the
 * style and smoothing from an attributes dialog that it keeps until Cancel. The dot plot adds the
 * shared chart options, while the surface and bubble plots add nothing and hide the fourth button.
 */
#include "gui/charts/plot3d_dialogs.h"

#include "core/charts/chart_commands.h"
#include "core/charts/plots3d_commands.h"
#include "gui/charts/chart_options_dialog.h"
#include "gui/dialogs/dialog_controls.h"
#include "gui/dialogs/dialog_registry.h"
#include "gui/message_box.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tallyra {

TContAttb::TContAttb(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Contour Plot - Attributes");
    setModal(true);
    ContStyle = new QComboBox(this);
    ContStyle->setObjectName("ContStyle");
    ContStyle->addItems({"Bands", "Lines"});
    SmEdit = makeEdit("SmEdit", "0", this);
    Button1 = makeButton("&Ok", "Button1", this);
    Button2 = makeButton("&Cancel", "Button2", this);
    auto* form = new QFormLayout;
    form->addRow(labelFor("Contour Style :", ContStyle, this), ContStyle);
    form->addRow(labelFor("Smoothing :", SmEdit, this), SmEdit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(Button1, &QPushButton::clicked, this, &TContAttb::accept);
    connect(Button2, &QPushButton::clicked, this, &TContAttb::reject);
}

// Index 1 is "Lines"; any other index, including -1 when nothing is chosen, gives "bands".
std::string TContAttb::style() const {
    return ContStyle->currentIndex() == 1 ? "lines" : "bands";
}

// An invalid smoothing leaves the dialog open with the typed text, and smoothing_ is left
// unchanged, so the last accepted value (first "0") still applies.
void TContAttb::accept() {
    const std::string typed = SmEdit->text().toStdString();
    if (!parseSmoothing(typed)) {
        showTallyraMessage(this, kInvalidSmoothing);
        return;
    }
    smoothing_ = typed;
    QDialog::accept();
}


TPlot3DDialog::TPlot3DDialog(QWidget* parent) : TTWANOVA(parent) {
    RpLabel->setText("Z : ");
    RFLabel->setText("Y :");
    CFLabel->setText("X :");
}

PlotColumns TPlot3DDialog::plotColumns() const {
    return {RpEdit->text().toStdString(), RFEdit->text().toStdString(),
            CFEdit->text().toStdString(), BgRow->text().toStdString()};
}

// The first-row box has no pointer to its label here, so the label is found as the one whose buddy
// is BgRow.
void TPlot3DDialog::setFirstRowLabel(const QString& text) {
    for (QLabel* label : findChildren<QLabel*>())
        if (label->buddy() == BgRow)
            label->setText(text);
}

// Only a Reported outcome closes the dialog; any other outcome leaves it open so the columns can
// be changed and run again.
void TPlot3DDialog::runAnalysis() {
    if (runCommand(plotCommand(plotColumns())) == RunOutcome::Reported)
        accept();
}

TCont::TCont(QWidget* parent) : TPlot3DDialog(parent) {
    setWindowTitle("Contour Plot");
    setFirstRowLabel("Beginning Row :");
    Button4->setText("&Edit Attributes");
    // Every connection from Button3 to this dialog is dropped first, so a click calls reject
    // exactly once, through the override.
    disconnect(Button3, nullptr, this, nullptr);
    connect(Button3, &QPushButton::clicked, this, [this] { reject(); });
}

void TCont::reject() {
    // Cancel forgets the attributes too.
    delete ContAttb.data();
    TPlot3DDialog::reject();
}

CommandLine TCont::plotCommand(const PlotColumns& columns) const {
    ContourOptions o{columns};
    // Without an attributes dialog, ContourOptions keeps its own default style and smoothing.
    if (ContAttb) {
        o.style = ContAttb->style();
        o.smoothing = ContAttb->smoothing();
    }
    return toCommandLine(o);
}

void TCont::graphsClicked() {
    // The dialog is created once and reused, so opening it again shows the choices made before.
    if (!ContAttb)
        ContAttb = new TContAttb(this);
    if (ContAttb->exec() == QDialog::Rejected)
        delete ContAttb.data(); // the next plot uses bands and no smoothing

}

TDot3D::TDot3D(QWidget* parent) : TPlot3DDialog(parent) {
    setWindowTitle("3D Dot Plot");
    Button4->setText("O&ption");
    disconnect(Button3, nullptr, this, nullptr);
    connect(Button3, &QPushButton::clicked, this, [this] { reject(); });
}

void TDot3D::reject() {
    // The chart options return to their defaults with this dialog.
    if (TChartOpt* options = TChartOpt::instance())
        options->reject();
    TPlot3DDialog::reject();
}

CommandLine TDot3D::plotCommand(const PlotColumns& columns) const {
    Dot3DOptions o{columns};
    // The shared chart options are copied in only while they exist.
    if (TChartOpt* shared = TChartOpt::instance())
        setChartOptionFields(o, shared->options());
    return toCommandLine(o);
}

void TDot3D::graphsClicked() {
    TChartOpt::showShared(parentWidget() ? parentWidget() : this);
}

TSufPlot::TSufPlot(QWidget* parent) : TPlot3DDialog(parent) {
    setWindowTitle("3D Surface Plot");
    // The surface plot takes no options, so its fourth button is both hidden and disabled.
    Button4->hide();
    Button4->setEnabled(false);
}

CommandLine TSufPlot::plotCommand(const PlotColumns& columns) const {
    return toCommandLine(SurfaceOptions{columns});
}

TBubblefrm::TBubblefrm(QWidget* parent) : TPlot3DDialog(parent) {
    setWindowTitle("Bubble");
    // The bubble dialog overrides the base's "Z : " label, because its Z column gives the radius.
    RpLabel->setText("Radius :");
    Button4->hide();
    Button4->setEnabled(false);
}

CommandLine TBubblefrm::plotCommand(const PlotColumns& columns) const {
    return toCommandLine(BubbleOptions{columns});
}

void registerPlot3DDialogs(DialogRegistry& registry) {
    // Each dialog is registered under its own class name.
    registry.add("TCont", [](QWidget* p) { return new TCont(p); });
    registry.add("TDot3D", [](QWidget* p) { return new TDot3D(p); });
    registry.add("TSufPlot", [](QWidget* p) { return new TSufPlot(p); });
    registry.add("TBubblefrm", [](QWidget* p) { return new TBubblefrm(p); });
}

} // namespace tallyra
