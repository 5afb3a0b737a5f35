/*
 * Keeps a session report in memory as paragraphs of styled runs. Each appended line copies the
 * insertion style and the current tab stops, and a line holding tabs can widen the stops of its
 * whole table. setReportTabs and setCurrentTabStops start a table by recording the index of the
 * first paragraph under the new stops. appendLines then calls widenTable, which rebuilds the stops
 * and rewrites the table's earlier paragraphs that still hold the old ones. Title, bold and header
 * operations change the insertion style before appending and leave it changed.
 */
#include "core/report/report_document.h"
#include "core/report/report_tables.h"

#include <algorithm>
#include <cmath>

namespace tallyra {

// Runs are joined in order with nothing between them.
std::string ReportParagraph::text() const {
    std::string out;
    for (const TextRun& run : runs)
        out += run.text;
    return out;
}

ReportDocument::ReportDocument() : width_(approximateTextWidth) {}

// Example: sampleFormat "00000000.000" makes "+00000000.000", estimated at 6 + 48 + 3 + 18 = 75
// pixels, so the stops are 85 points apart; shorter samples fall back to 70.
void ReportDocument::setReportTabs(int count, std::string_view sampleFormat) {
    std::string sample = "+";
    sample += sampleFormat;
    setCurrentTabStops(reportTabStops(count, reportTabWidth(estimatedBaseFontWidth(sample))));
}

void ReportDocument::setCurrentTabStops(std::vector<double> stops) {
    tabStops_ = std::move(stops);
    // Recording where the table starts means a later widening only touches paragraphs appended
    // from here on.
    tableStart_ = paragraphs_.size();
}

void ReportDocument::widenTable(const ReportParagraph& line) {
    // Two stops are needed to know the spacing, and a width function is needed to measure cells;
    // an empty function turns widening off.
    if (tabStops_.size() < 2 || !width_) return;
    double spacing = tabStops_[1] - tabStops_[0];
    // Rounded up to whole points. Example: stops {0, 70, 140} and a widest measured cell of 83.2
    // points need 83.2 + 10 = 93.2, rounded up to 94, so the stops become {0, 94, 188}.
    double needed = std::ceil(tabSpacingNeeded(line, width_));
    if (needed <= spacing) return;
    std::vector<double> old = tabStops_;
    tabStops_ = reportTabStops(static_cast<int>(old.size()), needed);
    // Only paragraphs whose stops still equal the old ones change, so a paragraph since the table
    // start that was given other stops keeps them.
    for (std::size_t i = tableStart_; i < paragraphs_.size(); ++i)
        if (paragraphs_[i].tabStops == old) paragraphs_[i].tabStops = tabStops_;
}

void ReportDocument::addReportLine(std::string_view text) {
    appendLines(text, false);
}

void ReportDocument::appendLines(std::string_view text, bool header) {
    // A line break inside the text starts another paragraph of the same style.
    for (;;) {
        // Example: "a\r\nb" gives two paragraphs and "a\n" gives one, since a break at the very
        // end starts nothing; an empty text still gives one empty paragraph.
        std::size_t end = text.find_first_of("\r\n");
        std::string_view line = text.substr(0, end);
        ReportParagraph paragraph;
        paragraph.tabStops = tabStops_;
        paragraph.header = header;
        // An empty line gets no run at all, only the stops and the header flag.
        if (!line.empty()) paragraph.runs.push_back({std::string(line), insertion_});
        if (line.find('\t') != std::string_view::npos) {
            // The paragraph is measured before it is stored, and it takes the widened stops back
            // itself because widenTable only rewrites stored paragraphs.
            widenTable(paragraph);
            paragraph.tabStops = tabStops_;
        }
        paragraphs_.push_back(std::move(paragraph));
        if (end == std::string_view::npos) return;
        // A "\r\n" pair counts as one break; a lone '\r' or '\n' counts as one break each.
        std::size_t next = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
        if (next >= text.size()) return;
        text.remove_prefix(next);
    }
}

void ReportDocument::addReportTitle(std::string_view text) {
    // These flags stay set for every later line; nothing here clears them.
    insertion_.bold = true;
    insertion_.underline = true;
    addReportLine(text);
}

void ReportDocument::addReportBoldLine(std::string_view text) {
    insertion_.bold = true;
    addReportLine(text);
}

void ReportDocument::addReportHeader(std::string_view text) {
    insertion_.color = kBlue;
    appendLines(text, true);
}

void ReportDocument::appendParagraph(ReportParagraph paragraph) {
    // Runs of equal style are joined and empty ones dropped, so readers may hand in text split at
    // any point; the tab stops and header flag are kept as given.
    std::vector<TextRun> merged;
    merged.reserve(paragraph.runs.size());
    for (TextRun& run : paragraph.runs) {
        if (run.text.empty()) continue;
        if (!merged.empty() && merged.back().style == run.style)
            merged.back().text += run.text;
        else
            merged.push_back(std::move(run));
    }
    paragraph.runs = std::move(merged);
    paragraphs_.push_back(std::move(paragraph));
}

std::string ReportDocument::plainText() const {
    std::string out;
    for (const ReportParagraph& p : paragraphs_) {
        for (const TextRun& run : p.runs)
            out += run.text;
        // Every paragraph, including the last one and empty ones, ends with '\n'.
        out += '\n';
    }
    return out;
}

void writeWelcomeText(ReportDocument& document, std::string_view dateTime) {
    TextStyle& style = document.insertionStyle();
    style.pointSize = 11;
    style.bold = true;
    // Without a date the text starts with the empty line; the 11-point bold style applies either
    // way.
    if (!dateTime.empty()) document.addReportLine(dateTime);
    document.addReportLine("");
    style.pointSize = 11;
    style.bold = true;
    document.addReportLine(kWelcomeLine);
    document.addReportLine("");
}

// A multibyte UTF-8 character counts as its lead byte, which falls into the last branch;
// characters not listed take 6.
int estimatedBaseFontWidth(std::string_view text) {
    // Advance widths in pixels of 8-point MS Sans Serif at 96 dpi.
    int width = 0;
    for (unsigned char c : text) {
        if (c >= 0x80 && c < 0xC0) continue; // UTF-8 continuation byte: counted with its lead byte
        if (c >= '0' && c <= '9')
            width += 6;
        else if (c == '.' || c == ',' || c == ' ' || c == '\'' || c == ':' || c == ';')
            width += 3;
        else if (c == '-' || c == '(' || c == ')')
            width += 4;
        else if (c == '%' || c == 'm' || c == 'w' || c == 'M' || c == 'W')
            width += 9;
        else if (c >= 'A' && c <= 'Z')
            width += 7;
        else
            width += 6;
    }
    return width;
}

double reportTabWidth(int measuredWidth) {
    return std::max(70, measuredWidth + 10);
}

std::vector<double> reportTabStops(int count, double width) {
    std::vector<double> stops;
    // A count of zero or less leaves the loop unrun and gives no stops.
    count = std::min(count, kMaxTabStops);
    for (int k = 0; k < count; ++k)
        stops.push_back(k * width);
    return stops;
}

} // namespace tallyra
