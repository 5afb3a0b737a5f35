#pragma once

#include "gui/worksheet/cell_range.h"

#include <QString>

#include <optional>

namespace tallyra {

class Sheet;

// What Find and Replace look for in the cells' texts (numbers by their
// shortest text).
struct CellSearch {
    QString text;
    bool matchCase = false;
    bool wholeCell = false; // the cell's whole text must equal `text`

    bool matches(const QString& cellText) const;
    // The cell's text with the matches replaced (the whole text when
    // wholeCell is set).
    QString replaced(const QString& cellText, const QString& with) const;
};

struct CellPos {
    int row;
    int col;
    friend bool operator==(const CellPos&, const CellPos&) = default;
};

// The next matching cell of `area` after (row, col), row by row, wrapping
// round to the start of the area; the cell itself is looked at last. Empty
// cells never match.
std::optional<CellPos> findNextCell(const Sheet& sheet, const CellSearch& search,
                                    const CellRange& area, CellPos after);

} // namespace tallyra
