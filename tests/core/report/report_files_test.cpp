#include "core/error.h"
#include "core/report/report_files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace tallyra {
namespace {

using test::TempDir;

std::string rtfOf(const ReportDocument& doc) {
    std::ostringstream out;
    writeReportRtf(doc, out);
    return out.str();
}

// A report with the styles and characters a session holds.
ReportDocument sampleDocument() {
    ReportDocument doc;
    writeWelcomeText(doc, "2024-03-01 09:30:00");
    doc.setReportTabs(9, "0.00000");
    doc.addReportTitle("Descriptive Statistics");
    doc.addReportHeader("Variable\tN\tMean");
    doc.addReportLine("µ-Weight {kg} \\ café €\t10.00000\t😀\t");
    doc.insertionStyle().italic = true;
    doc.insertionStyle().family = "DejaVu Sans";
    doc.insertionStyle().pointSize = 9.5;
    doc.insertionStyle().color = Color{12, 200, 7};
    doc.setReportTabs(3, "0.0");
    doc.addReportLine("  leading spaces");
    doc.addReportLine("");
    return doc;
}

TEST(ReportRtf, RoundTripKeepsTextStylesAndTabStops) {
    ReportDocument original = sampleDocument();
    ReportDocument back = readRtf(rtfOf(original));
    ASSERT_EQ(back.paragraphs().size(), original.paragraphs().size());
    for (std::size_t i = 0; i < original.paragraphs().size(); ++i) {
        const ReportParagraph& a = original.paragraphs()[i];
        const ReportParagraph& b = back.paragraphs()[i];
        EXPECT_EQ(b.runs, a.runs) << "paragraph " << i;
        EXPECT_EQ(b.tabStops, a.tabStops) << "paragraph " << i;
    }
    // Writing what was read gives the same bytes.
    EXPECT_EQ(rtfOf(back), rtfOf(original));
}

TEST(ReportRtf, ReadsAWordProcessorDocument) {
    std::string bytes = TempDir::read(TALLYRA_TEST_DATA "/report/wordpad_sample.rtf");
    ASSERT_FALSE(bytes.empty());
    ReportDocument doc = readRtf(bytes);
    const auto& ps = doc.paragraphs();
    ASSERT_EQ(ps.size(), 6u);
    EXPECT_EQ(ps[0].text(), "Plain bold and italic and underlined.");
    ASSERT_EQ(ps[0].runs.size(), 7u);
    EXPECT_EQ(ps[0].runs[0].style.family, "Calibri");
    EXPECT_EQ(ps[0].runs[0].style.pointSize, 11);
    EXPECT_TRUE(ps[0].runs[1].style.bold);
    EXPECT_EQ(ps[0].runs[1].text, "bold");
    EXPECT_TRUE(ps[0].runs[3].style.italic);
    EXPECT_TRUE(ps[0].runs[5].style.underline);
    EXPECT_FALSE(ps[0].runs[6].style.underline);

    EXPECT_EQ(ps[1].text(), "Red\tArial\tcafé €");
    EXPECT_EQ(ps[1].tabStops, (std::vector<double>{36, 72}));
    EXPECT_EQ(ps[1].runs[0].style.family, "Arial"); // the alternative name is skipped
    EXPECT_EQ(ps[1].runs[0].style.color, (Color{255, 0, 0}));
    EXPECT_EQ(ps[1].runs[0].style.pointSize, 10);
    EXPECT_EQ(ps[1].runs[1].style.color, kBlack);

    // Unknown destinations and pictures are skipped; the header too.
    EXPECT_EQ(ps[2].text(), "Blue 14 pt ");
    EXPECT_EQ(ps[2].runs[0].style.color, kBlue);
    EXPECT_EQ(ps[2].runs[0].style.pointSize, 14);
    EXPECT_TRUE(ps[2].tabStops.empty()); // \pard resets the stops

    EXPECT_EQ(ps[3].text(), "\u201Cquoted\u201D\u00A0\u2014dash");
    EXPECT_EQ(ps[3].runs[0].style.pointSize, 12); // \plain
    EXPECT_EQ(ps[4].text(), "one\ttwo");          // a table row: its cells, tab-separated
    EXPECT_EQ(ps[5].text(), "last line without a paragraph mark");
}

// A table row of the RTF: its cell boundaries (twips from the margin),
// whether it is a header row, and what it holds up to \row.
struct RtfRow {
    std::vector<long> cellx;
    bool header = false;
    std::string content;
    std::size_t at = 0; // where its \trowd is
};

std::vector<RtfRow> rtfRows(const std::string& rtf) {
    std::vector<RtfRow> rows;
    for (std::size_t at = rtf.find("\\trowd"); at != std::string::npos;
         at = rtf.find("\\trowd", at + 1)) {
        RtfRow row;
        row.at = at;
        std::size_t end = rtf.find('\n', at);
        std::string definition = rtf.substr(at, end - at);
        row.header = definition.find("\\trhdr") != std::string::npos;
        for (std::size_t x = definition.find("\\cellx"); x != std::string::npos;
             x = definition.find("\\cellx", x + 1))
            row.cellx.push_back(std::stol(definition.substr(x + 6)));
        row.content = rtf.substr(end + 1, rtf.find("\\row", end) - end - 1);
        rows.push_back(row);
    }
    return rows;
}

void expectSameDocument(const ReportDocument& back, const ReportDocument& doc) {
    ASSERT_EQ(back.paragraphs().size(), doc.paragraphs().size());
    for (std::size_t i = 0; i < doc.paragraphs().size(); ++i) {
        const ReportParagraph& a = doc.paragraphs()[i];
        const ReportParagraph& b = back.paragraphs()[i];
        EXPECT_EQ(b.runs, a.runs) << i;
        EXPECT_EQ(b.tabStops, a.tabStops) << i;
        if (a.text().find('\t') != std::string::npos && !a.tabStops.empty()) {
            EXPECT_EQ(b.header, a.header) << i; // header rows are kept by tables only
        }
    }
}

// The descriptive statistics' two tables in the session's 11-point bold,
// with a nine-digit count as the wide cell.
ReportDocument describeDocument(double pointSize) {
    ReportDocument doc;
    writeWelcomeText(doc, "");
    doc.insertionStyle().pointSize = pointSize;
    doc.setReportTabs(9, "0.00000");
    doc.addReportLine("");
    doc.addReportTitle("Descriptive Statistics");
    doc.addReportHeader("Variable\tN\tMean\tMedian\tTrMean\tStd.Dev.\tSEMean\tMin\tMax");
    for (const char* name : {"C1:Weight", "C2:Height"})
        doc.addReportLine(std::string(name) +
                          "\t10000.00000\t49.91230\t50.00000\t49.90000\t28.87000\t0.28870\t"
                          "0.00000\t99.99000\t");
    doc.addReportHeader("Variable\tQ1\tQ3\tIQR\tKurtosis\tSkewness");
    doc.addReportLine("C1:Weight\t25.00000\t75.00000\t50.00000\t-1.20000\t0.00000\t");
    doc.addReportLine("C2:Height\t25.00000\t75.00000\t-1.20000\t\t\t"); // empty cells at the end
    return doc;
}

constexpr long kPortraitText = 11906 - 2 * 1134;
constexpr long kLandscapeText = 16838 - 2 * 1134;

TEST(ReportRtf, TableRowsLineUpWithoutTrailingEmptyCells) {
    ReportDocument doc = describeDocument(7);
    std::string rtf = rtfOf(doc);
    std::vector<RtfRow> rows = rtfRows(rtf);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rtf.find("\\tab"), std::string::npos); // cells, not tabs

