#pragma once

#include "core/charts/chart_description.h"
#include "core/charts/chart_file_format.h"

#include <string>

class QCustomPlot;
class QString;

namespace tallyra {

// Writes the chart drawn at the chart window's size (or the given one) to
// `path` in `format`: through a temporary file beside it, so a failed export
// leaves no half-written file. Creates an offscreen application when the
// process has none, so it runs without a display. Throws Error when the file
// cannot be written.
void exportChart(const ChartSpec& chart, const std::string& path, ChartFileFormat format,
                 int width = 702, int height = 551);

// Saves what a chart window's plot shows now (its zoom included) at its
// size, through a temporary file. Returns false when it cannot be written.
bool savePlotFile(QCustomPlot& plot, const QString& path, ChartFileFormat format,
                  const QString& title);

} // namespace tallyra
