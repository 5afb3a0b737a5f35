/*
 * Turns the dialogs' column references and number boxes into column and row numbers, measures how
 * far a column's data runs, reads that run, and appends result columns. All text parsing goes
 * through parseIntegerText, so a refused text surfaces as an Error that names it. The two counting
 * functions share one walk that reports problems through the context and returns 0 instead of
 * throwing. readNumericColumn relies on that 0 to return an empty vector. New result columns
 * always go at lastCol + 1.
 */
#include "core/worksheet/columns.h"

#include "core/analysis/context.h"
#include "core/error.h"
#include "core/worksheet/workbook.h"

#include <charconv>

namespace tallyra {

// Row 1 holds the column's name, so column 4 with an empty first cell gives "C4:".
std::string columnRef(const Workbook& book, int col) {
    return "C" + std::to_string(col) + ":" + book.textRC(1, col);
}

std::vector<std::string> listColumnRefs(const Workbook* book) {
    std::vector<std::string> refs;
    if (!book)
        return refs;
    int last = book->lastCol();
    refs.reserve(static_cast<std::size_t>(last));
    for (int col = 1; col <= last; ++col)
        refs.push_back(columnRef(*book, col));
    return refs;
}

int parseIntegerText(std::string_view text) {
    auto invalid = [&] { return Error("'" + std::string(text) + "' is not a valid integer value"); };
    // Leading spaces are skipped but trailing ones are not, because the parse must reach the end
    // of the text: "  -42" gives -42 and "42 " is refused.
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == text.size())
        throw invalid();
    // The digits are read into 64 bits and the sign is applied afterwards, so the range check sees
    // a value such as 3000000000 before any narrowing to int.
    long long value = 0;
    auto result = std::from_chars(text.data() + i, text.data() + text.size(), value, 10);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        throw invalid();
    value = negative ? -value : value;
    if (value < INT32_MIN || value > INT32_MAX)
        throw invalid();
    return static_cast<int>(value);
}

int parseColumnRef(std::string_view text) {
    // Without a colon (or with nothing before it) the converted text is empty
    // and the conversion fails, naming it.
    std::size_t colon = text.find(':');
    std::string_view digits;
    if (colon != std::string_view::npos && colon > 0)
        digits = text.substr(1, colon - 1);
    int col = parseIntegerText(digits);
    // The range is checked after conversion, so "C0:" and "C20000:" convert but are refused here,
    // with the column bounds in the message.
    if (col < 1 || col > kMaxCols)
        throw Error("'" + std::string(text) + "' does not name a worksheet column (C1 to C" +
                    std::to_string(kMaxCols) + ").");
    return col;
}

int parseFirstDataRow(std::string_view text) {
    int row = parseIntegerText(text);
    if (row < 1 || row > kMaxRows)
        throw Error("The first data row must be a row of the worksheet (1 or more); '" +
                    std::string(text) + "' is not.");
    return row;
}

namespace {

// Shared walk of countDataRows and countFilledRows.
int countRun(const Workbook* book, int col, int firstRow, AnalysisContext& context,
             bool numericOnly) {
    if (!book)
        return 0;
    checkCellIndex(firstRow, col);
    // Every column an analysis reads is a point where the user may stop it.
    context.progress().step(-1);
    const Sheet& sheet = book->sheet();
    if (sheet.typeRC(firstRow, col) == kEmpty) {
        context.showMessage("Data null or error!");
        return 0;
    }
    // Returning row - firstRow makes row the first row past the run: numbers in rows 2–6 and an
    // empty row 7 give row 7 and a count of 5.
    int row = sheet.runEnd(col, firstRow, numericOnly);
    // When numbers are required, a run that stops at a non-empty cell has stopped at text, a
    // boolean or an error, and that row is named.
    if (numericOnly && sheet.typeRC(row, col) != kEmpty) {
        context.showWarning("Invalid data type at row " + std::to_string(row) + ".");
        return 0;
    }
    // The column ends at its first empty cell; values further down are not
    // used, and the user is told so rather than losing them silently.
    int unused = 0;
    // The scan runs to the column's length and counts the cells below the break that would have
    // qualified: numbers only, or any non-empty cell for countFilledRows.
    for (int r = row + 1; r <= sheet.columnLength(col); ++r) {
        int type = sheet.typeRC(r, col);
        if (numericOnly ? isNumericType(type) : type != kEmpty)
            ++unused;
    }
    if (unused > 0)
        context.addDataWarning("Warning: column " + columnRef(*book, col) +
                               " ends at the empty cell in row " + std::to_string(row) + "; " +
                               std::to_string(unused) + (unused == 1 ? " value" : " values") +
                               " below it " + (unused == 1 ? "was" : "were") + " not used.");
    return row - firstRow;
}

} // namespace

int countDataRows(const Workbook* book, int col, int firstRow, AnalysisContext& context) {
    return countRun(book, col, firstRow, context, true);
}

int countFilledRows(const Workbook* book, int col, int firstRow, AnalysisContext& context) {
    return countRun(book, col, firstRow, context, false);
}

std::vector<double> readNumericColumn(const Workbook* book, int col, int firstRow,
                                      AnalysisContext& context) {
    int count = countDataRows(book, col, firstRow, context);
    // Zero covers every refusal and a missing workbook, so book is dereferenced only when a run
    // was found.
    if (count == 0)
        return {};
    return book->sheet().numbers(col, firstRow, count);
}

namespace {

int startResultColumn(Workbook& book, std::string_view header, int firstRow, std::size_t count) {
    int col = book.lastCol() + 1;
    // Both ends of the column's span are checked before the header in row 1 is written; with no
    // values, only the first row is checked.
    checkCellIndex(firstRow, col);
    if (count > 0)
        checkCellIndex(firstRow + static_cast<int>(count) - 1, col);
    book.setTextRC(1, col, header);
    return col;
}

} // namespace

int appendResultColumn(Workbook& book, std::string_view header, int firstRow,
                       const std::vector<double>& values) {
    int col = startResultColumn(book, header, firstRow, values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        book.setNumberRC(firstRow + static_cast<int>(i), col, values[i]);
    return col;
}

int appendResultColumn(Workbook& book, std::string_view header, int firstRow,
                       const std::vector<std::string>& labels) {
    int col = startResultColumn(book, header, firstRow, labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i)
        book.setTextRC(firstRow + static_cast<int>(i), col, labels[i]);
    return col;
}

} // namespace tallyra
