#include "core/report/report_files.h"
#include "core/stats/anova/one_way_anova.h"
#include "core/stats/descriptive/describe.h"
#include "core/worksheet/workbook.h"
#include "gui/session/report_text_document.h"
#include "gui/session/session.h"
#include "support/recording_context.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include <algorithm>
#include <sstream>

using namespace tallyra;

namespace {

// Analyses write their reports to the session.
class SessionContext : public test::RecordingContext {
  public:
    explicit SessionContext(TSession& session) : session_(session) {}
    ReportWriter& report() override { return session_; }

  private:
    TSession& session_;
};

OneWayAnovaOptions anovaOptions() {
    OneWayAnovaOptions options;
    options.variables = {"C1:A", "C2:B", "C3:C"};
    return options;
}

DescribeOptions describeOptions() {
    DescribeOptions options;
    options.variables = {"C1:A", "C2:B", "C3:C"};
    return options;
}

// Three groups of 10,000 values: the count prints as "10000.00000".
Workbook groupsWorkbook() {
    Workbook book;
    const char* names[] = {"A", "B", "C"};
    for (int c = 1; c <= 3; ++c) {
        book.setTextRC(1, c, names[c - 1]);
        for (int r = 2; r <= 10001; ++r)
            book.setNumberRC(r, c, c * 10 + (r * 37 % 101) / 10.0);
    }
    return book;
}

struct Misplaced {
    QString line;
    int cell;
    double x;
    double stop;
};

// Every cell of every table line (a line with tab stops and a tab) is laid
// out at its stop: cell k starts k stops from the line start. Returns the
// cells that are not, and counts the lines and cells checked.
QList<Misplaced> cellsOffTheirStops(TSession& session, int& lines, int& cells) {
    QList<Misplaced> off;
    lines = cells = 0;
    QTextDocument* doc = session.richEdit()->document();
    for (QTextBlock block = doc->firstBlock(); block.isValid(); block = block.next()) {
        QList<QTextOption::Tab> stops = block.blockFormat().tabPositions();
        QString text = block.text();
        if (stops.isEmpty() || !text.contains('\t')) continue;
        doc->documentLayout()->blockBoundingRect(block); // lays the block out as shown
        QTextLayout* layout = block.layout();
        QTextLine first = layout->lineAt(0);
        const double origin = first.cursorToX(0);
        ++lines;
        int cell = 0;
        for (qsizetype at = 0; at >= 0 && cell < stops.size(); ++cell) {
            ++cells;
            QTextLine line = layout->lineForTextPosition(static_cast<int>(at));
            double x = line.cursorToX(static_cast<int>(at)) - origin;
            if (line.lineNumber() != 0 || std::abs(x - stops[cell].position) > 0.5)
                off.append({text, cell, x, stops[cell].position});
            at = text.indexOf('\t', at);
            if (at >= 0) ++at;
        }
    }
    return off;
}

QString describe(const QList<Misplaced>& off) {
    QStringList out;
    for (const Misplaced& m : off)
        out << QString("'%1' cell %2 at %3, stop at %4")
                   .arg(m.line)
                   .arg(m.cell)
                   .arg(m.x)
                   .arg(m.stop);
    return out.join("\n");
}

} // namespace

class ReportTableTest : public QObject {
    Q_OBJECT
  private slots:
    void anovaAndDescribeTablesLineUpOnTheirStops();
    void aFontChangeFitsTheTablesAgain();
    void copiedTablesAreTables();
    void aLabelTableOfOneStopFitsItsLongestLabel();
};

