#pragma once

#include "core/worksheet/workbook.h"

#include <filesystem>
#include <string_view>

namespace tallyra {

// How a delimited text file splits its records into fields.
struct TextDialect {
    char separator = '\t';
    // "1,5" is read as 1.5 (files separated by semicolons often write numbers so).
    bool decimalComma = false;
};

// Reads a delimited text file: one record per line (LF, CRLF or a lone CR),
// fields split at the separator, a field starting with a double quote runs to
// its closing quote (doubled quotes inside, line breaks allowed). An unquoted
// field that is a number once the blanks around it are left out becomes a
// number; a quoted one only when it is a plain number that keeps its text
// (no leading zeros or '+', no blanks, at most the digits a double holds);
// everything else is text. UTF-8
// with or without a byte-order mark; a file that is not valid UTF-8 is read as
// Windows-1252. Large files are parsed on every core. `kind` names the format
// in messages ("tab-separated text", "CSV").
Workbook readDelimitedFile(const std::filesystem::path& path, const TextDialect& dialect,
                           std::string_view kind);

// Windows-1252 bytes as UTF-8.
std::string windows1252ToUtf8(std::string_view bytes);

// Appends a field for the writers: texts that would break the layout (the
// separator, a quote, a line break, a CR) or would read back as a number
// unquoted are quoted, with inner quotes doubled. Quoted, codes such as "007"
// read back as texts; a text that is a plain number ("12") reads back as a
// number, as CSV carries no types.
void appendDelimitedField(std::string& line, const Sheet& sheet, int row, int col, char separator);

// Writes the current sheet, one record per row, empty trailing cells left out.
void writeDelimited(const Workbook& book, std::ostream& out, char separator);

} // namespace tallyra
