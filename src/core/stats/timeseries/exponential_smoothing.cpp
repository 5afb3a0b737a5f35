/*
 * Single and double exponential smoothing of one series. singleExpSmoothing and doubleExpSmoothing
 * do the recursions, and the check functions validate the dialog boxes. runSingleExp and
 * runDoubleExp read the series, check the forecast origin against its length, smooth, build
 * forecasts and choose columns. They then hand a TimeSeriesOutput to finishSmoothing, which adds
 * accuracy measures and the fit chart and calls finishTimeSeriesRun. In both recursions fits[i] is
 * the value predicted for y[i] before y[i] is used.
 */
#include "core/stats/timeseries/exponential_smoothing.h"

#include "core/analysis/context.h"
#include "core/stats/timeseries/line_fits.h"
#include "core/stats/timeseries/time_series_run.h"
#include "core/worksheet/number_text.h"
#include "core/worksheet/selection_checks.h"

#include <algorithm>
#include <cmath>

namespace tallyra {

using Style = TimeSeriesReportLine::Style;

// The start value is the float mean of the first max(initialCount, 1) values, capped at n. Alpha
// arrives as float, so the weight is used at single precision. With alpha 0.5, count 1 and y = 10,
// 20: the start is 10, the fits are 10 and 10, and the smoothed values are 10 and 15.
SingleExpSmoothing singleExpSmoothing(const std::vector<double>& y, float alpha, int initialCount) {
    SingleExpSmoothing s;
    const std::size_t n = y.size();
    const std::size_t count = std::min(n, static_cast<std::size_t>(std::max(initialCount, 1)));
    float sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += static_cast<float>(y[i]);
    s.initial = sum / static_cast<float>(count);
    const double a = alpha;
    s.smoothed.resize(n);
    s.fits.resize(n);
    double previous = s.initial;
    for (std::size_t i = 0; i < n; ++i) {
        s.fits[i] = previous;
        previous = a * y[i] + (1 - a) * previous;
        s.smoothed[i] = previous;
    }
    return s;
}

// Starts from the least-squares line over t = 1 … n, with level = intercept and trend = slope. The
// first fit is therefore b0 + b1, the line's value at t = 1.
DoubleExpSmoothing doubleExpSmoothing(const std::vector<double>& y, float alpha, float gamma) {
    DoubleExpSmoothing d;
    const std::size_t n = y.size();
    std::vector<double> t(n);
    for (std::size_t i = 0; i < n; ++i)
        t[i] = static_cast<double>(i + 1);
    FitCoefficients line{};
    LineFit(line, t, y);
    const double a = alpha, g = gamma;
    double level = line[0], trend = line[1];
    d.level.resize(n);
    d.trend.resize(n);
    d.fits.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        d.fits[i] = level + trend;
        // trend must be updated before level is overwritten, since it uses the change next −
        // level. With level 10, trend 2, y 13 and both weights 0.5: the fit is 12, next is 12.5,
        // trend is 0.5·2.5 + 0.5·2 = 2.25 and level becomes 12.5.
        const double next = a * y[i] + (1 - a) * (level + trend);
        trend = g * (next - level) + (1 - g) * trend;
        level = next;
        d.level[i] = level;
        d.trend[i] = trend;
    }
    return d;
}

namespace {

// Shared by both checks, for any of their number boxes that does not parse.
const char* kWeightsNotNumbers = "Not a number or empty value.";

// fits must be at least as long as y.
std::vector<double> residualsOf(const std::vector<double>& y, const std::vector<double>& fits) {
    std::vector<double> r(y.size());
    for (std::size_t i = 0; i < y.size(); ++i)
        r[i] = y[i] - fits[i];
    return r;
}

// The part of both runs after the smoothing: report, chart, storage.
void finishSmoothing(Workbook& book, TimeSeriesOutput& out, const SeriesInput& input,
                     const std::string& titleText, const std::vector<double>& fits,
                     AnalysisContext& context) {
    // Callers fill out.forecast and out.forecasts before this call, because the fit chart draws
    // them.
    out.accuracy = accuracyMeasures(input.y, fits, 0);
    out.charts.push_back(timeSeriesFitChart(titleText + ": ", titleText + " for ", input.name, "",
                                            input.y, fits, 0, out.forecast, out.forecasts));
    finishTimeSeriesRun(book, out, context);
}

// Both runs append their weight lines after these, under the Smoothing Constant header.
std::vector<TimeSeriesReportLine> head(const std::string& title, const SeriesInput& input) {
    return {{Style::Title, title + ":" + input.name},
            {Style::Plain, ""},
            {Style::Plain, "Data Length: " + std::to_string(input.y.size())},
            {Style::Plain, ""},
            {Style::Header, "Smoothing Constant"},
            {Style::Plain, ""}};
}

} // namespace

