/*
 * Chooses a worksheet format from a file's extension and first bytes, sends reading to that
 * format's reader and writing to its writer, and builds a Workbook from sheets read column by
 * column. On reading, the content decides before the name: compound-file and zip signatures come
 * first, files recognised as other kinds are rejected, and other text goes to the CSV or
 * tab-separated reader. On writing, the output goes to a hidden temporary file beside the target.
 * That file replaces the target by rename only after the workbook is fully written and flushed; on
 * any failure it is removed and the error passed on.
 */
#include "core/io/worksheet_file.h"

#include "core/error.h"
#include "core/io/csv_file.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>

namespace tallyra {

namespace fs = std::filesystem;

// The comparison ignores case, and every other or missing extension falls to Excel, so "data.XLS",
// "data.xls" and "data" all give Excel.
FileFormat formatForPath(const fs::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".txt")
        return FileFormat::Text;
    if (ext == ".htm" || ext == ".html")
        return FileFormat::Html;
    if (ext == ".csv")
        return FileFormat::Csv;
    if (ext == ".xlsx")
        return FileFormat::Xlsx;
    if (ext == ".ods")
        return FileFormat::Ods;
    return FileFormat::Excel;
}

// Excel, the only case not returned inside the switch, maps to ".xls".
const char* extensionOf(FileFormat format) {
    switch (format) {
    case FileFormat::Text: return ".txt";
    case FileFormat::Html: return ".htm";
    case FileFormat::Csv: return ".csv";
    case FileFormat::Xlsx: return ".xlsx";
    case FileFormat::Ods: return ".ods";
    case FileFormat::Excel: break;
    }
    return ".xls";
}

namespace {

// The first bytes of a file, enough to tell what it holds.
std::string fileHead(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Error("Cannot open the worksheet file '" + path.string() + "': " +
                    std::strerror(errno) + ".");
    // Reads at most 64 KiB; a shorter file gives a shorter head, and an empty file gives an empty
    // string.
    std::string head(64 * 1024, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// What a file that is no worksheet holds, for the message; empty when it
// looks like text.
std::string nonWorksheetKind(std::string_view head) {
    if (startsWith(head, "%PDF"))
        return "a PDF document";
    if (startsWith(head, "{\\rtf"))
        return "a rich-text document";
    if (startsWith(head, "\x89PNG") || startsWith(head, "\xFF\xD8\xFF") ||
        startsWith(head, "GIF8"))
        return "a picture";
    std::string_view text = head;
    // A UTF-8 byte order mark and leading whitespace are skipped first, so an HTML file with
    // either is still recognised by its '<'.
    if (startsWith(text, "\xEF\xBB\xBF"))
        text.remove_prefix(3);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' ||
                             text.front() == '\r' || text.front() == '\n'))
        text.remove_prefix(1);
    if (startsWith(text, "<"))
        return "an HTML or XML document";
    return {};
}

// The text's first line has no tab but a comma or a semicolon.
bool looksLikeCsv(std::string_view head) {
    // Only the first line is checked: "a,b" looks like CSV, but "a,b\tc" does not, because it has
    // a tab.
    std::string_view line = head.substr(0, head.find_first_of("\r\n"));
    return line.find('\t') == std::string_view::npos &&
           line.find_first_of(",;") != std::string_view::npos;
}

} // namespace

