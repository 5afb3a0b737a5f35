#pragma once

#include "core/report/report_writer.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tallyra {

// An RGB colour of report text.
struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Color&) const = default;
};

inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kBlue{0, 0, 255};

// The base font of the session: the family analyses' text starts in.
inline constexpr const char* kReportBaseFamily = "MS Sans Serif";
inline constexpr double kReportBaseSize = 8.0;

// Character attributes of a run of report text.
struct TextStyle {
    std::string family = kReportBaseFamily;
    double pointSize = kReportBaseSize;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Color color = kBlack;
    bool operator==(const TextStyle&) const = default;
};

// The width in points of `text` (no tabs) set in `style`.
using TextWidthFunction = std::function<double(std::string_view text, const TextStyle& style)>;

// Text in one style. Text is UTF-8; it holds no line breaks.
struct TextRun {
    std::string text;
    TextStyle style;
    bool operator==(const TextRun&) const = default;
};

// One line of the report: styled runs and the paragraph's tab stops in points.
struct ReportParagraph {
    std::vector<TextRun> runs;
    std::vector<double> tabStops;
    // Appended by addReportHeader: a table's heading row, which documents
    // repeat at the top of each page the table runs onto.
    bool header = false;

    // The paragraph's text without styles.
    std::string text() const;
};

// The session report in memory: paragraphs of styled runs, the insertion
// style in force and the tab stops new paragraphs take. It is what the batch
// runner and tests write reports to, and what the document readers and
// writers work on.
//
// The stops set by setReportTabs are a minimum: when a line appended under
// them has a cell too wide for its column, the stops of every line since
// setReportTabs widen so that the cell fits (see report_tables.h).
class ReportDocument : public ReportWriter {
  public:
    ReportDocument();
    void setReportTabs(int count, std::string_view sampleFormat) override;
    void addReportLine(std::string_view text) override;
    void addReportTitle(std::string_view text) override;
    void addReportHeader(std::string_view text) override;
    void showReportEnd() override { ++reportEnds_; }
    void addReportBoldLine(std::string_view text) override;
    void setReportTabStops(const std::vector<double>& stops) override { setCurrentTabStops(stops); }

    // The style appended lines take; never reset by the report operations.
    TextStyle& insertionStyle() { return insertion_; }
    const TextStyle& insertionStyle() const { return insertion_; }
    // The tab stops (points) that appended paragraphs take.
    const std::vector<double>& currentTabStops() const { return tabStops_; }
    // Later lines take `stops` as they are, until they need wider ones.
    void setCurrentTabStops(std::vector<double> stops);
    // How appended cells are measured (approximateTextWidth by default).
    void setTextWidthFunction(TextWidthFunction width) { width_ = std::move(width); }

    // Appends a finished paragraph as it is (document readers). Adjacent runs
    // of one style are merged and empty runs dropped.
    void appendParagraph(ReportParagraph paragraph);

    const std::vector<ReportParagraph>& paragraphs() const { return paragraphs_; }
    bool empty() const { return paragraphs_.empty(); }
    // All paragraphs' text, each followed by '\n'.
    std::string plainText() const;
    // How many times showReportEnd was called.
    int reportEndCount() const { return reportEnds_; }

  private:
    std::vector<ReportParagraph> paragraphs_;
    TextStyle insertion_;
    std::vector<double> tabStops_;
    std::size_t tableStart_ = 0; // the first paragraph under the current stops
    TextWidthFunction width_;
    int reportEnds_ = 0;

    void appendLines(std::string_view text, bool header);
    void widenTable(const ReportParagraph& line);
};

// Writes the session's welcome text: `dateTime` (skipped when empty), an
// empty line, "Welcome to Tallyra,press F1 for help." and an empty line, all
// 11-point bold, which stays the insertion style afterwards.
void writeWelcomeText(ReportDocument& document, std::string_view dateTime);

// The welcome line, exactly as shown.
inline constexpr const char* kWelcomeLine = "Welcome to Tallyra,press F1 for help.";

// Estimated pixel width of `text` in 8-point MS Sans Serif, from a table of
// that font's glyph widths (the core has no font engine).
int estimatedBaseFontWidth(std::string_view text);

// The spacing of report tab stops in points: max(70, measured width of "+"
// followed by the sample format + 10). `measuredWidth` is that width in pixels.
double reportTabWidth(int measuredWidth);

// A paragraph holds at most this many tab stops, as rich-text controls do.
inline constexpr int kMaxTabStops = 32;

// `count` tab stops `width` apart, the first at 0 (none when count <= 0, at
// most kMaxTabStops).
std::vector<double> reportTabStops(int count, double width);

} // namespace tallyra
