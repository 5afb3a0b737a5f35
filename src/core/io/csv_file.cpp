// CSV worksheets: the delimited text reader with a comma or a semicolon.

#include "core/io/csv_file.h"

#include "core/error.h"
#include "core/io/delimited_text.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace tallyra {

namespace {

// The records of a text's head, each as its fields, quotes kept. Records end
// at LF, CRLF or a lone CR outside quotes; empty records are left out, and so
// is the last one when the head is cut from a longer file.
std::vector<std::vector<std::string_view>> splitRecords(std::string_view head, char separator,
                                                        bool complete) {
    std::vector<std::vector<std::string_view>> records;
    std::vector<std::string_view> fields;
    bool quoted = false;
    std::size_t fieldStart = 0, i = 0;
    auto endRecord = [&](std::size_t at) {
        fields.push_back(head.substr(fieldStart, at - fieldStart));
        if (!(fields.size() == 1 && fields[0].empty()))
            records.push_back(std::move(fields));
        fields.clear();
    };
    for (; i < head.size(); ++i) {
        const char c = head[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == separator) {
            fields.push_back(head.substr(fieldStart, i - fieldStart));
            fieldStart = i + 1;
        } else if (c == '\n' || c == '\r') {
            endRecord(i);
            if (c == '\r' && i + 1 < head.size() && head[i + 1] == '\n')
                ++i;
            fieldStart = i + 1;
        }
    }
    if (complete && fieldStart < head.size())
        endRecord(head.size());
    return records;
}

// How many records have the most common field count, when that count is
// more than one field; 0 otherwise.
std::size_t recordsOfCommonWidth(const std::vector<std::vector<std::string_view>>& records,
                                 std::size_t& width) {
    std::vector<std::size_t> widths;
    for (const auto& r : records)
        widths.push_back(r.size());
    std::sort(widths.begin(), widths.end());
    std::size_t best = 0;
    width = 0;
    for (std::size_t i = 0, j; i < widths.size(); i = j) {
        for (j = i; j < widths.size() && widths[j] == widths[i]; ++j) {
        }
        if (widths[i] > 1 && j - i >= best) {
            best = j - i;
            width = widths[i];
        }
    }
    return best;
}

// An unquoted field, blanks around it aside, that is written as a number
// with a decimal comma ("-1,5") or a decimal point ("2.25"). Quoted fields
// are texts to the programs that write decimal commas.
bool hasDecimalMark(std::string_view field, char mark) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!field.empty() && blank(field.front()))
        field.remove_prefix(1);
    while (!field.empty() && blank(field.back()))
        field.remove_suffix(1);
    if (!field.empty() && field[0] == '-')
        field.remove_prefix(1);
    std::size_t at = field.find(mark);
    if (at == std::string_view::npos || at + 1 >= field.size())
        return false;
    auto digits = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return digits(field.substr(0, at)) && digits(field.substr(at + 1));
}

} // namespace

char detectCsvSeparator(std::string_view head, bool complete) {
    const auto commas = splitRecords(head, ',', complete);
    const auto semicolons = splitRecords(head, ';', complete);
    std::size_t commaWidth = 0, semicolonWidth = 0;
    const std::size_t commaRecords = recordsOfCommonWidth(commas, commaWidth);
    const std::size_t semicolonRecords = recordsOfCommonWidth(semicolons, semicolonWidth);
    const bool commaEven = commaRecords > 0 && commaRecords == commas.size();
    const bool semicolonEven = semicolonRecords > 0 && semicolonRecords == semicolons.size();
    if (commaEven != semicolonEven)
        return semicolonEven ? ';' : ',';
    if (commaEven)
        return semicolonWidth > commaWidth ? ';' : ',';
    // Ragged either way: the separator more records agree on.
    return semicolonRecords > commaRecords ? ';' : ',';
}

bool detectDecimalComma(std::string_view head, bool complete) {
    std::size_t commaNumbers = 0, pointNumbers = 0;
    for (const auto& record : splitRecords(head, ';', complete))
        for (std::string_view field : record) {
            commaNumbers += hasDecimalMark(field, ',');
            pointNumbers += hasDecimalMark(field, '.');
        }
    return commaNumbers > 0 || pointNumbers == 0;
}

Workbook readCsvWorksheet(const std::filesystem::path& path, char separator) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Error("Cannot open the worksheet file '" + path.string() + "'.");
    std::string head(64 * 1024, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    const bool complete = in.gcount() < 64 * 1024 || in.peek() == std::char_traits<char>::eof();
    if (separator == 0)
        separator = detectCsvSeparator(head, complete);
    const bool decimalComma = separator == ';' && detectDecimalComma(head, complete);
    return readDelimitedFile(path, TextDialect{separator, decimalComma}, "CSV");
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
