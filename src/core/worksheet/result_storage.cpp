/*
 * Writes an analysis's stored series as new columns headed by tag + run number, after checking
 * that every column fits.
 */
#include "core/worksheet/result_storage.h"

#include "core/report/number_format.h"
#include "core/worksheet/columns.h"
#include "core/worksheet/workbook.h"

namespace tallyra {

void storeResultSeries(Workbook& book, const std::vector<StoredSeries>& series, int runNumber,
                       int firstRow, std::string_view reportFormat) {
    // Check every column's extent first, so that nothing is half written.
    const int firstColumn = book.lastCol() + 1;
    // Column firstColumn + i is the one appendResultColumn picks for series i, since each append
    // goes after the last used column. A FITS series in run 3 becomes FITS3.
    for (std::size_t i = 0; i < series.size(); ++i) {
        int col = firstColumn + static_cast<int>(i);
        checkCellIndex(firstRow, col);
        if (!series[i].values.empty())
            checkCellIndex(firstRow + static_cast<int>(series[i].values.size()) - 1, col);
    }
    for (const StoredSeries& s : series) {
        std::vector<double> rounded;
        rounded.reserve(s.values.size());
        for (double v : s.values)
            rounded.push_back(roundToReportFormat(v, reportFormat));
        appendResultColumn(book, s.tag + std::to_string(runNumber), firstRow, rounded);
    }
}

} // namespace tallyra
