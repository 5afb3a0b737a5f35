/*
 * Draws a line chart of one worksheet column against either its period numbers or calendar labels.
 * runTimeSeriesPlot resolves the label kind, then checks the variable and only those day, month
 * and year boxes that the kind uses. It then reads the column and builds one line series with
 * circle markers. A box that fails shows its message and stops the run before any data is read.
 * calendarLabels makes one text per point. For the day-based kinds it steps a CalendarDay through
 * a fixed table of month lengths; for months and years it counts directly.
 */
#include "core/stats/timeseries/time_series_plot.h"

#include "core/analysis/context.h"
#include "core/error.h"
#include "core/worksheet/columns.h"
#include "core/worksheet/selection_checks.h"
#include "core/worksheet/workbook.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace tallyra {

namespace {

// One entry per month in calendar order, read through monthLength with months 1 … 12.
constexpr int kMonthLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// month must be 1 … 12. Callers pass either a value the month box has limited to that range or the
// default 1.
int monthLength(int month) { return kMonthLength[month - 1]; }

CalendarLabels calendarKindOf(const std::string& item) {
    const std::vector<std::string>& names = calendarLabelNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == item)
            return static_cast<CalendarLabels>(i);
    // Thrown before any box is checked when the label text is not in the list.
    throw Error("Unknown calendar labels '" + item +
                "': Day, Month, Year, Day Month or Day Month Year.");
}

// One day after another through the months (and years).
struct CalendarDay {
    int day, month, year;
    void advance() {
        // A day past the month's length rolls to day 1 of the next month, and December rolls into
        // January of the next year; for example, 12/31/2020 advances to 1/1/2021.
        if (++day <= monthLength(month))
            return;
        day = 1;
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
};

struct BoxCheck {
    const char* notInteger;
    const char* outOfRange;
    int low, high;
};

// One start box: the number typed, or nothing after its message.
std::optional<int> checkBox(const std::string& text, const BoxCheck& check,
                            AnalysisContext& context) {
    int value = 0;
    try {
        // Text that parseIntegerText rejects shows the notInteger message. An integer outside
        // [low, high], both bounds inclusive, shows the outOfRange message.
        value = parseIntegerText(text);
    } catch (const Error&) {
        context.showMessage(check.notInteger);
        return std::nullopt;
    }
    if (value < check.low || value > check.high) {
        context.showMessage(check.outOfRange);
        return std::nullopt;
    }
    return value;
}

const char* axisTitle(CalendarLabels kind) {
    switch (kind) {
    case CalendarLabels::Day: return "Day";
    case CalendarLabels::Month: return "Month";
    case CalendarLabels::Year: return "Year";
    case CalendarLabels::DayMonth: return "Month - Day";
    case CalendarLabels::DayMonthYear: return "Month/Day/Year";
    }
    return "";
}

} // namespace

const std::vector<std::string>& calendarLabelNames() {
    static const std::vector<std::string> names = {"Day", "Month", "Year", "Day Month",
                                                   "Day Month Year"};
    return names;
}

std::vector<std::string> calendarLabels(CalendarLabels kind, int day, int month, int year, int n) {
    std::vector<std::string> labels;
    // A negative n reserves nothing, and the loops below then add no labels.
    labels.reserve(static_cast<std::size_t>(std::max(n, 0)));
    // The Day kind always walks from January; for example, day 30 with n = 3 gives 30, 31, 1.
    CalendarDay date{day, 1, year};
    switch (kind) {
    case CalendarLabels::Day:
        for (int i = 0; i < n; ++i, date.advance())
            labels.push_back(std::to_string(date.day));
        break;
    case CalendarLabels::Month:
        for (int i = 0; i < n; ++i)
            labels.push_back(std::to_string((month - 1 + i) % 12 + 1));
        break;
    case CalendarLabels::Year:
        for (int i = 0; i < n; ++i)
            labels.push_back(std::to_string(year + i));
        break;
    case CalendarLabels::DayMonth:
        // A day past the end of the month is cut to the month's last day; for example, day 31 in
        // month 4 starts at 4-30.
        date = {std::min(day, monthLength(month)), month, year};
        for (int i = 0; i < n; ++i, date.advance())
            labels.push_back(std::to_string(date.month) + "-" + std::to_string(date.day));
        break;
    case CalendarLabels::DayMonthYear:
        date = {day, month, year};
        // Here an overflowing day moves to the first day of the next month instead; for example,
        // 31/4/2021 starts at 5/1/2021.
        if (day > monthLength(month)) {
            date.day = monthLength(month);
            date.advance();
        }
        for (int i = 0; i < n; ++i, date.advance()) {
            char text[32];
            // Month and day take at most two digits and the capped year about ten, so the text
            // fits the 32-byte buffer and size is its full length.
            const int size = std::snprintf(text, sizeof text, "%d/%d/%d", date.month, date.day,
                                           date.year);
            labels.emplace_back(text, static_cast<std::size_t>(size));
        }
        break;
    }
    return labels;
}