bool checkSingleExpOptions(const SingleExpOptions& options, AnalysisContext& context) {
    if (!validateVariable(options.variable, context)) return false;
    const std::optional<double> alpha = parseNumberText(options.weight);
    const std::optional<double> count = parseNumberText(options.initialCount);
    // If either box fails to parse, the one shared message is shown before any range check.
    if (!alpha || !count) {
        context.showMessage(kWeightsNotNumbers);
        return false;
    }
    // The range is judged on the float value, which is the one the smoothing uses; the negated
    // test also rejects NaN.
    const float a = static_cast<float>(*alpha);
    if (!(a >= 0 && a < 2)) {
        context.showMessage("Invalid weight.\nUse a single numeric constant >= 0 and < 2.");
        return false;
    }
    // The count may be fractional: 2.7 passes here and is floored to 2 in runSingleExp.
    if (!(*count >= 1)) {
        context.showMessage(
            "Invalid number of observation to use for initializing.\nThe following is too small.");
        return false;
    }
    return checkForecastBoxes(options.forecasts, options.forecastCount, options.forecastOrigin,
                              context)
        .has_value();
}

bool checkDoubleExpOptions(const DoubleExpOptions& options, AnalysisContext& context) {
    if (!validateVariable(options.variable, context)) return false;
    const std::optional<double> alpha = parseNumberText(options.levelWeight);
    const std::optional<double> gamma = parseNumberText(options.trendWeight);
    if (!alpha || !gamma) {
        context.showMessage(kWeightsNotNumbers);
        return false;
    }
    for (double w : {*alpha, *gamma}) {
        const float f = static_cast<float>(w);
        // Both weights must lie in (0, 1] as float, so a typed 1.00000001 rounds to 1.0f and
        // passes.
        if (!(f > 0 && f <= 1)) {
            context.showMessage("Invalid weight.\nUse a single numeric constant > 0 and <= 1.");
            return false;
        }
    }
    return checkForecastBoxes(options.forecasts, options.forecastCount, options.forecastOrigin,
                              context)
        .has_value();
}

RunOutcome runSingleExp(Workbook& book, const SingleExpOptions& options, AnalysisContext& context) {
    const StorageChoice storage{options.storage, options.store};
    checkStorageItems(storage, {"smoothed", "fits", "residuals", "forecasts"});
    const std::vector<ColumnChartKind> graphs = parseColumnChartKinds(options.graphs);
    if (!checkSingleExpOptions(options, context)) return RunOutcome::Stopped;
    const float alpha = static_cast<float>(*parseNumberText(options.weight));
    // The cap at 2e9 keeps floor(count) inside int; the check above guarantees count ≥ 1.
    const double count = std::min(*parseNumberText(options.initialCount), 2e9);
    const ForecastRequest forecast = *checkForecastBoxes(options.forecasts, options.forecastCount,
                                                         options.forecastOrigin, context);
    std::optional<SeriesInput> input =
        readSeries(book, options.variable, options.firstDataRow, context);
    if (!input) return RunOutcome::ShowDialogAgain;
    const int n = static_cast<int>(input->y.size());
    // The origin is checked here rather than with the dialog because it needs n. Accepted origins
    // are 1 … n.
    if (forecast.generate) {
        if (forecast.origin > n) {
            context.showMessage("Illegal forecast origin.Forecast origin must be an integer < N.");
            return RunOutcome::ShowDialogAgain;
        }
        if (forecast.origin <= 0) {
            context.showMessage("Illegal forecast origin.Use a single integer constant >= 1.");
            return RunOutcome::ShowDialogAgain;
        }
    }
    const SingleExpSmoothing s =
        singleExpSmoothing(input->y, alpha, static_cast<int>(std::floor(count)));

    TimeSeriesOutput out;
    out.command = "single-exp";
    out.head = head("Single Exponential Smoothing", *input);
    // The report shows the weight as typed, not its float rounding.
    out.head.push_back({Style::Plain, "Alpha: " + options.weight});
    out.forecast = forecast;
    // Every forecast is the smoothed value at the origin: origin 3 repeats smoothed[2] count
    // times.
    if (forecast.writes())
        out.forecasts.assign(static_cast<std::size_t>(forecast.count),
                             s.smoothed[static_cast<std::size_t>(forecast.origin) - 1]);
    if (storage.has("smoothed")) out.columns.push_back(seriesColumn("SMOO", s.smoothed));
    if (storage.has("fits")) out.columns.push_back(seriesColumn("FITS", s.fits));
    if (storage.has("residuals"))
        out.columns.push_back(seriesColumn("RESI", residualsOf(input->y, s.fits)));
    if (storage.has("forecasts") && forecast.writes())
        out.columns.push_back(seriesColumn("FORE", out.forecasts));
    out.storage = storage;
    out.graphs = graphs;
    out.variable = options.variable;
    out.firstDataRow = options.firstDataRow;
    finishSmoothing(book, out, *input, "Single Exponential Smoothing", s.fits, context);
    return RunOutcome::Reported;
}

