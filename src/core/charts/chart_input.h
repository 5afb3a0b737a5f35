#pragma once

#include "core/charts/chart_description.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tallyra {

class AnalysisContext;
class Workbook;

// The chart input dialogs of the Graph menu: a table with one graph per row,
// an input mode saying what the row's columns are, and the chart options.
// This file holds their shared procedure; each chart type supplies how a
// graph row fills its series.

enum class ChartInputMode { XAxis, YAxis, XAndY, YWithLabel };

// The mode's item in "Input variables at :" ("X Axis", "Y Axis",
// "X  and Y Axis", "Y Axis with Label").
const char* chartInputModeName(ChartInputMode mode);
// The number of variable columns of the graph table: 1 or 2.
int graphTableColumns(ChartInputMode mode);
// The header cells of the variable columns ("X"; "Y"; "Y", "X"; "Value", "Label").
std::vector<std::string> graphTableHeaders(ChartInputMode mode);

// The first entry of the overlay list.
inline constexpr const char* kNewChartEntry = "-----New Chart-----";

// "Chart Option" as typed.
struct ChartOptions {
    bool logX = false;         // "Transformation fo X Axis:" Logarithm
    std::string baseX = "10";  // its base as typed
    bool logY = false;
    std::string baseY = "10";
    bool overlay = false;      // "Overlay graphs on the same page"
    std::string overlayTarget; // the chosen chart caption or kNewChartEntry
    bool marks = false;
    bool animation = false;
};

// A chart input dialog as filled in.
struct ChartInput {
    ChartInputMode mode = ChartInputMode::XAndY;
    // Graph rows 1..MaxRow, each with the texts of its variable cells.
    std::vector<std::vector<std::string>> rows;
    std::string firstDataRow = "2";
    // Absent until the options dialog has been opened.
    std::optional<ChartOptions> options;
};

// The overlay list: kNewChartEntry, then the window captions except the
// session ("Session") and windows whose caption begins with "WorkSheet",
// "Contour", "3D Surface" or "Bubble".
std::vector<std::string> overlayTargets(const std::vector<std::string>& windowCaptions);

// The table check before any drawing: "Specify some variables to graph."
// when no row has its first cell filled; the warning "Not enough variables
// at row <n>." for the first row with some but not all cells filled.
// Returns false after a message.
bool checkGraphTable(const ChartInput& input, AnalysisContext& context);

// Converts a logarithm base as typed. Throws Error with a clear message when
// it is not a number, is ≤ 0 or is 1.
double parseLogBase(const std::string& text);

// One graph row as read from the worksheet.
struct GraphRow {
    int row = 0;                    // graph row number, from 1
    std::vector<std::string> names; // the columns' names (row 1), in table order
    std::vector<double> values;     // column 1: X, Y or Value (the Y of "X  and Y Axis")
    std::vector<double> xValues;    // "X  and Y Axis": column 2
    std::vector<std::string> labels; // "Y Axis with Label": column 2's texts
};

// Reads a graph row: its columns counted (numbers with countDataRows, labels
// with countFilledRows) and read from `firstRow`. Counting messages and
// "Invalid variables.\r\nColumn lengths differ.\r\nUse 2 numeric columns of
// equal length." give nullopt. A malformed column reference throws Error.
std::optional<GraphRow> readGraphRow(const Workbook& book, ChartInputMode mode, int row,
                                     const std::vector<std::string>& cells, int firstRow,
                                     AnalysisContext& context);

// A new chart window's set-up for a graph row: caption "Plot " + names (with
// " versus "), axis titles (12-point) by mode, no chart title.
ChartSpec standardChart(ChartInputMode mode, const GraphRow& row);

// The line family's filling: the row's points by mode ("X Axis": (xⱼ, j),
// "Y Axis": (j, yⱼ), "X  and Y Axis": (xⱼ, yⱼ) in worksheet order, label mode:
// (j, yⱼ) with the label texts, j from 0) and the series title (name +
// " at X axis", name + " at Y axis", first + " versus " + second).
void fillSeriesByMode(ChartInputMode mode, const GraphRow& row, ChartSeries& series);
// The caption's part after the type's prefix: the name, or first + " versus " + second.
std::string captionNames(ChartInputMode mode, const GraphRow& row);

// Fills the series of one graph row and adjusts its chart (caption, axes).
// The series is added to the chart after this returns.
using GraphRowFiller = std::function<void(const GraphRow& row, ChartSpec& chart,
                                          ChartSeries& series)>;

// The shared Ok of the chart input dialogs: the table check and the
// logarithm bases (a message and false on failure, before anything is
// drawn), then for each graph row whose first cell is filled, in order: read
// it, place a series of `kind` (a new window, or overlaid on the chosen
// window with both axes back to automatic; axis transformations, marks and
// animation from the options), fill it and show it. A row that cannot be
// read ends the run with false; charts already drawn stay. After the last
// row the animation of the current chart window is played when ticked.
// Returns true when every row was drawn.
bool runChartInput(Workbook& book, const ChartInput& input, AnalysisContext& context,
                   SeriesKind kind, const GraphRowFiller& fill);

// What a chart type changes in the shared procedure; each part may be empty.
struct ChartTypeHooks {
    // A new window's set-up instead of standardChart.
    std::function<ChartSpec(const GraphRow& row)> newChart;
    // Checks a row's values once read; false (after its message) stops the run.
    std::function<bool(const GraphRow& row, AnalysisContext& context)> check;
    // Sets up the placed series before the chart options apply.
    std::function<void(ChartSpec& chart, ChartSeries& series)> prepare;
};

// runChartInput with a chart type's hooks.
bool runChartInput(Workbook& book, const ChartInput& input, AnalysisContext& context,
                   SeriesKind kind, const GraphRowFiller& fill, const ChartTypeHooks& hooks);

} // namespace tallyra
