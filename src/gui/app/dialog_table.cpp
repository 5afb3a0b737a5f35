// The one list of analysis dialogs. Each analysis family adds its dialogs
// here, once; the main window's menus and the samples find them by name.

#include "gui/app/dialog_table.h"

#include "gui/charts/chart_dialogs.h"
#include "gui/charts/histogram_dialog.h"
#include "gui/charts/plot3d_dialogs.h"
#include "gui/dialogs/dialog_registry.h"
#include "gui/stats/anova/anova_dialogs.h"
#include "gui/stats/descriptive/basic_stat_dialogs.h"
#include "gui/stats/descriptive/goodness_of_fit_dialog.h"
#include "gui/stats/distributions/distribution_dialog_table.h"
#include "gui/stats/doe/factorial_dialogs.h"
#include "gui/stats/nonparametric/rank_test_dialogs.h"
#include "gui/stats/qc/control_chart_dialogs.h"
#include "gui/stats/qc/qc_more_dialogs.h"
#include "gui/stats/regression/regression_dialogs.h"
#include "gui/stats/regression/nonlinear_dialogs.h"
#include "gui/stats/tests/hypothesis_test_dialogs.h"
#include "gui/stats/timeseries/smoothing_dialogs.h"
#include "gui/stats/timeseries/autocorrelation_dialogs.h"
#include "gui/stats/timeseries/time_series_plot_dialog.h"

#include <QPlainTextEdit>
#include <QString>
#include <QTableWidget>

#include <map>

