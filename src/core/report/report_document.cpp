#include "core/report/report_document.h"

#include <algorithm>

namespace tallyra {

std::string ReportParagraph::text() const {
    std::string out;
    for (const TextRun& run : runs)
        out += run.text;
    return out;
}

void ReportDocument::setReportTabs(int count, std::string_view sampleFormat) {
    std::string sample = "+";
    sample += sampleFormat;
    tabStops_ = reportTabStops(count, reportTabWidth(estimatedBaseFontWidth(sample)));
}

void ReportDocument::addReportLine(std::string_view text) {
    ReportParagraph paragraph;
    paragraph.tabStops = tabStops_;
    // Line breaks inside a line would split the paragraph; keep each call one line.
    std::string line(text);
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    if (!line.empty()) paragraph.runs.push_back({std::move(line), insertion_});
    paragraphs_.push_back(std::move(paragraph));
}

void ReportDocument::addReportTitle(std::string_view text) {
    insertion_.bold = true;
    insertion_.underline = true;
    addReportLine(text);
}

void ReportDocument::addReportHeader(std::string_view text) {
    insertion_.color = kBlue;
    addReportLine(text);
}

void ReportDocument::appendParagraph(ReportParagraph paragraph) {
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
        out += '\n';
    }
    return out;
}

void writeWelcomeText(ReportDocument& document, std::string_view dateTime) {
    TextStyle& style = document.insertionStyle();
    style.pointSize = 11;
    style.bold = true;
    if (!dateTime.empty()) document.addReportLine(dateTime);
    document.addReportLine("");
    style.pointSize = 11;
    style.bold = true;
    document.addReportLine(kWelcomeLine);
    document.addReportLine("");
}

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
    count = std::min(count, kMaxTabStops);
    for (int k = 0; k < count; ++k)
        stops.push_back(k * width);
    return stops;
}

} // namespace tallyra