// A table of one stop (labels, then values) moves its stop past the longest
// label, so that every value starts at the same place.
void ReportTableTest::aLabelTableOfOneStopFitsItsLongestLabel() {
    TSession session;
    session.resize(2400, 600);
    session.show();
    session.setReportTabStops({40});
    for (const char* line :
         {"R squared : \t0.9876", "Adjusted R squared :\t0.9801", "F value : \t1234.5678"})
        session.addReportLine(line);
    QTextDocument* doc = session.richEdit()->document();
    QList<double> valueStarts;
    double widestLabel = 0;
    for (QTextBlock block = doc->firstBlock(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        const qsizetype tab = text.indexOf('\t');
        if (tab < 0) continue;
        doc->documentLayout()->blockBoundingRect(block);
        QTextLine line = block.layout()->lineAt(0);
        const double origin = line.cursorToX(0);
        widestLabel = std::max(widestLabel, line.cursorToX(static_cast<int>(tab)) - origin);
        valueStarts << line.cursorToX(static_cast<int>(tab + 1)) - origin;
    }
    QCOMPARE(valueStarts.size(), 3);
    QCOMPARE(valueStarts[0], valueStarts[2]);
    QCOMPARE(valueStarts[1], valueStarts[2]);
    QVERIFY2(valueStarts[0] > widestLabel,
             qPrintable(QString("%1 %2").arg(valueStarts[0]).arg(widestLabel)));
}

void ReportTableTest::anovaAndDescribeTablesLineUpOnTheirStops() {
    TSession session;
    session.resize(2400, 600); // no line wraps
    session.show();            // the welcome text: later lines are 11-point bold
    Workbook book = groupsWorkbook();
    SessionContext context(session);
    runOneWayAnova(book, anovaOptions(), context);
    runDescribe(book, describeOptions(), context);
    session.setReportTabs(8, "0.0000");
    session.addReportLine("a\tsmall\ttable"); // a later table keeps its own stops
    QVERIFY(context.messages.empty());

    int lines = 0, cells = 0;
    QList<Misplaced> off = cellsOffTheirStops(session, lines, cells);
    QVERIFY2(off.isEmpty(), qPrintable(describe(off)));
    // ANOVA: header and three rows; describe: two headers and three rows each.
    QCOMPARE(lines, 4 + 8 + 1);
    QVERIFY(cells > 60);

    ReportDocument doc = session.toReportDocument();
    std::string text = doc.plainText();
    QVERIFY(text.find("Between grp.\t") != std::string::npos);
    QVERIFY(text.find("\t10000.00000\t") != std::string::npos);
    // Both tables needed wider stops than the minimum of 70 points.
    double anovaSpacing = 0, describeSpacing = 0;
    for (const ReportParagraph& p : doc.paragraphs()) {
        if (p.text().rfind("Between grp.", 0) == 0) anovaSpacing = p.tabStops.at(1);
        if (p.text().find("\t10000.00000\t") != std::string::npos)
            describeSpacing = p.tabStops.at(1);
    }
    QVERIFY2(anovaSpacing > 70, qPrintable(QString::number(anovaSpacing)));
    QVERIFY2(describeSpacing > 70, qPrintable(QString::number(describeSpacing)));
    QCOMPARE(doc.paragraphs().back().tabStops.at(1), 70.0);
}

void ReportTableTest::aFontChangeFitsTheTablesAgain() {
    TSession session;
    session.resize(4000, 600);
    session.show();
    Workbook book = groupsWorkbook();
    SessionContext context(session);
    runOneWayAnova(book, anovaOptions(), context);
    auto spacing = [&] { return session.toReportDocument().paragraphs().back().tabStops.at(1); };
    double before = spacing();

    QFont font = session.baseFont();
    font.setPointSizeF(20);
    session.applyBaseFont(font);
    QVERIFY(spacing() > before);
    // Refitting keeps the header row a header row.
    const ReportDocument refitted = session.toReportDocument();
    const auto& refittedLines = refitted.paragraphs();
    QCOMPARE(std::count_if(refittedLines.begin(), refittedLines.end(),
                           [](const ReportParagraph& p) { return p.header; }),
             1);
    // Lines appended after the change take the refitted stops.
    session.addReportLine("Total\t1\t2");
    int lines = 0, cells = 0;
    QList<Misplaced> off = cellsOffTheirStops(session, lines, cells);
    QVERIFY2(off.isEmpty(), qPrintable(describe(off)));
    QCOMPARE(lines, 5);

    // Small print needs no more than the minimum.
    font.setPointSizeF(6);
    session.applyBaseFont(font);
    QCOMPARE(spacing(), 70.0);
}

void ReportTableTest::copiedTablesAreTables() {
    TSession session;
    session.show();
    Workbook book = groupsWorkbook();
    SessionContext context(session);
    runDescribe(book, describeOptions(), context);
    session.selectAll();
    session.copy();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QVERIFY(data);
    // Rich text and HTML hold tables; plain text keeps the tabs.
    QByteArray rtf = data->data("text/rtf");
    QCOMPARE(rtf.count("\\trowd"), 8);
    QCOMPARE(rtf.count("\\trhdr"), 2); // the two header rows repeat on each page
    QVERIFY(data->html().contains("<table>"));
    QVERIFY(data->text().contains("\t10000.00000\t"));
    // Our reader gives back the session's lines, stops and styles.
    ReportDocument back = readRtf(rtf.toStdString());
    ReportDocument shown = session.toReportDocument();
    QCOMPARE(back.plainText(), shown.plainText());
    int headers = 0;
    for (std::size_t i = 0; i < shown.paragraphs().size(); ++i) {
        QCOMPARE(back.paragraphs()[i].runs, shown.paragraphs()[i].runs);
        QCOMPARE(back.paragraphs()[i].tabStops, shown.paragraphs()[i].tabStops);
        QCOMPARE(back.paragraphs()[i].header, shown.paragraphs()[i].header);
        headers += shown.paragraphs()[i].header;
    }
    QCOMPARE(headers, 2);

    // A document read into the session keeps its header rows.
    QTextDocument opened;
    fillTextDocument(opened, back);
    ReportDocument again = reportFromTextDocument(opened);
    QCOMPARE(again.paragraphs().size(), back.paragraphs().size());
    for (std::size_t i = 0; i < back.paragraphs().size(); ++i)
        QCOMPARE(again.paragraphs()[i].header, back.paragraphs()[i].header);
}

QTEST_MAIN(ReportTableTest)
#include "report_table_test.moc"
