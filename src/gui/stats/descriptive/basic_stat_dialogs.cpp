/*
 * Builds the commands behind the descriptive-statistics, correlation and covariance dialogs. Each
 * reads the variable lines and Edit1 from the shared TBasicfrm form, adds the graph kinds ticked
 * in its own graph dialog, and passes the command line to runCommand while the dialog is still
 * open.
 */
#include "gui/stats/descriptive/basic_stat_dialogs.h"

#include "core/stats/descriptive/correlation.h"
#include "core/stats/descriptive/describe.h"
#include "gui/workspace.h"

#include <QLineEdit>

namespace tallyra {

namespace {

// Gives an empty list when the graph dialog was never opened or has since been destroyed, because
// the QPointer then reads as null.
std::vector<std::string> tickedGraphs(const QPointer<TGph>& dialog) {
    return dialog ? dialog->tickedKinds() : std::vector<std::string>{};
}

} // namespace

TBasicStat::TBasicStat(QWidget* parent) : TBasicfrm(parent) {
    setWindowTitle("Display Descriptive Statistics");
}

void TBasicStat::runAnalysis() {
    runCommand(toCommandLine(
        DescribeOptions{variableLines(), Edit1->text().toStdString(), tickedGraphs(BStatGph)}));
}

void TBasicStat::graphsClicked() { TGph::showIn(BStatGph, this); }

TMatrixFrm::TMatrixFrm(Kind kind, QWidget* parent) : TBasicfrm(parent), kind_(kind) {
    setWindowTitle(kind == Kind::Correlation ? "Correlation" : "Covariance");
}

// kind_ only chooses which command is built; both kinds take the same options.
void TMatrixFrm::runAnalysis() {
    MatrixOptions options{variableLines(), Edit1->text().toStdString(), tickedGraphs(graphDialog)};
    runCommand(kind_ == Kind::Correlation ? toCorrelationCommandLine(options)
                                          : toCovarianceCommandLine(options));
}

void TMatrixFrm::graphsClicked() { TGph::showIn(graphDialog, this); }

} // namespace tallyra
