/*
 * Splits a series into a least-squares trend line and multiplicative seasonal indices, then
 * reports, charts, forecasts and stores the parts. decompose does the arithmetic. runDecomposition
 * runs the dialog checks, reads the series, refuses lengths that are not two or more whole seasons
 * and fills a TimeSeriesOutput for finishTimeSeriesRun. componentChart draws each derived series
 * against a 0-based index.
 */
#include "core/stats/timeseries/decomposition.h"

#include "core/analysis/context.h"
#include "core/report/number_format.h"
#include "core/stats/timeseries/line_fits.h"
#include "core/stats/timeseries/time_series_run.h"
#include "core/worksheet/selection_checks.h"

namespace tallyra {

using Style = TimeSeriesReportLine::Style;

// Needs s ≥ 1, and n a multiple of s so each position gets an equal count; runDecomposition checks
// both. Ratios y/Trend·100 are summed in float per position i mod s. Dividing by s and then
// scaling by s/total cancels the common factors, so the indices sum to s. With s = 2 and ratios
// 105, 115, 85, 95: the sums are 190 and 210, then 95 and 105, the total is 200 and the indices
// are 0.95 and 1.05.
Decomposition decompose(const std::vector<double>& y, int s) {
    const std::size_t n = y.size(), sl = static_cast<std::size_t>(s);
    Decomposition d;
    std::vector<double> t(n);
    for (std::size_t i = 0; i < n; ++i)
        t[i] = static_cast<double>(i + 1);
    FitCoefficients line{};
    // The line is fitted against t = 1 … n, so b0 is its value at t = 0 and Trend_1 = b0 + b1.
    LineFit(line, t, y);
    d.b0 = line[0];
    d.b1 = line[1];
    d.trend.resize(n);
    std::vector<float> sums(sl, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        d.trend[i] = d.b0 + d.b1 * t[i];
        sums[i % sl] += static_cast<float>(y[i] / d.trend[i] * 100);
    }
    float total = 0;
    for (float& a : sums) {
        a /= static_cast<float>(s);
        total += a;
    }
    d.indices.resize(sl);
    for (std::size_t j = 0; j < sl; ++j)
        d.indices[j] = sums[j] * static_cast<float>(s) / total;
    d.fits.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        d.fits[i] = d.indices[i % sl] * d.trend[i];
    return d;
}

bool checkDecompositionOptions(const DecompositionOptions& options, AnalysisContext& context) {
    if (!validateVariable(options.variable, context)) return false;
    // The season length must be a whole number of at least 2 before the forecast boxes are
    // checked.
    const std::optional<int> s = parseWholeNumber(options.seasonLength);
    if (!s) {
        context.showMessage("Not a number or empty value in seasonal length.");
        return false;
    }
    if (*s <= 1) {
        context.showMessage("Invalid seasonal length.Use a single integer constant >= 2.");
        return false;
    }
    return checkForecastBoxes(options.forecasts, options.forecastCount, options.forecastOrigin,
                              context)
        .has_value();
}

namespace {

ChartSpec componentChart(const std::string& name, int number, const std::string& title,
                         const std::vector<double>& values) {
    ChartSpec chart;
    chart.caption = "Decomposition component analysis: " + name + " No." + std::to_string(number);
    chart.title = title + name;
    chart.titleFontSize = kAxisTitleFontSize;
    chart.bottom.title = "Time";
    chart.bottom.titleFontSize = kAxisTitleFontSize;
    chart.left.title = name;
    chart.left.titleFontSize = kAxisTitleFontSize;
    ChartSeries series;
    series.marker = MarkerStyle::Circle;
    series.title = title + name;
    series.y = values;
    series.x.resize(values.size());
    // The x values run 0 … n − 1, one below the trend's t.
    for (std::size_t i = 0; i < values.size(); ++i)
        series.x[i] = static_cast<double>(i);
    chart.series.push_back(std::move(series));
    return chart;
}

} // namespace

RunOutcome runDecomposition(Workbook& book, const DecompositionOptions& options,
                            AnalysisContext& context) {
    const StorageChoice storage{options.storage, options.store};
    checkStorageItems(storage, {"trend-line", "detrended", "seasonals", "adjusted", "fits",
                                "residuals", "forecasts"});
    const std::vector<ColumnChartKind> graphs = parseColumnChartKinds(options.graphs);
    if (!checkDecompositionOptions(options, context)) return RunOutcome::Stopped;
    // The dialog checks above accepted both boxes, so both optionals hold values.
    const int s = *parseWholeNumber(options.seasonLength);
    const ForecastRequest forecast = *checkForecastBoxes(options.forecasts, options.forecastCount,
                                                         options.forecastOrigin, context);
    std::optional<SeriesInput> input =
        readSeries(book, options.variable, options.firstDataRow, context);
    if (!input) return RunOutcome::ShowDialogAgain;
    const std::vector<double>& y = input->y;
    const int n = static_cast<int>(y.size());
    // With s = 4, lengths 8, 12, … pass. A length of 10 fails here, and 4, a single season, fails
    // below.
    if (n % s != 0) {
        context.showMessage(
            "This method requires the length of data is integral multiple of seasonal length.");
        return RunOutcome::ShowDialogAgain;
    }
    if (n <= s) {
        context.showMessage("One or more seasonal periods contain only 1 observation.");
        return RunOutcome::ShowDialogAgain;
    }
    // Only origins below 1 are refused. Origins past n are accepted and extend the trend and the
    // indices.
    if (forecast.generate && forecast.origin < 1) {
        context.showMessage(" Illegal forecast origin.Use a single integer constant >= 1. ");
        return RunOutcome::ShowDialogAgain;
    }
    const Decomposition d = decompose(y, s);
    auto f = [](double v) { return formatReportNumber(v, kTimeSeriesFormat); };
    const std::string equation = "Yt = " + f(d.b0) + " + " + f(d.b1) + "* t";

    TimeSeriesOutput out;
    out.command = "decomposition";
    out.head = {{Style::Title, "Time Series Decomposition:" + input->name},
                {Style::Plain, ""},
                {Style::Plain, "Length\t" + std::to_string(n)},
                {Style::Plain, ""},
                {Style::Header, "Trend Line Equation"},
                {Style::Plain, ""},
                {Style::Plain, equation},
                {Style::Plain, ""},
                {Style::Header, "Seasonal Indices"},
                {Style::Plain, ""},
                {Style::Plain, "Period\tIndex"}};
    for (int j = 1; j <= s; ++j)
        out.head.push_back({Style::Plain, std::to_string(j) + "\t" + f(d.indices[j - 1])});
    out.accuracy = accuracyMeasures(y, d.fits, 0);
    out.forecast = forecast;
    if (forecast.writes())
        for (int j = 1; j <= forecast.count; ++j) {
            // long long keeps origin + j from overflowing int. With s = 4 and origin 10, j = 1
            // gives t = 11, which takes index I₃ since (11 − 1) mod 4 = 2, times b0 + 11·b1.
            const long long time =
                static_cast<long long>(forecast.origin) + j; // origins beyond n are accepted
            out.forecasts.push_back(d.indexAt(time) * (d.b0 + d.b1 * static_cast<double>(time)));
        }

    ChartSpec main = timeSeriesFitChart("Decomposition: ", "Decomposition for ", input->name, "", y,
                                        d.fits, 0, forecast, out.forecasts);
    ChartSeries trendLine;
    trendLine.title = "Trend";
    trendLine.x = main.series[0].x;
    trendLine.y = d.trend;
    // The trend goes third, after the fit chart's first two series, and shares their x values.
    main.series.insert(main.series.begin() + 2, std::move(trendLine));
    out.charts.push_back(std::move(main));

    std::vector<double> detrended(y.size()), adjusted(y.size()), both(y.size()),
        seasonals(y.size()), residuals(y.size());
    // All five series are computed whether they are stored or not, because the three component
    // charts use detrended, adjusted and both.
    for (std::size_t i = 0; i < y.size(); ++i) {
        seasonals[i] = d.indices[i % static_cast<std::size_t>(s)];
        detrended[i] = y[i] / d.trend[i];
        adjusted[i] = y[i] / seasonals[i];
        both[i] = adjusted[i] / d.trend[i];
        residuals[i] = y[i] - d.fits[i];
    }
    out.charts.push_back(componentChart(input->name, 1, "Detrended Data for ", detrended));
    out.charts.push_back(componentChart(input->name, 2, "Seasonally Adjusted Data for ", adjusted));
    out.charts.push_back(
        componentChart(input->name, 3, "Seasonally Adj. and Detrended Data for ", both));

    // Columns are stored in this fixed order, whatever the order of the store list.
    if (storage.has("trend-line")) out.columns.push_back(seriesColumn("TREN", d.trend));
    if (storage.has("detrended")) out.columns.push_back(seriesColumn("DETR", detrended));
    if (storage.has("seasonals")) out.columns.push_back(seriesColumn("SEAS", seasonals));
    if (storage.has("adjusted")) out.columns.push_back(seriesColumn("DESE", adjusted));
    if (storage.has("fits")) out.columns.push_back(seriesColumn("FITS", d.fits));
    if (storage.has("residuals")) out.columns.push_back(seriesColumn("RESI", residuals));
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
