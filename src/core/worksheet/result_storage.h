#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tallyra {

class Workbook;

// One result series an analysis stores: its four-letter tag ("FITS") and
// its values.
struct StoredSeries {
    std::string tag;
    std::vector<double> values;
};

// The storage convention of analyses with a storage dialog: each series
// becomes a new column after the last used one, headed tag + run number
// (FITS1) in row 1, with its values from `firstRow` down, each rounded to
// the analysis's report format as the report shows it. Throws Error before
// writing anything when a series would not fit in the worksheet.
void storeResultSeries(Workbook& book, const std::vector<StoredSeries>& series, int runNumber,
                       int firstRow, std::string_view reportFormat);

// The run number of an analysis's stored columns: starts at 1 and advances
// after every run in which the storage dialog exists, whether or not any
// series was ticked.
class StorageRunCounter {
public:
    int current() const { return run_; }
    // Call after a run; `storageDialogExists` as at the run.
    void finishRun(bool storageDialogExists) {
        if (storageDialogExists)
            ++run_;
    }

private:
    int run_ = 1;
};

} // namespace tallyra
