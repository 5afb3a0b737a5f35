#pragma once

#include "core/report/report_document.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>

class QTextDocument;

namespace tallyra {

// Conversions between the core's report model and Qt's rich text. Tab stops
// are points in the model and device-independent pixels in Qt (the unit
// QTextOption::Tab positions are laid out in).

// Block property marking a report header row (ReportParagraph::header).
// The session's own block properties take UserProperty + 1 and + 2.
inline constexpr int kHeaderRowProperty = QTextFormat::UserProperty + 3;

// Pixels per point of tab positions (screen logical dpi / 72).
double tabPixelsPerPoint();

QTextCharFormat toCharFormat(const TextStyle& style);
// `base` supplies what the format leaves unset (the document's default font).
TextStyle toTextStyle(const QTextCharFormat& format, const QFont& base);

// A block format with the given tab stops (points).
QTextBlockFormat blockFormatWithTabs(const std::vector<double>& tabStops);
// The tab stops of a block format in points, rounded to twentieths.
std::vector<double> tabStopsOf(const QTextBlockFormat& format);

// Replaces the document's content with the paragraphs (one block each; an
// empty model leaves one empty block). Clears the undo history.
void fillTextDocument(QTextDocument& document, const ReportDocument& report);

// The paragraphs of the document's characters [from, to) (to < 0: the end):
// each block touched is a paragraph, its runs clipped to the range.
ReportDocument reportFromTextDocument(const QTextDocument& document, int from = 0, int to = -1);

} // namespace tallyra
