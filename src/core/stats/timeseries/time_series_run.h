#pragma once

#include "core/charts/chart_description.h"
#include "core/charts/column_charts.h"
#include "core/worksheet/result_storage.h"

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tallyra {

class AnalysisContext;
class Workbook;

// The run structure shared by the trend analysis, the moving average, the
// exponential smoothings, Winters' method and the decomposition: read one
// series, check the forecast boxes and origin, fit, forecast, measure the
// accuracy, report, chart and store. Each command supplies its fit and its
// report lines; everything else lives here once.

// Every number of these commands is printed and stored with this picture.
inline constexpr const char* kTimeSeriesFormat = "0.0000";

// The forecast boxes once checked: "Generate forecasts" and the two
// integers.
struct ForecastRequest {
    bool generate = false;
    int count = 0;  // "Number of forecasts :"
    int origin = 0; // "Starting from origin :"

    // A count of zero or less asks for forecasts but writes none.
    bool writes() const { return generate && count > 0; }
};

// With "Generate forecasts" ticked both boxes must hold integers, otherwise
// "Not a number or empty value in forecast's options." is shown and nullopt
// returned. Unticked boxes are not read.
std::optional<ForecastRequest> checkForecastBoxes(bool generate, const std::string& count,
                                                  const std::string& origin,
                                                  AnalysisContext& context);

// A whole decimal integer as the forecast and length boxes accept it.
std::optional<int> parseWholeNumber(std::string_view text);

// The series of a single-variable dialog.
struct SeriesInput {
    std::vector<double> y;
    std::string name; // row 1 of the column
    int firstRow = 2;
};

// Reads the column of `variable` from `firstDataRow`; nullopt after the
// column's own message when it yields no values. A malformed reference or
// first row throws Error with the conversion message.
std::optional<SeriesInput> readSeries(const Workbook& book, const std::string& variable,
                                      const std::string& firstDataRow, AnalysisContext& context);

// MAPE, MAD and MSD of the fitted periods, held in single precision as
// reported. Observations equal to 0 are left out of MAPE (its terms are
// divided by the number of the others); with none left, or no fitted
// period at all, the measure is undefined and prints "*".
struct AccuracyMeasures {
    float mape = 0, mad = 0, msd = 0;
    bool hasMape = false;
    bool hasFits = false;
};

// The measures over periods first … n of y with the fits `fits` (same
// length as y), each term divided by the number of terms before it is
// added to a single-precision sum.
AccuracyMeasures accuracyMeasures(std::span<const double> y, std::span<const double> fits,
                                  std::size_t first);

// The chart every command opens: "Actual" with 3×3 squares, "Fits" from
// period first + 1 with diamonds, and "Forecasts" at origin + 1 … with
// diamonds. The title holds `titlePrefix` + name and, on a second line,
// `subtitle` when not empty; the bottom axis reads "Time".
ChartSpec timeSeriesFitChart(const std::string& captionPrefix, const std::string& titlePrefix,
                             const std::string& name, const std::string& subtitle,
                             std::span<const double> y, std::span<const double> fits,
                             std::size_t first, const ForecastRequest& forecast,
                             std::span<const double> forecasts);

// One report line of a command's own part of the report.
struct TimeSeriesReportLine {
    enum class Style { Plain, Title, Header };
    Style style = Style::Plain;
    std::string text;
};

// One stored column: its tag and one value per row; an absent value is
// stored as the text "*".
struct TimeSeriesColumn {
    std::string tag;
    std::vector<std::optional<double>> values;
};

// The column of `values[first …]` with "*" before `first`.
TimeSeriesColumn seriesColumn(std::string tag, std::span<const double> values,
                              std::size_t first = 0);

// What a storage dialog asks for: whether it exists and which of its boxes
// are ticked, named as the commands' store option names them.
struct StorageChoice {
    bool exists = false;
    std::vector<std::string> ticked;

    bool has(std::string_view item) const;
};

// Throws Error naming the first ticked item that is not one of `known`.
void checkStorageItems(const StorageChoice& choice, std::initializer_list<const char*> known);

// The storage run counter of one command (by command name), starting at 1
// for the life of the program.
StorageRunCounter& storageRunCounter(std::string_view command);

// Appends the columns after the last used one of the worksheet, headed tag +
// run number, from `firstRow`, values rounded as the report prints them.
// Throws Error before writing anything when a column would not fit.
void storeTimeSeriesColumns(Workbook& book, const std::vector<TimeSeriesColumn>& columns,
                            int runNumber, int firstRow);

// Everything a command hands to the shared end of the run.
struct TimeSeriesOutput {
    std::string command;                    // the storage counter's name
    std::vector<TimeSeriesReportLine> head; // the lines before "Accuracy Measures"
    AccuracyMeasures accuracy;
    ForecastRequest forecast;
    std::vector<double> forecasts;
    std::vector<ChartSpec> charts;         // the main chart first
    std::vector<TimeSeriesColumn> columns; // the ticked series, in storing order
    StorageChoice storage;
    std::vector<ColumnChartKind> graphs;
    std::string variable;
    std::string firstDataRow;
};

// Opens the charts, writes the report (an empty line, the tab stops, the
// command's lines, the accuracy measures and the forecast table), stores
// the ticked columns and advances the storage counter when the storage
// dialog exists, ends the report and draws the single-column charts.
void finishTimeSeriesRun(Workbook& book, const TimeSeriesOutput& output, AnalysisContext& context);

} // namespace tallyra
