#pragma once

#include "core/charts/chart_description.h"

#include <string>
#include <vector>

namespace tallyra {

class AnalysisContext;
class Workbook;

// The single-column charts an analysis offers in its "Graphs" dialog, shared
// by every analysis that draws its analysed columns.
enum class ColumnChartKind { Scatter, Histogram, TimeSeries, Boxplot };

// The kinds named in an analysis's graphs option ("scatter", "histogram",
// "timeseries", "boxplot"), in drawing order (Scatter, Histogram, Time
// Series, Boxplot) whatever the order given; a kind named twice counts once.
// Throws Error naming an unknown kind.
std::vector<ColumnChartKind> parseColumnChartKinds(const std::vector<std::string>& names);

// "Scatter plot of " + name: the values as points against their index 0, 1, ...
ChartSpec scatterChart(const std::string& name, const std::vector<double>& values);
// "Histogram of " + name: frequencies by the class-forming rule, the left axis
// "Frequence" from 0 to the largest frequency. Throws Error when no class can
// be formed.
ChartSpec histogramChart(const std::string& name, const std::vector<double>& values);
// "Time Series Plot of " + name: a line with circle markers through (1, x₁),
// (2, x₂), ...; bottom axis "Index".
ChartSpec timeSeriesChart(const std::string& name, const std::vector<double>& values);
// "Boxplot of " + name: a yellow box with red pen, legend hidden.
ChartSpec boxplotChart(const std::string& name, const std::vector<double>& values);

// The chart of one kind.
ChartSpec columnChart(ColumnChartKind kind, const std::string& name,
                      const std::vector<double>& values);

// Opens the charts of the analysed columns: for every selection line in
// order the column is read again from `firstDataRow`, then one chart window
// opens per kind. A column that cannot be read ends the charts there (its
// message has been shown). Nothing opens for an empty list of kinds.
void showColumnCharts(const Workbook& book, const std::vector<std::string>& variables,
                      const std::string& firstDataRow,
                      const std::vector<ColumnChartKind>& kinds, AnalysisContext& context);

} // namespace tallyra
