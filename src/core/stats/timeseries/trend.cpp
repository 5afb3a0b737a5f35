/*
 * Fits one of four trend curves to a series indexed by time 1 … n and hands the result to the
 * shared time series run. runTrend validates names and options, reads the series, checks the
 * forecast origin, fits the whole series, and refits on the first origin observations when
 * forecasting from an earlier origin. It then fills a TimeSeriesOutput with the equation,
 * accuracy, chart and requested columns before calling finishTimeSeriesRun. The model enum's order
 * mirrors trendModelNames, and parseModel relies on that order to turn a name into a model.
 */
#include "core/stats/timeseries/trend.h"

#include "core/analysis/context.h"
#include "core/error.h"
#include "core/report/number_format.h"
#include "core/stats/timeseries/line_fits.h"
#include "core/stats/timeseries/time_series_run.h"
#include "core/worksheet/selection_checks.h"

#include <cmath>

namespace tallyra {

namespace {

// The enumerator order must match trendModelNames, because parseModel casts the matching index to
// this enum.
enum class TrendModel { Linear, Quadratic, Power, Exponential };

// The match is exact and case-sensitive, so "Linear" throws.
TrendModel parseModel(const std::string& name) {
    const std::vector<std::string>& names = trendModelNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<TrendModel>(i);
    throw Error("Unknown trend model '" + name +
                "' (one of: linear, quadratic, power, exponential).");
}

// The fitted curve: up to three coefficients and its evaluation.
struct TrendCurve {
    TrendModel model = TrendModel::Linear;
    // For Linear, c0 is the intercept and c1 the slope. For Quadratic, c0 multiplies t², c1
    // multiplies t and c2 is the constant. Power and Exponential use c0 as the scale and c1 as the
    // exponent or rate. Unused coefficients stay 0.
    double c0 = 0, c1 = 0, c2 = 0;

