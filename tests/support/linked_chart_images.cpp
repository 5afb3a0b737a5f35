// Test programs draw chart images in process: the writer is linked in
// instead of loaded as a module.
#include "cli/batch_runner.h"
#include "gui/charts/chart_image_writer.h"

namespace {
const bool linked = (tallyra::linkChartImageWriter(&tallyra::writeChartImages), true);
}
