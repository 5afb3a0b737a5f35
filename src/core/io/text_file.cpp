// Tab-separated text worksheets.

#include "core/io/delimited_text.h"
#include "core/io/worksheet_file.h"

namespace tallyra {

// Reads delimited text with a tab as the separator.
Workbook readTextWorksheet(const std::filesystem::path& path) {
    return readDelimitedFile(path, TextDialect{'\t', false}, "tab-separated text");
}

// Writes the workbook through the shared delimited writer with a tab separator.
void writeTextWorksheet(const Workbook& book, std::ostream& out) {
    writeDelimited(book, out, '\t');
}

} // namespace tallyra