namespace tallyra {

// Each add binds a name to a factory that builds the dialog under the given parent. The names must
// match the menu rows and the keys in helpCommandOfDialog exactly, or the row is disabled or F1
// finds no page.
void registerAnalysisDialogs(DialogRegistry& registry) {
    // The factories return new unowned dialogs; the parent passed in decides who deletes them
    // under Qt parenting.
    registry.add("TBasicStat", [](QWidget* p) { return new TBasicStat(p); });
    // Correlation and covariance share one dialog class, told apart by the Kind given to its
    // constructor.
    registry.add("TCorFrm",
                 [](QWidget* p) { return new TMatrixFrm(TMatrixFrm::Kind::Correlation, p); });
    registry.add("TCovFrm",
                 [](QWidget* p) { return new TMatrixFrm(TMatrixFrm::Kind::Covariance, p); });
    // Each family function adds its own names to the same registry, so this list holds only names
    // not registered elsewhere.
    registerHypothesisTestDialogs(registry);
    registerDistributionDialogs(registry);
    registerAnovaDialogs(registry);
    registerRankTestDialogs(registry);
    registerRegressionDialogs(registry);
    registerChartDialogs(registry);
    registerQcMoreDialogs(registry);
    registerSmoothingDialogs(registry);
    registerDoeDialogs(registry);
    registerControlChartDialogs(registry);
    registerAutocorrelationDialogs(registry);
    registerTimeSeriesPlotDialog(registry);
    registerNonlinearDialogs(registry);
    registerPlot3DDialogs(registry);
    // Registered on its own rather than through a family function, like the three names above.
    registry.add("TGoFfrm", [](QWidget* p) { return new TGoFfrm(p); });

    // The preset dialogs of the Sample menu.
    registry.add("TBasicStatSmp", [](QWidget* p) {
        // A Sample menu preset builds the ordinary dialog and pre-fills it. It is registered under
        // a separate name ending in "Smp", so the menu can open either the empty or the filled
        // form.
        auto* dialog = new TBasicStat(p);
        // Preselects three columns, one per line, in the same form a user would type into the
        // dialog's list.
        dialog->Memo1->setPlainText("C1:Acid1\nC2:Acid2\nC3:Acid3");
        return dialog;
    });
    // The histogram preset fills the second column of the first two grid rows instead of a text
    // box.
    registry.add("THistogramSmp", [](QWidget* p) {
        auto* dialog = new THisfrm(p);
        // The grid takes ownership of each item it is given.
        dialog->StringGrid1->setItem(0, 1, new QTableWidgetItem("C1:Acid1"));
        dialog->StringGrid1->setItem(1, 1, new QTableWidgetItem("C2:Acid2"));
        // Set to match the two rows filled above.
        dialog->MaxRow = 2;
        return dialog;
    });
}

// The table is built once, on first call, and shared by later calls.
QString helpCommandOfDialog(const QString& dialog) {
    // Dialogs that share a command (the distributions, the random data, the
    // charts and the factorial plots) lead to the same page.
    static const std::map<QString, QString> commands = {
        {"TBasicStat", "describe"}, {"TBasicStatSmp", "describe"},
        {"TCorFrm", "correlation"}, {"TCovFrm", "covariance"},
        {"TGoFfrm", "goodness-of-fit"},
        {"TZTestfrm", "ztest"}, {"TTTestOS", "ttest"}, {"TSTestOS", "signtest"},
        {"TWRST", "wilcoxon"}, {"TCSTest", "chisquare"},
        {"TSTTS", "signtest-paired"}, {"TWRSTT", "wilcoxon-paired"},
        {"TTTPool", "ttest-pooled"}, {"TTTPair", "ttest-paired"}, {"TFTestMd", "ftest"},
        {"TOneWayANOVA", "oneway-anova"}, {"TTWANOVA", "twoway-anova"},
        {"TKWTest", "kruskal-wallis"}, {"TFdman", "friedman"},
        {"TBasicReg", "regress"}, {"TDVReg", "dummy-regress"}, {"TNLRegfrm", "nonlinear"},
        {"TTrend", "trend"}, {"TMovAvg", "moving-average"}, {"TSgExpSM", "single-exp"},
        {"TDbExpSM", "double-exp"}, {"TWMtd", "winters"}, {"TDecomp", "decomposition"},
        {"TAcf", "acf"}, {"TAtCov", "autocovariance"}, {"TPacf", "pacf"},
        {"TTSPlot", "tsplot"},
        {"TFullDOE", "full-factorial"}, {"TFracDOE", "fractional-factorial"},
        {"TAFE", "factorial-analysis"}, {"TMix", "mixed-factorial-analysis"},
        {"TARep", "replicated-factorial-analysis"},
        {"TMEPlot", "main-effects-plot"}, {"TMEPlot.Anova", "main-effects-plot"},
        {"TIntPlot", "interaction-plot"}, {"TIntPlot.Anova", "interaction-plot"},
        {"TXbar", "xbar-chart"}, {"TRbar", "r-chart"}, {"TSbar", "s-chart"},
        {"TPbar", "p-chart"}, {"TNPbar", "np-chart"}, {"TUbar", "u-chart"},
        {"TCbar", "c-chart"}, {"TDSSPbar", "p-chart-unequal"}, {"TDSNP", "np-chart-unequal"},
        {"TDSU", "u-chart-unequal"}, {"TGNP", "general-np-chart"}, {"TEWMA", "ewma-chart"},
        {"TCAPA", "capability"}, {"TPrt", "pareto"}, {"TNPP", "normal-plot"},
        {"TWPP", "weibull-plot"},
        {"TLinefrm", "chart"}, {"THLine", "chart"}, {"TArea", "chart"}, {"TPointfrm", "chart"},
        {"TBarfrm", "chart"}, {"THBar", "chart"}, {"TPiefrm", "chart"}, {"TShapefrm", "chart"},
        {"TFLine", "chart"}, {"TArrowfrm", "chart"}, {"THisfrm", "chart"},
        {"TBoxPlot", "chart"}, {"THistogramSmp", "chart"},
        {"TCont", "contour"}, {"TDot3D", "dot3d"}, {"TSufPlot", "surface"},
        {"TBubblefrm", "bubble"},
        {"TBtDist", "distribution"}, {"TBmDist", "distribution"}, {"TCauDist", "distribution"},
        {"TChiDist", "distribution"}, {"TExpDist", "distribution"}, {"TFDist", "distribution"},
        {"TGmDist", "distribution"}, {"TGeoDist", "distribution"}, {"TNrmDist", "distribution"},
        {"TPsDist", "distribution"}, {"TtDist", "distribution"}, {"TWbDist", "distribution"},
        {"THypGRd", "random"},
    };
    // Any name starting with "TNrmRd." leads to "random" without being listed in the table.
    if (dialog.startsWith("TNrmRd."))
        return "random";
    // Lookup is exact and case-sensitive, which is why the ".Anova" variants and the "Smp" presets
    // have their own keys.
    auto it = commands.find(dialog);
    // An unknown name gives an empty string, which the caller takes as having no page.
    return it == commands.end() ? QString() : it->second;
}

} // namespace tallyra
