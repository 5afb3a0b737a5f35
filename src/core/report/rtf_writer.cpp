#include "core/report/report_files.h"
#include "core/report/report_tables.h"
#include "core/report/rtf_private_words.h"
#include "core/report/text_encoding.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <ostream>
#include <vector>

namespace tallyra {

namespace {

// Appends UTF-8 text as RTF: specials escaped, non-ASCII as \uN with the
// Windows-1252 byte (or '?') for readers without Unicode.
void appendRtfText(std::string& out, std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t c = nextUtf8(text, i);
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c < 0x20) {
            continue;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            auto unit = [&](int u, int fallback) {
                out += "\\u";
                out += std::to_string(u >= 0x8000 ? u - 0x10000 : u);
                if (fallback >= 0x80) {
                    static const char hex[] = "0123456789abcdef";
                    out += "\\'";
                    out += hex[fallback >> 4];
                    out += hex[fallback & 15];
                } else {
                    out += '?';
                }
            };
            if (c >= 0x10000) {
                char32_t v = c - 0x10000;
                unit(static_cast<int>(0xD800 + (v >> 10)), -1);
                unit(static_cast<int>(0xDC00 + (v & 0x3FF)), -1);
            } else {
                unit(static_cast<int>(c), unicodeToCp1252(c));
            }
        }
    }
}

// A run of pages of one orientation, from paragraph `first` on.
struct Section {
    std::size_t first = 0;
    bool landscape = false;
};

// How many lines just above a table (its title) may join it on landscape pages.
constexpr int kLeadingLines = 3;

bool isEmpty(const ReportParagraph& p) {
    return p.runs.empty();
}

// Where the landscape pages of the table starting at `first` begin: at the
// title block just above it (a few lines after an empty line), not before
// `lower`; at the table itself when no such block is found.
std::size_t landscapeStart(const std::vector<ReportParagraph>& ps, std::size_t first,
                           std::size_t lower) {
    std::size_t i = first;
    while (i > lower && isEmpty(ps[i - 1]))
        --i;
    std::size_t top = i;
    int lines = 0;
    while (top > lower && !isEmpty(ps[top - 1]) && lines < kLeadingLines) {
        --top;
        ++lines;
    }
    const bool bounded = top == lower || isEmpty(ps[top - 1]);
    return lines > 0 && bounded ? top : first;
}

// The document's sections: portrait, with each table too wide for portrait
// on landscape pages, together with its title and the tables adjoining it
// (the parts of one report); landscape runs with only empty lines between
// them make one section.
std::vector<Section> planSections(const std::vector<ReportParagraph>& ps,
                                  const std::vector<ReportTable>& tables,
                                  const std::vector<ReportTableLayout>& layouts) {
    std::vector<std::pair<std::size_t, std::size_t>> wide; // [first, end) of each run
    std::size_t lower = 0;
    for (std::size_t t = 0; t < tables.size();) {
        // A block of adjoining tables.
        std::size_t last = t;
        bool landscape = layouts[t].landscape;
        while (last + 1 < tables.size() && tables[last + 1].first == tables[last].end) {
            ++last;
            landscape = landscape || layouts[last].landscape;
        }
        if (landscape) {
            std::size_t start = landscapeStart(ps, tables[t].first, lower);
            bool joins = !wide.empty() &&
                         std::all_of(ps.begin() + static_cast<std::ptrdiff_t>(wide.back().second),
                                     ps.begin() + static_cast<std::ptrdiff_t>(start), isEmpty);
            if (joins)
                wide.back().second = tables[last].end;
            else
                wide.emplace_back(start, tables[last].end);
        }
        lower = tables[last].end;
        t = last + 1;
    }
    std::vector<Section> sections{{0, false}};
    for (auto [first, end] : wide) {
        if (first == 0)
            sections.front().landscape = true;
        else
            sections.push_back({first, true});
        if (end < ps.size()) sections.push_back({end, false});
    }
    return sections;
}

// A section's page: A4 with the document's margins, turned for landscape.
std::string sectionProperties(bool landscape) {
    std::string out = "\\sectd";
    if (landscape)
        out += "\\lndscpsxn\\pgwsxn" + std::to_string(kPaperLongTwips) + "\\pghsxn" +
               std::to_string(kPaperShortTwips);
    else
        out += "\\pgwsxn" + std::to_string(kPaperShortTwips) + "\\pghsxn" +
               std::to_string(kPaperLongTwips);
    for (const char* side : {"\\marglsxn", "\\margrsxn", "\\margtsxn", "\\margbsxn"})
        out += side + std::to_string(kPageMarginTwips);
    return out + '\n';
}

// A table row's definition. Cell text starts at the cell's left edge (no
// left padding, the row at the margin), so that it lines up with paragraph
// text and with the other rows in every word processor; the gap between
// cells is right padding. The last cell reaches the table's right edge: rows
// of one table are equally wide, and no reader stretches a shorter one.
std::string rowDefinition(const std::vector<int>& columns, std::size_t cells, bool header) {
    std::string out = "\\trowd";
    if (header) out += "\\trhdr";
    out += "\\trgaph0\\trleft0\\trpaddl0\\trpaddr" + std::to_string(2 * kCellGapTwips) +
           "\\trpaddfl3\\trpaddfr3";
    int right = 0;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        right += columns[c];
        if (c + 1 < cells) out += "\\cellx" + std::to_string(right);
    }
    return out + "\\cellx" + std::to_string(right) + '\n';
}

} // namespace