Workbook readWorksheetFile(const fs::path& path, char csvSeparator,
                           std::vector<std::string>* warnings) {
    // The error_code forms keep these checks from throwing; a failed check makes exists false, so
    // the file is reported missing.
    std::error_code ec;
    if (!fs::exists(path, ec))
        throw Error("The worksheet file '" + path.string() + "' does not exist.");
    if (fs::is_directory(path, ec))
        throw Error("'" + path.string() + "' is a folder, not a worksheet file.");
    const std::string head = fileHead(path);
    const FileFormat named = formatForPath(path);
    // A compound-file signature goes to the legacy Excel reader whatever the extension.
    if (startsWith(head, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return readExcelWorksheet(path);
    // Any zip archive is either OpenDocument, told by its mimetype text in the head, or handed to
    // the .xlsx reader. The spreadsheet type is checked before the general OpenDocument prefix,
    // which it contains.
    if (startsWith(head, "PK\x03\x04")) {
        // An OpenDocument archive names its type in its first entry.
        if (head.find("application/vnd.oasis.opendocument.spreadsheet") != std::string::npos)
            return readOdsWorksheet(path);
        if (head.find("application/vnd.oasis.opendocument") != std::string::npos)
            throw Error("'" + path.string() + "' is an OpenDocument file but not a spreadsheet.");
        return readXlsxWorksheet(path, warnings);
    }
    // A zero byte anywhere in the head marks the file as binary.
    const bool binary = head.find('\0') != std::string::npos;
    std::string kind = nonWorksheetKind(head);
    if (!kind.empty())
        throw Error("'" + path.string() + "' is " + kind + ", not a worksheet file.");
    // When a separator is given, any non-binary text is read as CSV, even under a .txt name.
    if (csvSeparator != 0 && !binary)
        return readCsvWorksheet(path, csvSeparator); // a separator given: any text is CSV
    // Under a workbook's extension, empty or binary content is rejected, and text goes to CSV or
    // tab reading by its first line.
    if (named == FileFormat::Excel || named == FileFormat::Xlsx || named == FileFormat::Ods) {
        if (head.empty() || binary)
            throw Error("'" + path.string() + "' is not an Excel workbook: it is damaged or in "
                        "another format.");
        // Text under a workbook's name: read it for what it is.
        if (looksLikeCsv(head))
            return readCsvWorksheet(path, csvSeparator);
        return readTextWorksheet(path);
    }
    // A .csv name always means CSV and a .txt name always means tab-separated; .htm and .html
    // names are decided by the first line.
    if (named == FileFormat::Csv || (named != FileFormat::Text && looksLikeCsv(head)))
        return readCsvWorksheet(path, csvSeparator);
    return readTextWorksheet(path);
}

void writeWorksheetFile(const Workbook& book, const fs::path& path, FileFormat format) {
    if (path.empty())
        throw Error("The worksheet has no file name to save to.");
    // An absolute path has a parent, so the temporary file sits beside the target, for example
    // ".out.ods.tmp" followed by a random number. The rename then stays within one directory.
    fs::path target = fs::absolute(path);
    std::random_device entropy;
    fs::path temp = target.parent_path() /
                    ("." + target.filename().string() + ".tmp" + std::to_string(entropy()));
    try {
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            if (!out)
                throw Error("Cannot write the worksheet file '" + path.string() + "': " +
                            std::strerror(errno) + ".");
            switch (format) {
            case FileFormat::Excel: writeExcelWorksheet(book, out); break;
            case FileFormat::Text: writeTextWorksheet(book, out); break;
            case FileFormat::Html: writeHtmlWorksheet(book, out); break;
            case FileFormat::Csv: writeCsvWorksheet(book, out); break;
            case FileFormat::Xlsx:
            case FileFormat::Ods:
                // Errors from the .xlsx and .ods writers are rewrapped so the message names the
                // file.
                try {
                    if (format == FileFormat::Xlsx)
                        writeXlsxWorksheet(book, out);
                    else
                        writeOdsWorksheet(book, out);
                } catch (const Error& e) {
                    throw Error("Cannot write the worksheet file '" + path.string() + "': " +
                                e.what() + ".");
                }
                break;
            }
            // Flushing and then testing the stream catches failed writes before the target is
            // replaced.
            out.flush();
            if (!out)
                throw Error("Cannot write the worksheet file '" + path.string() +
                            "': the disk may be full.");
        }
        std::error_code ec;
        // The rename replaces the target only after the temporary file was closed at the end of
        // the block above.
        fs::rename(temp, target, ec);
        if (ec)
            throw Error("Cannot write the worksheet file '" + path.string() + "': " +
                        ec.message() + ".");
    } catch (...) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw;
    }
}

// Sheets after the first are inserted from position 2, so workbook sheet i+1 holds read sheet i.
// The columns are moved out of the argument, which leaves it emptied. An empty name keeps the
// sheet's existing name, and a column with no types is skipped.
Workbook workbookOfSheets(std::vector<ReadSheet>& sheets) {
    Workbook book;
    if (sheets.size() > 1)
        book.insertSheets(2, static_cast<int>(sheets.size()) - 1);
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        Sheet& sheet = book.sheetAt(static_cast<int>(i) + 1);
        if (!sheets[i].name.empty())
            sheet.setName(sheets[i].name);
        auto& columns = sheets[i].columns;
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (!columns[c].types.empty())
                sheet.setColumnData(static_cast<int>(c) + 1, std::move(columns[c]));
    }
    return book;
}

} // namespace tallyra
