#pragma once

#include "core/charts/chart_input.h"
#include "core/charts/histogram_classes.h"

#include <optional>
#include <string>
#include <vector>

namespace tallyra {

class AnalysisContext;
class Workbook;

// "Type of Histogram :", in the order of the attributes dialog.
enum class HistogramKind {
    Frequency,
    Percent,
    Density,
    CumulativeFrequency,
    CumulativePercent,
    CumulativeDensity,
};
inline constexpr int kHistogramKindCount = 6;

// The kind's item in the attributes dialog ("Frequency", "Percent", ...).
const char* histogramKindName(HistogramKind kind);

// "Histogram - Attributes" as accepted.
struct HistogramAttributes {
    HistogramKind kind = HistogramKind::Frequency;
    bool chosenIntervals = false; // "Number of Intervals :" rather than "Automatic"
    int intervals = 0;
};

// The attributes dialog's check of "Number of Intervals :": the number, or
// nullopt after "Not a number or empty value for number of intervals." (not
// an integer) or "Invalid number of intervals." (≤ 0).
std::optional<int> parseIntervalCount(const std::string& text, AnalysisContext& context);

// The bars of one histogram: classes, heights by kind, and the left axis.
struct HistogramBars {
    HistogramClasses classes;
    std::vector<double> heights;
    std::string axisTitle; // "Frequence", "Percent", ...
    double axisMaximum = 0;
};

// Classes by the class-forming rule (`chosenCount` 0 for the automatic
// number), counts, and the heights of the kind: counts, percent or share of
// the total, or their running sums (cumulative percent and density relative
// to the last running sum). Throws Error when no class can be formed.
HistogramBars histogramBars(const std::vector<double>& values, HistogramKind kind,
                            int chosenCount = 0);

// A histogram series of the bars (adjoining bars with visible outlines).
ChartSeries histogramSeries(const HistogramBars& bars, const std::string& title);
// The left axis from 0 to the kind's maximum with its 12-point title, and the
// bottom axis's label step set to the data resolution.
void applyHistogramAxes(ChartSpec& chart, const HistogramBars& bars);

// Graph > "Histogram": one histogram per graph row (input mode "X Axis"),
// captioned and titled "Histogram - " + name. Without attributes the
// frequencies are drawn with the automatic classes.
bool runHistogramChart(Workbook& book, const ChartInput& input,
                       const std::optional<HistogramAttributes>& attributes,
                       AnalysisContext& context);

} // namespace tallyra
