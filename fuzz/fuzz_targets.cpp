#include "fuzz_targets.h"

#include "core/command/command_line.h"
#include "core/command/script.h"
#include "core/error.h"
#include "core/io/csv_file.h"
#include "core/io/worksheet_file.h"
#include "core/io/zip_writer.h"
#include "core/report/report_files.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace tallyra::fuzz {

namespace {

namespace fs = std::filesystem;

// The file readers take paths: each input goes through one scratch file per
// process, in memory where the system offers it.
fs::path scratchFile(std::string_view extension) {
    static const fs::path folder = fs::exists("/dev/shm") ? fs::path("/dev/shm")
                                                          : fs::temp_directory_path();
    return folder / ("tallyra-fuzz-" + std::to_string(getpid()) + std::string(extension));
}

fs::path writeScratch(std::string_view extension, const std::uint8_t* data, std::size_t size) {
    fs::path path = scratchFile(extension);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        throw std::runtime_error("cannot write the scratch file");
    if (size > 0)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
    return path;
}

// The bytes as the content part of an .ods archive. Mutated compressed data
// rarely pass the archive's checksum; written here, every input reaches the
// content parser.
fs::path writeOdsScratch(const std::uint8_t* data, std::size_t size) {
    fs::path path = scratchFile(".ods");
    std::ofstream out(path, std::ios::binary);
    ZipWriter zip(out);
    zip.begin("mimetype", false);
    zip.write("application/vnd.oasis.opendocument.spreadsheet");
    zip.end();
    zip.begin("content.xml", true);
    zip.write(std::string_view(reinterpret_cast<const char*>(data), size));
    zip.end();
    zip.finish();
    return path;
}

// The bytes as the sheet, shared strings and styles of an .xlsx workbook in
// the 1904 date system (so that its styles are read), for the same reason.
fs::path writeXlsxScratch(const std::uint8_t* data, std::size_t size) {
    fs::path path = scratchFile(".xlsx");
    std::ofstream out(path, std::ios::binary);
    ZipWriter zip(out);
    const std::string_view rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    auto part = [&](std::string_view name, std::string_view text) {
        zip.begin(name, true);
        zip.write(text);
        zip.end();
    };
    part("_rels/.rels", std::string("<Relationships><Relationship Id=\"rId1\" Type=\"") +
                            std::string(rel) + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    part("xl/workbook.xml", "<workbook xmlns:r=\"r\"><workbookPr date1904=\"1\"/><sheets>"
                            "<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    part("xl/_rels/workbook.xml.rels",
         std::string("<Relationships>") + "<Relationship Id=\"rId1\" Type=\"" + std::string(rel) +
             "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" +
             std::string(rel) + "/sharedStrings\" Target=\"sharedStrings.xml\"/><Relationship Id=\"rId3\" Type=\"" +
             std::string(rel) + "/styles\" Target=\"styles.xml\"/></Relationships>");
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const char* name : {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/styles.xml"})
        part(name, bytes);
    zip.finish();
    return path;
}

// Reads the scratch file at `path`, then removes it.
template <class Read>
void readPath(const fs::path& path, Read read) {
    try {
        Workbook book = read(path);
        // Touch what was read, as the grid would.
        for (int s = 1; s <= book.numSheets(); ++s) {
            const Sheet& sheet = book.sheetAt(s);
            for (int c = 1; c <= sheet.lastCol(); ++c)
                for (int r = 1; r <= sheet.columnLength(c) && r <= 64; ++r)
                    (void)sheet.textRC(r, c);
        }
    } catch (const Error&) {
    }
    std::error_code ec;
    fs::remove(path, ec);
}

template <class Read>
void readFile(std::string_view extension, const std::uint8_t* data, std::size_t size, Read read) {
    readPath(writeScratch(extension, data, size), read);
}

} // namespace

bool runTarget(std::string_view target, const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (target == "text") {
        readFile(".txt", data, size, [](const fs::path& p) { return readTextWorksheet(p); });
        // The same bytes under a workbook's name go through the content check.
        readFile(".xls", data, size, [](const fs::path& p) { return readWorksheetFile(p); });
    } else if (target == "csv") {
        readFile(".csv", data, size, [](const fs::path& p) { return readCsvWorksheet(p); });
    } else if (target == "xls") {
        readFile(".xls", data, size, [](const fs::path& p) { return readExcelWorksheet(p); });
    } else if (target == "xlsx") {
        readFile(".xlsx", data, size, [](const fs::path& p) { return readXlsxWorksheet(p); });
    } else if (target == "xlsx_parts") {
        readPath(writeXlsxScratch(data, size), [](const fs::path& p) { return readXlsxWorksheet(p); });
    } else if (target == "ods") {
        readFile(".ods", data, size, [](const fs::path& p) { return readOdsWorksheet(p); });
    } else if (target == "ods_content") {
        readPath(writeOdsScratch(data, size), [](const fs::path& p) { return readOdsWorksheet(p); });
    } else if (target == "rtf") {
        try {
            (void)readRtf(bytes);
        } catch (const Error&) {
        }
        try {
            (void)readReportDocument(bytes);
        } catch (const Error&) {
        }
    } else if (target == "command") {
        try {
            CommandLine command = parseCommandLine(bytes);
            for (const auto& [key, raw] : command.values) {
                (void)unquoteValue(raw);
                (void)splitListValue(raw);
            }
            // What is parsed formats to a line that parses back the same.
            std::string again = formatCommandLine(command);
            if (formatCommandLine(parseCommandLine(again)) != again)
                __builtin_trap();
        } catch (const Error&) {
        }
        try {
            (void)parseScript(bytes);
        } catch (const Error&) {
        }
    } else {
        return false;
    }
    return true;
}

} // namespace tallyra::fuzz
