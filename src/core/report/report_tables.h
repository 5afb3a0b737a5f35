#pragma once

#include "core/report/report_document.h"

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace tallyra {

// Report tables: the tab-separated lines an analysis writes under one set of
// tab stops. Their stops widen so that every cell fits before the next stop,
// and documents write them as real tables.
//
// A table is a run of consecutive paragraphs that each contain a tab and
// share the same non-empty tab stops. Titles, empty lines and other lines
// without a tab end a table; so does a change of stops. A header row
// (ReportParagraph::header) after rows that are not headers starts a new
// table, so that a table's header rows are the ones it begins with.

// An estimate of the width in points of `text` in `style`, from the glyph
// widths of a wide sans-serif face scaled to the style's size (bold a tenth
// wider). For the batch runner and documents written without a font engine;
// it errs on the wide side.
double approximateTextWidth(std::string_view text, const TextStyle& style);

// Space in points left between a cell and the next stop.
inline constexpr double kTableCellGap = 10;

// The stop spacing (points) a line of cells needs when it has `stopCount`
// stops: the widest cell that has a stop after it, plus kTableCellGap; 0
// when no cell has one. Cell k starts at stop k, so the last stop's cell and
// any later ones are free. `cellWidth` measures one cell.
double tabSpacingNeeded(std::string_view line, std::size_t stopCount,
                        const std::function<double(std::string_view cell)>& cellWidth);

// The same for a paragraph of styled runs (cells may mix styles).
double tabSpacingNeeded(const ReportParagraph& paragraph, const TextWidthFunction& width);

// One table of a document: paragraphs [first, end).
struct ReportTable {
    std::size_t first = 0;
    std::size_t end = 0;
    std::size_t columns = 0;    // the most filled cells (filledCellCount) of any row
    std::size_t headerRows = 0; // how many of its first rows are header rows
};

// A row's cells up to the last one holding text, at least one: tabs after it
// only end the line (analyses write each value followed by a tab).
std::size_t filledCellCount(const ReportParagraph& paragraph);

// The document's tables, in order.
std::vector<ReportTable> findReportTables(const ReportDocument& document);

// The page saved documents are laid out for: A4 with 2 cm margins (twips),
// portrait, with a table too wide for it on landscape pages.
inline constexpr int kPaperShortTwips = 11906;
inline constexpr int kPaperLongTwips = 16838;
inline constexpr int kPageMarginTwips = 1134;
inline constexpr int kPortraitTextTwips = kPaperShortTwips - 2 * kPageMarginTwips;
inline constexpr int kLandscapeTextTwips = kPaperLongTwips - 2 * kPageMarginTwips;
// Half the space between the text of neighbouring table cells (twips).
inline constexpr int kCellGapTwips = 57;

// One table laid out on the page: each column's width in twips, both cell
// gaps included, and whether it needs a landscape page.
struct ReportTableLayout {
    std::vector<int> columns;
    bool landscape = false;
};

// Each column as wide as its widest cell measured by `width` (a tenth more,
// for fonts on other machines) and the gaps; landscape when the table does
// not fit the portrait text width; a table wider than the landscape text
// width has the text part of its columns narrowed alike, so that cells wrap.
// One layout per table, in order.
std::vector<ReportTableLayout> layoutReportTables(const ReportDocument& document,
                                                  const std::vector<ReportTable>& tables,
                                                  const TextWidthFunction& width);

// A paragraph's runs split at its tabs, one list per cell (a paragraph
// ending in a tab ends with an empty cell).
std::vector<std::vector<TextRun>> paragraphCells(const ReportParagraph& paragraph);

} // namespace tallyra
