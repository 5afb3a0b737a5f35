#pragma once

#include "core/charts/chart_description.h"

#include <string>

class QCustomPlot;
class QString;

namespace tallyra {

enum class ChartFileFormat { Png, Jpeg, Pdf, Svg };

// The format named "png", "jpg"/"jpeg", "pdf" or "svg" (any case). Throws
// Error naming the formats otherwise.
ChartFileFormat parseChartFileFormat(const std::string& name);
// The file extension of a format, with its dot (".png").
const char* chartFileExtension(ChartFileFormat format);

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
