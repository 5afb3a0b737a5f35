// HTML worksheets: one table per sheet, every cell's text escaped.

#include "core/io/worksheet_file.h"
#include "core/io/xml_text.h"

#include <ostream>

namespace tallyra {

namespace {

// Escapes one byte at a time: an apostrophe becomes a numeric reference and a newline a <br>, and
// every other byte reaches appendXmlEscaped as a one-byte view.
void appendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        if (c == '\'')
            out += "&#39;";
        else if (c == '\n')
            out += "<br>";
        else
            appendXmlEscaped(out, std::string_view(&c, 1));
    }
}

} // namespace

void writeHtmlWorksheet(const Workbook& book, std::ostream& out) {
    std::string html = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>Worksheet</title>\n</head>\n<body>\n";
    for (int number = 1; number <= book.numSheets(); ++number) {
        const Sheet& sheet = book.sheetAt(number);
        html += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n<caption>";
        appendEscaped(html, sheet.name());
        html += "</caption>\n";
        // Every row and column up to the last used ones gets a cell, empty ones included, so the
        // table stays rectangular.
        int lastRow = sheet.lastRow(), lastCol = sheet.lastCol();
        for (int row = 1; row <= lastRow; ++row) {
            html += "<tr>";
            for (int col = 1; col <= lastCol; ++col) {
                html += isNumericType(sheet.typeRC(row, col)) ? "<td align=\"right\">" : "<td>";
                appendEscaped(html, sheet.textRC(row, col));
                html += "</td>";
            }
            html += "</tr>\n";
            // Checked after each whole row: past 1 MiB the text goes to the stream, so a big sheet
            // never sits in memory as one string.
            if (html.size() > (1u << 20)) {
                out.write(html.data(), static_cast<std::streamsize>(html.size()));
                html.clear();
            }
        }
        html += "</table>\n";
    }
    html += "</body>\n</html>\n";
    out.write(html.data(), static_cast<std::streamsize>(html.size()));
}

} // namespace tallyra
