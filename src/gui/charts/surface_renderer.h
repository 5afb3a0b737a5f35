#pragma once

#include "core/charts/chart_description.h"
#include "gui/charts/chart_export.h"

#include <QImage>

#include <string>
#include <vector>

class Q3DSurface;

namespace tallyra {

// Shows a surface chart's grid in the graph: one surface coloured by height
// with a gradient, axis titles from the chart (x: bottom, height: left, z:
// depth). A cell without value leaves a hole: the surface is made of the
// strips whose corners all have values, never of zeros.
void showSurface(Q3DSurface& graph, const ChartSpec& chart);

// True when an OpenGL context can be made (a display with OpenGL exists).
// The offscreen platform offers none that the surface can use.
bool openGLAvailable();

// Creates the application charts are drawn in, when the process has none:
// on the display when a surface is among `charts` and a display exists (the
// surface draws through OpenGL), otherwise on the offscreen platform.
void prepareChartApplication(const std::vector<ChartSpec>& charts);

// The surface drawn offscreen through an OpenGL context. Throws Error with a
// clear message when there is no display with OpenGL.
QImage renderSurfaceImage(const ChartSpec& chart, int width, int height);

// Writes the surface's picture to `path` (PDF and SVG hold the picture),
// through a temporary file. Throws Error as renderSurfaceImage does, or when
// the file cannot be written.
void exportSurfaceChart(const ChartSpec& chart, const std::string& path, ChartFileFormat format,
                        int width, int height);

} // namespace tallyra
