// Placeholder until the .xls reader and writer land.
#include "core/error.h"
#include "core/io/worksheet_file.h"

namespace tallyra {

Workbook readExcelWorksheet(const std::filesystem::path& path) {
    throw Error("Cannot read '" + path.string() + "': Excel workbooks are not supported yet.");
}

void writeExcelWorksheet(const Workbook&, std::ostream&) {
    throw Error("Excel workbooks cannot be written yet.");
}

} // namespace tallyra