    // Rows with a tab after their last value have no empty cell for it: the
    // header and the data rows of a table have the same cells.
    for (std::size_t r : {1, 2})
        EXPECT_EQ(rows[r].cellx, rows[0].cellx) << r;
    EXPECT_EQ(rows[0].cellx.size(), 9u);
    EXPECT_EQ(rows[4].cellx, rows[3].cellx);
    EXPECT_EQ(rows[3].cellx.size(), 6u);
    // A row with fewer filled cells ends in one that reaches the table's edge.
    EXPECT_EQ(rows[5].cellx.size(), 4u);
    EXPECT_EQ(rows[5].cellx.back(), rows[3].cellx.back());
    EXPECT_EQ((std::vector<long>(rows[5].cellx.begin(), rows[5].cellx.end() - 1)),
              (std::vector<long>(rows[3].cellx.begin(), rows[3].cellx.begin() + 3)));
    for (const RtfRow& row : rows) {
        // No row ends with an empty cell.
        EXPECT_EQ(row.content.find("\\cell\\cell"), std::string::npos) << row.content;
        EXPECT_EQ(row.content.find("\\cell \\cell"), std::string::npos) << row.content;
        EXPECT_LE(row.cellx.back(), kPortraitText);
    }
    // Cell text starts at the cell's left edge, the first at the margin where
    // paragraph text starts; the gap between cells is right padding.
    std::size_t definitionEnd = rtf.find('\n', rows[0].at);
    std::string definition = rtf.substr(rows[0].at, definitionEnd - rows[0].at);
    for (const char* word :
         {"\\trleft0", "\\trgaph0", "\\trpaddl0\\", "\\trpaddfl3", "\\trpaddr114"})
        EXPECT_NE(definition.find(word), std::string::npos) << word << " in " << definition;

