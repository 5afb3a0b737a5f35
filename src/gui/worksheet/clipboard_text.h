#pragma once

#include "gui/worksheet/cell_range.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tallyra {

class Sheet;

// The cells of a range as spreadsheets exchange them: one line per row, each
// ended by "\n", fields separated by tabs. Numbers keep their full precision.
// A field holding a tab, a line break or a leading quote is quoted, with
// inner quotes doubled.
QString rangeToTabText(const Sheet& sheet, const CellRange& range);

// The same cells as an HTML table, for programs that prefer rich paste.
QString rangeToHtml(const Sheet& sheet, const CellRange& range);

// Splits tab-separated text into rows of fields. Lines may end with "\n",
// "\r\n" or "\r"; a final line break does not start another row. A field
// that starts with a quote runs to the matching quote and may hold tabs and
// line breaks ("" inside stands for one quote).
QList<QStringList> parseTabText(const QString& text);

} // namespace tallyra
