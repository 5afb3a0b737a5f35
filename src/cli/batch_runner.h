#pragma once

#include "core/charts/chart_file_format.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace tallyra {

// The batch runner behind tallyra-batch: parses the command line, opens the
// worksheet, runs the requested steps in order and returns the exit code.
// Results go to `out`, messages and errors to `err`.
int runBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Chart images are written by the chart module beside the program, loaded
// when first needed; a program that links the writer in names it here.
void linkChartImageWriter(ChartImageWriter writer);

} // namespace tallyra
