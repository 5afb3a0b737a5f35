#include "gui/charts/chart_image_writer.h"

#include "core/error.h"
#include "gui/charts/chart_export.h"
#include "gui/charts/surface_renderer.h"

namespace tallyra {

std::string writeChartImages(const std::vector<ChartSpec>& charts,
                             const std::vector<std::string>& paths, ChartFileFormat format) {
    try {
        prepareChartApplication(charts);
        for (std::size_t i = 0; i < charts.size() && i < paths.size(); ++i)
            exportChart(charts[i], paths[i], format);
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

} // namespace tallyra

// The entry point of the chart module: a plain symbol the loader looks up.
extern "C" [[gnu::visibility("default")]] const tallyra::ChartImageWriter tallyraChartImageWriter =
    &tallyra::writeChartImages;
