/*
 * Finds the report's tables and measures them. Tab-separated paragraphs are split into cells,
 * measured with a TextWidthFunction (approximateTextWidth when no font engine is at hand), and
 * turned into stop spacings in points or column widths in twips. tabSpacingNeeded serves
 * ReportDocument while lines are appended. findReportTables, layoutReportTables and paragraphCells
 * give writers the tables, then their column widths, then each row's cells. layoutReportTables
 * measures cells in place over each row's runs without building cell strings.
 */
#include "core/report/report_tables.h"

#include <algorithm>
#include <cmath>

namespace tallyra {

// Example: "12.5" in 8-point plain text is 3 × 0.64 + 0.32 = 2.24 ems, which is 17.92 points; bold
// makes it 19.712.
double approximateTextWidth(std::string_view text, const TextStyle& style) {
    // Advance widths in ems of a wide sans-serif face (the stand-in a word
    // processor picks for a missing family is often one).
    double ems = 0;
    for (unsigned char c : text) {
        if (c >= 0x80 && c < 0xC0) continue; // UTF-8 continuation byte: counted with its lead byte
        if (c >= '0' && c <= '9')
            ems += 0.64;
        else if (c == '.' || c == ',' || c == ' ' || c == ':' || c == ';' || c == '\'')
            ems += 0.32;
        else if (c == 'i' || c == 'j' || c == 'l' || c == 'I' || c == '!' || c == '|')
            ems += 0.28;
        else if (c == '-' || c == '(' || c == ')' || c == 'f' || c == 'r' || c == 't')
            ems += 0.40;
        else if (c == 'm' || c == 'w' || c == 'M' || c == 'W' || c == '%')
            ems += 0.98;
        else if (c >= 'A' && c <= 'Z')
            ems += 0.72;
        else
            ems += 0.64;
    }
    double points = ems * style.pointSize;
    return style.bold ? points * 1.1 : points;
}

double tabSpacingNeeded(std::string_view line, std::size_t stopCount,
                        const std::function<double(std::string_view cell)>& cellWidth) {
    // Example: "ab\tcd\tef" with 2 stops measures only "ab". After the first tab, cell is 1 and 1
    // + 1 < 2 fails, so "cd" and "ef" start at or after the last stop.
    double needed = 0;
    std::size_t cell = 0;
    std::size_t start = 0;
    // Only cells followed by a tab can have a stop after them.
    for (std::size_t tab = line.find('\t'); tab != std::string_view::npos && cell + 1 < stopCount;
         tab = line.find('\t', start), ++cell) {
        // Empty cells are not measured, so two tabs in a row need no room.
        if (tab > start) needed = std::max(needed, cellWidth(line.substr(start, tab - start)));
        start = tab + 1;
    }
    return needed > 0 ? needed + kTableCellGap : 0;
}

// Unlike the string form, a cell's width is summed over every run it spans, and each run is
// measured in its own style.
double tabSpacingNeeded(const ReportParagraph& paragraph, const TextWidthFunction& width) {
    std::size_t stops = paragraph.tabStops.size();
    if (stops < 2) return 0;
    double needed = 0;
    std::size_t cell = 0;
    double cellWidth = 0;
    for (const TextRun& run : paragraph.runs) {
        std::string_view text = run.text;
        std::size_t start = 0;
        for (;;) {
            std::size_t tab = text.find('\t', start);
            // With no tab left, substr takes the rest of the run. Its width is added to cellWidth
            // but only counts once a later tab, possibly in another run, closes the cell.
            std::string_view piece = text.substr(start, tab - start);
            if (!piece.empty()) cellWidth += width(piece, run.style);
            if (tab == std::string_view::npos) break;
            needed = std::max(needed, cellWidth);
            cellWidth = 0;
            start = tab + 1;
            // Cell k ends at a tab and needs stop k + 1; once the next cell would start at the
            // last stop, nothing after it can need room. Example: stops {0, 70, 140} and
            // "Mean\t12.5\t3" measure "Mean" and "12.5" and return at the second tab.
            if (++cell + 1 >= stops) return needed > 0 ? needed + kTableCellGap : 0;
        }
    }
    return needed > 0 ? needed + kTableCellGap : 0;
}

namespace {

bool hasTab(const ReportParagraph& p) {
    for (const TextRun& run : p.runs)
        if (run.text.find('\t') != std::string::npos) return true;
    return false;
}

} // namespace

std::size_t filledCellCount(const ReportParagraph& paragraph) {
    std::size_t cell = 0;
    std::size_t filled = 0;
    for (const TextRun& run : paragraph.runs)
        for (char c : run.text) {
            if (c == '\t')
                ++cell;
            else
                filled = cell + 1;
        }
    // Example: "a\tb\t\t" gives 2, since the trailing tabs add cells but no text; a row of tabs
    // only, or an empty row, still counts as 1.
    return std::max<std::size_t>(filled, 1);
}

std::vector<ReportTable> findReportTables(const ReportDocument& document) {
    std::vector<ReportTable> tables;
    const std::vector<ReportParagraph>& ps = document.paragraphs();
    std::size_t i = 0;
    while (i < ps.size()) {
        // Lines without stops or without a tab are never table rows.
        if (ps[i].tabStops.empty() || !hasTab(ps[i])) {
            ++i;
            continue;
        }
        ReportTable table;
        table.first = i;
        // Rows stay in the table only while their stops equal the first row's exactly.
        while (i < ps.size() && ps[i].tabStops == ps[table.first].tabStops && hasTab(ps[i])) {
            // leading stays true while every row so far is a header row. The first row always
            // passes, so each outer pass advances i by at least one. Example: header, header,
            // data, data, header, data gives the tables [0, 4) with 2 header rows and [4, 6) with
            // 1.
            const bool leading = table.headerRows == i - table.first;
            if (ps[i].header && !leading) break; // the header of the next table
            if (ps[i].header) ++table.headerRows;
            table.columns = std::max(table.columns, filledCellCount(ps[i]));
            ++i;
        }
        table.end = i;
        tables.push_back(table);
    }
    return tables;
}

namespace {

// Fonts on the reader's machine may be a little wider than the measured ones.
constexpr double kWidthAllowance = 1.1;

} // namespace

std::vector<ReportTableLayout> layoutReportTables(const ReportDocument& document,
                                                  const std::vector<ReportTable>& tables,
                                                  const TextWidthFunction& width) {
    // A column's two gaps come to 114 twips; an empty column is this wide.
    constexpr int gaps = 2 * kCellGapTwips;
    std::vector<ReportTableLayout> layouts;
    for (const ReportTable& table : tables) {
        std::vector<int> columns(table.columns, gaps);
        auto fit = [&columns](std::size_t column, double points) {
            if (column >= columns.size()) return; // an empty cell after the filled ones
            // Points become twips at 20 per point, with the 1.1 allowance. The small epsilon stops
            // a product that only floating-point error puts above a whole number from rounding up.
            int twips = static_cast<int>(std::ceil(points * kWidthAllowance * 20 - 1e-6));
            columns[column] = std::max(columns[column], twips + gaps);
        };
        for (std::size_t i = table.first; i < table.end; ++i) {
            // Cells measured in place: a table may have a great many rows.
            std::size_t column = 0;
            double points = 0;
            for (const TextRun& run : document.paragraphs()[i].runs) {
                std::string_view text = run.text;
                for (;;) {
                    std::size_t tab = text.find('\t');
                    // A tab at the very front means an empty piece, which is not measured; with no
                    // tab, the rest of the run is measured.
                    if (tab != 0) points += width(text.substr(0, tab), run.style);
                    if (tab == std::string_view::npos) break;
                    fit(column++, points);
                    points = 0;
                    text.remove_prefix(tab + 1);
                }
            }
            // This is the piece after the last tab, or the whole row when it has no tab.
            fit(column, points);
        }
        long long total = 0;
        for (int w : columns)
            total += w;
        ReportTableLayout layout;
        // kPortraitTextTwips is 11906 - 2 × 1134 = 9638 twips; kLandscapeTextTwips is 16838 - 2268
        // = 14570.
        layout.landscape = total > kPortraitTextTwips;
        const long long text = layout.landscape ? kLandscapeTextTwips : kPortraitTextTwips;
        const long long allGaps =
            static_cast<long long>(gaps) * static_cast<long long>(columns.size());
        // Only landscape tables can exceed their text width here, since a table within 9638 stays
        // portrait. Example: columns 6114, 5114 and 4114 total 15342 > 14570; the gaps are 342 and
        // room is 14228, so the text parts 6000, 5000 and 4000 scale to 5691, 4742 and 3794,
        // giving 5805, 4856 and 3908. Integer division rounds down, so the total stays within the
        // text width.
        if (total > text && total > allGaps) {
            // When the gaps alone exceed the page, room is 0 and every column keeps only its gaps.
            const long long room = std::max(0LL, text - allGaps);
            for (int& w : columns)
                w = gaps + static_cast<int>((w - gaps) * room / (total - allGaps));
        }
        layout.columns = std::move(columns);
        layouts.push_back(std::move(layout));
    }
    return layouts;
}

std::vector<std::vector<TextRun>> paragraphCells(const ReportParagraph& paragraph) {
    // Starting with one cell gives text before the first tab, or a row with no tab, a place; each
    // tab opens a new cell.
    std::vector<std::vector<TextRun>> cells(1);
    for (const TextRun& run : paragraph.runs) {
        std::size_t start = 0;
        for (;;) {
            std::size_t tab = run.text.find('\t', start);
            std::string piece = run.text.substr(start, tab - start);
            // Empty pieces are left out, so a cell may hold no runs, and a cell spanning several
            // runs keeps each run's style. Example: runs "a\tb" and "c" give the cells [a] and [b,
            // c].
            if (!piece.empty()) cells.back().push_back({std::move(piece), run.style});
            if (tab == std::string::npos) break;
            cells.emplace_back();
            start = tab + 1;
        }
    }
    return cells;
}

} // namespace tallyra