RunOutcome runTimeSeriesPlot(Workbook& book, const TimeSeriesPlotOptions& options,
                             AnalysisContext& context) {
    const CalendarLabels kind = calendarKindOf(options.labels);
    if (!validateVariable(options.variable, context))
        return RunOutcome::Stopped;
    // The 1/1/1 defaults fill any part the label kind does not use.
    int day = 1, month = 1, year = 1;
    if (options.calendar) {
        const bool usesDay = kind == CalendarLabels::Day || kind == CalendarLabels::DayMonth ||
                             kind == CalendarLabels::DayMonthYear;
        const bool usesMonth = kind == CalendarLabels::Month || kind == CalendarLabels::DayMonth ||
                               kind == CalendarLabels::DayMonthYear;
        const bool usesYear = kind == CalendarLabels::Year || kind == CalendarLabels::DayMonthYear;
        if (usesDay) {
            auto v = checkBox(options.day,
                              {"Day null or error!",
                               "Invalid value for day!Use a single integer constant >=1 and <=31.",
                               1, 31},
                              context);
            if (!v)
                return RunOutcome::Stopped;
            day = *v;
        }
        if (usesMonth) {
            auto v = checkBox(
                options.month,
                {"Month null or error!",
                 "Invalid value for month!Use a single integer constant >=1 and <=12.", 1, 12},
                context);
            if (!v)
                return RunOutcome::Stopped;
            month = *v;
        }
        if (usesYear) {
            // Capped so that the years of any worksheet column stay in range.
            auto v = checkBox(options.year,
                              {"Year null or error!",
                               "Invalid value for year!Use a single integer constant >=1.", 1,
                               1'000'000'000},
                              context);
            if (!v)
                return RunOutcome::Stopped;
            year = *v;
        }
    }
    const int col = parseColumnRef(options.variable);
    const int firstRow = parseFirstDataRow(options.firstDataRow);
    std::vector<double> y = readNumericColumn(&book, col, firstRow, context);
    // An empty result stops the run without showing a chart.
    if (y.empty())
        return RunOutcome::Stopped;

    // Row 1 holds the column's name, which becomes the caption, the axis title and the series
    // title.
    const std::string name = book.textRC(1, col);
    const auto n = static_cast<int>(y.size());
    ChartSpec chart;
    chart.caption = "Time Series Plot: " + name;
    chart.left.title = name;
    chart.left.titleFontSize = kAxisTitleFontSize;
    chart.bottom.titleFontSize = kAxisTitleFontSize;
    ChartSeries series;
    series.kind = SeriesKind::Line;
    series.title = name;
    series.marker = MarkerStyle::Circle;
    series.x.resize(y.size());
    // With calendar labels the x positions start at 0; without them, points are numbered from
    // period 1.
    const int firstX = options.calendar ? 0 : 1;
    for (int i = 0; i < n; ++i)
        series.x[static_cast<std::size_t>(i)] = firstX + i;
    series.y = std::move(y);
    if (options.calendar) {
        chart.bottom.title = axisTitle(kind);
        // One label per point, in the same order as series.x.
        series.texts = calendarLabels(kind, day, month, year, n);
    }
    chart.series.push_back(std::move(series));
    context.showChart(chart);
    return RunOutcome::Reported;
}

} // namespace tallyra
