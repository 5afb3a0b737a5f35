/*
 * Histogram form with the input mode fixed to the X axis and a button opening the shared
 * attributes dialog, whose accepted settings go into the command it runs.
 */
#include "gui/charts/histogram_dialog.h"

#include "core/charts/chart_commands.h"
#include "gui/charts/histogram_attributes_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace tallyra {

THisfrm::THisfrm(QWidget* parent) : TBasicChartfrm(parent) {
    setWindowTitle("Histogram");
    fixInputMode(ChartInputMode::XAxis);
    Button5 = new QPushButton("&Edit Attributes", this);
    Button5->setObjectName("Button5");
    Button5->setAutoDefault(false);
    extraButtons()->addWidget(Button5);
    extraButtons()->addStretch();
    connect(Button5, &QPushButton::clicked, this, [this] {
        // Shared by the run: it must outlive this dialog.
        THisAttb::showShared(parentWidget() ? parentWidget() : this);
    });
}

bool THisfrm::drawCharts(Workbook&, const ChartInput& input, AnalysisContext&) {
    std::optional<HistogramAttributes> attributes;
    // Until that dialog exists no attributes are passed; true only when the run is Reported.
    if (THisAttb* dialog = THisAttb::instance())
        attributes = dialog->attributes();
    return runCommand(toCommandLine(histogramCommandOptions(input, attributes))) ==
           RunOutcome::Reported;
}

} // namespace tallyra
