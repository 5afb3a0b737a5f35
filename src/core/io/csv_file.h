#pragma once

#include "core/worksheet/workbook.h"

#include <filesystem>
#include <iosfwd>
#include <string_view>

namespace tallyra {

// The field separator of a CSV text: the one of comma and semicolon that
// occurs more often outside quotes in its first records (a comma on a tie).
char detectCsvSeparator(std::string_view head);

// Reads a CSV file (RFC 4180 quoting). `separator` is ',' or ';', or 0 to
// detect it from the file. With semicolons, numbers may use a decimal comma.
// Throws Error naming the file when it cannot be read.
Workbook readCsvWorksheet(const std::filesystem::path& path, char separator = 0);

// Writes the current sheet as CSV separated by `separator`.
void writeCsvWorksheet(const Workbook& book, std::ostream& out, char separator = ',');

// The separator an option value names: ",", ";", "comma", "semicolon" or
// "tab"; throws Error for anything else.
char parseCsvSeparator(std::string_view name);

} // namespace tallyra
