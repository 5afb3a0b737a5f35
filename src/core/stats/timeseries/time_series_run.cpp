/*
 * Holds the steps shared by the time series commands: checking the forecast boxes, reading the
 * series, scoring fits, building the fit chart, and storing result columns. A command reads its
 * input through readSeries and checkForecastBoxes, fits, then packs its report lines, measures,
 * charts and columns into a TimeSeriesOutput. finishTimeSeriesRun turns that output into charts,
 * report and worksheet columns, in that order. The storage run counters live in one function-local
 * map keyed by command name and persist across runs, so each store of a command numbers its column
 * headers with that command's counter.
 */
#include "core/stats/timeseries/time_series_run.h"

#include "core/analysis/context.h"
#include "core/error.h"
#include "core/report/number_format.h"
#include "core/report/report_writer.h"
#include "core/worksheet/columns.h"
#include "core/worksheet/sheet.h"
#include "core/worksheet/workbook.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

namespace tallyra {

// Trims the space character only from both ends, drops one leading '+', and requires
// std::from_chars to consume every remaining character. So "  42 " gives 42 and "+7" gives 7,
// while "4 2" and "" give nullopt. A value outside int's range makes from_chars report an error
// code and also gives nullopt.
std::optional<int> parseWholeNumber(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && text[begin] == ' ')
        ++begin;
    while (end > begin && text[end - 1] == ' ')
        --end;
    std::string_view digits = text.substr(begin, end - begin);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    int value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

std::optional<ForecastRequest> checkForecastBoxes(bool generate, const std::string& count,
                                                  const std::string& origin,
                                                  AnalysisContext& context) {
    ForecastRequest request;
    // Unticked: the defaulted request comes back without the boxes being read; its writes() is
    // false, so no forecast is charted, reported or stored.
    if (!generate) return request;
    // Both boxes are parsed before either is judged, so one message covers a bad count, a bad
    // origin or both.
    std::optional<int> m = parseWholeNumber(count);
    std::optional<int> o = parseWholeNumber(origin);
    if (!m || !o) {
        context.showMessage("Not a number or empty value in forecast's options.");
        return std::nullopt;
    }
    // No range is checked here: a count of 0 or less still sets generate, and each command checks
    // the origin against its own series.
    request.generate = true;
    request.count = *m;
    request.origin = *o;
    return request;
}

std::optional<SeriesInput> readSeries(const Workbook& book, const std::string& variable,
                                      const std::string& firstDataRow, AnalysisContext& context) {
    SeriesInput input;
    // The column reference and first row are converted before any cell is read; per the header, a
    // malformed one throws rather than returning nullopt.
    const int col = parseColumnRef(variable);
    input.firstRow = parseFirstDataRow(firstDataRow);
    input.y = readNumericColumn(&book, col, input.firstRow, context);
    if (input.y.empty()) return std::nullopt;
    // The name is taken from row 1 of the column only once values were found.
    input.name = book.textRC(1, col);
    return input;
}

AccuracyMeasures accuracyMeasures(std::span<const double> y, std::span<const double> fits,
                                  std::size_t first) {
    AccuracyMeasures m;
    // With no fitted period both flags stay false, so all three measures print "*".
    if (first >= y.size()) return m;
    const double count = static_cast<double>(y.size() - first);
    // Every term is divided by its own count before it is added; MAPE's divisor is the number of
    // non-zero observations in the range, so zeros neither add a term nor count. Example: y = {2,
    // 0, 4}, fits = {1, 1, 5}, first 0 gives count 3, nonZero 2, errors 1, −1, −1; MAPE = (0.5/2 +
    // 0.25/2) × 100 = 37.5, MAD = 1, MSD = 1.
    std::size_t nonZero = 0;
    for (std::size_t i = first; i < y.size(); ++i)
        nonZero += y[i] != 0;
    m.hasFits = true;
    m.hasMape = nonZero > 0;
    for (std::size_t i = first; i < y.size(); ++i) {
        // fits is indexed by the same positions as y, so it must hold at least y.size() values.
        const double e = y[i] - fits[i];
        if (y[i] != 0)
            m.mape += static_cast<float>(std::abs(e / y[i]) / static_cast<double>(nonZero));
        m.mad += static_cast<float>(std::abs(e) / count);
        m.msd += static_cast<float>(e * e / count);
    }
    // The percent scaling is applied once, after the sum.
    m.mape *= 100.0f;
    return m;
}

ChartSpec timeSeriesFitChart(const std::string& captionPrefix, const std::string& titlePrefix,
                             const std::string& name, const std::string& subtitle,
                             std::span<const double> y, std::span<const double> fits,
                             std::size_t first, const ForecastRequest& forecast,
                             std::span<const double> forecasts) {
    ChartSpec chart;
    chart.caption = captionPrefix + name;
    chart.title = titlePrefix + name;
    if (!subtitle.empty()) chart.title += "\n" + subtitle;
    chart.titleFontSize = kAxisTitleFontSize;
    chart.bottom.title = "Time";
    chart.bottom.titleFontSize = kAxisTitleFontSize;
    chart.left.title = name;
    chart.left.titleFontSize = kAxisTitleFontSize;

    ChartSeries actual;
    actual.title = "Actual";
    actual.marker = MarkerStyle::Square;
    actual.markerSize = 3;
    actual.x.reserve(y.size());
    actual.y.assign(y.begin(), y.end());
    // Actual values stand at periods 1 … n.
    for (std::size_t i = 0; i < y.size(); ++i)
        actual.x.push_back(static_cast<double>(i + 1));
    chart.series.push_back(std::move(actual));

    ChartSeries fitted;
    fitted.title = "Fits";
    fitted.marker = MarkerStyle::Diamond;
    // std::min keeps the reserve size from wrapping when first exceeds fits.size(); the loop then
    // adds no points. The fit at index i is drawn at period i + 1, so fits start at period first +
    // 1.
    fitted.x.reserve(fits.size() - std::min(first, fits.size()));
    fitted.y.reserve(fitted.x.capacity());
    for (std::size_t i = first; i < fits.size(); ++i)
        fitted.addPoint(static_cast<double>(i + 1), fits[i]);
    chart.series.push_back(std::move(fitted));

    if (forecast.writes()) {
        ChartSeries ahead;
        ahead.title = "Forecasts";
        ahead.marker = MarkerStyle::Diamond;
        // Forecast j, counted from 0, is drawn at period origin + j + 1: origin 10 with three
        // forecasts puts the points at 11, 12 and 13.
        for (std::size_t j = 0; j < forecasts.size(); ++j)
            ahead.addPoint(static_cast<double>(forecast.origin) + static_cast<double>(j + 1),
                           forecasts[j]);
        chart.series.push_back(std::move(ahead));
    }
    return chart;
}

TimeSeriesColumn seriesColumn(std::string tag, std::span<const double> values, std::size_t first) {
    TimeSeriesColumn column{std::move(tag), {}};
    column.values.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        column.values.push_back(i < first ? std::nullopt : std::optional<double>(values[i]));
    return column;
}

bool StorageChoice::has(std::string_view item) const {
    for (const std::string& t : ticked)
        if (t == item) return true;
    return false;
}

// The list of known names is rebuilt for every ticked item only to fill the message, and
// duplicated ticks pass. Example: ticked {"fits", "resid"} against fits, residuals throws naming
// 'resid'.
void checkStorageItems(const StorageChoice& choice, std::initializer_list<const char*> known) {
    for (const std::string& item : choice.ticked) {
        bool found = false;
        std::string names;
        for (const char* k : known) {
            found = found || item == k;
            names += (names.empty() ? "" : ", ") + std::string(k);
        }
        if (!found) throw Error("Unknown storage item '" + item + "' (one of: " + names + ").");
    }
}

StorageRunCounter& storageRunCounter(std::string_view command) {
    // The map is created on the first call and lives for the whole program. std::less<> lets find
    // take the string_view without building a string, and the returned reference stays valid
    // because map insertions never move existing elements.
    static std::map<std::string, StorageRunCounter, std::less<>> counters;
    auto it = counters.find(command);
    if (it == counters.end())
        it = counters.emplace(std::string(command), StorageRunCounter{}).first;
    return it->second;
}

void storeTimeSeriesColumns(Workbook& book, const std::vector<TimeSeriesColumn>& columns,
                            int runNumber, int firstRow) {
    // The first pass checks the top and bottom cell of each column at lastCol + 1 + i before any
    // write, so a column that would not fit throws with the sheet untouched. An empty column
    // checks only its top cell.
    const int firstColumn = book.lastCol() + 1;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int col = firstColumn + static_cast<int>(i);
        checkCellIndex(firstRow, col);
        if (!columns[i].values.empty())
            checkCellIndex(firstRow + static_cast<int>(columns[i].values.size()) - 1, col);
    }
    for (const TimeSeriesColumn& column : columns) {
        std::vector<double> rounded;
        rounded.reserve(column.values.size());
        // Values are rounded to the report's picture so the sheet matches the report. An absent
        // value is first written as 0 and then overwritten with the text "*" in the column that
        // appendResultColumn returned. Each header is the tag plus the run number, e.g. FITS in
        // run 3 gives FITS3.
        for (const std::optional<double>& v : column.values)
            rounded.push_back(v ? roundToReportFormat(*v, kTimeSeriesFormat) : 0.0);
        const int col =
            appendResultColumn(book, column.tag + std::to_string(runNumber), firstRow, rounded);
        for (std::size_t i = 0; i < column.values.size(); ++i)
            if (!column.values[i]) book.setTextRC(firstRow + static_cast<int>(i), col, "*");
    }
}