void writeReportRtf(const ReportDocument& document, std::ostream& out,
                    const TextWidthFunction& measure) {
    // Font and colour tables of the styles in use; black is the automatic colour.
    std::map<std::string, int> fonts{{kReportBaseFamily, 0}};
    std::vector<std::string> fontNames{kReportBaseFamily};
    std::vector<Color> colors;
    auto fontIndex = [&](const std::string& family) {
        auto [it, added] = fonts.try_emplace(family, static_cast<int>(fontNames.size()));
        if (added) fontNames.push_back(family);
        return it->second;
    };
    auto colorIndex = [&](Color c) {
        if (c == kBlack) return 0;
        for (std::size_t k = 0; k < colors.size(); ++k)
            if (colors[k] == c) return static_cast<int>(k) + 1;
        colors.push_back(c);
        return static_cast<int>(colors.size());
    };

    std::string body;
    auto appendStops = [&](const ReportParagraph& p) {
        for (double stop : p.tabStops) {
            body += "\\tx";
            body += std::to_string(std::lround(stop * 20));
        }
    };
    // A run restates its whole style when it differs from the one in force
    // (character formatting carries over paragraphs, cells and rows).
    std::optional<TextStyle> inForce;
    auto appendStyle = [&](const TextStyle& s) {
        if (inForce == s) return;
        inForce = s;
        body += "\\plain\\f";
        body += std::to_string(fontIndex(s.family));
        body += "\\fs";
        body += std::to_string(std::max(1L, std::lround(s.pointSize * 2)));
        if (s.bold) body += "\\b";
        if (s.italic) body += "\\i";
        if (s.underline) body += "\\ul";
        int color = colorIndex(s.color);
        if (color != 0) {
            body += "\\cf";
            body += std::to_string(color);
        }
        body += ' ';
    };

    const std::vector<ReportTable> tables = findReportTables(document);
    const std::vector<ReportTableLayout> layouts =
        layoutReportTables(document, tables, measure ? measure : approximateTextWidth);
    const std::vector<ReportParagraph>& paragraphs = document.paragraphs();
    const std::vector<Section> sections = planSections(paragraphs, tables, layouts);
    std::size_t nextSection = 1;
    // Ends paragraph i: at a section break, \sect and the next section's page.
    auto endParagraph = [&](std::size_t i) {
        if (nextSection < sections.size() && sections[nextSection].first == i + 1) {
            body += "\\sect\n" + sectionProperties(sections[nextSection].landscape);
            ++nextSection;
        } else {
            body += "\\par\n";
        }
    };
    std::size_t table = 0;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        const ReportParagraph& p = paragraphs[i];
        while (table < tables.size() && tables[table].end <= i)
            ++table;
        if (table < tables.size() && tables[table].first <= i) {
            // A table row: one cell per tab-separated piece up to the last
            // filled one; a tab's \cell is written in the style of the run
            // holding the tab. Tabs after the last filled cell are kept for
            // our reader only.
            const ReportTable& t = tables[table];
            const std::size_t cells = filledCellCount(p);
            body += rowDefinition(layouts[table].columns, cells, i < t.first + t.headerRows);
            // Rows after the first keep its paragraph properties.
            if (i == t.first) {
                body += "\\pard\\intbl";
                appendStops(p);
                body += ' ';
            }
            std::size_t tabs = 0;
            for (const TextRun& run : p.runs) {
                appendStyle(run.style);
                std::string_view text = run.text;
                for (std::size_t tab = text.find('\t'); tab != std::string_view::npos;
                     tab = text.find('\t')) {
                    appendRtfText(body, text.substr(0, tab));
                    if (++tabs < cells)
                        body += "\\cell ";
                    else
                        body += "{\\*\\" + std::string(kRtfTrailingTabWord) + "}";
                    text.remove_prefix(tab + 1);
                }
                appendRtfText(body, text);
            }
            body += "\\cell\\row\n";
            // Word processors join adjacent tables, and a section break needs
            // a paragraph: a one-point paragraph our reader drops.
            const bool tableFollows = table + 1 < tables.size() && tables[table + 1].first == i + 1;
            const bool breakFollows =
                nextSection < sections.size() && sections[nextSection].first == i + 1;
            if (i + 1 == t.end && (tableFollows || breakFollows)) {
                body += "\\pard\\plain\\fs2\\sl-20\\slmult0{\\*\\" + std::string(kRtfTableGapWord) +
                        "}";
                inForce.reset();
                endParagraph(i);
            }
            continue;
        }
        body += "\\pard";
        appendStops(p);
        body += ' ';
        for (const TextRun& run : p.runs) {
            appendStyle(run.style);
            appendRtfText(body, run.text);
        }
        endParagraph(i);
    }

    std::string head = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (std::size_t k = 0; k < fontNames.size(); ++k) {
        head += "{\\f" + std::to_string(k) + "\\fnil\\fcharset0 ";
        std::string name;
        for (char c : fontNames[k])
            if (c != ';') name += c;
        appendRtfText(head, name);
        head += ";}";
    }
    head += "}\n{\\colortbl ;";
    for (Color c : colors)
        head += "\\red" + std::to_string(c.red) + "\\green" + std::to_string(c.green) + "\\blue" +
                std::to_string(c.blue) + ";";
    head += "}\n";
    // The document's page is portrait; sections turn where a table needs it.
    head += "\\paperw" + std::to_string(kPaperShortTwips) + "\\paperh" +
            std::to_string(kPaperLongTwips);
    for (const char* side : {"\\margl", "\\margr", "\\margt", "\\margb"})
        head += side + std::to_string(kPageMarginTwips);
    head += "\n\\viewkind4\n" + sectionProperties(sections.front().landscape);
    out << head << body << "}\n";
}

} // namespace tallyra
