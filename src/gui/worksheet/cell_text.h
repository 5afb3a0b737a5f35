#pragma once

#include <QString>

class QFontMetrics;

namespace tallyra {

class Sheet;

// A number as the grid shows and edits it: the shortest digits that read
// back as the same double, written out in full between 1e-5 and 1e15
// ("1000000", "0.00012") and with an exponent outside that ("1e+20",
// "1e-07"); NaN and infinities as "NAN", "INF", "-INF".
QString gridNumberText(double value);

// A number in general format squeezed into `width` pixels, as spreadsheets
// do: the full text when it fits, else rounded to fewer significant digits,
// else "#" marks across the width.
QString fitNumberText(double value, const QFontMetrics& metrics, int width);

// A cell's text in the grid: numbers by gridNumberText, everything else by
// the sheet's own text; empty for an empty cell.
QString gridCellText(const Sheet& sheet, int row, int col);

} // namespace tallyra
