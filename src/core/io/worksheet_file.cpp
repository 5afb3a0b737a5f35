#include "core/io/worksheet_file.h"

#include "core/error.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>

namespace tallyra {

namespace fs = std::filesystem;

FileFormat formatForPath(const fs::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".txt")
        return FileFormat::Text;
    if (ext == ".htm" || ext == ".html")
        return FileFormat::Html;
    return FileFormat::Excel;
}

const char* extensionOf(FileFormat format) {
    switch (format) {
    case FileFormat::Text: return ".txt";
    case FileFormat::Html: return ".htm";
    case FileFormat::Excel: break;
    }
    return ".xls";
}

namespace {

bool startsWithCompoundFileSignature(const fs::path& path) {
    static const unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::ifstream in(path, std::ios::binary);
    char head[8] = {};
    in.read(head, 8);
    return in.gcount() == 8 && std::memcmp(head, kSignature, 8) == 0;
}

} // namespace

Workbook readWorksheetFile(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec))
        throw Error("The worksheet file '" + path.string() + "' does not exist.");
    if (fs::is_directory(path, ec))
        throw Error("'" + path.string() + "' is a folder, not a worksheet file.");
    if (startsWithCompoundFileSignature(path))
        return readExcelWorksheet(path);
    if (formatForPath(path) == FileFormat::Excel && path.extension() != "")
        throw Error("'" + path.string() + "' is not an Excel workbook: it is damaged or in "
                    "another format.");
    return readTextWorksheet(path);
}

void writeWorksheetFile(const Workbook& book, const fs::path& path, FileFormat format) {
    if (path.empty())
        throw Error("The worksheet has no file name to save to.");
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
            }
            out.flush();
            if (!out)
                throw Error("Cannot write the worksheet file '" + path.string() +
                            "': the disk may be full.");
        }
        std::error_code ec;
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

} // namespace tallyra
