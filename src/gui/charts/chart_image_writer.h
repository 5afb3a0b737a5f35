#pragma once

#include "core/charts/chart_file_format.h"

namespace tallyra {

// Draws each chart offscreen and writes it to its path (a ChartImageWriter).
std::string writeChartImages(const std::vector<ChartSpec>& charts,
                             const std::vector<std::string>& paths, ChartFileFormat format);

} // namespace tallyra

