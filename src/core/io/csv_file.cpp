// CSV worksheets: the delimited text reader with a comma or a semicolon.

#include "core/io/csv_file.h"

#include "core/error.h"
#include "core/io/delimited_text.h"

#include <fstream>

namespace tallyra {

char detectCsvSeparator(std::string_view head) {
    std::size_t commas = 0, semicolons = 0, records = 0;
    bool quoted = false;
    for (char c : head) {
        if (c == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == ',')
            ++commas;
        else if (c == ';')
            ++semicolons;
        else if (c == '\n' && ++records == 50)
            break;
    }
    return semicolons > commas ? ';' : ',';
}

Workbook readCsvWorksheet(const std::filesystem::path& path, char separator) {
    if (separator == 0) {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            throw Error("Cannot open the worksheet file '" + path.string() + "'.");
        std::string head(64 * 1024, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        head.resize(static_cast<std::size_t>(in.gcount()));
        separator = detectCsvSeparator(head);
    }
    return readDelimitedFile(path, TextDialect{separator, separator == ';'}, "CSV");
}

void writeCsvWorksheet(const Workbook& book, std::ostream& out, char separator) {
    writeDelimited(book, out, separator);
}

char parseCsvSeparator(std::string_view name) {
    if (name == "," || name == "comma")
        return ',';
    if (name == ";" || name == "semicolon")
        return ';';
    if (name == "tab" || name == "\t")
        return '\t';
    throw Error("The CSV separator '" + std::string(name) +
                "' is not one of comma, semicolon or tab.");
}

} // namespace tallyra
