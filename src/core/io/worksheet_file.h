#pragma once

#include "core/worksheet/workbook.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tallyra {

// Worksheet file formats, as the save dialog's filters name them.
enum class FileFormat { Excel, Text, Html, Csv, Xlsx, Ods };

// The format a path names by its extension: .txt is text, .htm/.html is HTML,
// .csv CSV, .xlsx and .ods those workbooks, anything else the spreadsheet
// format.
FileFormat formatForPath(const std::filesystem::path& path);
// ".xls", ".txt", ".htm", ".csv", ".xlsx" or ".ods".
const char* extensionOf(FileFormat format);

// Reads a worksheet file into a fresh workbook. The reader is picked by the
// content, whatever the extension says: a compound file is an .xls workbook,
// a zip archive an .xlsx or .ods workbook, text is CSV when named .csv or when
// its first line has commas or semicolons but no tab, tab-separated text
// otherwise. `csvSeparator` (',', ';' or a tab) reads any text as CSV with
// that separator.
// Throws Error naming the file when it is missing, unreadable or not a
// worksheet; callers replace their workbook only on success, so a failed read
// never touches what the user has. `warnings`, when given, receives one
// sentence for each thing the file holds that could not be read as it was
// meant (a formula without its result, a sheet whose part is missing); the
// rest is read all the same, and callers show the warnings.
Workbook readWorksheetFile(const std::filesystem::path& path, char csvSeparator = 0,
                           std::vector<std::string>* warnings = nullptr);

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
// A sheet as a workbook reader builds it: its name and its columns.
struct ReadSheet {
    std::string name;
    std::vector<Sheet::ColumnData> columns;
};
// One worksheet per sheet read, in order; the columns move into it.
Workbook workbookOfSheets(std::vector<ReadSheet>& sheets);
// Every sheet of an .xlsx or .ods workbook; formulas keep their cached results.
// The .xlsx reader reports what it could not read as meant in `warnings`.
Workbook readXlsxWorksheet(const std::filesystem::path& path,
                           std::vector<std::string>* warnings = nullptr);
Workbook readOdsWorksheet(const std::filesystem::path& path);
// Writes every sheet as an .xlsx workbook. Throws Error, before anything is
// written, when a sheet exceeds 1,048,576 rows or 16,384 columns or a text
// exceeds 32,767 characters.
void writeXlsxWorksheet(const Workbook& book, std::ostream& out);
// Every sheet as a table of an OpenDocument spreadsheet.
void writeOdsWorksheet(const Workbook& book, std::ostream& out);

} // namespace tallyra
