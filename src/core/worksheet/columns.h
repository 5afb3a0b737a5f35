#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tallyra {

class AnalysisContext;
class Workbook;

// The column vocabulary every analysis dialog uses. Columns are named by
// column references, "C" + column number + ":" + the text of row 1
// (C3:Weight; a column without a name is C4:).

// The column reference of one column of the workbook's current sheet.
std::string columnRef(const Workbook& book, int col);

// One column reference per column 1..lastCol, blank names included; empty
// when there is no workbook or it is empty.
std::vector<std::string> listColumnRefs(const Workbook* book);

// Converts a decimal integer the way the dialogs' number boxes do: optional
// spaces, an optional sign, digits. Throws Error("'<text>' is not a valid
// integer value") otherwise.
int parseIntegerText(std::string_view text);

// The column number of a column reference: the characters between the
// leading "C" and the first ":" as an integer (C12:Temp gives 12, C1:Time:sec
// gives 1). Throws Error with the conversion message when they are not an
// integer, and Error when the number is not a worksheet column (C0:).
int parseColumnRef(std::string_view text);

// The first-data-row box ("Row of Beginning :") as a row number. Throws Error
// when the text is not an integer or is below 1.
int parseFirstDataRow(std::string_view text);

// Length of the unbroken run of numeric cells (type 1 or -1) of `col` from
// `firstRow` down. Returns 0 with no message when there is no workbook; shows
// "Data null or error!" when the first cell is empty and the warning "Invalid
// data type at row <r>." at the first non-numeric cell of the run, returning 0.
// When numbers follow further down, below the empty cell that ends the run,
// a data warning naming the column, the row and their count is added to the
// context.
int countDataRows(const Workbook* book, int col, int firstRow, AnalysisContext& context);

// The same walk counting every non-empty cell, whatever its type; only the
// "Data null or error!" message.
int countFilledRows(const Workbook* book, int col, int firstRow, AnalysisContext& context);

// The column's run of numbers from `firstRow` (countDataRows of them), in row
// order; empty when the column cannot be used (a message has been shown).
std::vector<double> readNumericColumn(const Workbook* book, int col, int firstRow,
                                      AnalysisContext& context);

// Appends a result column to the workbook's current sheet at lastCol + 1:
// `header` as text in row 1 and the values downward from `firstRow`.
// Returns the column number written.
int appendResultColumn(Workbook& book, std::string_view header, int firstRow,
                       const std::vector<double>& values);
// The same for labels, each stored as text (an empty label leaves the cell empty).
int appendResultColumn(Workbook& book, std::string_view header, int firstRow,
                       const std::vector<std::string>& labels);

} // namespace tallyra
