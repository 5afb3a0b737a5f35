/*
 * Holds the input steps the variables charts share: resolving the subgroup-size text into a usable
 * form, reading the subgroups with their messages, and laying the options dialog's checked bounds
 * over computed limits.
 */
#include "core/stats/qc/variables_chart_input.h"

#include "core/command/command.h"
#include "core/error.h"
#include "core/worksheet/columns.h"

namespace tallyra {

std::string resolveSizeText(const Workbook& book, const std::string& text) {
    try {
        parseIntegerText(text);
        return text;
    } catch (const Error&) {
        // Empty text is returned unchanged, so parseSubgroupSize still shows its "Subgroup size
        // null!" message instead of column resolution running on nothing.
        return text.empty() ? text : resolveColumnItem(book, text, UnknownColumnName::Keep);
    }
}

std::optional<Subgroups> readChartSubgroups(const Workbook& book, int dataColumn,
                                            const std::string& subgroupSize,
                                            const std::string& firstDataRow,
                                            AnalysisContext& context) {
    // The text is resolved before parsing, so a column given by name reaches parseSubgroupSize as
    // a column reference.
    const auto size = parseSubgroupSize(resolveSizeText(book, subgroupSize), dataColumn, context);
    if (!size)
        return std::nullopt;
    const int firstRow = parseFirstDataRow(firstDataRow);
    return readSubgroups(book, dataColumn, *size, firstRow, context);
}

// Each bound replaces its limit only when present; an absent bound leaves the computed limit as it
// was.
void applyBounds(const std::optional<double>& upperBound, const std::optional<double>& lowerBound,
                 double& upper, double& lower) {
    if (upperBound)
        upper = *upperBound;
    if (lowerBound)
        lower = *lowerBound;
}

} // namespace tallyra
