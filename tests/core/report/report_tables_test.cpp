#include "core/report/report_document.h"
#include "core/report/report_tables.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tallyra {
namespace {

// Every character 7 points wide, whatever the style.
double monospace(std::string_view text, const TextStyle&) {
    return 7.0 * static_cast<double>(text.size());
}

// The one-way ANOVA table's shape: "Between grp." is its widest cell.
void writeAnovaTable(ReportWriter& report) {
    report.addReportLine("");
    report.setReportTabs(8, "0.0000");
    report.addReportTitle("One-Way ANOVA:A,B,C");
    report.addReportLine("");
    report.addReportHeader("Source\tDF\tSS\tMS\tF\tP");
    report.addReportLine("Between grp.\t2\t12.3456\t6.1728\t3.2100\t0.0712");
    report.addReportLine("Within grp.\t12\t23.0760\t1.9230");
    report.addReportLine("Total\t14\t35.4216");
}

std::vector<double> spaced(int count, double width) {
    return reportTabStops(count, width);
}

TEST(ReportTables, AWideCellWidensEveryLineUnderTheSameStops) {
    ReportDocument doc;
    doc.setTextWidthFunction(monospace);
    doc.setReportTabs(3, "0.00");
    doc.addReportLine("before\tthe table");
    writeAnovaTable(doc);
    doc.setReportTabs(8, "0.0000");
    doc.addReportLine("next\treport");

    const auto& ps = doc.paragraphs();
    // 12 characters of 7 points, and the gap.
    const std::vector<double> widened = spaced(8, 12 * 7 + kTableCellGap);
    // The earlier table keeps its stops (the ANOVA's first empty line comes
    // before its setReportTabs).
    EXPECT_EQ(ps[0].tabStops, spaced(3, 70));
    EXPECT_EQ(ps[1].tabStops, spaced(3, 70));
    for (std::size_t i = 2; i <= 7; ++i)
        EXPECT_EQ(ps[i].tabStops, widened) << "paragraph " << i;
    // The next setReportTabs starts from the minimum again.
    EXPECT_EQ(ps[8].tabStops, spaced(8, 70));
    EXPECT_EQ(doc.currentTabStops(), spaced(8, 70));
}

TEST(ReportTables, CellsAreMeasuredInTheStyleTheyAreWrittenIn) {
    // The same table fits at 6 points and not at the session's 11-point bold.
    ReportDocument small;
    small.insertionStyle().pointSize = 6;
    writeAnovaTable(small);
    EXPECT_EQ(small.paragraphs().back().tabStops, spaced(8, 70));

    ReportDocument session;
    writeWelcomeText(session, "");
    writeAnovaTable(session);
    const std::vector<double>& stops = session.paragraphs().back().tabStops;
    ASSERT_EQ(stops.size(), 8u);
    TextStyle style = session.insertionStyle();
    EXPECT_GE(stops[1], approximateTextWidth("Between grp.", style) + kTableCellGap);
    EXPECT_GT(stops[1], 70);
    EXPECT_EQ(stops[1], std::ceil(stops[1])); // whole points
}

TEST(ReportTables, OnlyCellsWithAStopAfterThemCount) {
    auto width = [](std::string_view cell) { return 7.0 * static_cast<double>(cell.size()); };
    const std::string longCell(20, 'x');
    const struct {
        std::string line;
        std::size_t stops;
        double needed;
    } cases[] = {
        {"ab\t" + longCell, 2, 14 + kTableCellGap},          // the last stop's cell is free
        {"ab\t" + longCell + "\tc", 3, 140 + kTableCellGap}, // a middle cell counts
        {longCell + "\tab", 1, 0},                           // one stop: nothing follows it
        {"no tabs at all " + longCell, 8, 0},
        {"\t\t", 8, 0},                                     // empty cells need nothing
        {"a\tb\t" + longCell + "\t", 3, 7 + kTableCellGap}, // cells past the stops are free
    };
    for (const auto& c : cases)
        EXPECT_EQ(tabSpacingNeeded(c.line, c.stops, width), c.needed) << c.line;

    // Styled runs: a cell's pieces in several styles add up.
    ReportParagraph p;
    p.tabStops = spaced(3, 70);
    TextStyle bold;
    bold.bold = true;
    p.runs = {{"abc", TextStyle{}}, {"de\tf", bold}, {"g\th", TextStyle{}}};
    EXPECT_EQ(tabSpacingNeeded(p, monospace), 35 + kTableCellGap);
}

TEST(ReportTables, ConsecutiveTabbedLinesUnderOneSetOfStopsFormATable) {
    ReportDocument doc;
    doc.addReportLine("no stops\tyet"); // not a report table
    doc.setReportTabs(9, "0.00000");
    doc.addReportLine("");
    doc.addReportTitle("Descriptive Statistics");
    doc.addReportHeader("Variable\tN\tMean");
    doc.addReportLine("Weight\t10.00000\t3.50000\t");
    doc.addReportHeader("Variable\tQ1");
    doc.addReportLine("Weight\t1.00000\t");
    doc.addReportLine("");
    doc.addReportLine("after an empty line\t1");
    doc.setReportTabs(4, "0.000000000000000000"); // other stops: another table
    doc.addReportLine("other\tstops");

    std::vector<ReportTable> tables = findReportTables(doc);
    // The second header row starts a table of its own: a table's header rows
    // are the ones it begins with.
    const struct {
        std::size_t first, end, columns, headerRows;
    } expected[] = {{3, 5, 3, 1}, {5, 7, 2, 1}, {8, 9, 2, 0}, {9, 10, 2, 0}};
    ASSERT_EQ(tables.size(), std::size(expected));
    for (std::size_t t = 0; t < tables.size(); ++t) {
        EXPECT_EQ(tables[t].first, expected[t].first) << t;
        EXPECT_EQ(tables[t].end, expected[t].end) << t;
        EXPECT_EQ(tables[t].columns, expected[t].columns) << t; // trailing tabs add none
        EXPECT_EQ(tables[t].headerRows, expected[t].headerRows) << t;
    }

    // Consecutive header rows all head one table.
    ReportDocument twoHeaders;
    twoHeaders.setReportTabs(4, "0.00");
    twoHeaders.addReportHeader("Independent\tRegression\tLower");
    twoHeaders.addReportHeader("variable\tcoefficient\t95 % CI");
    twoHeaders.addReportLine("Variable 0\t8.8\t5.3");
    std::vector<ReportTable> one = findReportTables(twoHeaders);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].headerRows, 2u);
    EXPECT_EQ(one[0].end, 3u);

    ReportParagraph p;
    TextStyle blue;
    blue.color = kBlue;
    p.runs = {{"a\tb", TextStyle{}}, {"c\t", blue}};
    std::vector<std::vector<TextRun>> cells = paragraphCells(p);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0], (std::vector<TextRun>{{"a", TextStyle{}}}));
    EXPECT_EQ(cells[1], (std::vector<TextRun>{{"b", TextStyle{}}, {"c", blue}}));
    EXPECT_TRUE(cells[2].empty());
}

TEST(ReportTables, FilledCellsEndAtTheLastCellWithText) {
    const struct {
        std::string line;
        std::size_t filled;
    } cases[] = {
        {"a\tb", 2},   {"a\tb\t", 2}, {"a\t\tc\t\t", 3}, // inner empty cells count
        {"\tx\t", 2},  {"\t\t", 1},   {"", 1},           // at least one
        {"a\t \t", 2},                                   // a blank is text
    };
    for (const auto& c : cases) {
        ReportParagraph p;
        p.runs = {{c.line, TextStyle{}}};
        EXPECT_EQ(filledCellCount(p), c.filled) << c.line;
    }
    // Runs split anywhere: a trailing tab in a run of its own.
    ReportParagraph split;
    TextStyle blue;
    blue.color = kBlue;
    split.runs = {{"a\tb", TextStyle{}}, {"\t", blue}};
    EXPECT_EQ(filledCellCount(split), 2u);
}

} // namespace
} // namespace tallyra
