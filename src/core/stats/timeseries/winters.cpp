/*
 * Implements Winters' multiplicative seasonal smoothing with level, trend and seasonal weights,
 * its forecasts, and the command that runs it through the shared time series steps.
 * wintersSmoothing seeds the seasonal factors, level and trend from the first s + 3 observations,
 * then updates all three from period s + 2 onward, producing one-step fits. wintersForecasts
 * projects from the level and trend at the origin. runWinters checks the options, series length
 * and origin so that both functions read only valid indices, then fills a TimeSeriesOutput for
 * finishTimeSeriesRun.
 */
#include "core/stats/timeseries/winters.h"

#include "core/analysis/context.h"
#include "core/stats/timeseries/time_series_run.h"
#include "core/worksheet/number_text.h"
#include "core/worksheet/selection_checks.h"

namespace tallyra {

using Style = TimeSeriesReportLine::Style;

WintersSmoothing wintersSmoothing(const std::vector<double>& y, int s, float alpha, float gamma,
                                  float delta) {
    const std::size_t n = y.size(), sl = static_cast<std::size_t>(s);
    WintersSmoothing w;
    // All four vectors are zero-filled to length n, so periods before s + 2 keep a fit of 0, and
    // level and trend before period s + 1 keep 0. The function requires n ≥ s + 3, which
    // runWinters enforces, because the trend seed reads Y(s + 3).
    w.level.assign(n, 0);
    w.trend.assign(n, 0);
    w.seasonal.assign(n, 0);
    w.fits.assign(n, 0);
    // 1-based views of the formulas: value(t) is element t − 1.
    auto Y = [&](std::size_t t) { return y[t - 1]; };
    // The first s + 1 observations are summed in float and divided by s + 1; their ratios to that
    // mean become the initial seasonal factors of periods 1 … s + 1.
    float sum = 0;
    for (std::size_t t = 1; t <= sl + 1; ++t)
        sum += static_cast<float>(Y(t));
    const float mean = sum / static_cast<float>(s + 1);
    for (std::size_t t = 1; t <= sl + 1; ++t)
        w.seasonal[t - 1] = Y(t) / mean;
    // Level and trend are seeded at period s + 1. The level is Y(s + 1), and the trend is the mean
    // of three one-season differences, taken per period: s = 4 gives ((Y5 − Y1) + (Y6 − Y2) + (Y7
    // − Y3)) / 12.
    w.level[sl] = Y(sl + 1);
    w.trend[sl] = ((Y(sl + 1) - Y(1)) + (Y(sl + 2) - Y(2)) + (Y(sl + 3) - Y(3))) / (3.0 * s);
    const double a = alpha, g = gamma, d = delta;
    // Each period t uses the factor of period t − s, so with s = 4 the first fit, at period 6,
    // uses the factor of period 2. The fit is the previous level plus trend, times that factor,
    // and it is computed before the level, trend and factor of t are updated from Y(t).
    for (std::size_t t = sl + 2; t <= n; ++t) {
        const double prevLevel = w.level[t - 2], prevTrend = w.trend[t - 2];
        const double factor = w.seasonal[t - sl - 1];
        w.fits[t - 1] = (prevLevel + prevTrend) * factor;
        const double level = a * Y(t) / factor + (1 - a) * (prevLevel + prevTrend);
        w.level[t - 1] = level;
        w.trend[t - 1] = g * (level - prevLevel) + (1 - g) * prevTrend;
        w.seasonal[t - 1] = d * Y(t) / level + (1 - d) * factor;
    }
    return w;
}

// Forecast j from origin o is the level plus j times the trend, both taken at o, times the factor
// of period o + j − s. The caller guarantees s + 1 ≤ o ≤ n, so that period is at least 2.
std::vector<double> wintersForecasts(const WintersSmoothing& w, int s, int origin, int count) {
    std::vector<double> out;
    const int n = static_cast<int>(w.seasonal.size());
    const double level = w.level[origin - 1], trend = w.trend[origin - 1];
    for (int j = 1; j <= count; ++j) {
        int factorTime = origin + j - s;
        // No factor is estimated after n: use the latest of that season position.
        while (factorTime > n)
            factorTime -= s;
        out.push_back((level + j * trend) * w.seasonal[factorTime - 1]);
    }
    return out;
}

bool checkWintersOptions(const WintersOptions& options, AnalysisContext& context) {
    if (!validateVariable(options.variable, context)) return false;
    // Checks run in order and stop at the first failure: the variable, season length as an
    // integer, season length ≥ 2, all three weights as numbers (one message for any), their range,
    // then the forecast boxes.
    const std::optional<int> s = parseWholeNumber(options.seasonLength);
    if (!s) {
        context.showMessage("Not a number or empty value in seasonal length.");
        return false;
    }
    if (*s <= 1) {
        context.showMessage("Invalid seasonal length.\nUse a single integer constant >= 2.");
        return false;
    }
    const std::optional<double> weights[] = {parseNumberText(options.levelWeight),
                                             parseNumberText(options.trendWeight),
                                             parseNumberText(options.seasonalWeight)};
    for (const std::optional<double>& w : weights)
        if (!w) {
            context.showMessage("Not a number or empty value in Weights.");
            return false;
        }
    for (const std::optional<double>& w : weights) {
        // The range is judged after conversion to float, the precision the smoothing receives; a
        // NaN fails the negated test and is refused.
        const float f = static_cast<float>(*w);
        if (!(f >= 0 && f <= 1)) {
            context.showMessage("Invalid weight.\nUse a single numeric constant >= 0 and <= 1.");
            return false;
        }
    }
    return checkForecastBoxes(options.forecasts, options.forecastCount, options.forecastOrigin,
                              context)
        .has_value();
}

RunOutcome runWinters(Workbook& book, const WintersOptions& options, AnalysisContext& context) {
    const StorageChoice storage{options.storage, options.store};
    // Unknown storage items and chart kinds throw before any check or message.
    checkStorageItems(storage,
                      {"smoothed", "level", "trend", "seasonal", "fits", "residuals", "forecasts"});
    const std::vector<ColumnChartKind> graphs = parseColumnChartKinds(options.graphs);
    if (!checkWintersOptions(options, context)) return RunOutcome::Stopped;
    // checkWintersOptions accepted each of these values, so these dereferences and the second
    // forecast-box check return values without messages.
    const int s = *parseWholeNumber(options.seasonLength);
    const float alpha = static_cast<float>(*parseNumberText(options.levelWeight));
    const float gamma = static_cast<float>(*parseNumberText(options.trendWeight));
    const float delta = static_cast<float>(*parseNumberText(options.seasonalWeight));
    const ForecastRequest forecast = *checkForecastBoxes(options.forecasts, options.forecastCount,
                                                         options.forecastOrigin, context);
    std::optional<SeriesInput> input =
        readSeries(book, options.variable, options.firstDataRow, context);
    if (!input) return RunOutcome::ShowDialogAgain;
    const std::vector<double>& y = input->y;
    const int n = static_cast<int>(y.size());
    // The trend seed needs at least s + 3 observations; widening to long long keeps s + 2 from
    // overflowing for a huge season length.
    if (n <= static_cast<long long>(s) + 2) {
        context.showMessage("Invalid seasonal length.Seasonal length must be an integer < N - 2.");
        return RunOutcome::ShowDialogAgain;
    }
    if (forecast.generate) {
        if (forecast.origin > n) {
            context.showMessage("Illegal forecast origin.Forecast origin must be an integer < N.");
            return RunOutcome::ShowDialogAgain;
        }
        // Accepted origins run from s + 1 to n, the periods where a level and trend exist.
        if (forecast.origin < static_cast<long long>(s) + 1) {
            context.showMessage(
                " Illegal forecast origin.Use a single integer constant > seasonal length.");
            return RunOutcome::ShowDialogAgain;
        }
    }
    const WintersSmoothing w = wintersSmoothing(y, s, alpha, gamma, delta);

    TimeSeriesOutput out;
    out.command = "winters";
    out.head = {{Style::Title, "Winters' Method:" + input->name},
                {Style::Plain, ""},
                {Style::Plain, "Data Length: " + std::to_string(n)},
                {Style::Plain, ""},
                {Style::Header, "Smoothing Constant"},
                {Style::Plain, ""},
                {Style::Plain, "Alpha (level): " + options.levelWeight},
                {Style::Plain, "Gamma (trend): " + options.trendWeight},
                {Style::Plain, "Delta (seasonal): " + options.seasonalWeight}};
    // Index s + 1 is period s + 2, the first period with a fit; the measures and the chart's fits
    // start there.
    const std::size_t firstFit = static_cast<std::size_t>(s) + 1; // period s + 2
    out.accuracy = accuracyMeasures(y, w.fits, firstFit);
    out.forecast = forecast;
    if (forecast.writes()) out.forecasts = wintersForecasts(w, s, forecast.origin, forecast.count);
    out.charts.push_back(timeSeriesFitChart("Winters' Method: ", "Winters' Method for ",
                                            input->name, "", y, w.fits, firstFit, forecast,
                                            out.forecasts));
    if (storage.has("smoothed")) {
        std::vector<double> smoothed(y.size());
        // The smoothed value is the fit without its trend term: the previous level times the
        // factor of period i + 1 − s.
        for (std::size_t i = firstFit; i < y.size(); ++i)
            smoothed[i] = w.level[i - 1] * w.seasonal[i - static_cast<std::size_t>(s)];
        out.columns.push_back(seriesColumn("SMOO", smoothed, firstFit));
    }
    // Level and trend start at the seed period s + 1 (index s), seasonal factors exist from period
    // 1, and fits and residuals start at period s + 2; earlier rows are stored as "*".
    if (storage.has("level")) out.columns.push_back(seriesColumn("LEVE", w.level, firstFit - 1));
    if (storage.has("trend")) out.columns.push_back(seriesColumn("TREN", w.trend, firstFit - 1));
    if (storage.has("seasonal")) out.columns.push_back(seriesColumn("SEAS", w.seasonal));
    if (storage.has("fits")) out.columns.push_back(seriesColumn("FITS", w.fits, firstFit));
    if (storage.has("residuals")) {
        std::vector<double> residuals(y.size());
        for (std::size_t i = firstFit; i < y.size(); ++i)
            residuals[i] = y[i] - w.fits[i];
        out.columns.push_back(seriesColumn("RESI", residuals, firstFit));
    }
    // Forecasts are stored only when some were written.
    if (storage.has("forecasts") && forecast.writes())
        out.columns.push_back(seriesColumn("FORE", out.forecasts));
    out.storage = storage;
    out.graphs = graphs;
    out.variable = options.variable;
    out.firstDataRow = options.firstDataRow;
    finishTimeSeriesRun(book, out, context);
    return RunOutcome::Reported;
}

} // namespace tallyra
