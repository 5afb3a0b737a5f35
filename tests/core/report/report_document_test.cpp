/*
 * Tests how ReportDocument records report output as paragraphs of styled runs with tab stops.
 * writeSmallReport makes the ReportWriter calls in the order an analysis uses them: tabs, a blank
 * line, title, header, a data line, then the end. The tests check that styles set by the welcome,
 * title and header persist into later lines, and that tab stops are spaced evenly from zero. They
 * also check that line breaks split paragraphs, and that a context creates its report document
 * only when report() is first called.
 */
#include "core/report/report_document.h"
#include "support/recording_context.h"

#include <gtest/gtest.h>

namespace tallyra {
namespace {

// Converts a brace list to a vector so it compares directly with tabStops.
std::vector<double> stops(std::initializer_list<double> values) {
    return values;
}

// A report as the descriptive statistics writes it.
void writeSmallReport(ReportWriter& report) {
    report.setReportTabs(9, "0.00000");
    report.addReportLine("");
    report.addReportTitle("Descriptive Statistics");
    report.addReportHeader("Variable\tN\tMean");
    report.addReportLine("Weight\t10.00000\t3.50000\t");
    report.showReportEnd();
}

TEST(ReportDocument, AttributesStayInForceAcrossReports) {
    ReportDocument doc;
    writeWelcomeText(doc, "01/02/2024 10:11:12");
    writeSmallReport(doc);
    doc.addReportLine("plain line after the report");

    const auto& ps = doc.paragraphs();
    // Four welcome paragraphs (date, empty, welcome, empty), the report's four (blank, title,
    // header, data), then the plain line; showReportEnd adds no paragraph.
    ASSERT_EQ(ps.size(), 4u + 5u);
    EXPECT_EQ(ps[0].text(), "01/02/2024 10:11:12");
    EXPECT_EQ(ps[2].text(), "Welcome to Tallyra,press F1 for help.");
    // An empty line holds no runs at all.
    EXPECT_TRUE(ps[1].runs.empty());
    TextStyle welcome = ps[2].runs.at(0).style;
    EXPECT_EQ(welcome.pointSize, 11);
    EXPECT_TRUE(welcome.bold);
    EXPECT_FALSE(welcome.underline);
    EXPECT_EQ(welcome.color, kBlack);
    EXPECT_EQ(welcome.family, "MS Sans Serif");

    // Index 5 is the title, after the four welcome paragraphs and the report's blank line.
    TextStyle title = ps[5].runs.at(0).style;
    EXPECT_TRUE(title.bold && title.underline);
    EXPECT_EQ(title.color, kBlack);
    EXPECT_EQ(title.pointSize, 11); // the welcome size persists
    TextStyle header = ps[6].runs.at(0).style;
    EXPECT_TRUE(header.bold && header.underline);
    EXPECT_EQ(header.color, kBlue);
    // Nothing resets the attributes: the next plain line is still bold,
    // underlined and blue.
    TextStyle plain = ps[8].runs.at(0).style;
    EXPECT_EQ(plain, header);
    EXPECT_EQ(doc.reportEndCount(), 1);
}

// Before any setReportTabs a paragraph has no stops; after it, n stops sit at 0, 70, 140 and so on
// for a five-decimal sample.
TEST(ReportDocument, TabStopsAreEquallySpacedFromZero) {
    ReportDocument doc;
    doc.addReportLine("before any tabs");
    doc.setReportTabs(9, "0.00000");
    doc.addReportLine("a\tb");
    doc.setReportTabs(8, "0.0000");
    doc.addReportLine("c\td");
    doc.setReportTabs(8, "0.000000000000000000");
    doc.addReportLine("wide");

    const auto& ps = doc.paragraphs();
    EXPECT_TRUE(ps[0].tabStops.empty());
    EXPECT_EQ(ps[1].tabStops, stops({0, 70, 140, 210, 280, 350, 420, 490, 560}));
    EXPECT_EQ(ps[2].tabStops, stops({0, 70, 140, 210, 280, 350, 420, 490}));
    // A wide sample format widens the spacing beyond 70.
    double w = estimatedBaseFontWidth("+0.000000000000000000") + 10;
    EXPECT_GT(w, 70);
    EXPECT_EQ(ps[3].tabStops.size(), 8u);
    EXPECT_EQ(ps[3].tabStops[1], w);
    EXPECT_EQ(ps[3].tabStops[7], 7 * w);

    // A count of zero clears the stops for later lines.
    doc.setReportTabs(0, "0.00");
    doc.addReportLine("none");
    EXPECT_TRUE(doc.paragraphs().back().tabStops.empty());
}

TEST(ReportDocument, WelcomeSkipsAMissingDateAndLineBreaksStartParagraphs) {
    ReportDocument doc;
    writeWelcomeText(doc, "");
    // With an empty date no date paragraph is written; both \n and \r\n end a paragraph, and a
    // trailing break adds no empty paragraph.
    EXPECT_EQ(doc.plainText(), "\nWelcome to Tallyra,press F1 for help.\n\n");
    doc.addReportLine("two\nlines\r\nand a third\n");
    EXPECT_EQ(doc.plainText(),
              "\nWelcome to Tallyra,press F1 for help.\n\ntwo\nlines\nand a third\n");
    // The new lines still carry the welcome's 11-point size.
    EXPECT_EQ(doc.paragraphs().back().runs.at(0).style.pointSize, 11);
}

TEST(ReportDocument, AnalysisContextOwnsAReportByDefault) {
    test::RecordingContext context;
    // The document is null until report() is first used; afterwards report() and reportDocument()
    // refer to the same object.
    EXPECT_EQ(context.reportDocument(), nullptr);
    writeSmallReport(context.report());
    ASSERT_NE(context.reportDocument(), nullptr);
    EXPECT_EQ(context.reportDocument()->paragraphs().size(), 4u);
    EXPECT_EQ(&context.report(), context.reportDocument());
}

} // namespace
} // namespace tallyra