    // Our reader gives back the lines, trailing tabs, styles, stops and header rows.
    expectSameDocument(readRtf(rtf), doc);
}

TEST(ReportRtf, HeaderRowsRepeatAndStartTheirOwnTable) {
    ReportDocument doc = describeDocument(7);
    std::string rtf = rtfOf(doc);
    std::vector<RtfRow> rows = rtfRows(rtf);
    ASSERT_EQ(rows.size(), 6u);
    const bool headers[] = {true, false, false, true, false, false};
    for (std::size_t r = 0; r < rows.size(); ++r)
        EXPECT_EQ(rows[r].header, headers[r]) << r;
    // Word processors join adjacent tables: a paragraph keeps them apart, one
    // our reader does not take for report text.
    std::string between = rtf.substr(rows[2].at, rows[3].at - rows[2].at);
    EXPECT_NE(between.find("\\par"), std::string::npos) << between;
    ReportDocument back = readRtf(rtf);
    EXPECT_EQ(back.plainText(), doc.plainText());
    EXPECT_TRUE(back.paragraphs()[5].header);
    EXPECT_FALSE(back.paragraphs()[6].header);
    EXPECT_TRUE(back.paragraphs()[8].header);

    // Another word processor's header rows (\trhdr) are read as header rows.
    ReportDocument other = readRtf("{\\rtf1 \\trowd\\trhdr\\cellx1000\\cellx2000 \\pard\\intbl "
                                   "A\\cell B\\cell\\row \\trowd\\cellx1000\\cellx2000 "
                                   "1\\cell 2\\cell\\row \\pard after\\par}");
    ASSERT_EQ(other.paragraphs().size(), 3u);
    EXPECT_EQ(other.plainText(), "A\tB\n1\t2\nafter\n");
    EXPECT_TRUE(other.paragraphs()[0].header);
    EXPECT_FALSE(other.paragraphs()[1].header);
    EXPECT_FALSE(other.paragraphs()[2].header);
}

