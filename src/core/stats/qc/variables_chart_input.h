#pragma once

#include "core/stats/qc/subgroups.h"

#include <optional>
#include <string>

namespace tallyra {

class AnalysisContext;
class Workbook;

// The subgroups of a variables chart's data column, after the dialog's own
// checks: the subgroup-size box (an integer, or a column named as the
// dialogs or the batch commands name columns), the first data row (Error
// when it is not a row) and the reading, each with its messages.
std::optional<Subgroups> readChartSubgroups(const Workbook& book, int dataColumn,
                                            const std::string& subgroupSize,
                                            const std::string& firstDataRow,
                                            AnalysisContext& context);

// The size box as the run reads it: an integer stays, a column given by
// number or name becomes its column reference (a reference whose name
// disagrees with the worksheet throws Error), any other text stays for the
// run's own message.
std::string resolveSizeText(const Workbook& book, const std::string& text);

// Applies the checked bounds of the options dialog to a pair of limits.
void applyBounds(const std::optional<double>& upperBound, const std::optional<double>& lowerBound,
                 double& upper, double& lower);

} // namespace tallyra