namespace {

std::string number(double value) {
    return formatReportNumber(value, kTimeSeriesFormat);
}

std::string measure(float value, bool defined) {
    // An undefined measure prints "*" instead of its zero value.
    return defined ? number(static_cast<double>(value)) : "*";
}

} // namespace

void finishTimeSeriesRun(Workbook& book, const TimeSeriesOutput& output, AnalysisContext& context) {
    // The charts are opened before any report line is written.
    for (const ChartSpec& chart : output.charts)
        context.showChart(chart);

    ReportWriter& report = context.report();
    report.addReportLine("");
    report.setReportTabs(8, kTimeSeriesFormat);
    for (const TimeSeriesReportLine& line : output.head) {
        switch (line.style) {
        case TimeSeriesReportLine::Style::Title:
            report.addReportTitle(line.text);
            break;
        case TimeSeriesReportLine::Style::Header:
            report.addReportHeader(line.text);
            break;
        case TimeSeriesReportLine::Style::Plain:
            report.addReportLine(line.text);
            break;
        }
    }
    const AccuracyMeasures& m = output.accuracy;
    report.addReportLine("");
    report.addReportHeader("Accuracy Measures");
    report.addReportLine("");
    // MAPE has its own flag because zeros in y can leave it undefined while MAD and MSD are
    // defined.
    report.addReportLine("MAPE:\t" + measure(m.mape, m.hasMape));
    report.addReportLine("MAD:\t" + measure(m.mad, m.hasFits));
    report.addReportLine("MSD:\t" + measure(m.msd, m.hasFits));
    if (output.forecast.writes()) {
        report.addReportLine("");
        report.addReportHeader("Row\tPeriod\tForecast");
        for (std::size_t j = 0; j < output.forecasts.size(); ++j) {
            // Row counts the forecasts from 1, and Period is origin + row, widened to long long so
            // that an origin near INT_MAX cannot overflow. Origin 10 gives rows 1, 2, 3 at periods
            // 11, 12, 13.
            const int row = static_cast<int>(j) + 1;
            report.addReportLine(
                std::to_string(row) + "\t" +
                std::to_string(static_cast<long long>(output.forecast.origin) + row) + "\t" +
                number(output.forecasts[j]));
        }
    }

    // The counter's current number heads the columns, and finishRun then advances it. This happens
    // whenever the storage dialog exists, even with nothing ticked and no columns to write.
    if (output.storage.exists) {
        StorageRunCounter& counter = storageRunCounter(output.command);
        const int firstRow = parseFirstDataRow(output.firstDataRow);
        storeTimeSeriesColumns(book, output.columns, counter.current(), firstRow);
        counter.finishRun(true);
    }
    report.showReportEnd();
    // The single-column charts are drawn only after the report has been closed.
    showColumnCharts(book, {output.variable}, output.firstDataRow, output.graphs, context);
}

} // namespace tallyra
