#pragma once

#include "core/analysis/run_outcome.h"
#include "core/charts/chart_types.h"
#include "core/charts/histogram_chart.h"
#include "core/command/command_line.h"

#include <optional>
#include <string>

namespace tallyra {

class AnalysisContext;
class CommandRegistry;
class Workbook;

// The chart input dialogs as one command, e.g.
//   chart kind=bar style=cylinder stack=yes mode=xy graphs="C1,C2;C3,C4"
// Texts as typed; the run decodes them.
struct ChartCommandOptions {
    // line, hline, area, point, bar, hbar, pie, shapes, stairs, arrows,
    // histogram, boxplot
    std::string kind = "line";
    // x, y, xy or label (value: y); empty: the type's initial choice (xy; pie: y)
    std::string mode;
    // The graph table: rows separated by ';', a row's columns by ','; an
    // empty row is skipped as in the table.
    std::string graphs;
    std::string firstDataRow = "2";
    // bar: bar, pyramid, cylinder; shapes: rectangle, circle, vertline,
    // horizline, triangle, inverttriangle, line, diamond, cube, cross
    std::string style;
    bool stack = false; // bar only
    // histogram: the type of histogram (frequency, percent, density,
    // cumulative-frequency, cumulative-percent, cumulative-density) and the
    // number of intervals (empty: automatic).
    std::string histogram = "frequency";
    std::string intervals;
    // "Chart Option": used when `options` is set or any of them is given.
    bool options = false;
    bool logX = false;
    std::string baseX = "10";
    bool logY = false;
    std::string baseY = "10";
    bool overlay = false;
    std::string target; // the window to overlay on; empty or kNewChartEntry: a new one
    bool marks = false;
    bool animation = false;
};

// Registers "chart" (every chart input dialog of the Graph menu, the
// histogram and the box plot included).
void registerChartCommands(CommandRegistry& registry);

// The command line of a run with these options.
CommandLine toCommandLine(const ChartCommandOptions& options);

// The options a chart input dialog holds: the type's settings and the
// table, mode and chart options as the dialog gives them. Cells that name
// a column are written as C<number>; other cells stay as typed.
ChartCommandOptions chartCommandOptions(const ChartTypeSettings& settings,
                                        const ChartInput& input);
// The histogram dialog's run: its table and chart options, and the
// attributes when the attributes dialog exists.
ChartCommandOptions histogramCommandOptions(const ChartInput& input,
                                            const std::optional<HistogramAttributes>& attributes);
// The box-plot dialog's run.
ChartCommandOptions boxPlotCommandOptions(const ChartInput& input);

// Writes the "Chart Option" settings into a command's options (any options
// struct with the chart-option fields of ChartCommandOptions).
template <class CommandOptions>
void setChartOptionFields(CommandOptions& o, const ChartOptions& c) {
    o.options = true;
    o.logX = c.logX;
    o.baseX = c.baseX;
    o.logY = c.logY;
    o.baseY = c.baseY;
    o.overlay = c.overlay;
    o.target = c.overlayTarget;
    o.marks = c.marks;
    o.animation = c.animation;
}

// Decodes the options: throws Error naming an unknown kind, mode or style,
// or a style or stack for a type without them.
ChartTypeSettings chartTypeSettings(const ChartCommandOptions& options);
ChartInput chartInputOf(const Workbook& book, const ChartCommandOptions& options);

// The run: the type's Ok on the graph table. Reported when every graph row
// was drawn, Stopped after a message (charts already drawn stay).
RunOutcome runChartCommand(Workbook& book, const ChartCommandOptions& options,
                           AnalysisContext& context);

} // namespace tallyra
