#pragma once

#include "core/worksheet/workbook.h"

#include <filesystem>
#include <iosfwd>
#include <string_view>

namespace tallyra {

// The field separator of a CSV text: the one of comma and semicolon that
// gives every record of its head the same number of fields, more than one (a
// `write.csv2` file, "1,5;2,5", splits evenly only at its semicolons). When
// both do, the one giving more fields; when neither does, the one more
// records agree on; a comma on a tie. `complete` tells that the head is the
// whole file (otherwise its last record may be cut and is not counted).
char detectCsvSeparator(std::string_view head, bool complete = true);

// Whether the numbers of a semicolon-separated head are written with
// decimal commas: unless it holds numbers with a decimal point and none
// with a decimal comma.
bool detectDecimalComma(std::string_view head, bool complete = true);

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
