/*
 * Renders a report document as one HTML page built in a string and written to the stream at the
 * end. Paragraphs become p elements holding one styled span per text run, and each paragraph range
 * that findReportTables reports becomes a table whose rows are those paragraphs split into cells
 * by paragraphCells. The page is A4 landscape when any table laid out by layoutReportTables asks
 * for landscape, otherwise A4 portrait.
 */
#include "core/report/report_files.h"
#include "core/report/report_tables.h"

#include <cmath>
#include <cstdio>
#include <ostream>

namespace tallyra {

namespace {

// Replaces the four characters that could close a text node or a double-quoted attribute early;
// single quotes pass unchanged, since the text goes into element content.
void appendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
}

// %g keeps at most six significant digits, so 10.5 gives "10.5" and 1234567 gives "1.23457e+06";
// 32 bytes hold any %g output of a double.
std::string number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

// The family goes inside single quotes within a double-quoted style attribute, so quotes, angle
// brackets and ampersands are dropped rather than escaped.
std::string spanStyle(const TextStyle& s) {
    std::string css = "font-family:'";
    for (char c : s.family)
        if (c != '\'' && c != '"' && c != '<' && c != '>' && c != '&') css += c;
    css += "',sans-serif;font-size:" + number(s.pointSize) + "pt";
    if (s.bold) css += ";font-weight:bold";
    if (s.italic) css += ";font-style:italic";
    if (s.underline) css += ";text-decoration:underline";
    if (s.color != kBlack) {
        char color[8];
        // '#', six hex digits and the terminator fill the 8-byte buffer when each component prints
        // as two digits, that is when it is at most 255.
        std::snprintf(color, sizeof color, "#%02x%02x%02x", s.color.red, s.color.green,
                      s.color.blue);
        css += ";color:";
        css += color;
    }
    return css;
}

} // namespace

void writeReportHtml(const ReportDocument& document, std::ostream& out) {
    const std::vector<ReportTable> tables = findReportTables(document);
    // The page a word processor or a browser prints on: landscape when a
    // table needs it.
    bool landscape = false;
    // A single table that needs landscape turns the whole page landscape, because @page sets one
    // size for every page.
    for (const ReportTableLayout& layout :
         layoutReportTables(document, tables, approximateTextWidth))
        landscape = landscape || layout.landscape;
    std::string html = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>Session</title>\n<style>\n";
    html += landscape ? "@page { size: A4 landscape; margin: 2cm; }\n"
                      : "@page { size: A4; margin: 2cm; }\n";
    html += "p { margin: 0; white-space: pre-wrap; font-family: sans-serif; "
            "font-size: 8pt; }\n"
            "table { border-collapse: collapse; }\n"
            "td { padding: 0 0.8em 0 0; vertical-align: top; white-space: pre-wrap; "
            "font-family: sans-serif; font-size: 8pt; }\n"
            "</style>\n</head>\n<body>\n";
    auto appendRuns = [&](const std::vector<TextRun>& runs) {
        for (const TextRun& run : runs) {
            html += "<span style=\"" + spanStyle(run.style) + "\">";
            appendEscaped(html, run.text);
            html += "</span>";
        }
    };
    const std::vector<ReportParagraph>& paragraphs = document.paragraphs();
    std::size_t table = 0;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        const ReportParagraph& p = paragraphs[i];
        // Tables come in paragraph order, so only the next one needs checking; paragraphs from its
        // first up to, but not including, its end become its rows.
        if (table < tables.size() && tables[table].first == i) {
            // The browser or word processor sizes the columns to their cells.
            html += "<table>\n";
            for (; i < tables[table].end; ++i) {
                html += "<tr>";
                for (const std::vector<TextRun>& cell : paragraphCells(paragraphs[i])) {
                    html += "<td>";
                    appendRuns(cell);
                    html += "</td>";
                }
                html += "</tr>\n";
            }
            html += "</table>\n";
            // The inner loop leaves i at the table's end; stepping back one lets the outer ++i
            // land on that paragraph, so it is not skipped.
            --i;
            ++table;
            continue;
        }
        html += "<p";
        // Report stops are equally spaced from 0, which CSS tab-size expresses.
        if (p.tabStops.size() >= 2)
            html += " style=\"tab-size:" + number(p.tabStops[1] - p.tabStops[0]) + "pt\"";
        html += '>';
        appendRuns(p.runs);
        // An empty p with zero margin would have no height; the line break keeps the blank line.
        if (p.runs.empty()) html += "<br>";
        html += "</p>\n";
    }
    html += "</body>\n</html>\n";
    out << html;
}

} // namespace tallyra
