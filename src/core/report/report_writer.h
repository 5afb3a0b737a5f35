#pragma once

#include <string_view>
#include <vector>

namespace tallyra {

// Where analyses write their reports. The session window implements it on its
// rich-text control, ReportDocument in memory (batch runner, tests), so an
// analysis never knows which one it writes to.
//
// Every appended line takes the insertion attributes in force; nothing resets
// them, so a title's bold and underline and a header's blue stay for all later
// lines until another operation changes them.
class ReportWriter {
  public:
    virtual ~ReportWriter() = default;

    // Sets `count` equally spaced tab stops, the first at 0, for the lines
    // appended from now on. The spacing is max(70, width of "+" followed by
    // `sampleFormat` in the base font + 10) points.
    virtual void setReportTabs(int count, std::string_view sampleFormat) = 0;
    // Appends one line (paragraph); cells are joined by '\t'.
    virtual void addReportLine(std::string_view text) = 0;
    // Adds bold and underline to the insertion style, then appends the line.
    virtual void addReportTitle(std::string_view text) = 0;
    // Makes the insertion colour blue, then appends the line.
    virtual void addReportHeader(std::string_view text) = 0;
    // The report is complete: show it and scroll to its last line.
    virtual void showReportEnd() = 0;
    // Adds bold (not underline) to the insertion style, then appends the line.
    virtual void addReportBoldLine(std::string_view text) { addReportLine(text); }
    // Sets the given tab stops (points) for the lines appended from now on.
    virtual void setReportTabStops(const std::vector<double>& stops) { (void)stops; }
};

} // namespace tallyra
