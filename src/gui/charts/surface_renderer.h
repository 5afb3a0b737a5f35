#pragma once

#include "core/charts/chart_description.h"
#include "gui/charts/chart_export.h"

#include <QImage>
#include <QString>

#include <string>
#include <utility>
#include <vector>

class Q3DSurface;

namespace tallyra {

// About this many labels along each axis of a surface.
constexpr int kSurfaceTickCount = 5;
// The camera's zoom, in percent, and the height it looks at (-1 is the
// floor, 1 the top): the whole graph with its labels stays in the picture
// of a window as wide and low as the least chart window.
constexpr float kSurfaceZoom = 85;
constexpr float kSurfaceTargetHeight = -0.8f;

// The ticks of a surface axis running from low to high: round values (steps
// of 1, 2, 2.5 or 5 times a power of ten, as on the 2-D axes) inside the
// range, each with its label, negative ones with the minus sign U+2212.
std::vector<std::pair<double, QString>> surfaceAxisTicks(double low, double high);

// The view a surface is first shown in: from the front right, a little
// above, the whole graph with its labels in the picture.
void resetSurfaceView(Q3DSurface& graph);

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
