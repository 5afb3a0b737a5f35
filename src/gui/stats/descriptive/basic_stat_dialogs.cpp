#include "gui/stats/descriptive/basic_stat_dialogs.h"

#include "core/stats/descriptive/correlation.h"
#include "core/stats/descriptive/describe.h"
#include "gui/workspace.h"

#include <QLineEdit>

namespace tallyra {

namespace {

std::vector<std::string> tickedGraphs(const QPointer<TGph>& dialog) {
    return dialog ? dialog->tickedKinds() : std::vector<std::string>{};
}

} // namespace

TBasicStat::TBasicStat(QWidget* parent) : TBasicfrm(parent) {
    setWindowTitle("Display Descriptive Statistics");
}

void TBasicStat::runAnalysis() {
    Workbook* book = activeWorkbook();
    if (!book)
        return;
    runDescribe(*book, {variableLines(), Edit1->text().toStdString(), tickedGraphs(BStatGph)},
                context());
}

void TBasicStat::graphsClicked() { TGph::showIn(BStatGph, this); }

TMatrixFrm::TMatrixFrm(Kind kind, QWidget* parent) : TBasicfrm(parent), kind_(kind) {
    setWindowTitle(kind == Kind::Correlation ? "Correlation" : "Covariance");
}

void TMatrixFrm::runAnalysis() {
    Workbook* book = activeWorkbook();
    if (!book)
        return;
    MatrixOptions options{variableLines(), Edit1->text().toStdString(), tickedGraphs(graphDialog)};
    if (kind_ == Kind::Correlation)
        runCorrelation(*book, options, context());
    else
        runCovariance(*book, options, context());
}

void TMatrixFrm::graphsClicked() { TGph::showIn(graphDialog, this); }

} // namespace tallyra