RunOutcome runDoubleExp(Workbook& book, const DoubleExpOptions& options, AnalysisContext& context) {
    const StorageChoice storage{options.storage, options.store};
    checkStorageItems(storage, {"smoothed", "level", "trend", "fits", "residuals", "forecasts"});
    const std::vector<ColumnChartKind> graphs = parseColumnChartKinds(options.graphs);
    if (!checkDoubleExpOptions(options, context)) return RunOutcome::Stopped;
    const float alpha = static_cast<float>(*parseNumberText(options.levelWeight));
    const float gamma = static_cast<float>(*parseNumberText(options.trendWeight));
    const ForecastRequest forecast = *checkForecastBoxes(options.forecasts, options.forecastCount,
                                                         options.forecastOrigin, context);
    std::optional<SeriesInput> input =
        readSeries(book, options.variable, options.firstDataRow, context);
    if (!input) return RunOutcome::ShowDialogAgain;
    const int n = static_cast<int>(input->y.size());
    // The origin range is 1 … n, the same as in single smoothing.
    if (forecast.generate) {
        if (forecast.origin > n) {
            context.showMessage("Illegal forecast origin.Forecast origin must be an integer < N.");
            return RunOutcome::ShowDialogAgain;
        }
        if (forecast.origin < 1) {
            context.showMessage(" Illegal forecast origin.Use a single integer constant >= 1.");
            return RunOutcome::ShowDialogAgain;
        }
    }
    const DoubleExpSmoothing d = doubleExpSmoothing(input->y, alpha, gamma);

    TimeSeriesOutput out;
    out.command = "double-exp";
    out.head = head("Double Exponential Smoothing", *input);
    out.head.push_back({Style::Plain, "Alpha (level): " + options.levelWeight});
    out.head.push_back({Style::Plain, "Gamma (trend): " + options.trendWeight});
    out.forecast = forecast;
    // Forecasts continue the origin's line as level[o] + j·trend[o]. Level 12.5 and trend 2.25
    // give 14.75 and 17 for j = 1, 2.
    if (forecast.writes()) {
        const std::size_t o = static_cast<std::size_t>(forecast.origin) - 1;
        for (int j = 1; j <= forecast.count; ++j)
            out.forecasts.push_back(d.level[o] + j * d.trend[o]);
    }
    // SMOO and Leve both hold the level series. Columns follow this fixed order, and forecasts are
    // stored only when they are written.
    if (storage.has("smoothed")) out.columns.push_back(seriesColumn("SMOO", d.level));
    if (storage.has("level")) out.columns.push_back(seriesColumn("Leve", d.level));
    if (storage.has("trend")) out.columns.push_back(seriesColumn("Tren", d.trend));
    if (storage.has("fits")) out.columns.push_back(seriesColumn("FITS", d.fits));
    if (storage.has("residuals"))
        out.columns.push_back(seriesColumn("RESI", residualsOf(input->y, d.fits)));
    if (storage.has("forecasts") && forecast.writes())
        out.columns.push_back(seriesColumn("FORE", out.forecasts));
    out.storage = storage;
    out.graphs = graphs;
    out.variable = options.variable;
    out.firstDataRow = options.firstDataRow;
    finishSmoothing(book, out, *input, "Double Exponential Smoothing", d.fits, context);
    return RunOutcome::Reported;
}

} // namespace tallyra
