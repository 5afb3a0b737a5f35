/*
 * Checks the time series plot in two parts. calendarLabels turns a start day, month and year into
 * n axis labels, and runTimeSeriesPlot reads one column, validates the option text and records one
 * line chart with no report document. The label tests show the calendar rolling over month and
 * year ends without a 29 February. The chart tests compare the index chart, whose x runs from 1 to
 * n, with calendar charts, whose x runs from 0 and which carry text labels. A table of bad input
 * fixes each refusal message and outcome.
 */
#include "core/error.h"
#include "core/stats/timeseries/time_series_plot.h"
#include "core/worksheet/workbook.h"
#include "support/recording_context.h"

#include <gtest/gtest.h>

namespace tallyra {
namespace {

using test::RecordingContext;

using Labels = std::vector<std::string>;

TEST(TimeSeriesPlot, CalendarLabels) {
    const struct {
        CalendarLabels kind;
        int day, month, year, n;
        Labels labels;
    } cases[] = {
        {CalendarLabels::Day, 30, 0, 0, 5, {"30", "31", "1", "2", "3"}},
        {CalendarLabels::Month, 0, 11, 0, 4, {"11", "12", "1", "2"}},
        {CalendarLabels::Year, 0, 0, 1999, 3, {"1999", "2000", "2001"}},
        {CalendarLabels::DayMonth, 30, 2, 0, 3, {"2-28", "3-1", "3-2"}},
        {CalendarLabels::DayMonth, 30, 12, 0, 3, {"12-30", "12-31", "1-1"}},
        {CalendarLabels::DayMonthYear, 27, 2, 2024, 3, {"2/27/2024", "2/28/2024", "3/1/2024"}},
        {CalendarLabels::DayMonthYear, 31, 4, 2023, 2, {"5/1/2023", "5/2/2023"}},
        {CalendarLabels::DayMonthYear, 31, 12, 2023, 2, {"12/31/2023", "1/1/2024"}},
        {CalendarLabels::DayMonthYear, 31, 11, 2023, 1, {"12/1/2023"}},
        {CalendarLabels::Day, 1, 0, 0, 0, {}},
    };
    for (const auto& c : cases) {
        // The trace text indexes calendarLabelNames by the enum value, so that list has to follow
        // the enum order.
        SCOPED_TRACE(calendarLabelNames()[static_cast<int>(c.kind)]);
        // The table shows several rules. Day 30 of February shows as 2-28, but day 31 of April
        // starts at 5/1. Labels that combine parts put the month first, 2024 gets no 29 February,
        // and n of 0 gives an empty list.
        EXPECT_EQ(calendarLabels(c.kind, c.day, c.month, c.year, c.n), c.labels);
    }
}

TEST(TimeSeriesPlot, ALongSeriesRunsIntoTheNextYear) {
    // Day 1 of January plus 365 days is day 1 of the next January.
    const Labels day = calendarLabels(CalendarLabels::Day, 1, 1, 1, 367);
    // Index 58 is the 59th label: the 31 January days plus 28 days give 28 February.
    EXPECT_EQ(day[58], "28"); // the 28th of February, then March
    EXPECT_EQ(day[59], "1");
    EXPECT_EQ(day[364], "31");
    // Index 365 is day 366, which is the next 1 January, because no leap day is counted.
    EXPECT_EQ(day[365], "1");
    const Labels dm = calendarLabels(CalendarLabels::DayMonth, 1, 1, 1, 367);
    EXPECT_EQ(dm[365], "1-1");
    const Labels dmy = calendarLabels(CalendarLabels::DayMonthYear, 1, 1, 2023, 4 * 365);
    EXPECT_EQ(dmy[365], "1/1/2024");
    // rfind with position 0 matches only a prefix. So this checks that no label across four years,
    // 2024 included, starts with "2/29/".
    for (const std::string& label : dmy)
        EXPECT_NE(label.rfind("2/29/", 0), 0u) << label;
}

Workbook sheet() {
    Workbook b;
    b.setTextRC(1, 1, "Temp");
    const double y[] = {3.5, 4.0, 2.5};
    for (int i = 0; i < 3; ++i)
        b.setNumberRC(i + 2, 1, y[i]);
    return b;
}

TEST(TimeSeriesPlot, IndexChart) {
    Workbook book = sheet();
    RecordingContext ctx;
    TimeSeriesPlotOptions o;
    o.variable = "C1:Temp";
    o.day = "x"; // boxes are not read without "Calendar :"
    EXPECT_EQ(runTimeSeriesPlot(book, o, ctx), RunOutcome::Reported);
    ASSERT_EQ(ctx.charts().size(), 1u);
    const ChartSpec& chart = ctx.charts()[0];
    EXPECT_EQ(chart.caption, "Time Series Plot: Temp");
    EXPECT_EQ(chart.title, "");
    EXPECT_EQ(chart.left.title, "Temp");
    EXPECT_EQ(chart.left.titleFontSize, kAxisTitleFontSize);
    EXPECT_EQ(chart.bottom.title, "");
    ASSERT_EQ(chart.series.size(), 1u);
    EXPECT_EQ(chart.series[0].kind, SeriesKind::Line);
    EXPECT_EQ(chart.series[0].marker, MarkerStyle::Circle);
    // Without calendar labels the x values are the observation numbers 1 to 3, and no text labels
    // are attached.
    EXPECT_EQ(chart.series[0].x, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(chart.series[0].y, (std::vector<double>{3.5, 4.0, 2.5}));
    EXPECT_TRUE(chart.series[0].texts.empty());
    // The plot writes only a chart, so the report document stays null.
    EXPECT_EQ(ctx.reportDocument(), nullptr);
}

TEST(TimeSeriesPlot, CalendarChart) {
    const struct {
        const char* labels;
        const char* title;
        Labels texts;
    } cases[] = {
        {"Day", "Day", {"30", "31", "1"}},
        {"Month", "Month", {"11", "12", "1"}},
        {"Year", "Year", {"2020", "2021", "2022"}},
        {"Day Month", "Month - Day", {"11-30", "12-1", "12-2"}},
        {"Day Month Year", "Month/Day/Year", {"11/30/2020", "12/1/2020", "12/2/2020"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.labels);
        Workbook book = sheet();
        RecordingContext ctx;
        // The start is day 30, month 11 and year 2020, so the three labels cross into December.
        // For Year they count 2020 to 2022.
        TimeSeriesPlotOptions o{"C1:Temp", "2", true, c.labels, "30", "11", "2020"};
        EXPECT_EQ(runTimeSeriesPlot(book, o, ctx), RunOutcome::Reported);
        ASSERT_EQ(ctx.charts().size(), 1u);
        const ChartSeries& s = ctx.charts()[0].series[0];
        // The axis title names the parts in the order they are printed, with month before day.
        EXPECT_EQ(ctx.charts()[0].bottom.title, c.title);
        // Calendar charts place the points at 0, 1 and 2 and show the text labels there, unlike
        // the index chart's 1 to 3.
        EXPECT_EQ(s.x, (std::vector<double>{0, 1, 2}));
        EXPECT_EQ(s.texts, c.texts);
    }
}

// Only the boxes the list item uses are checked, in the order day, month,
// year; a refused run draws nothing.
TEST(TimeSeriesPlot, BadInput) {
    const struct {
        const char* variable;
        const char* labels;
        const char *day, *month, *year;
        const char* message;
    } cases[] = {
        {"", "Day", "1", "1", "1", "Data null or error."},
        {"C1:Temp", "Day", "", "x", "x", "Day null or error!"},
        {"C1:Temp", "Day", "32", "", "", "Invalid value for day!Use a single integer constant >=1 and <=31."},
        {"C1:Temp", "Day", "0", "", "", "Invalid value for day!Use a single integer constant >=1 and <=31."},
        {"C1:Temp", "Month", "x", "1.5", "", "Month null or error!"},
        {"C1:Temp", "Month", "", "13", "", "Invalid value for month!Use a single integer constant >=1 and <=12."},
        {"C1:Temp", "Year", "x", "x", "", "Year null or error!"},
        {"C1:Temp", "Year", "", "", "0", "Invalid value for year!Use a single integer constant >=1."},
        {"C1:Temp", "Day Month", "5", "0", "x", "Invalid value for month!Use a single integer constant >=1 and <=12."},
        {"C1:Temp", "Day Month Year", "40", "0", "0", "Invalid value for day!Use a single integer constant >=1 and <=31."},
        {"C1:Temp", "Day Month Year", "4", "2", "-1", "Invalid value for year!Use a single integer constant >=1."},
        {"C2:", "Day", "4", "", "", "Data null or error!"},
    };
    // A month of "1.5" counts as null or error, not as out of range. The empty variable message
    // ends in "." while the empty column C2 ends in "!". A refused day is reported before month
    // and year are looked at.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.labels) + " " + c.day + "/" + c.month + "/" + c.year);
        Workbook book = sheet();
        RecordingContext ctx;
        TimeSeriesPlotOptions o{c.variable, "2", true, c.labels, c.day, c.month, c.year};
        // Every case in the table stops the run with exactly one message and draws nothing.
        EXPECT_EQ(runTimeSeriesPlot(book, o, ctx), RunOutcome::Stopped);
        EXPECT_EQ(ctx.messages, Labels{c.message});
        EXPECT_TRUE(ctx.charts().empty());
    }
    Workbook book = sheet();
    // Text in the data column is reported as a warning that names its worksheet row, not as a
    // message.
    book.setTextRC(3, 1, "?");
    RecordingContext ctx;
    EXPECT_EQ(runTimeSeriesPlot(book, {"C1:Temp", "2", false, "Day", "", "", ""}, ctx),
              RunOutcome::Stopped);
    EXPECT_EQ(ctx.warnings, Labels{"Invalid data type at row 3."});
    // A label kind outside the list throws Error instead of returning an outcome.
    EXPECT_THROW(runTimeSeriesPlot(book, {"C1:Temp", "2", true, "Week", "", "", ""}, ctx), Error);
}

} // namespace
} // namespace tallyra
