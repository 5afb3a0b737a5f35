#pragma once

#include "core/report/report_document.h"

#include <iosfwd>
#include <string>
#include <string_view>

namespace tallyra {

// File formats of a saved session report.
enum class ReportFileFormat { Text, Rtf, Html };

// Plain text: each paragraph's text followed by '\n'; tabs are kept.
void writeReportText(const ReportDocument& document, std::ostream& out);

// Rich text (RTF 1.x, Windows-1252 with \uN escapes for other characters):
// font and colour tables, per-run family, size, bold, italic, underline and
// colour, and each paragraph's tab stops (\tx, in twips). Report tables
// (report_tables.h) are written as table rows (\trowd, \cellx, \cell,
// \row), one cell per tab-separated piece up to the last filled one, with
// column widths measured by `width` (approximateTextWidth when empty); cell
// text lines up with paragraph text, header rows repeat on each page
// (\trhdr), and a table wider than the landscape page has its columns
// narrowed alike so that its cells wrap. Pages are A4 portrait with 2 cm
// margins; a table too wide for portrait is put, with its title, in a
// section of landscape pages (\sect, \lndscpsxn). What a word processor
// would show differently (tabs ending a row, gaps between tables) is marked
// for readRtf in ignorable destinations (rtf_private_words.h).
void writeReportRtf(const ReportDocument& document, std::ostream& out,
                    const TextWidthFunction& width = {});

// A standalone UTF-8 HTML page: one preformatted paragraph per line, runs as
// styled spans; tabs stay tabs with the paragraph's stop spacing as tab size.
// Report tables are written as <table> rows, one cell per tab-separated piece.
void writeReportHtml(const ReportDocument& document, std::ostream& out);

// Writes in the given format (`width` as for writeReportRtf).
void writeReport(const ReportDocument& document, ReportFileFormat format, std::ostream& out,
                 const TextWidthFunction& width = {});

// Reads rich text as written above or by word processors: font and colour
// tables, \b \i \ul \fs \f \cf \plain, \pard \tx \par, \tab, \'hh and \uN
// escapes (with \uc), table rows as lines of tab-separated cells (\cell as a
// tab, the last one of a row dropped, \row as the paragraph end, \trhdr
// rows as header rows), \nestcell as a tab, \sect as a paragraph end; our
// own marks of rtf_private_words.h; destinations it does not show (\*...,
// headers, pictures, style sheet, info) are skipped.
// Throws Error("Cannot read the rich text document: <reason>.") on malformed
// input (no "{\rtf" start, unbalanced braces, bad escapes, \bin past the end,
// nesting deeper than 1000 groups). Runs in linear time on any input.
ReportDocument readRtf(std::string_view bytes);

// Reads plain text: lines end at "\r\n", "\n" or "\r"; UTF-8 (with or without
// a byte-order mark), UTF-16 with a byte-order mark, otherwise Windows-1252.
// The text takes the base style and no tab stops.
ReportDocument readPlainText(std::string_view bytes);

// Whether the bytes are rich text (they start with "{\rtf").
bool looksLikeRtf(std::string_view bytes);

// Rich text when the bytes look like it, plain text otherwise.
ReportDocument readReportDocument(std::string_view bytes);

// Saves to a file through a temporary file in the same folder that replaces
// the target only when complete. Throws Error with the reason on failure.
void saveReportFile(const ReportDocument& document, ReportFileFormat format,
                    const std::string& path, const TextWidthFunction& width = {});

// Loads a file with readReportDocument. Throws Error when it cannot be read.
ReportDocument loadReportFile(const std::string& path);

} // namespace tallyra
