/*
 * Moving-average smoothing command. checkMovingAverageOptions validates the dialog boxes and
 * movingAverages computes trailing window means. runMovingAverage reads the column, uses each
 * average as the next period's fit and builds flat forecasts from a single average. It then passes
 * the report, chart and stored columns to finishTimeSeriesRun. The run checks the options again
 * before it reads any data, so the length and forecast request it parses afterwards are already
 * known to be valid.
 */
#include "core/stats/timeseries/moving_average.h"

#include "core/analysis/context.h"
#include "core/stats/timeseries/time_series_run.h"
#include "core/worksheet/selection_checks.h"

namespace tallyra {

using Style = TimeSeriesReportLine::Style;

bool checkMovingAverageOptions(const MovingAverageOptions& options, AnalysisContext& context) {
    if (!validateVariable(options.variable, context)) return false;
    const std::optional<int> k = parseWholeNumber(options.length);
    if (!k) {
        context.showMessage("Not a number or empty value for MA length.");
        return false;
    }
    if (*k < 1) {
        context.showMessage("Invalid MA length.\nUse a single integer constant >= 1.");
        return false;
    }
    // The forecast boxes come last, so a bad variable or length is reported and stops the checks
    // before these boxes are looked at.
    return checkForecastBoxes(options.forecasts, options.forecastCount, options.forecastOrigin,
                              context)
        .has_value();
}

std::vector<double> movingAverages(const std::vector<double>& y, int k) {
    const std::size_t n = y.size(), len = static_cast<std::size_t>(k);
    std::vector<double> m(n);
    long double sum = 0;
    for (std::size_t j = 0; j < n; ++j) {
        sum += y[j];
        // Once j reaches len, the oldest value leaves the window and the sum covers y[j−len+1 …
        // j]; for example, with k = 3 and j = 3 it sums y[1], y[2] and y[3].
        if (j >= len) sum -= y[j - len];
        // A window is full only from j = k − 1 on, so earlier entries stay 0. The sum is narrowed
        // to float before the division.
        if (j + 1 >= len) m[j] = static_cast<float>(sum) / static_cast<float>(k);
    }
    return m;
}

RunOutcome runMovingAverage(Workbook& book, const MovingAverageOptions& options,
                            AnalysisContext& context) {
    const StorageChoice storage{options.storage, options.store};
    checkStorageItems(storage, {"averages", "fits", "residuals", "forecasts"});
    const std::vector<ColumnChartKind> graphs = parseColumnChartKinds(options.graphs);
    if (!checkMovingAverageOptions(options, context)) return RunOutcome::Stopped;
    // Dereferenced without a test because checkMovingAverageOptions has just accepted the same
    // text.
    const int k = *parseWholeNumber(options.length);
    ForecastRequest forecast = *checkForecastBoxes(options.forecasts, options.forecastCount,
                                                   options.forecastOrigin, context);

    std::optional<SeriesInput> input =
        readSeries(book, options.variable, options.firstDataRow, context);
    if (!input) return RunOutcome::ShowDialogAgain;
    const std::vector<double>& y = input->y;
    const int n = static_cast<int>(y.size());
    if (n < k) {
        context.showMessage("Not enough data in column.");
        return RunOutcome::ShowDialogAgain;
    }
    const std::vector<double> m = movingAverages(y, k);
    std::vector<double> fits(y.size());
    // The fit of period t is the average that ends at period t − 1, stored at m[t − 2]; for
    // example, with k = 3, period 4 is fitted with the mean of periods 1 to 3. Periods 1 … k keep
    // a fit of 0, and accuracy and storage skip them by starting at index k.
    for (int t = k + 1; t <= n; ++t)
        fits[t - 1] = m[t - 2];

    // With k = n no period has a fit and no average precedes a forecast.
    if (k == n) forecast.generate = false;
    std::vector<double> forecasts;
    if (forecast.generate) {
        const int o = forecast.origin;
        // An origin before the last-but-one period needs M_o, which exists only when o ≥ k; for
        // example, k = 4 with o = 2 has no average.
        if (o < n - 1 && o < k) {
            context.showMessage("Forcasts contains all missing data.");
            return RunOutcome::ShowDialogAgain;
        }
        // Every origin at n − 1 or later uses M_(n−1), held at m[n − 2], so all forecasts sit flat
        // at that level.
        const double level = o < n - 1 ? m[o - 1] : m[n - 2];
        if (forecast.writes()) forecasts.assign(static_cast<std::size_t>(forecast.count), level);
    }

    TimeSeriesOutput out;
    out.command = "moving-average";
    out.head = {{Style::Title, "Moving Average:" + input->name},
                {Style::Plain, ""},
                {Style::Plain, "Data Length: " + std::to_string(n)},
                {Style::Plain, ""},
                {Style::Header, "Moving Average"},
                {Style::Plain, ""},
                {Style::Plain, "Length: " + options.length}};
    // first = k is the index of period k + 1, the first period that has a fit.
    const std::size_t first = static_cast<std::size_t>(k);
    out.accuracy = accuracyMeasures(y, fits, first);
    out.forecast = forecast;
    out.forecasts = forecasts;
    out.charts.push_back(timeSeriesFitChart("Moving Average: ", "Moving Average for ", input->name,
                                            "", y, fits, first, forecast, forecasts));
    // The averages start one period earlier than the fits, at index k − 1, which holds M_k.
    if (storage.has("averages")) out.columns.push_back(seriesColumn("AVER", m, first - 1));
    if (storage.has("fits")) out.columns.push_back(seriesColumn("FITS", fits, first));
    if (storage.has("residuals")) {
        std::vector<double> residuals(y.size());
        for (std::size_t i = first; i < y.size(); ++i)
            residuals[i] = y[i] - fits[i];
        out.columns.push_back(seriesColumn("RESI", residuals, first));
    }
    if (storage.has("forecasts") && forecast.writes())
        out.columns.push_back(seriesColumn("FORE", forecasts));
    out.storage = storage;
    out.graphs = graphs;
    out.variable = options.variable;
    out.firstDataRow = options.firstDataRow;
    finishTimeSeriesRun(book, out, context);
    return RunOutcome::Reported;
}

} // namespace tallyra
