#pragma once

#include "core/charts/chart_description.h"

#include <string>
#include <vector>

namespace tallyra {

enum class ChartFileFormat { Png, Jpeg, Pdf, Svg };

// The format named "png", "jpg"/"jpeg", "pdf" or "svg" (any case). Throws
// Error naming the formats otherwise.
ChartFileFormat parseChartFileFormat(const std::string& name);
// The file extension of a format, with its dot (".png").
const char* chartFileExtension(ChartFileFormat format);

// Writes each chart as an image file in `format`, chart i to paths[i].
// Returns an empty text, or the message of the first file that could not be
// written. The chart renderer provides it; a program that only sometimes
// draws loads it when it does.
using ChartImageWriter = std::string (*)(const std::vector<ChartSpec>& charts,
                                         const std::vector<std::string>& paths,
                                         ChartFileFormat format);

} // namespace tallyra
