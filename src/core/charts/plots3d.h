#pragma once

#include "core/analysis/run_outcome.h"
#include "core/charts/chart_description.h"

#include <optional>
#include <string>
#include <vector>

namespace tallyra {

class AnalysisContext;
class Workbook;

// The three column boxes and the first data row of the contour, 3-D dot,
// surface and bubble dialogs, as typed. `z` is the radius of a bubble plot.
struct PlotColumns {
    std::string z;
    std::string y;
    std::string x;
    std::string firstDataRow = "2";
};

// "Contour Plot" with its attributes ("Bands" or "Lines", smoothing 0..32
// as typed).
struct ContourOptions : PlotColumns {
    std::string style = "bands";
    std::string smoothing = "0";
};

// "3D Dot Plot" with the chart options (used when `options` is set or any
// of them differs from its default).
struct Dot3DOptions : PlotColumns {
    bool options = false;
    bool logX = false;
    std::string baseX = "10";
    bool logY = false;
    std::string baseY = "10";
    bool overlay = false;
    std::string target = ""; // the caption of the chart to overlay on
    bool marks = false;
    bool animation = false;
};

struct SurfaceOptions : PlotColumns {};
struct BubbleOptions : PlotColumns {};

// The three columns as read, position i of each from the same worksheet row.
struct PlotData {
    std::vector<double> z, y, x;
    std::string zName, yName, xName; // row 1 of each column
};

// The entry check and the reading shared by the four plots: "Invalid
// columns.Too few items!" for an empty box, "Use different columns for each
// of the following: Z ,Y and X." for two equal boxes, "Data null or error!"
// when a box or the first data row cannot be converted; then each column
// counted with countDataRows in the order Z, Y, X (a count of 0 stops after
// its message) and "The following must be the same length: Z, Y and X."
// when the counts differ. nullopt after any message.
std::optional<PlotData> readPlotColumns(const Workbook& book, const PlotColumns& columns,
                                        AnalysisContext& context);

// The contour attributes as typed: "Invalid smoothing factor!Smoothing
// factor range is from 0 to 32." when the smoothing is not an integer in
// 0..32; an unknown style throws Error naming the styles.
ContourStyle parseContourStyle(const std::string& text);
std::optional<int> parseSmoothing(const std::string& text);
inline constexpr const char* kInvalidSmoothing =
    "Invalid smoothing factor!Smoothing factor range is from 0 to 32.";

// The chart a contour plot shows: caption "Contour plot Z*Y*X", the grid
// with y descending and the attributes.
ChartSpec contourChart(const PlotData& data, ContourStyle style, int smoothing);
// "3D Surface Plot Z*Y*X", the grid with y ascending.
ChartSpec surfaceChart(const PlotData& data);
// "Bubble": rows (x, y, radius) in worksheet order, legend off.
ChartSpec bubbleChart(const PlotData& data);

// The runs behind Ok: the checks and the reading, then one new chart window.
// Reported after drawing; ShowDialogAgain after a message (nothing drawn).
RunOutcome runContourPlot(Workbook& book, const ContourOptions& options, AnalysisContext& context);
RunOutcome runSurfacePlot(Workbook& book, const SurfaceOptions& options, AnalysisContext& context);
// A radius column with a negative value is refused with a message.
RunOutcome runBubblePlot(Workbook& book, const BubbleOptions& options, AnalysisContext& context);
// The 3-D dot plot: one point series (x, z, depth y) per data row placed
// like a graph row of the chart input dialogs (new window or overlay,
// logarithmic axes, marks, animation), titled "3D Dot Plot of Z", captioned
// "3D dot plot Z*Y*X", in a 3-D view of 50 % with a visible depth axis.
RunOutcome runDot3DPlot(Workbook& book, const Dot3DOptions& options, AnalysisContext& context);

} // namespace tallyra