TEST(ReportRtf, OurMarksCountOnlyWhereWeWriteThem) {
    const struct {
        const char* rtf;
        const char* text;
    } cases[] = {
        {"{\\rtf1 a{\\*\\tallyratab}\\par}", "a\t\n"},
        {"{\\rtf1 a{\\pict \\tallyratab}\\par}", "a\n"},            // not an ignorable group
        {"{\\rtf1 a{\\*\\fldinst {\\*\\tallyratab}}\\par}", "a\n"}, // inside one we skip
        {"{\\rtf1 a{\\*{\\tallyratab}}\\par}", "a\n"},
        {"{\\rtf1 a{\\*\\tallyratab}{\\*\\tallyratab}\\cell\\row}", "a\t\t\n"},
        {"{\\rtf1 a\\par{\\*\\tallyragap}\\sect b\\par}", "a\nb\n"},
        {"{\\rtf1 {\\*\\tallyragap}typed in\\par}", "typed in\n"}, // someone's text stays
    };
    for (const auto& c : cases)
        EXPECT_EQ(readRtf(c.rtf).plainText(), c.text) << c.rtf;
}

// The portrait page's sections and the landscape one between them.
struct Sections {
    std::vector<std::size_t> at; // where each \sectd is
    std::vector<bool> landscape;
};

Sections sectionsOf(const std::string& rtf) {
    Sections s;
    for (std::size_t at = rtf.find("\\sectd"); at != std::string::npos;
         at = rtf.find("\\sectd", at + 1)) {
        s.at.push_back(at);
        std::string properties = rtf.substr(at, rtf.find('\n', at) - at);
        s.landscape.push_back(properties.find("\\lndscpsxn") != std::string::npos);
        bool turned = properties.find("\\pgwsxn16838\\pghsxn11906") != std::string::npos;
        EXPECT_EQ(turned, s.landscape.back()) << properties;
    }
    return s;
}

TEST(ReportRtf, OnlyATableTooWideForPortraitGetsLandscapePages) {
    // Small print fits portrait: no section breaks, one portrait section.
    std::string narrow = rtfOf(describeDocument(7));
    EXPECT_NE(narrow.find("\\paperw11906\\paperh16838"), std::string::npos);
    EXPECT_EQ(narrow.find("\\landscape"), std::string::npos);
    EXPECT_EQ(narrow.find("\\sect\n"), std::string::npos);
    EXPECT_EQ(sectionsOf(narrow).landscape, std::vector<bool>{false});

    // A narrow report, the 11-point table with its title, then a narrow one.
    ReportDocument doc;
    doc.setReportTabs(3, "0.00");
    doc.addReportLine("First\treport");
    doc.addReportLine("");
    ReportDocument wide = describeDocument(11);
    for (const ReportParagraph& p : wide.paragraphs())
        doc.appendParagraph(p);
    doc.setReportTabs(3, "0.00");
    doc.addReportLine("");
    doc.addReportLine("Last\treport");
    std::string rtf = rtfOf(doc);
    // The document's page stays portrait; one section turns.
    EXPECT_NE(rtf.find("\\paperw11906\\paperh16838"), std::string::npos);
    EXPECT_EQ(rtf.find("\\landscape"), std::string::npos);
    Sections sections = sectionsOf(rtf);
    ASSERT_EQ(sections.landscape, (std::vector<bool>{false, true, false}));
    // The landscape section holds the wide table's title and its rows, and
    // the narrower table of the same report that adjoins it.
    const std::size_t title = rtf.find("Descriptive Statistics");
    EXPECT_LT(sections.at[1], title);
    EXPECT_LT(rtf.find("First"), sections.at[1]);
    EXPECT_GT(sections.at[2], rtf.find("C2:Height", rtf.find("Skewness")));
    EXPECT_LT(sections.at[2], rtf.find("Last"));
    for (const RtfRow& row : rtfRows(rtf)) {
        bool inLandscape = row.at > sections.at[1] && row.at < sections.at[2];
        EXPECT_LE(row.cellx.back(), inLandscape ? kLandscapeText : kPortraitText);
    }
    EXPECT_GT(rtfRows(rtf)[1].cellx.back(), kPortraitText); // it needed the turn
    // Section breaks are paragraph ends to our reader.
    expectSameDocument(readRtf(rtf), doc);

    // Wider than a landscape page: the columns narrow alike to fit it.
    ReportDocument widest;
    widest.setReportTabs(30, "0.00");
    std::string line;
    for (int k = 0; k < 30; ++k)
        line += "a rather long cell text " + std::to_string(k) + "\t";
    widest.addReportLine(line);
    std::string squeezed = rtfOf(widest);
    EXPECT_EQ(sectionsOf(squeezed).landscape, std::vector<bool>{true}); // from the first page
    ASSERT_EQ(rtfRows(squeezed).size(), 1u);
    EXPECT_EQ(rtfRows(squeezed)[0].cellx.size(), 30u);
    EXPECT_LE(rtfRows(squeezed)[0].cellx.back(), kLandscapeText);
    EXPECT_EQ(readRtf(squeezed).plainText(), widest.plainText());
}

