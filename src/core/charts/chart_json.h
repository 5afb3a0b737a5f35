#pragma once

#include "core/charts/chart_description.h"

#include <string>

namespace tallyra {

// The chart as a JSON document, so that scripts (and tests) read what a
// chart shows without looking at pixels:
//   {"caption", "title", "legend",
//    "axes": {"bottom": {...}, "left": {...}},   title, scale ("linear" or
//        "logarithmic", with "logBase"), "automatic", "range" [min, max]
//        (the fixed range, or for an automatic axis the extent of what the
//        series put on it: finite values, control limits included), and
//        "increment" and "labels" when set;
//    "series": [...]   kind ("line", "point", "stairs", "area", "bar",
//        "horizontal-bar", "histogram", "box-plot", "control-chart"), title,
//        color (when set, "#rrggbb"), marker, "x", "y", "texts", the
//        "highlighted" point indexes, "box" and "control" (center, upper,
//        lower, showText, textFormat) where present;
//    "lines": [[x1, y1, x2, y2], ...],
//    "depth": {title, view3DPercent} for a 3-D view (its series carry "z"),
//    "grid": {type ("contour", "surface", "bubble"), rowCount, columnCount,
//        rowLabelCount, columnLabelCount, rowLabels and columnLabels by
//        level, "cells" row by row as texts ("" without value), legend, and
//        for a contour contourStyle ("bands", "lines") and smoothing}}
// Numbers are written in their shortest round-trip form; values that are
// not finite as the strings "NAN", "INF" and "-INF".
std::string chartToJson(const ChartSpec& chart);

} // namespace tallyra
