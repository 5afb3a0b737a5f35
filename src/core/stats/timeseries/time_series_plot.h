#pragma once

#include "core/analysis/run_outcome.h"
#include "core/charts/chart_description.h"

#include <string>
#include <vector>

namespace tallyra {

class AnalysisContext;
class Workbook;

// The calendar labels a time series plot can put on its bottom axis, in
// the order of the dialog's list.
enum class CalendarLabels { Day, Month, Year, DayMonth, DayMonthYear };

// The list texts: "Day", "Month", "Year", "Day Month", "Day Month Year".
const std::vector<std::string>& calendarLabelNames();

// "Time Series Plot": what its dialog holds.
struct TimeSeriesPlotOptions {
    std::string variable;           // "Variable :"
    std::string firstDataRow = "2"; // "Row of Beginning:"
    bool calendar = false;          // "Calendar :" chosen over "Index"
    std::string labels = "Day";     // the calendar list item
    std::string day;                // "Start   Day :"
    std::string month;              // "Month :"
    std::string year;               // "Year :"
};

// The labels of n consecutive points starting at day d of month m of year
// Y (only the parts the kind uses are read; they are in range). Months have
// 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 days (no leap years) and
// follow each other cyclically:
//   Day            d, d+1, … from January (30, 31, 1, 2 …)
//   Month          m, m+1, … (11, 12, 1 …)
//   Year           Y, Y+1, …
//   DayMonth       "m-d" from day min(d, length of m)
//   DayMonthYear   "m/d/Y" from day d, or the 1st of the next month when d
//                  is past the month's end
std::vector<std::string> calendarLabels(CalendarLabels kind, int day, int month, int year, int n);

// Draws one column as a line with circle markers in a chart window
// captioned "Time Series Plot: <name>", left axis titled with the name.
// With "Index" the points are (i, yᵢ), i = 1 … n, and the bottom axis has
// no title; with "Calendar :" they stand at x = 0 … n − 1 under the
// calendar labels, the bottom axis titled "Day", "Month", "Year", "Month -
// Day" or "Month/Day/Year". Checks in order: the variable box ("Data null
// or error."), then the boxes the calendar item uses, day, month, year,
// each first for an integer ("Day null or error!") and then for its range
// ("Invalid value for day!Use a single integer constant >=1 and <=31.");
// then the column counting messages. Returns Stopped after any of them
// (nothing is drawn), Reported once the chart is shown. Writes nothing to
// the report. A malformed first data row or an unknown calendar item
// throws Error.
RunOutcome runTimeSeriesPlot(Workbook& book, const TimeSeriesPlotOptions& options,
                             AnalysisContext& context);

} // namespace tallyra
