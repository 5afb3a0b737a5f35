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

// Reads a delimited text file: one record per line, fields split at the
// separator, a field starting with a double quote runs to its closing quote
// (doubled quotes inside, line breaks allowed). Fields that parse completely
// as numbers become numbers, quoted fields and everything else texts. UTF-8
// with or without a byte-order mark; a file that is not valid UTF-8 is read as
// Windows-1252. Large files are parsed on every core. `kind` names the format
// in messages ("tab-separated text", "CSV").
Workbook readDelimitedFile(const std::filesystem::path& path, const TextDialect& dialect,
                           std::string_view kind);

// Windows-1252 bytes as UTF-8.
std::string windows1252ToUtf8(std::string_view bytes);

// Appends a field for the writers: texts that would break the layout (the
// separator, a quote, a line break) or would read back as a number are quoted,
// with inner quotes doubled.
void appendDelimitedField(std::string& line, const Sheet& sheet, int row, int col, char separator);

// Writes the current sheet, one record per row, empty trailing cells left out.
void writeDelimited(const Workbook& book, std::ostream& out, char separator);

} // namespace tallyra