TEST(ReportRtf, CellsAreMeasuredWithTheWidthFunctionGiven) {
    ReportDocument narrow;
    narrow.setReportTabs(2, "0.00");
    narrow.addReportLine("x\ty");
    std::ostringstream measured;
    writeReportRtf(narrow, measured, [](std::string_view text, const TextStyle&) {
        return 100.0 * static_cast<double>(text.size());
    });
    // 100 points is 2000 twips, with the allowance and both gaps.
    ASSERT_EQ(rtfRows(measured.str()).size(), 1u);
    EXPECT_EQ(rtfRows(measured.str())[0].cellx, (std::vector<long>{2314, 2 * 2314}));
}

TEST(ReportRtf, MalformedInputGivesAClearError) {
    const struct {
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"plain words", "it does not start with {\\rtf"},
        {"", "it does not start with {\\rtf"},
        {"{\\rtf1 text without end", "it ends before all its groups are closed"},
        {"{\\rtf1 {\\b x}", "it ends before all its groups are closed"},
        {"{\\rtf1 caf\\'e", "a \\' escape is not followed by two hexadecimal digits"},
        {"{\\rtf1 \\'zz}", "a \\' escape is not followed by two hexadecimal digits"},
        {"{\\rtf1 \\bin99 ab}", "binary data runs past its end"},
        {"{\\rtf1 \\bin-5 ab}", "binary data runs past its end"},
        {"{\\rtf1 x\\", "a backslash ends it"},
        {"{\\rtf1 \\" + std::string(40, 'a') + " x}", "a control word is too long"},
        {"{\\rtf1 \\fs123456789012 x}", "a control word's number is too long"},
        {"{\\rtf1 " + std::string(5000, '{'), "its groups are nested too deeply"},
    };
    for (const auto& c : cases) {
        try {
            readRtf(c.bytes);
            ADD_FAILURE() << "accepted: " << c.bytes.substr(0, 40);
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("Cannot read the rich text document: ") + c.reason + ".")
                << c.bytes.substr(0, 40);
        }
    }
    // Text after the document's closing brace is not read.
    EXPECT_EQ(readRtf("{\\rtf1 ok\\par}}}garbage\\").plainText(), "ok\n");
    EXPECT_EQ(readRtf("{\\rtf1 \\bin3 {}}z\\par}").plainText(), "z\n");
}

TEST(ReportRtf, NoMutationCrashesOrHangsTheReader) {
    std::vector<std::string> seeds = {
        rtfOf(sampleDocument()), TempDir::read(TALLYRA_TEST_DATA "/report/wordpad_sample.rtf")};
    const std::string alphabet = "{}\\'*; 0123456789abcdefghijklmnopqrstuvwxyz-\t\r\n\xe9\xff";
    std::mt19937 random(20240301);
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string bytes = seeds[round % seeds.size()];
        int edits = 1 + static_cast<int>(random() % 8);
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
            std::size_t at = random() % bytes.size();
            switch (random() % 3) {
            case 0:
                bytes[at] = alphabet[random() % alphabet.size()];
                break;
            case 1:
                bytes.erase(at, 1 + random() % 20);
                break;
            default:
                bytes.insert(at, 1, alphabet[random() % alphabet.size()]);
            }
        }
        try {
            ReportDocument doc = readRtf(bytes);
            ++accepted;
            for (const auto& p : doc.paragraphs())
                for (const auto& run : p.runs)
                    ASSERT_EQ(run.text.find('\n'), std::string::npos);
        } catch (const Error&) {
        }
    }
    EXPECT_GT(accepted, 0);
}

