/*
 * Maps a format name, compared case-insensitively, to a ChartFileFormat, and maps a format back to
 * its dotted file extension. An unknown name throws Error listing png, jpg, pdf and svg.
 */
#include "core/charts/chart_file_format.h"

#include "core/error.h"

#include <algorithm>
#include <cctype>

namespace tallyra {

ChartFileFormat parseChartFileFormat(const std::string& name) {
    std::string lower = name;
    // Lowercasing goes through unsigned char so tolower never gets a negative char value.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "png")
        return ChartFileFormat::Png;
    if (lower == "jpg" || lower == "jpeg")
        return ChartFileFormat::Jpeg;
    if (lower == "pdf")
        return ChartFileFormat::Pdf;
    if (lower == "svg")
        return ChartFileFormat::Svg;
    throw Error("Unknown chart format '" + name + "'; use png, jpg, pdf or svg.");
}

const char* chartFileExtension(ChartFileFormat format) {
    switch (format) {
    case ChartFileFormat::Png: return ".png";
    case ChartFileFormat::Jpeg: return ".jpg";
    case ChartFileFormat::Pdf: return ".pdf";
    case ChartFileFormat::Svg: return ".svg";
    }
    // Reached only for a value outside the four enumerators, which then gets an empty extension.
    return "";
}

} // namespace tallyra
