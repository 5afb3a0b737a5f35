/*
 * Runs the autocorrelation, autocovariance and partial autocorrelation commands through one path:
 * each entry point turns its options into a Request and calls run with a Function tag. run checks
 * the boxes, reads the column and lets compute choose the lag count and call the numeric routines.
 * It then reports one row per lag, optionally stores the values and draws the charts.
 * storageCounters is indexed by the Function value, so the enum order must match the array's.
 */
#include "core/stats/timeseries/correlogram.h"

#include "core/analysis/context.h"
#include "core/charts/column_charts.h"
#include "core/error.h"
#include "core/report/number_format.h"
#include "core/report/report_writer.h"
#include "core/stats/timeseries/autocorrelation.h"
#include "core/worksheet/columns.h"
#include "core/worksheet/result_storage.h"
#include "core/worksheet/selection_checks.h"
#include "core/worksheet/workbook.h"

#include <algorithm>

namespace tallyra {

namespace {

// Used for both the report cells and the stored column.
constexpr const char* kFormat = "0.0000";

enum class Function { Autocorrelation, Autocovariance, Partial };

// The next stored column's number, per command, for the whole program run.
int storageCounters[3] = {1, 1, 1};

struct FunctionTexts {
    const char* title;
    const char* header;
    const char* tag;
};

FunctionTexts textsOf(Function f) {
    switch (f) {
    case Function::Autocorrelation: return {"Autocorrelation Function:", "ACF of ", "CORR"};
    case Function::Autocovariance: return {"Autocovariance Function:", "AutoCov of ", "COV"};
    case Function::Partial: return {"Partial autocovariance Function:", "PACF of ", "PACF"};
    }
    return {};
}

// What the three dialogs share.
struct Request {
    std::string variable, firstDataRow;
    bool numberOfLags = false;
    std::string lags;
    bool store = false;
    std::vector<std::string> graphs;
};

// The function's values, numbered from `firstLag`; empty when the series
// is too short for the lags (the message has been shown).
struct Values {
    std::vector<double> values;
    int firstLag = 0;
};

// Error comes from a lag count above n, which only the default count can reach here: n = 5 gives
// ⌈6.99⌉ = 7 lags. The Error becomes the short-data message and nullopt.
std::optional<Values> compute(Function f, const std::vector<double>& x, bool numberOfLags,
                              int typed, AnalysisContext& context) {
    const int n = static_cast<int>(x.size());
    try {
        switch (f) {
        case Function::Autocorrelation: {
            // Lags beyond n − 1 have no pairs left.
            const int lags = numberOfLags ? std::min(typed, n - 1) + 1 : defaultLagCount(n);
            // Typed k = 10 with n = 5 gives lags = min(10, 4) + 1 = 5, which is ρ₀ … ρ₄. ρ₀ is
            // dropped, so the rows are lags 1 … 4. The empty check covers a zero default count (n
            // ≤ 1).
            std::vector<double> rho = ACF(x, lags);
            if (!rho.empty())
                rho.erase(rho.begin());
            return Values{std::move(rho), 1};
        }
        case Function::Autocovariance: {
            // Lag 0 is kept, so k typed lags are c₀ … c_{k−1}, and the highest lag is at most n −
            // 1.
            const int lags = numberOfLags ? std::min(typed, n) : defaultLagCount(n);
            return Values{AutoCov(x, lags), 0};
        }
        // PACF of ρ₀ … ρ_{L−1} at the default L gives L − 1 values, numbered from lag 1.
        case Function::Partial: return Values{PACF(ACF(x, -1)), 1};
        }
    } catch (const Error&) {
        context.showMessage("The length of data is too small.");
    }
    return std::nullopt;
}

// Chart kinds are parsed first, so an unknown kind throws before any box is checked.
RunOutcome run(Function f, Workbook& book, const Request& r, AnalysisContext& context) {
    const std::vector<ColumnChartKind> graphs = parseColumnChartKinds(r.graphs);
    if (!validateVariable(r.variable, context))
        return RunOutcome::Stopped;
    const std::optional<int> typed = checkLagEntry(r.numberOfLags, r.lags, context);
    if (!typed)
        return RunOutcome::Stopped;
    const int col = parseColumnRef(r.variable);
    const int firstRow = parseFirstDataRow(r.firstDataRow);
    const std::vector<double> x = readNumericColumn(&book, col, firstRow, context);
    if (x.empty())
        return RunOutcome::ShowDialogAgain;
    const std::optional<Values> result = compute(f, x, r.numberOfLags, *typed, context);
    if (!result)
        return RunOutcome::ShowDialogAgain;

    const FunctionTexts texts = textsOf(f);
    // The name is the text in row 1, whatever the first data row is.
    const std::string name = book.textRC(1, col);
    ReportWriter& report = context.report();
    report.addReportLine("");
    report.setReportTabs(8, kFormat);
    report.addReportTitle(texts.title + name);
    report.addReportLine("");
    report.addReportHeader(texts.header + name);
    for (std::size_t i = 0; i < result->values.size(); ++i)
        report.addReportLine(std::to_string(result->firstLag + static_cast<int>(i)) + "\t" +
                             formatReportNumber(result->values[i], kFormat));
    if (r.store) {
        // The counter is raised only after storing, so each command's stored columns number 1, 2,
        // … through a program run, apart from the other two commands.
        int& counter = storageCounters[static_cast<int>(f)];
        storeResultSeries(book, {{texts.tag, result->values}}, counter, firstRow, kFormat);
        ++counter;
    }
    report.showReportEnd();
    showColumnCharts(book, {r.variable}, r.firstDataRow, graphs, context);
    return RunOutcome::Reported;
}

Request requestOf(const AutocorrelationOptions& o) {
    return {o.variable, o.firstDataRow, o.numberOfLags, o.lags, o.store, o.graphs};
}

} // namespace

std::optional<int> checkLagEntry(bool numberOfLags, const std::string& lags,
                                 AnalysisContext& context) {
    // Without a typed count the 0 goes unused, because compute takes the default count.
    if (!numberOfLags)
        return 0;
    int k = 0;
    try {
        k = parseIntegerText(lags);
    } catch (const Error&) {
        context.showMessage("Not a number or empty value in lags.");
        return std::nullopt;
    }
    if (k < 1) {
        context.showMessage("The number of lags must be 1 or more.");
        return std::nullopt;
    }
    return k;
}

RunOutcome runAutocorrelation(Workbook& book, const AutocorrelationOptions& options,
                              AnalysisContext& context) {
    return run(Function::Autocorrelation, book, requestOf(options), context);
}

RunOutcome runAutocovariance(Workbook& book, const AutocovarianceOptions& options,
                             AnalysisContext& context) {
    return run(Function::Autocovariance, book, requestOf(options), context);
}

RunOutcome runPartialAutocorrelation(Workbook& book, const PartialAutocorrelationOptions& options,
                                     AnalysisContext& context) {
    // With numberOfLags false, checkLagEntry returns 0 without reading the empty lags text.
    const Request r{options.variable, options.firstDataRow, false, "", options.store,
                    options.graphs};
    return run(Function::Partial, book, r, context);
}

void resetCorrelationStorageCounters() {
    std::fill(std::begin(storageCounters), std::end(storageCounters), 1);
}

} // namespace tallyra