TEST(ReportText, LinesTabsAndEncodings) {
    ReportDocument doc = readPlainText("a\tb\r\nc\rd\n\ne\n");
    EXPECT_EQ(doc.plainText(), "a\tb\nc\nd\n\ne\n");
    EXPECT_EQ(doc.paragraphs().size(), 5u);
    EXPECT_EQ(doc.paragraphs()[0].runs.at(0).style, TextStyle{});
    EXPECT_TRUE(doc.paragraphs()[0].tabStops.empty());

    EXPECT_EQ(readPlainText("caf\xe9 \x80").plainText(), "café €\n"); // Windows-1252
    EXPECT_EQ(readPlainText("\xEF\xBB\xBFµ").plainText(), "µ\n");     // UTF-8 with BOM
    EXPECT_EQ(readPlainText(std::string("\xFF\xFEh\0i\0", 6)).plainText(), "hi\n"); // UTF-16
    EXPECT_TRUE(readPlainText("").empty());

    std::ostringstream out;
    writeReportText(sampleDocument(), out);
    EXPECT_EQ(readPlainText(out.str()).plainText(), out.str());
}

TEST(ReportText, DocumentsAreRecognisedByTheirContent) {
    EXPECT_EQ(readReportDocument("{\\rtf1 x\\par}").plainText(), "x\n");
    EXPECT_EQ(readReportDocument("{\\rt is not it").plainText(), "{\\rt is not it\n");
    EXPECT_THROW(readReportDocument("{\\rtf1 unclosed"), Error);
    EXPECT_EQ(readReportDocument("\\par x").plainText(), "\\par x\n");
}

TEST(ReportHtml, StylesEscapesAndTabs) {
    std::ostringstream out;
    writeReportHtml(sampleDocument(), out);
    std::string html = out.str();
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    // The report table is an HTML table; the other lines are paragraphs.
    EXPECT_NE(html.find("µ-Weight {kg} \\ café €</span></td><td><span"), std::string::npos);
    EXPECT_NE(html.find("10.00000</span></td><td><span"), std::string::npos);
    EXPECT_NE(html.find("😀</span></td><td></td></tr>"), std::string::npos);
    EXPECT_EQ(html.find('\t'), std::string::npos);
    EXPECT_NE(html.find("<p style=\"tab-size:70pt\"><span"), std::string::npos);
    EXPECT_NE(html.find("tab-size:70pt"), std::string::npos);
    EXPECT_NE(html.find("font-weight:bold;text-decoration:underline;color:#0000ff\">Variable"),
              std::string::npos);
    EXPECT_NE(html.find("font-style:italic;text-decoration:underline;color:#0cc807"),
              std::string::npos);

    ReportDocument tricky;
    tricky.addReportLine("<b>&\"x\"</b>");
    std::ostringstream escaped;
    writeReportHtml(tricky, escaped);
    EXPECT_NE(escaped.str().find("&lt;b&gt;&amp;&quot;x&quot;&lt;/b&gt;"), std::string::npos);
}

TEST(ReportFiles, SaveAndLoadThroughFiles) {
    TempDir dir;
    ReportDocument doc = sampleDocument();
    std::string rtf = dir.file("session.rtf").string();
    saveReportFile(doc, ReportFileFormat::Rtf, rtf);
    EXPECT_EQ(loadReportFile(rtf).plainText(), doc.plainText());
    std::string txt = dir.file("session.txt").string();
    saveReportFile(doc, ReportFileFormat::Text, txt);
    EXPECT_EQ(TempDir::read(txt), doc.plainText());

    EXPECT_THROW(
        saveReportFile(doc, ReportFileFormat::Text, dir.file("missing/folder/x.txt").string()),
        Error);
    EXPECT_THROW(loadReportFile(dir.file("absent.rtf").string()), Error);
}

} // namespace
} // namespace tallyra
