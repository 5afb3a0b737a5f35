#pragma once

#include <string>

namespace tallyra {

class ReportWriter;
class TMtxHypothesisTest;

// The five texts of the report block every hypothesis test appends.
struct TestReportTexts {
    std::string title;           // the test's title prefix and the column name(s)
    std::string intervalCaption; // "95% Confidence Interval :"
    std::string interval;        // "[ 1.2345 , INF ]"
    std::string result;          // the decision
    std::string pValue;          // "0.0123"
};

// The block's texts after a Recalc of `engine`. The caption gives the
// confidence level × 100 in single precision, in general number format (0.95
// gives "95", 0.999 "99.9000015258789"); the bounds and the p-value print
// with "0.0000" (infinities "INF" and "-INF", NaN "NAN").
TestReportTexts testReportTexts(std::string title, double confidenceLevel,
                                const TMtxHypothesisTest& engine);

// Appends the block: an empty line, the title (bold and underlined), an empty
// line, the interval caption as a header and the interval, an empty line,
// "Result:" and the decision, an empty line, "P Value:" and the p-value.
// No tab stops are set.
void writeTestReport(ReportWriter& report, const TestReportTexts& texts);

} // namespace tallyra
