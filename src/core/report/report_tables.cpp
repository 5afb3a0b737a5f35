#include "core/report/report_tables.h"

#include <algorithm>

namespace tallyra {

double approximateTextWidth(std::string_view text, const TextStyle& style) {
    // The base-font table gives pixels of an 8-point face at 96 dpi.
    double points = estimatedBaseFontWidth(text) * 0.75 * style.pointSize / kReportBaseSize;
    return style.bold ? points * 1.1 : points;
}

double tabSpacingNeeded(std::string_view line, std::size_t stopCount,
                        const std::function<double(std::string_view cell)>& cellWidth) {
    double needed = 0;
    std::size_t cell = 0;
    std::size_t start = 0;
    // Only cells followed by a tab can have a stop after them.
    for (std::size_t tab = line.find('\t'); tab != std::string_view::npos && cell + 1 < stopCount;
         tab = line.find('\t', start), ++cell) {
        if (tab > start) needed = std::max(needed, cellWidth(line.substr(start, tab - start)));
        start = tab + 1;
    }
    return needed > 0 ? needed + kTableCellGap : 0;
}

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
            std::string_view piece = text.substr(start, tab - start);
            if (!piece.empty()) cellWidth += width(piece, run.style);
            if (tab == std::string_view::npos) break;
            needed = std::max(needed, cellWidth);
            cellWidth = 0;
            start = tab + 1;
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

std::size_t cellCount(const ReportParagraph& p) {
    std::size_t tabs = 0;
    for (const TextRun& run : p.runs)
        tabs += static_cast<std::size_t>(std::count(run.text.begin(), run.text.end(), '\t'));
    return tabs + 1;
}

} // namespace

std::vector<ReportTable> findReportTables(const ReportDocument& document) {
    std::vector<ReportTable> tables;
    const std::vector<ReportParagraph>& ps = document.paragraphs();
    std::size_t i = 0;
    while (i < ps.size()) {
        if (ps[i].tabStops.empty() || !hasTab(ps[i])) {
            ++i;
            continue;
        }
        ReportTable table;
        table.first = i;
        while (i < ps.size() && ps[i].tabStops == ps[table.first].tabStops && hasTab(ps[i])) {
            table.columns = std::max(table.columns, cellCount(ps[i]));
            ++i;
        }
        table.end = i;
        tables.push_back(table);
    }
    return tables;
}

std::vector<std::vector<TextRun>> paragraphCells(const ReportParagraph& paragraph) {
    std::vector<std::vector<TextRun>> cells(1);
    for (const TextRun& run : paragraph.runs) {
        std::size_t start = 0;
        for (;;) {
            std::size_t tab = run.text.find('\t', start);
            std::string piece = run.text.substr(start, tab - start);
            if (!piece.empty()) cells.back().push_back({std::move(piece), run.style});
            if (tab == std::string::npos) break;
            cells.emplace_back();
            start = tab + 1;
        }
    }
    return cells;
}

} // namespace tallyra
