// .xlsx workbooks written with libxlsxwriter. Big workbooks use its
// constant-memory mode: rows go to disk as they are written, so a big sheet
// never sits in memory twice. That mode writes texts inline in the cells,
// which not every reader takes, so smaller workbooks keep the shared-string
// table.

#include "core/error.h"
#include "core/io/worksheet_file.h"

#include <xlsxwriter.h>

#include <memory>
#include <string>

namespace tallyra {

namespace {

constexpr int kXlsxRows = 1048576;
constexpr int kXlsxCols = 16384;
constexpr std::size_t kXlsxTextLength = 32767;
// Above this many used cells the workbook is written in constant memory.
constexpr double kConstantMemoryCells = 1e6;

struct WorkbookCloser {
    void operator()(lxw_workbook* book) const { workbook_close(book); }
};

// Refuses, before anything is written, what an .xlsx sheet cannot hold.
void checkLimits(const Workbook& book, const std::filesystem::path& path) {
    for (int s = 1; s <= book.numSheets(); ++s) {
        const Sheet& sheet = book.sheetAt(s);
        if (sheet.lastRow() > kXlsxRows || sheet.lastCol() > kXlsxCols)
            throw Error("Cannot write the worksheet file '" + path.string() + "': sheet " +
                        std::to_string(s) + " is larger than an .xlsx sheet (" +
                        std::to_string(kXlsxRows) + " rows, " + std::to_string(kXlsxCols) +
                        " columns).");
        for (int c = 1; c <= sheet.lastCol(); ++c)
            for (int r = 1; r <= sheet.columnLength(c); ++r) {
                int type = sheet.typeRC(r, c);
                if (type != kEmpty && !isNumericType(type) && type != kBoolean &&
                    type != kFormulaBoolean && sheet.textRC(r, c).size() > kXlsxTextLength)
                    throw Error("Cannot write the worksheet file '" + path.string() +
                                "': the text in row " + std::to_string(r) + ", column " +
                                std::to_string(c) + " is longer than 32,767 characters.");
            }
    }
}

} // namespace

void writeXlsxWorksheet(const Workbook& book, const std::filesystem::path& path) {
    checkLimits(book, path);
    std::string file = path.string();
    lxw_workbook_options options{};
    double cells = 0;
    for (int s = 1; s <= book.numSheets(); ++s)
        cells += static_cast<double>(book.sheetAt(s).lastRow()) * book.sheetAt(s).lastCol();
    options.constant_memory = cells > kConstantMemoryCells ? LXW_TRUE : LXW_FALSE;
    options.use_zip64 = LXW_TRUE;
    std::unique_ptr<lxw_workbook, WorkbookCloser> xlsx(workbook_new_opt(file.c_str(), &options));
    if (!xlsx)
        throw Error("Cannot write the worksheet file '" + file + "'.");
    for (int s = 1; s <= book.numSheets(); ++s) {
        const Sheet& sheet = book.sheetAt(s);
        std::string name = sheet.name();
        if (workbook_validate_sheet_name(xlsx.get(), name.c_str()) != LXW_NO_ERROR)
            name = "Sheet" + std::to_string(s);
        lxw_worksheet* ws = workbook_add_worksheet(xlsx.get(), name.c_str());
        if (!ws)
            ws = workbook_add_worksheet(xlsx.get(), nullptr);
        if (!ws)
            throw Error("Cannot write the worksheet file '" + file + "'.");
        const int lastRow = sheet.lastRow(), lastCol = sheet.lastCol();
        // Constant-memory mode wants the cells row by row.
        for (int r = 1; r <= lastRow; ++r)
            for (int c = 1; c <= lastCol; ++c) {
                int type = sheet.typeRC(r, c);
                if (type == kEmpty)
                    continue;
                auto row = static_cast<lxw_row_t>(r - 1);
                auto col = static_cast<lxw_col_t>(c - 1);
                lxw_error err;
                if (isNumericType(type))
                    err = worksheet_write_number(ws, row, col, sheet.numberRC(r, c), nullptr);
                else if (type == kBoolean || type == kFormulaBoolean)
                    err = worksheet_write_boolean(ws, row, col, sheet.numberRC(r, c) != 0, nullptr);
                else
                    err = worksheet_write_string(ws, row, col, sheet.textRC(r, c).c_str(), nullptr);
                if (err != LXW_NO_ERROR)
                    throw Error("Cannot write the worksheet file '" + file + "': " +
                                lxw_strerror(err) + ".");
            }
    }
    lxw_error err = workbook_close(xlsx.release());
    if (err != LXW_NO_ERROR)
        throw Error("Cannot write the worksheet file '" + file + "': " + lxw_strerror(err) + ".");
}

} // namespace tallyra
