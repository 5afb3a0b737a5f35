#pragma once

#include "core/worksheet/workbook.h"

#include <filesystem>

namespace tallyra {

// Worksheet file formats, as the save dialog's filters name them.
enum class FileFormat { Excel, Text, Html };

// The format a path names by its extension: .txt is text, .htm/.html is HTML,
// anything else the spreadsheet format.
FileFormat formatForPath(const std::filesystem::path& path);
// ".xls", ".txt" or ".htm".
const char* extensionOf(FileFormat format);

// Reads a worksheet file into a fresh workbook. The format is recognised from
// the content: a compound-file signature is a spreadsheet; a file named .xls
// without one is refused; anything else is read as text.
// Throws Error naming the file when it is missing, unreadable or not a
// worksheet; callers replace their workbook only on success, so a failed read
// never touches what the user has.
Workbook readWorksheetFile(const std::filesystem::path& path);

// Writes the workbook in the given format. The file is written beside its
// final place under a temporary name and renamed over it only when complete,
// so a failed save leaves any previous file intact. Throws Error naming the
// file on failure.
void writeWorksheetFile(const Workbook& book, const std::filesystem::path& path,
                        FileFormat format);

// Format readers and writers, used through the two functions above.
Workbook readTextWorksheet(const std::filesystem::path& path);
Workbook readExcelWorksheet(const std::filesystem::path& path);
void writeTextWorksheet(const Workbook& book, std::ostream& out);
void writeHtmlWorksheet(const Workbook& book, std::ostream& out);
// Throws Error when a sheet exceeds 65,536 rows or 256 columns or a text
// exceeds 8,192 characters, before anything is written.
void writeExcelWorksheet(const Workbook& book, std::ostream& out);

} // namespace tallyra
