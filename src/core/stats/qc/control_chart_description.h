#pragma once

#include "core/charts/chart_description.h"

#include <string>
#include <vector>

namespace tallyra {

// The chart of a Shewhart control chart: one control-chart series showing
// `statistic` at x = 0, 1, 2, … (values that are not finite are left out)
// in blue with triangle markers, the centre line dashed blue and both limits
// dashed red, labelled with two decimals; points above `upper` or below
// `lower` highlighted red; `labels`, when given, name the points on the
// category axis. Caption "<name>: <column>", title "<name> for <column>",
// value axis `valueTitle`, category axis "Sample Number", titles in 12 points.
ChartSpec controlChartSpec(const std::string& name, const std::string& column,
                           const std::string& valueTitle, const std::vector<double>& statistic,
                           double center, double upper, double lower,
                           const std::vector<std::string>& labels = {});

// The indexes of the values above their upper or below their lower limit.
std::vector<std::size_t> pointsOutOfControl(const std::vector<double>& values,
                                            const std::vector<double>& upper,
                                            const std::vector<double>& lower);

// A chart of four line series whose limits change from point to point:
// caption, title and axes as for controlChartSpec. The caller adds the series.
ChartSpec limitLinesChartSpec(const std::string& name, const std::string& column,
                              const std::string& valueTitle);

// A series of one point per value at x = 0, 1, 2, ….
ChartSeries indexedSeries(SeriesKind kind, const std::string& title, ChartColor color,
                          const std::vector<double>& values);

} // namespace tallyra
