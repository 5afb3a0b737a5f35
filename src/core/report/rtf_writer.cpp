#include "core/report/report_files.h"
#include "core/report/report_tables.h"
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
    const ReportPageLayout layout =
        layoutReportPage(document, tables, measure ? measure : approximateTextWidth);
    const std::vector<ReportParagraph>& paragraphs = document.paragraphs();
    std::size_t table = 0;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        const ReportParagraph& p = paragraphs[i];
        while (table < tables.size() && tables[table].end <= i)
            ++table;
        if (table < tables.size() && tables[table].first <= i) {
            // A table row: one cell per tab-separated piece; a tab's \cell is
            // written in the style of the run holding the tab.
            const std::vector<int>& columns = layout.columns[table];
            std::size_t cells = 1;
            for (const TextRun& run : p.runs)
                cells +=
                    static_cast<std::size_t>(std::count(run.text.begin(), run.text.end(), '\t'));
            body += "\\trowd\\trgaph" + std::to_string(kCellGapTwips) + "\\trleft-" +
                    std::to_string(kCellGapTwips);
            int right = -kCellGapTwips;
            for (std::size_t c = 0; c < cells; ++c) {
                right += columns[c];
                body += "\\cellx";
                body += std::to_string(right);
            }
            body += '\n';
            // Rows after the first keep its paragraph properties.
            if (i == tables[table].first) {
                body += "\\pard\\intbl";
                appendStops(p);
                body += ' ';
            }
            for (const TextRun& run : p.runs) {
                appendStyle(run.style);
                std::string_view text = run.text;
                for (std::size_t tab = text.find('\t'); tab != std::string_view::npos;
                     tab = text.find('\t')) {
                    appendRtfText(body, text.substr(0, tab));
                    body += "\\cell ";
                    text.remove_prefix(tab + 1);
                }
                appendRtfText(body, text);
            }
            body += "\\cell\\row\n";
            continue;
        }
        body += "\\pard";
        appendStops(p);
        body += ' ';
        for (const TextRun& run : p.runs) {
            appendStyle(run.style);
            appendRtfText(body, run.text);
        }
        body += "\\par\n";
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
    if (layout.landscape)
        head += "\\landscape\\paperw" + std::to_string(kPaperLongTwips) + "\\paperh" +
                std::to_string(kPaperShortTwips);
    else
        head += "\\paperw" + std::to_string(kPaperShortTwips) + "\\paperh" +
                std::to_string(kPaperLongTwips);
    for (const char* side : {"\\margl", "\\margr", "\\margt", "\\margb"})
        head += side + std::to_string(kPageMarginTwips);
    head += "\n\\viewkind4\n";
    out << head << body << "}\n";
}

} // namespace tallyra