    double at(double t) const {
        switch (model) {
        case TrendModel::Linear:
            return c0 + c1 * t;
        case TrendModel::Quadratic:
            return c0 * t * t + c1 * t + c2;
        case TrendModel::Power:
            return c0 * std::pow(t, c1);
        case TrendModel::Exponential:
            return c0 * std::exp(c1 * t);
        }
        // Reached only for a value outside the four enumerators.
        return 0;
    }
};

// Fits the model to y at times 1 … y.size(); nullopt when no observation
// qualifies for a logarithmic fit.
std::optional<TrendCurve> fitTrend(TrendModel model, std::span<const double> y) {
    TrendCurve curve{model};
    std::vector<double> t(y.size());
    for (std::size_t i = 0; i < t.size(); ++i)
        t[i] = static_cast<double>(i + 1);
    FitCoefficients c{};
    switch (model) {
    case TrendModel::Linear:
        // LineFit returns no failure result, so a linear fit always yields a curve.
        LineFit(c, t, y);
        break;
    case TrendModel::Power:
        // PowerFit and ExpFit report whether a fit could be made; false becomes nullopt, which
        // callers turn into the no-positive-observation message.
        if (!PowerFit(c, t, y)) return std::nullopt;
        break;
    case TrendModel::Exponential:
        if (!ExpFit(c, t, y)) return std::nullopt;
        break;
    case TrendModel::Quadratic: {
        // The quadratic fit takes only y and returns its three float coefficients in at()'s order,
        // so this case returns early and c is not used.
        const std::array<float, 3> q = QuadraticTrendFit(y);
        curve.c0 = q[0];
        curve.c1 = q[1];
        curve.c2 = q[2];
        return curve;
    }
    }
    curve.c0 = c[0];
    curve.c1 = c[1];
    return curve;
}

// The fitted equation; `forChart` keeps the picture for the chart's title,
// which the full-precision switch of the report does not change.
std::string equation(const TrendCurve& c, bool forChart) {
    // The report and the chart use different formatters for the same picture. With four decimals,
    // a linear fit with intercept 1.5 and slope 0.25 reads "Y = 1.5000 + 0.2500 * X".
    auto f = [forChart](double v) {
        return forChart ? formatChartNumber(v, kTimeSeriesFormat)
                        : formatReportNumber(v, kTimeSeriesFormat);
    };
    switch (c.model) {
    case TrendModel::Linear:
        return "Y = " + f(c.c0) + " + " + f(c.c1) + " * X";
    case TrendModel::Quadratic:
        return "Y = " + f(c.c0) + " * X ^ 2 + " + f(c.c1) + " * X + " + f(c.c2);
    case TrendModel::Power:
        return "Y = " + f(c.c0) + " * X ^ " + f(c.c1);
    case TrendModel::Exponential:
        return "Y = " + f(c.c0) + "* e ^ (X * " + f(c.c1) + " )";
    }
    return {};
}

void noQualifyingPoint(TrendModel model, AnalysisContext& context) {
    // Only power and exponential fits can fail, so every model other than Power gets the
    // exponential text.
    context.showMessage(model == TrendModel::Power
                            ? "No observation is positive: a power trend needs values > 0."
                            : "No observation is positive: an exponential trend needs values > 0.");
}

} // namespace

const std::vector<std::string>& trendModelNames() {
    static const std::vector<std::string> names{"linear", "quadratic", "power", "exponential"};
    return names;
}

bool checkTrendOptions(const TrendOptions& options, AnalysisContext& context) {
    // Stops at the first failing check; each check shows its own message.
    if (!validateVariable(options.variable, context)) return false;
    return checkForecastBoxes(options.forecasts, options.forecastCount, options.forecastOrigin,
                              context)
        .has_value();
}

RunOutcome runTrend(Workbook& book, const TrendOptions& options, AnalysisContext& context) {
    // Name, storage item and chart-kind errors throw here, before any dialog check or message.
    const TrendModel model = parseModel(options.model);
    const StorageChoice storage{options.storage, options.store};
    checkStorageItems(storage, {"fits", "residuals", "forecasts"});
    const std::vector<ColumnChartKind> graphs = parseColumnChartKinds(options.graphs);
    if (!checkTrendOptions(options, context)) return RunOutcome::Stopped;
    // The boxes already passed checkTrendOptions just above, so this second call returns a value
    // and shows no message.
    const ForecastRequest forecast = *checkForecastBoxes(options.forecasts, options.forecastCount,
                                                         options.forecastOrigin, context);

    std::optional<SeriesInput> input =
        readSeries(book, options.variable, options.firstDataRow, context);
    if (!input) return RunOutcome::ShowDialogAgain;
    const std::vector<double>& y = input->y;
    const int n = static_cast<int>(y.size());
    if (forecast.generate) {
        // The origin is checked whenever forecasts are ticked, even when the count writes none;
        // accepted origins run from 3 to n.
        if (forecast.origin > n) {
            context.showMessage(" Illegal forecast origin.Forecast origin must be an integer < N.");
            return RunOutcome::ShowDialogAgain;
        }
        if (forecast.origin <= 2) {
            context.showMessage(" Illegal forecast origin.Use a single integer constant > 2.");
            return RunOutcome::ShowDialogAgain;
        }
    }

    // The reported fit always uses the whole series at times 1 … n.
    const std::optional<TrendCurve> curve = fitTrend(model, y);
    if (!curve) {
        noQualifyingPoint(model, context);
        return RunOutcome::ShowDialogAgain;
    }
    std::vector<double> fits(y.size());
    for (std::size_t i = 0; i < y.size(); ++i)
        fits[i] = curve->at(static_cast<double>(i + 1));

    std::vector<double> forecasts;
    if (forecast.writes()) {
        std::optional<TrendCurve> from = curve;
        // With origin below n, the curve is refitted on y[0 … origin − 1] only, and forecasts
        // continue from there. Example: n = 20, origin 15, count 3 refits on 15 points and
        // evaluates at t = 16, 17 and 18. That refit can fail on its own when the first origin
        // values hold no positive one.
        if (forecast.origin != n)
            from = fitTrend(model, std::span<const double>(y).first(forecast.origin));
        if (!from) {
            noQualifyingPoint(model, context);
            return RunOutcome::ShowDialogAgain;
        }
        for (int j = 1; j <= forecast.count; ++j)
            forecasts.push_back(from->at(static_cast<double>(forecast.origin + j)));
    }

    // The report shows the whole-series equation even when the forecasts came from the refit.
    const std::string text = equation(*curve, false);
    TimeSeriesOutput out;
    out.command = "trend";
    out.head = {{TimeSeriesReportLine::Style::Title, "Trend Analysis:" + input->name},
                {TimeSeriesReportLine::Style::Plain, ""},
                {TimeSeriesReportLine::Style::Plain, "Length\t" + std::to_string(n)},
                {TimeSeriesReportLine::Style::Plain, ""},
                {TimeSeriesReportLine::Style::Header, "Fitted Trend Equation"},
                {TimeSeriesReportLine::Style::Plain, ""},
                {TimeSeriesReportLine::Style::Plain, text}};
    // Every period has a fit, so the measures start at index 0.
    out.accuracy = accuracyMeasures(y, fits, 0);
    out.forecast = forecast;
    out.forecasts = forecasts;
    out.charts.push_back(timeSeriesFitChart("Trend Analysis: ", "Trend Analysis for ", input->name,
                                            equation(*curve, true), y, fits, 0, forecast,
                                            forecasts));
    // Columns are stored in the fixed order fits, residuals, forecasts, whatever the tick order;
    // forecasts are stored only when some were written.
    if (storage.has("fits")) out.columns.push_back(seriesColumn("FITS", fits));
    if (storage.has("residuals")) {
        std::vector<double> residuals(y.size());
        for (std::size_t i = 0; i < y.size(); ++i)
            residuals[i] = y[i] - fits[i];
        out.columns.push_back(seriesColumn("RESI", residuals));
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
